#pragma once

#include <QFrame>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

namespace quiz::ui {

// Image1 of question 8: the three graphs, drawn pixel for pixel at their natural size
// with no border, taking no focus and answering no click.
class AnswerPictureView final : public QWidget {
    Q_OBJECT
public:
    explicit AnswerPictureView(QWidget* parent);

    // What a screen reader says of the picture, in words no one sees: its name and what
    // the three graphs look like.
    static QString spokenName();
    static QString spokenDescription();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// OLE1 of question 12: the two numbered descriptions of a photocell on a white
// four-inch page, in a sunken box that takes part in the focus order but is read-only.
// It holds a caret that nothing can edit, as a read-only text does, so that a screen
// reader and a braille display read the document line by line: the arrow keys, Home and
// End, Ctrl+Home and Ctrl+End and a click move it. The caret is drawn nowhere, for the
// page keeps its look; the screen reader and a magnifier find it by its character's box.
class AnswerDocumentView final : public QFrame {
    Q_OBJECT
public:
    explicit AnswerDocumentView(QWidget* parent);

    // The document's text as its RTF source reads, one paragraph a line; empty when the
    // source could not be read.
    QString documentText() const { return m_text; }
    // What a screen reader calls the document.
    static QString spokenName();
    // The page's size in device-independent pixels at 96 DPI.
    static QSize pageSize();

    // The caret, an offset into documentText() from 0 to its length.
    int caret() const { return m_caret; }
    // Puts the caret there, kept within the text, and tells a screen reader if it moved.
    void setCaret(int offset);
    // The laid-out line that holds `offset`, from its first character to the next line's:
    // the end of the text belongs to the last line. {-1, -1} if the text has no lines.
    std::pair<int, int> lineAt(int offset) const;
    // Where the character at `offset` is drawn, in the view's coordinates: its advance
    // across and its line's height. A space or line feed drawn on no line has an empty
    // box at the end of its line.
    QRect characterBox(int offset) const;
    // The character whose box holds `point`, in the view's coordinates, or -1.
    int offsetAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // One laid-out line as the page draws it and where it stands in the text.
    struct PlacedLine {
        QGlyphRun glyphs;
        int start = 0;      // in the text
        int end = 0;        // the next line's start
        QList<qreal> edges; // the left edge of each drawn character and then the line's end
        qreal top = 0;      // on the page
        qreal bottom = 0;
    };

    static QList<PlacedLine> placeLines(const QFont& face, const QString& text);
    int lineIndexAt(int offset) const;
    // Where End puts the caret on a line: before the space or line feed it breaks at.
    int lineEndCaret(int line) const;
    // The caret's place on another line, as near as may be below or above `x`.
    int caretNear(int line, qreal x) const;
    QPoint pageOrigin() const;

    QString m_text;
    QList<PlacedLine> m_lines; // the eleven laid-out lines, placed on the page
    int m_caret = 0;
    // Where Up and Down keep the caret across, as the first of them found it.
    std::optional<qreal> m_goalX;
};

} // namespace quiz::ui

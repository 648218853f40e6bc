#pragma once

#include <QFrame>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QList<QGlyphRun> m_lines; // the eleven laid-out lines, placed on the page
};

} // namespace quiz::ui

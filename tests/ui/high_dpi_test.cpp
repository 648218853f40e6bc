// The windows on a high-DPI screen. CTest runs this once per device pixel ratio, set with
// QT_SCALE_FACTOR on the offscreen platform: every box keeps its logical place and size and
// covers that times the ratio in device pixels, every label still shows its text whole,
// text is drawn at the device's resolution, and the picture of question 8 stays sharp.

#include "quiz_app_fixture.h"

#include <answer_illustrations.h>
#include <quiz_fonts.h>
#include <window_layouts.h>

#include <QBackingStore>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The ratio this run was started for; Qt 6 takes QT_SCALE_FACTOR as it stands, unrounded.
qreal expectedRatio() {
    bool ok = false;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? ratio : 1.0;
}

bool isWholeRatio(qreal ratio) {
    return ratio == std::floor(ratio);
}

QRect fromTwips(const quiz::ui::Box& box) {
    return {box.left / 15, box.top / 15, box.width / 15, box.height / 15};
}

// A control of a window as the program's layout table places it.
struct PlacedControl {
    QString name; // empty: the window's button, whose name the question decides
    QRect box;    // logical pixels
};

struct WindowLayout {
    QSize clientSize;
    QList<PlacedControl> controls;
};

WindowLayout layoutOf(const QString& window) {
    using namespace quiz::ui;
    WindowLayout layout;
    const auto place = [&layout](const ControlLayout& control) {
        layout.controls.append(
            {control.role == Role::SubmitButton
                 ? QString()
                 : QString::fromLatin1(control.name.data(), qsizetype(control.name.size())),
             fromTwips(control.box)});
    };
    if (window == u"Form16"_s) {
        const ResultWindowLayout& table = resultWindowLayout();
        layout.clientSize = QSize(table.clientWidth / 15, table.clientHeight / 15);
        for (const ControlLayout& control : table.controls)
            place(control);
        return layout;
    }
    const QuestionWindowLayout& table = questionWindowLayout(window.toStdString());
    layout.clientSize = QSize(table.clientWidth / 15, table.clientHeight / 15);
    layout.controls.append({u"Label2"_s, fromTwips(table.promptBox)});
    for (const auto& controls : {table.fixedControls, table.answerArea})
        for (const ControlLayout& control : controls)
            place(control);
    return layout;
}

QWidget* controlOf(QWidget* window, const PlacedControl& placed) {
    if (placed.name.isEmpty())
        return window->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    return window->findChild<QWidget*>(placed.name, Qt::FindDirectChildrenOnly);
}

// A logical rectangle in device pixels, partly covered pixels included.
QRect deviceRect(const QRect& logical, qreal ratio) {
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio)
        .toAlignedRect();
}

// The device pixels of `control` that a sibling stacked above it covers.
QRegion coveredByOthers(QWidget* window, QWidget* control, qreal ratio) {
    QRegion covered;
    const QObjectList& children = window->children();
    for (qsizetype i = children.indexOf(control) + 1; i < children.size(); ++i)
        if (auto* sibling = qobject_cast<QWidget*>(children[i]))
            covered += deviceRect(sibling->geometry(), ratio);
    return covered;
}

// What the widget itself draws, without the background that a grab fills in, at the given
// device pixel ratio: 1 draws it at 96 DPI whatever the screen.
QImage ownDrawing(QWidget& widget, qreal ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `text` laid out in `column` as QPainter::drawText lays out the text of a label or a
// button, at the device's resolution, on a transparent ground `room` logical pixels large.
QImage drawnText(const QString& text, const QFont& font, const QColor& colour, int flags,
                 const QRect& column, const QSize& room, qreal ratio) {
    QImage image(room * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(column, flags, text);
    return image;
}

// A label's text as the label lays it out, in a column as wide as the label but with room
// to the right and below: what the label would show if its box had no edges.
QImage unclippedText(const QLabel& label, qreal ratio) {
    const QSize room(label.width() * 2, label.height() * 4 + 100);
    return drawnText(label.text(), label.font(), label.palette().color(label.foregroundRole()),
                     int(label.alignment()) | Qt::TextWordWrap,
                     QRect(QPoint(), QSize(label.width(), room.height())), room, ratio);
}

bool isInk(QRgb pixel) {
    return qAlpha(pixel) > 0;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The share of the pixels with ink in either picture whose coverage differs by more than a
// quarter.
double differingInk(const QImage& a, const QImage& b) {
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int alphaA = qAlpha(a.pixel(x, y));
            const int alphaB = qAlpha(b.pixel(x, y));
            if (alphaA == 0 && alphaB == 0)
                continue;
            ++inked;
            differing += std::abs(alphaA - alphaB) > 64 ? 1 : 0;
        }
    return inked == 0 ? 0.0 : double(differing) / inked;
}

// The share of the inked pixels that are only partly covered: the soft edges of the glyphs.
double softInk(const QImage& image) {
    int inked = 0;
    int soft = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            inked += alpha > 0 ? 1 : 0;
            soft += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    return inked == 0 ? 0.0 : double(soft) / inked;
}

// The share of the inked ratio × ratio blocks that are not one colour: none in a picture
// scaled up from 96 DPI pixel by pixel.
double mixedBlocks(const QImage& image, int ratio) {
    int inked = 0;
    int mixed = 0;
    for (int y = 0; y + ratio <= image.height(); y += ratio)
        for (int x = 0; x + ratio <= image.width(); x += ratio) {
            bool ink = false;
            bool uniform = true;
            for (int dy = 0; dy < ratio; ++dy)
                for (int dx = 0; dx < ratio; ++dx) {
                    ink = ink || isInk(image.pixel(x + dx, y + dy));
                    uniform = uniform && image.pixel(x + dx, y + dy) == image.pixel(x, y);
                }
            inked += ink ? 1 : 0;
            mixed += ink && !uniform ? 1 : 0;
        }
    return inked == 0 ? 0.0 : double(mixed) / inked;
}

// The mean difference in grey, 0 to 255, between two pictures of one size.
double meanGreyDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

QList<QLabel*> labelsWithText(QWidget* window) {
    QList<QLabel*> labels;
    for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            labels << label;
    return labels;
}

const QStringList allWindows{u"form1"_s,  u"Form2"_s,  u"Form3"_s,  u"Form4"_s,
                             u"Form5"_s,  u"Form6"_s,  u"Form7"_s,  u"Form8"_s,
                             u"Form9"_s,  u"Form10"_s, u"Form11"_s, u"Form12"_s,
                             u"Form13"_s, u"Form14"_s, u"Form15"_s, u"Form16"_s};

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private:
    const qreal ratio = expectedRatio();

    static void windows_data() {
        QTest::addColumn<QString>("window");
        for (const QString& window : allWindows)
            QTest::newRow(qPrintable(window)) << window;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(quiz::ui::registerQuizFonts());
        qInfo("device pixel ratio %g", ratio);
    }

    // The window reports the ratio, and its picture has the client size times the ratio in
    // device pixels: exactly what its backing store, the pixels on the screen, holds.
    void windowAtTheRatio_data() { windows_data(); }
    void windowAtTheRatio() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->devicePixelRatioF(), ratio);
        QCOMPARE(shown->windowHandle()->devicePixelRatio(), ratio);
        const QSize clientSize = layoutOf(window).clientSize;
        QCOMPARE(shown->size(), clientSize);

        const QPixmap shot = shown->grab();
        QCOMPARE(shot.devicePixelRatio(), ratio);
        QCOMPARE(shot.size(), clientSize * ratio);
        const auto* onScreen = dynamic_cast<QImage*>(shown->backingStore()->paintDevice());
        QVERIFY(onScreen);
        QCOMPARE(onScreen->size(), shot.size());
        QCOMPARE(shot.toImage().convertToFormat(QImage::Format_RGB32),
                 onScreen->convertToFormat(QImage::Format_RGB32));
    }

    // Every control keeps its logical box, twips divided by 15, covers that box times the
    // ratio in device pixels, and shows in the window's picture exactly there.
    void boxesScaleByTheRatio_data() { windows_data(); }
    void boxesScaleByTheRatio() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QImage shot =
            shown->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (const PlacedControl& placed : layoutOf(window).controls) {
            QWidget* control = controlOf(shown, placed);
            QVERIFY2(control, qPrintable(placed.name));
            const QString name = control->objectName();
            QCOMPARE(control->geometry(), placed.box);
            const QPixmap grabbed = control->grab();
            QCOMPARE(grabbed.devicePixelRatio(), ratio);
            QCOMPARE(grabbed.size(), placed.box.size() * ratio);

            // Every box starts on a multiple of 8 logical pixels, a whole device pixel at
            // each ratio tested, so the control's own pixels fall on the window's unchanged.
            const QImage own = ownDrawing(*control, ratio);
            const QPoint origin = deviceRect(placed.box, ratio).topLeft();
            const QRegion covered = coveredByOthers(shown, control, ratio);
            int compared = 0;
            int differing = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x) {
                    const QPoint at = origin + QPoint(x, y);
                    // Partly covered pixels blend with what lies below.
                    if (qAlpha(own.pixel(x, y)) < 255 || covered.contains(at))
                        continue;
                    ++compared;
                    differing += shot.pixel(at) == own.pixel(x, y) ? 0 : 1;
                }
            QVERIFY2(compared > 0, qPrintable(name + u" draws nothing opaque"_s));
            QVERIFY2(differing == 0,
                     qPrintable(u"%1: %2 of %3 pixels differ from the window at %4,%5"_s.arg(name)
                                    .arg(differing)
                                    .arg(compared)
                                    .arg(origin.x())
                                    .arg(origin.y())));
        }
    }

    // Each label draws its text as a column without edges shows it, and that column has no
    // ink outside the label's box: no line is cut off at the bottom, no word at the right,
    // with the glyphs as this ratio renders them. The button's caption fits its bevels.
    void textsShowWhole_data() { windows_data(); }
    void textsShowWhole() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QList<QLabel*> labels = labelsWithText(shown);
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels) {
            const QString name = label->objectName();
            const QImage drawn = ownDrawing(*label, ratio);
            const QImage unclipped = unclippedText(*label, ratio);
            QVERIFY2(drawn == unclipped.copy(QRect(QPoint(), drawn.size())),
                     qPrintable(name + u" draws its text otherwise than laid out"_s));
            const QRect ink = inkBounds(unclipped);
            QVERIFY2(
                QRect(QPoint(), drawn.size()).contains(ink),
                qPrintable(u"%1: the text needs %2x%3 device pixels, the box is %4x%5"_s.arg(name)
                               .arg(ink.right() + 1)
                               .arg(ink.bottom() + 1)
                               .arg(drawn.width())
                               .arg(drawn.height())));
        }

        auto* button = shown->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (!button)
            return; // the result window has none
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize room(button->width() * 2, button->height());
        const QRect caption =
            inkBounds(drawnText(button->text(), button->font(), Qt::black, Qt::AlignCenter,
                                QRect(QPoint(), room), room, ratio));
        QVERIFY2(caption.width() <= contents.width() * ratio,
                 qPrintable(u"the caption is %1 device pixels wide, the button's inside %2"_s
                                .arg(caption.width())
                                .arg(contents.width() * ratio)));
    }

    // Text is rasterised for the device, not scaled up from 96 DPI: it differs from the
    // 96-DPI drawing scaled pixel by pixel, its edges are sharper than that drawing scaled
    // smoothly, and at a whole ratio it steps by single device pixels, not by blocks.
    void textAtTheDevicesResolution_data() { windows_data(); }
    void textAtTheDevicesResolution() {
        if (ratio == 1.0)
            QSKIP("at 96 DPI the device's resolution is the logical one");
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (QLabel* label : labelsWithText(shown)) {
            const QString name = label->objectName();
            const QImage drawn = ownDrawing(*label, ratio);
            const QImage at96Dpi = ownDrawing(*label, 1.0);
            const QImage blocky =
                at96Dpi.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage smooth =
                at96Dpi.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Measured on Debian 12: at least 0.16 of the ink differs from the blocky
            // drawing, and the soft share is at least 0.23 below the smooth one's.
            const double fromBlocky = differingInk(drawn, blocky);
            QVERIFY2(fromBlocky > 0.1,
                     qPrintable(u"%1: only %2 of the ink differs from the 96-DPI drawing "
                                u"scaled up"_s.arg(name)
                                    .arg(fromBlocky)));
            const double soft = softInk(drawn);
            const double softScaled = softInk(smooth);
            QVERIFY2(soft < softScaled - 0.1,
                     qPrintable(u"%1: %2 of the ink is soft, %3 in the 96-DPI drawing scaled "
                                u"up smoothly"_s.arg(name)
                                    .arg(soft)
                                    .arg(softScaled)));
            if (isWholeRatio(ratio)) {
                // Measured on Debian 12: at least 0.51 in every label.
                const double mixed = mixedBlocks(drawn, int(ratio));
                QVERIFY2(mixed > 0.25,
                         qPrintable(u"%1: only %2 of the inked %3x%3 blocks have detail"_s.arg(name)
                                        .arg(mixed)
                                        .arg(ratio)));
            }
        }
    }

    // The sunken edge of question 12's document box keeps its two logical pixels at every
    // ratio: darker than the box's face in every device row and column that the two cover
    // at the top and left, lighter in the outermost ones at the bottom and right, and the
    // page's white right inside, at its top edge above the first line.
    void documentEdgeAtTheRatio() {
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form12));
        auto* view = form12->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        QVERIFY(view);
        const QImage drawn = view->grab().toImage();
        const int face = qGray(view->palette().color(QPalette::Button).rgb());
        const auto grey = [&drawn](int x, int y) { return qGray(drawn.pixel(x, y)); };
        const int across = drawn.width() / 2;
        const int down = drawn.height() / 2;
        for (int d = 0; d < int(std::floor(2 * ratio)); ++d) {
            QVERIFY2(grey(across, d) < face, qPrintable(u"top, device row %1"_s.arg(d)));
            QVERIFY2(grey(d, down) < face, qPrintable(u"left, device column %1"_s.arg(d)));
        }
        for (int d = 1; d <= int(std::floor(ratio)); ++d) {
            QVERIFY2(grey(across, drawn.height() - d) > face, "bottom");
            QVERIFY2(grey(drawn.width() - d, down) > face, "right");
        }
        const int inside = int(std::ceil(2 * ratio));
        QCOMPARE(drawn.pixelColor(across, inside), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(inside, inside), QColor(Qt::white));
    }

    // The picture of question 8 fills its box times the ratio. At a whole ratio each of its
    // pixels becomes one ratio × ratio square of that pixel's colour, with no blur; at 1.25
    // and 1.5 it is filtered, grey steps along the strokes, and stays close to the picture
    // scaled smoothly.
    void pictureAtTheRatio() {
        QuizUnderTest quiz;
        QWidget* form8 = quiz.show(u"Form8"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form8));
        auto* view = form8->findChild<quiz::ui::AnswerPictureView*>(u"Image1"_s);
        QVERIFY(view);
        const QImage picture =
            QImage(u":/answer_picture.gif"_s).convertToFormat(QImage::Format_RGB32);
        QImage drawn = ownDrawing(*view, ratio).convertToFormat(QImage::Format_RGB32);
        drawn.setDevicePixelRatio(1.0);
        QCOMPARE(drawn.size(), picture.size() * ratio);

        if (isWholeRatio(ratio)) {
            QCOMPARE(drawn,
                     picture.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
            return;
        }
        int greys = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                greys +=
                    drawn.pixel(x, y) != qRgb(0, 0, 0) && drawn.pixel(x, y) != qRgb(255, 255, 255)
                        ? 1
                        : 0;
        QVERIFY2(greys > 0, "the picture is scaled pixel by pixel, with uneven strokes");
        const QImage smooth =
            picture.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Measured on Debian 12: 1.7 at 1.25 and 1.4 at 1.5, against 7.0 and 5.7 for the same
        // drawing one device pixel to the side.
        const double difference = meanGreyDifference(drawn, smooth);
        QVERIFY2(difference < 3.0,
                 qPrintable(u"the picture differs from it scaled smoothly by %1 grey levels "
                            u"on average"_s.arg(difference)));
    }
};

QTEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"

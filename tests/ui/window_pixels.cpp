// Prints a digest of the pixels of every control of every quiz window, one line each as
// "window/control digest", and of each whole window as "window digest". The font tests
// run it under different system font configurations and compare what it prints.

#include "quiz_app_fixture.h"

#include <quiz_fonts.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QTextStream>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QByteArray digestOf(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1)
        .toHex();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (!quiz::ui::registerQuizFonts())
        return 1;
    QuizUnderTest quiz;
    QTextStream out(stdout);
    for (int number = 1; number <= 16; ++number) {
        const QString name = number == 1 ? u"form1"_s : u"Form%1"_s.arg(number);
        QWidget* window = quiz.show(name);
        out << name << ' ' << digestOf(*window) << '\n';
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            out << name << '/' << control->objectName() << ' ' << digestOf(*control) << '\n';
    }
    return 0;
}

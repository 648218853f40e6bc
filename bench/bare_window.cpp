#include "paint_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// The yardstick: a bare window of form1's client size with one label, shown the same way
// at start-up. A whole run shows sixteen of them one after another, hiding the one before,
// as the quiz does with its windows.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    constexpr std::size_t windowCount = 16;
    std::vector<std::unique_ptr<QWidget>> windows;
    const auto showNext = [&windows] {
        if (!windows.empty())
            windows.back()->hide();
        auto& window = windows.emplace_back(std::make_unique<QWidget>());
        window->resize(582, 365);
        new QLabel(u"Физика 11 Световые кванты"_s, window.get());
        window->show();
    };
    bench::setNextStep([&] {
        if (windows.size() == windowCount)
            return false;
        showNext();
        return true;
    });
    showNext();
    return QApplication::exec();
}

#pragma once

#include <QString>

class QWidget;

namespace quiz::ui {

// Lets a screen reader meet the quiz's windows as windows with their titles, the picture
// of question 8 as a graphic and the document of question 12 as a read-only text.
// Installing twice does nothing more.
void installQuizAccessibility();

// A quiz window's text that a screen reader reads when the window becomes active: the
// question with every answer, or the count. It is the window's accessible description,
// given by the window's accessible interface rather than set on the widget, so that making
// a window tells the screen reader of no change that the learner would not hear.
class ReadOnArrival {
public:
    virtual QString readOnArrival() const = 0;

protected:
    ReadOnArrival() = default;
    ~ReadOnArrival() = default;
    ReadOnArrival(const ReadOnArrival&) = default;
    ReadOnArrival& operator=(const ReadOnArrival&) = default;
};

// Call once the window has been shown: a screen reader hears of its deactivation once
// (see the definition).
void announceDeactivationOnce(QWidget& window);

} // namespace quiz::ui

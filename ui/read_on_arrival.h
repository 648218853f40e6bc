#pragma once

#include <QString>

namespace quiz::ui {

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

} // namespace quiz::ui

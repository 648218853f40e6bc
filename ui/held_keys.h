#pragma once

class QKeyEvent;
class QWidget;

namespace quiz::ui {

// The keys that press a question window's button (Return, keypad Enter, Space) which went
// down and which the quiz has not yet seen go up: one state for the whole quiz, not one per
// button, since a release may reach the button of the window that the press hid, or the
// next window's field, or, between the two windows, none.

// Call once the window has been shown: the releases that reach it are heard, after the
// accessibility bridge has handed them on. The first call also asks the X server to repeat
// a held key as presses alone.
void followHeldKeys(QWidget& window);

// Whether the press starts a new stroke of its key, not one that goes on with a key
// already down; the key is down from now on.
bool startsAStroke(const QKeyEvent& press);

// The key is up, unless the release is a repeat's.
void noteRelease(const QKeyEvent& release);

// Whether a key that presses the button went down and the quiz has not yet seen it go up.
// Qt 6.4 hands a key on only once the screen reader has answered for it, so the screen
// reader has yet to handle that key's release.
bool submitKeyHeld();

} // namespace quiz::ui

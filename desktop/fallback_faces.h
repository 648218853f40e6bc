#pragma once

class QLineEdit;

namespace quiz::desktop {

// Makes the answer field show what the learner types or pastes as typed rather than as
// empty boxes: at each change of its text an installed face is brought in for the
// characters that the field's font cannot draw and given to the field as a fallback. Each
// character is looked up once, all the new ones of a change together.
void drawTypedCharacters(QLineEdit& field);

} // namespace quiz::desktop

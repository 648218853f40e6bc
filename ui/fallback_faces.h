#pragma once

#include <toolkit_notes.h>

#include <span>

class QLineEdit;

namespace quiz::ui {

// Makes the answer field show what the learner types or pastes as typed rather than as
// empty boxes: at each change of its text an installed face is brought in for the
// characters that the field's font cannot draw and given to the field as a fallback. Each
// character is looked up once, all the new ones of a change together.
void drawTypedCharacters(QLineEdit& field);

// The toolkit's lines about the stand-in face that the field's texts make it print (see
// holdBackToolkitNotes).
extern const std::span<const desktop::ToolkitNote> fallbackFaceNotes;

} // namespace quiz::ui

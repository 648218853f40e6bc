#pragma once

#include <QtGlobal>
#include <span>
#include <string_view>

namespace quiz::desktop {

// A line that the toolkit prints, that says nothing to the learner and that the quiz cannot
// avoid: a message of this type and category whose text `pattern`, a regular expression,
// finds.
struct ToolkitNote {
    QtMsgType type;
    std::string_view category; // "default" for most lines that name none, "" for some
    std::u16string_view pattern;
};

// The quiz's one message handler, installed at the first call: it holds back exactly the
// lines of the notes given to it so far and passes every other message on to the handler
// that was installed before it. Each part of the quiz gives the notes of what its own work
// makes the toolkit print; the same notes given twice hold back nothing more.
void holdBackToolkitNotes(std::span<const ToolkitNote> notes);

// What the toolkit's bridge to a screen reader and its Wayland plugin print in a session
// with Orca or mutter (see toolkit_notes.cpp).
extern const std::span<const ToolkitNote> sessionNotes;

} // namespace quiz::desktop

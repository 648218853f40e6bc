#pragma once

namespace quiz::ui {

// Holds back the toolkit's lines that say nothing to the learner and that the quiz cannot
// avoid, exactly those, and passes every other message on. Installing twice does nothing
// more.
void holdBackToolkitNotes();

} // namespace quiz::ui

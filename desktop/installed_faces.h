#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quiz::desktop {

// The files of the installed faces that draw `characters` for the family `family`, best
// first, as the system's own font configuration ranks them: for each character the first
// face in that ranking that has it, each file once. Characters that no installed face has
// are left out. The system's configuration is read by the quiz's font lookup program, given
// half a second; once it has failed to answer in time, or at all, it is not asked again and
// the answer is always empty.
QStringList installedFaceFilesFor(const QString& family, const std::vector<char32_t>& characters);

} // namespace quiz::desktop

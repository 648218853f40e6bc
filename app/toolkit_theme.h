#pragma once

#include <desktop_xsettings.h>

#include <QByteArray>
#include <optional>

namespace quiz::app {

struct GtkThemePalettes;

// Made before the toolkit starts and told once it has: chooses the desktop theme that Qt
// starts with where Qt's own choice would cost the learner time and memory for nothing,
// and keeps the desktop's preferences and colours that the skipped theme would have brought.
class ToolkitTheme {
public:
    ToolkitTheme();
    void toolkitStarted();

private:
    std::optional<QByteArray> m_desktopName;      // the session's name while Qt is told another
    ui::XSettings m_settings;                     // the desktop's, read before the toolkit
    const GtkThemePalettes* m_palettes = nullptr; // GTK's colours, where Qt would take them
};

} // namespace quiz::app

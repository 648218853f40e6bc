#include "toolkit_theme.h"

#include "gtk_theme_palettes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QList>
#include <QStandardPaths>
#include <QStyleHints>
#include <QVersionNumber>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace quiz::app {
namespace {

// The desktops for which Qt prefers its GTK theme and falls back to its own GNOME theme.
bool gtkBasedDesktop(const QByteArray& desktopNames) {
    static const QList<QByteArray> gtkBased{"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    for (const QByteArray& name : desktopNames.toUpper().split(':'))
        if (gtkBased.contains(name))
            return true;
    return false;
}

// Up to Qt 6.4 the GTK theme takes no colours from GTK but Qt's own dark palette for a theme
// whose name says dark; otherwise it is Qt's GNOME theme plus the few settings below, at the
// price of starting GTK (some 65 ms and 13 MiB) and a second, empty application of the quiz
// in the accessibility tree. From 6.5 on it gives GTK's colours.
bool gtkThemeAddsOnlySettings() {
    return QLibraryInfo::version() < QVersionNumber(6, 5);
}

// Qt 6.4's test for a dark variant: "-dark" or ":dark" in the name, in any case.
bool darkByName(std::string_view gtkTheme) {
    const QByteArray name = QByteArray(gtkTheme.data(), qsizetype(gtkTheme.size())).toLower();
    return name.contains("-dark") || name.contains(":dark");
}

// Whether Qt would find its GTK theme (Debian's qt6-gtk-platformtheme) where it looks first.
bool gtkThemeInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             u"/platformthemes/libqgtk3.so"_s);
}

// Qt's choice of platform where the user names none: Wayland in a Wayland session.
bool toolkitOnX11() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qgetenv("XDG_SESSION_TYPE") != "wayland";
}

// GTK's own configuration files, which can name another theme, a dark variant or colours
// of the user's: where one exists, only GTK can tell what it makes of them.
bool gtkConfiguredByFiles() {
    QStringList files{QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(u"gtk-3.0/gtk.css"_s),
                      u"/etc/gtk-3.0/settings.ini"_s};
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files.append(QDir(folder).filePath(u"gtk-3.0/settings.ini"_s));
    for (const QString& file : files)
        if (QFileInfo::exists(file))
            return true;
    return false;
}

// What GTK takes where the desktop's settings manager names nothing.
constexpr int gtkDoubleClickMs = 400;
constexpr int gtkDragThreshold = 8;

template <typename T> const T* setting(const ui::XSettings& settings, std::string_view name) {
    const auto found = settings.find(name);
    return found == settings.end() ? nullptr : std::get_if<T>(&found->second);
}

// The GTK theme that GTK would take, where the quiz can tell without GTK: on X11, named by
// the desktop's settings manager alone (GTK's default "Adwaita" where it names none).
std::optional<std::string> gtkThemeOfDesktop(const ui::XSettings& settings) {
    if (!toolkitOnX11() || !qEnvironmentVariableIsEmpty("GTK_THEME") || gtkConfiguredByFiles())
        return std::nullopt;
    const auto* named = setting<std::string>(settings, "Net/ThemeName");
    return named ? *named : std::string("Adwaita");
}

} // namespace

ToolkitTheme::ToolkitTheme() {
    // A GTK that a Qt theme starts would show the quiz once more on the accessibility bus,
    // as an application with no windows; Qt's own bridge shows the real one.
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");
    // A theme the user names is loaded as asked.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    const QByteArray desktopNames = qgetenv("XDG_CURRENT_DESKTOP");
    if (!gtkBasedDesktop(desktopNames))
        return;
    m_settings = ui::desktopXSettings();
    // Where GTK's colours are more than the quiz can tell, GTK is left to give them.
    const std::optional<std::string> gtkTheme = gtkThemeOfDesktop(m_settings);
    if (!gtkTheme)
        return;
    if (gtkThemeAddsOnlySettings()) {
        if (darkByName(*gtkTheme))
            return;
    } else if (!gtkThemeInstalled()) {
        return; // Qt takes its GNOME theme and its own colours: nothing to stand in for
    } else if (m_palettes = gtkThemePalettes(*gtkTheme); !m_palettes) {
        return;
    }
    // Qt takes a desktop it does not know by its lower-case name without "x-": this one
    // leads it to its GNOME theme straight away, and the GTK theme's plugin is never loaded.
    m_desktopName = desktopNames;
    qputenv("XDG_CURRENT_DESKTOP", "X-GNOME");
}

void ToolkitTheme::toolkitStarted() {
    if (!m_desktopName)
        return;
    qputenv("XDG_CURRENT_DESKTOP", *m_desktopName);
    if (m_palettes)
        applyGtkThemePalettes(*m_palettes);
    // The desktop's preferences that the GTK theme would have read from GTK, which takes
    // them from the same settings manager on X11.
    QStyleHints* hints = QGuiApplication::styleHints();
    const auto* doubleClick = setting<std::int32_t>(m_settings, "Net/DoubleClickTime");
    hints->setMouseDoubleClickInterval(doubleClick ? *doubleClick : gtkDoubleClickMs);
    const auto* drag = setting<std::int32_t>(m_settings, "Net/DndDragThreshold");
    hints->setStartDragDistance(drag ? *drag : gtkDragThreshold);
    if (const auto* icons = setting<std::string>(m_settings, "Net/IconThemeName"))
        QIcon::setThemeName(QString::fromStdString(*icons));
}

} // namespace quiz::app

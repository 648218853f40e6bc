#include "gtk_theme_palettes.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QVersionNumber>
#include <span>

namespace quiz::app {

// The palettes were read from Qt 6.8's GTK theme, whose roles include Qt 6.6's Accent.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

namespace {

// One colour role in the three groups.
struct RoleColours {
    QPalette::ColorRole role;
    QRgb active;
    QRgb inactive;
    QRgb disabled;
};

} // namespace

// The application's palette, and the roles in which each group of classes differs from it.
struct GtkThemePalettes {
    std::string_view gtkTheme;
    std::span<const RoleColours> application;
    std::span<const RoleColours> others;
    std::span<const RoleColours> checks;
    std::span<const RoleColours> captions;
    std::span<const RoleColours> fields;
};

namespace {

// clang-format off
// "Adwaita", GTK's default
constexpr RoleColours adwaitaSystem[] = {
    // role                        active      inactive    disabled
    {QPalette::WindowText,           0xff000000, 0xff929595, 0xff7d7c7c},
    {QPalette::Button,               0xfffaf9f8, 0xfffaf9f8, 0xfffaf9f8},
    {QPalette::Light,                0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Midlight,             0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Dark,                 0xffdbdada, 0xffdbdada, 0xffdbdada},
    {QPalette::Mid,                  0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Text,                 0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::BrightText,           0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText,           0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::Base,                 0xfffaf9f8, 0xfffaf9f8, 0xfffaf9f8},
    {QPalette::Window,               0xfffaf9f8, 0xfffaf9f8, 0xfffaf9f8},
    {QPalette::Shadow,               0xff0c0c0c, 0xff0c0c0c, 0xff0c0c0c},
    {QPalette::Highlight,            0xff3584e4, 0xff3584e4, 0xff3584e4},
    {QPalette::HighlightedText,      0xffffffff, 0xffffffff, 0xff000000},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited,          0xffff00ff, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase,        0xffeae9e8, 0xffeae9e8, 0xffeae9e8},
    {QPalette::ToolTipBase,          0xffffffdc, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText,          0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText,      0xff646464, 0xff646464, 0xff646464},
    {QPalette::Accent,               0xff308cc6, 0xff308cc6, 0xff919191},
};
constexpr RoleColours adwaitaOthers[] = {
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaChecks[] = {
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::Text,                 0xff2e3436, 0xff2e3436, 0xff2e3436},
    {QPalette::Base,                 0xfff6f5f4, 0xfff6f5f4, 0xfff6f5f4},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaCaptions[] = {
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaFields[] = {
    {QPalette::Base,                 0xfff6f5f4, 0xfff6f5f4, 0xfff6f5f4},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
// "HighContrast"
constexpr RoleColours highContrastSystem[] = {
    // role                        active      inactive    disabled
    {QPalette::WindowText,           0xff000000, 0xff929595, 0xff7f7f7e},
    {QPalette::Button,               0xfffefefd, 0xfffefefd, 0xfffefefd},
    {QPalette::Light,                0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Midlight,             0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Dark,                 0xffdfdfde, 0xffdfdfde, 0xffdfdfde},
    {QPalette::Mid,                  0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Text,                 0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::BrightText,           0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText,           0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::Base,                 0xfffefefd, 0xfffefefd, 0xfffefefd},
    {QPalette::Window,               0xfffefefd, 0xfffefefd, 0xfffefefd},
    {QPalette::Shadow,               0xff0d0d0d, 0xff0d0d0d, 0xff0d0d0d},
    {QPalette::Highlight,            0xff1b6acb, 0xff1b6acb, 0xff1b6acb},
    {QPalette::HighlightedText,      0xffffffff, 0xffffffff, 0xff000000},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited,          0xffff00ff, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase,        0xffededec, 0xffededec, 0xffededec},
    {QPalette::ToolTipBase,          0xffffffdc, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText,          0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText,      0xff646464, 0xff646464, 0xff646464},
    {QPalette::Accent,               0xff308cc6, 0xff308cc6, 0xff919191},
};
constexpr RoleColours highContrastOthers[] = {
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastChecks[] = {
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::Text,                 0xff272c2e, 0xff272c2e, 0xff272c2e},
    {QPalette::Base,                 0xfffdfdfc, 0xfffdfdfc, 0xfffdfdfc},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastCaptions[] = {
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastFields[] = {
    {QPalette::Base,                 0xfffdfdfc, 0xfffdfdfc, 0xfffdfdfc},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
// "HighContrastInverse"
constexpr RoleColours highContrastInverseSystem[] = {
    // role                        active      inactive    disabled
    {QPalette::WindowText,           0xffffffff, 0xff919190, 0xff979797},
    {QPalette::Button,               0xff2f2f2f, 0xff2f2f2f, 0xff2f2f2f},
    {QPalette::Light,                0xff3b3b3b, 0xff3b3b3b, 0xff3b3b3b},
    {QPalette::Midlight,             0xff353535, 0xff353535, 0xff353535},
    {QPalette::Dark,                 0xff292929, 0xff292929, 0xff292929},
    {QPalette::Mid,                  0xff353535, 0xff353535, 0xff353535},
    {QPalette::Text,                 0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::BrightText,           0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText,           0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::Base,                 0xff2f2f2f, 0xff2f2f2f, 0xff2f2f2f},
    {QPalette::Window,               0xff2f2f2f, 0xff2f2f2f, 0xff2f2f2f},
    {QPalette::Shadow,               0xff020202, 0xff020202, 0xff020202},
    {QPalette::Highlight,            0xff0f3b71, 0xff0f3b71, 0xff0f3b71},
    {QPalette::HighlightedText,      0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Link,                 0xff308cc6, 0xff308cc6, 0xff308cc6},
    {QPalette::LinkVisited,          0xffff00ff, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase,        0xff2c2c2c, 0xff2c2c2c, 0xff2c2c2c},
    {QPalette::ToolTipBase,          0xffffffdc, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText,          0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText,      0xff9b9b9b, 0xff9b9b9b, 0xff9b9b9b},
    {QPalette::Accent,               0xff308cc6, 0xff308cc6, 0xff919191},
};
constexpr RoleColours highContrastInverseOthers[] = {
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseChecks[] = {
    {QPalette::WindowText,           0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::Text,                 0xfff3f3f1, 0xfff3f3f1, 0xfff3f3f1},
    {QPalette::Base,                 0xff303030, 0xff303030, 0xff303030},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseCaptions[] = {
    {QPalette::WindowText,           0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseFields[] = {
    {QPalette::Base,                 0xff303030, 0xff303030, 0xff303030},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr GtkThemePalettes builtInThemes[] = {
    {"Adwaita", adwaitaSystem, adwaitaOthers, adwaitaChecks, adwaitaCaptions, adwaitaFields},
    {"HighContrast", highContrastSystem, highContrastOthers, highContrastChecks,
     highContrastCaptions, highContrastFields},
    {"HighContrastInverse", highContrastInverseSystem, highContrastInverseOthers,
     highContrastInverseChecks, highContrastInverseCaptions, highContrastInverseFields},
};

// The classes to which the GTK theme gives palettes of their own, each in its group: the
// same in every built-in theme.
struct ThemedClass {
    const char* className;
    std::span<const RoleColours> GtkThemePalettes::*group;
};
constexpr ThemedClass themedClasses[] = {
    {"QToolButton",       &GtkThemePalettes::others},
    {"QAbstractButton",   &GtkThemePalettes::others},
    {"QHeaderView",       &GtkThemePalettes::others},
    {"QAbstractItemView", &GtkThemePalettes::others},
    {"QMessageBoxLabel",  &GtkThemePalettes::others},
    {"QMenu",             &GtkThemePalettes::others},
    {"QMenuBar",          &GtkThemePalettes::others},
    {"QTextEdit",         &GtkThemePalettes::others},
    {"QTextControl",      &GtkThemePalettes::others},
    {"QCheckBox",         &GtkThemePalettes::checks},
    {"QRadioButton",      &GtkThemePalettes::checks},
    {"QTabBar",           &GtkThemePalettes::captions},
    {"QLabel",            &GtkThemePalettes::captions},
    {"QGroupBox",         &GtkThemePalettes::captions},
    {"QLineEdit",         &GtkThemePalettes::fields},
};
// clang-format on

void setRoles(QPalette& palette, std::span<const RoleColours> roles) {
    for (const RoleColours& colours : roles) {
        palette.setColor(QPalette::Active, colours.role, QColor::fromRgba(colours.active));
        palette.setColor(QPalette::Inactive, colours.role, QColor::fromRgba(colours.inactive));
        palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
    }
}

} // namespace

const GtkThemePalettes* gtkThemePalettes(std::string_view gtkTheme) {
    const QVersionNumber qt = QLibraryInfo::version();
    if (qt.majorVersion() != 6 || qt.minorVersion() != 8)
        return nullptr;
    for (const GtkThemePalettes& theme : builtInThemes)
        if (theme.gtkTheme == gtkTheme)
            return &theme;
    return nullptr;
}

void applyGtkThemePalettes(const GtkThemePalettes& palettes) {
    QPalette application;
    setRoles(application, palettes.application);
    QApplication::setPalette(application);
    for (const ThemedClass& themed : themedClasses) {
        QPalette palette = application;
        setRoles(palette, palettes.*themed.group);
        QApplication::setPalette(palette, themed.className);
    }
}

#else

const GtkThemePalettes* gtkThemePalettes(std::string_view) {
    return nullptr;
}

void applyGtkThemePalettes(const GtkThemePalettes&) {}

#endif

} // namespace quiz::app

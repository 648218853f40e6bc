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

// The roles in which a class of controls differs from the application's palette.
struct ClassColours {
    const char* className;
    std::span<const RoleColours> roles;
};

} // namespace

struct GtkThemePalettes {
    std::string_view gtkTheme;
    std::span<const RoleColours> application;
    std::span<const ClassColours> classes;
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
constexpr RoleColours adwaitaOthers[] = { // every other class it colours
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaChecks[] = { // QCheckBox, QRadioButton
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::Text,                 0xff2e3436, 0xff2e3436, 0xff2e3436},
    {QPalette::Base,                 0xfff6f5f4, 0xfff6f5f4, 0xfff6f5f4},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaCaptions[] = { // QTabBar, QLabel, QGroupBox
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7d7c7c},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours adwaitaFields[] = { // QLineEdit
    {QPalette::Base,                 0xfff6f5f4, 0xfff6f5f4, 0xfff6f5f4},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr ClassColours adwaitaClasses[] = {
    {"QToolButton", adwaitaOthers},
    {"QAbstractButton", adwaitaOthers},
    {"QHeaderView", adwaitaOthers},
    {"QAbstractItemView", adwaitaOthers},
    {"QMessageBoxLabel", adwaitaOthers},
    {"QMenu", adwaitaOthers},
    {"QMenuBar", adwaitaOthers},
    {"QTextEdit", adwaitaOthers},
    {"QTextControl", adwaitaOthers},
    {"QCheckBox", adwaitaChecks},
    {"QRadioButton", adwaitaChecks},
    {"QTabBar", adwaitaCaptions},
    {"QLabel", adwaitaCaptions},
    {"QGroupBox", adwaitaCaptions},
    {"QLineEdit", adwaitaFields},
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
constexpr RoleColours highContrastOthers[] = { // every other class it colours
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastChecks[] = { // QCheckBox, QRadioButton
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::Text,                 0xff272c2e, 0xff272c2e, 0xff272c2e},
    {QPalette::Base,                 0xfffdfdfc, 0xfffdfdfc, 0xfffdfdfc},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastCaptions[] = { // QTabBar, QLabel, QGroupBox
    {QPalette::WindowText,           0xff000000, 0xff000000, 0xff7f7f7e},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastFields[] = { // QLineEdit
    {QPalette::Base,                 0xfffdfdfc, 0xfffdfdfc, 0xfffdfdfc},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr ClassColours highContrastClasses[] = {
    {"QToolButton", highContrastOthers},
    {"QAbstractButton", highContrastOthers},
    {"QHeaderView", highContrastOthers},
    {"QAbstractItemView", highContrastOthers},
    {"QMessageBoxLabel", highContrastOthers},
    {"QMenu", highContrastOthers},
    {"QMenuBar", highContrastOthers},
    {"QTextEdit", highContrastOthers},
    {"QTextControl", highContrastOthers},
    {"QCheckBox", highContrastChecks},
    {"QRadioButton", highContrastChecks},
    {"QTabBar", highContrastCaptions},
    {"QLabel", highContrastCaptions},
    {"QGroupBox", highContrastCaptions},
    {"QLineEdit", highContrastFields},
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
constexpr RoleColours highContrastInverseOthers[] = { // every other class it colours
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseChecks[] = { // QCheckBox, QRadioButton
    {QPalette::WindowText,           0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::Text,                 0xfff3f3f1, 0xfff3f3f1, 0xfff3f3f1},
    {QPalette::Base,                 0xff303030, 0xff303030, 0xff303030},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseCaptions[] = { // QTabBar, QLabel, QGroupBox
    {QPalette::WindowText,           0xffffffff, 0xffffffff, 0xff979797},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr RoleColours highContrastInverseFields[] = { // QLineEdit
    {QPalette::Base,                 0xff303030, 0xff303030, 0xff303030},
    {QPalette::Link,                 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::Accent,               0xff000000, 0xff000000, 0xff000000},
};
constexpr ClassColours highContrastInverseClasses[] = {
    {"QToolButton", highContrastInverseOthers},
    {"QAbstractButton", highContrastInverseOthers},
    {"QHeaderView", highContrastInverseOthers},
    {"QAbstractItemView", highContrastInverseOthers},
    {"QMessageBoxLabel", highContrastInverseOthers},
    {"QMenu", highContrastInverseOthers},
    {"QMenuBar", highContrastInverseOthers},
    {"QTextEdit", highContrastInverseOthers},
    {"QTextControl", highContrastInverseOthers},
    {"QCheckBox", highContrastInverseChecks},
    {"QRadioButton", highContrastInverseChecks},
    {"QTabBar", highContrastInverseCaptions},
    {"QLabel", highContrastInverseCaptions},
    {"QGroupBox", highContrastInverseCaptions},
    {"QLineEdit", highContrastInverseFields},
};

constexpr GtkThemePalettes builtInThemes[] = {
    {"Adwaita", adwaitaSystem, adwaitaClasses},
    {"HighContrast", highContrastSystem, highContrastClasses},
    {"HighContrastInverse", highContrastInverseSystem, highContrastInverseClasses},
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
    for (const ClassColours& colours : palettes.classes) {
        QPalette palette = application;
        setRoles(palette, colours.roles);
        QApplication::setPalette(palette, colours.className);
    }
}

#else

const GtkThemePalettes* gtkThemePalettes(std::string_view) {
    return nullptr;
}

void applyGtkThemePalettes(const GtkThemePalettes&) {}

#endif

} // namespace quiz::app

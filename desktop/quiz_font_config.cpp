#include "quiz_font_config.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

namespace quiz::desktop {
namespace {

// The X resources of the desktop, where it keeps its text rendering preferences.
QByteArray desktopResources() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) // not on X11, or (offscreen) without a server
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    constexpr uint32_t longestResources = 1 << 20; // in 32-bit units, as the X server counts
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                         longestResources),
        nullptr);
    if (!reply)
        return {};
    QByteArray resources(static_cast<const char*>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply));
    std::free(reply);
    return resources;
}

QByteArray resourceValue(const QByteArray& resources, const QByteArray& name) {
    for (const QByteArray& line : resources.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toLower();
    return {};
}

// One rendering setting as a fontconfig edit: the desktop's value where it names one
// that fontconfig knows, else the quiz's default (none: leave it to the toolkit).
QByteArray renderingEdit(const char* property, const QByteArray& element,
                         const QByteArray& desktopValue, const QList<QByteArray>& known,
                         const QByteArray& fallback) {
    const QByteArray value = known.contains(desktopValue) ? desktopValue : fallback;
    if (value.isEmpty())
        return {};
    return QByteArray("<edit name=\"") + property + "\" mode=\"append\"><" + element + '>' + value +
           "</" + element + "></edit>";
}

// The faces brought in for what a learner types or pastes beyond the stand-in's letters
// (ideographs, other scripts) are drawn unhinted, whatever the desktop prefers: the toolkit
// lays out and draws every glyph of the field's text, not only those in view, and hinting
// each new glyph was most of the time a long paste froze the field (1.0 s against 0.3 s
// for 20,992 ideographs). The stand-in itself keeps the rendering its windows were drawn with.
QByteArray unhintedFallbackFaces(const QString& standInFamily) {
    return "<match target=\"font\"><test name=\"family\" qual=\"all\" compare=\"not_eq\"><string>" +
           standInFamily.toUtf8() +
           "</string></test><edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const>"
           "</edit></match>";
}

QByteArray configuration(const QString& standInFamily) {
    const QByteArray resources = desktopResources();
    // Xft writes its booleans as 0 and 1.
    QByteArray antialias = resourceValue(resources, "Xft.antialias");
    antialias = antialias == "1" ? "true" : antialias == "0" ? "false" : antialias;
    QByteArray hintStyle = resourceValue(resources, "Xft.hintstyle");
    if (hintStyle.isEmpty() && resourceValue(resources, "Xft.hinting") == "0")
        hintStyle = "hintnone";
    // Without a desktop preference the text is drawn as Debian's own configuration draws
    // it: antialiased, slightly hinted, with the default LCD filter.
    return "<fontconfig><match target=\"pattern\">" +
           renderingEdit("antialias", "bool", antialias, {"true", "false"}, "true") +
           renderingEdit("hintstyle", "const", hintStyle,
                         {"hintnone", "hintslight", "hintmedium", "hintfull"}, "hintslight") +
           renderingEdit("rgba", "const", resourceValue(resources, "Xft.rgba"),
                         {"none", "rgb", "bgr", "vrgb", "vbgr"}, {}) +
           renderingEdit("lcdfilter", "const", {}, {}, "lcddefault") + "</match>" +
           unhintedFallbackFaces(standInFamily) + "</fontconfig>";
}

} // namespace

void useQuizFontConfiguration(const QString& standInFamily) {
    // The system's configuration lists every installed face and aliases families to one
    // another: reading it is most of the quiz's start, and an alias or a missing package
    // there would change the look. The quiz draws only with the faces it brings.
    FcConfig* config = FcConfigCreate();
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(configuration(standInFamily).constData()),
            FcTrue))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

} // namespace quiz::desktop

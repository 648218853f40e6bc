#include "toolkit_notes.h"

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace quiz::ui {
namespace {

bool saysNothingToTheLearner(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (type != QtWarningMsg || !context.category)
        return false;
    const QLatin1StringView category(context.category);
    // Qt 6.4's bridge asks the screen reader about each key and waits 100 ms for its
    // answer; when Orca 43 is slower, as in a burst of keys, it says so and hands the key
    // on all the same.
    if (category == "default"_L1)
        return text.startsWith(u"QSpiApplication::keyEventError "_s) &&
               text.contains(u"\"org.freedesktop.DBus.Error.NoReply\""_s);
    // Qt 6.8's bridge notes each kind of event that a screen reader listens for and that it
    // does not know; Orca 48 listens for windows being destroyed, which Qt never tells of.
    if (category == "qt.accessibility.atspi"_L1)
        return text == uR"(Subscription string not handled: "Window:Destroy:")"_s;
    // Qt 6.8's Wayland plugin, when the compositor (mutter 48) takes the text input from a
    // window that the quiz has just hidden, and whose surface is gone by then; Qt 6.8.2
    // goes on with the surface that has the focus.
    if (category == "qt.qpa.wayland.textinput"_L1)
        return text.contains(u"zwp_text_input_v3_leave"_s) &&
               text.contains(u"Got leave event for surface 0x0 "_s);
    return false;
}

} // namespace

void holdBackToolkitNotes() {
    static const QtMessageHandler next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!saysNothingToTheLearner(type, context, text))
                next(type, context, text);
        });
}

} // namespace quiz::ui

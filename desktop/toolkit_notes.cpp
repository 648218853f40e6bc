#include "toolkit_notes.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <array>
#include <mutex>

namespace quiz::desktop {
namespace {

// clang-format off
constexpr std::array sessionNoteTable{
    // Qt 6.4's bridge asks the screen reader about each key and waits 100 ms for its
    // answer; when Orca 43 is slower, as in a burst of keys, it says so and hands the key
    // on all the same.
    ToolkitNote{.type = QtWarningMsg, .category = "default",
                .pattern = uR"(^QSpiApplication::keyEventError .*"org\.freedesktop\.DBus\.Error\.NoReply")"},
    // Qt 6.8's bridge notes each kind of event that a screen reader listens for and that it
    // does not know; Orca 48 listens for windows being destroyed, which Qt never tells of.
    ToolkitNote{.type = QtWarningMsg, .category = "qt.accessibility.atspi",
                .pattern = uR"(^Subscription string not handled: "Window:Destroy:"$)"},
    // Qt 6.8's Wayland plugin, when the compositor (mutter 48) takes the text input from a
    // window that the quiz has just hidden, and whose surface is gone by then; Qt 6.8.2
    // goes on with the surface that has the focus.
    ToolkitNote{.type = QtWarningMsg, .category = "qt.qpa.wayland.textinput",
                .pattern = uR"(zwp_text_input_v3_leave.*Got leave event for surface 0x0 )"},
};
// clang-format on

struct HeldBack {
    QtMsgType type;
    QByteArray category;
    QRegularExpression text;

    bool operator==(const HeldBack& other) const {
        return type == other.type && category == other.category && text == other.text;
    }
};

// Messages may come from the toolkit's own threads.
std::mutex mutex;
QList<HeldBack> heldBack;
QtMessageHandler next = nullptr;

bool isHeldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArrayView category(context.category ? context.category : "");
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(heldBack, [&](const HeldBack& note) {
        return note.type == type && note.category == category && note.text.match(text).hasMatch();
    });
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!isHeldBack(type, context, text))
        next(type, context, text);
}

} // namespace

const std::span<const ToolkitNote> sessionNotes = sessionNoteTable;

void holdBackToolkitNotes(std::span<const ToolkitNote> notes) {
    const std::scoped_lock lock(mutex);
    if (!next)
        next = qInstallMessageHandler(passOn);
    for (const ToolkitNote& note : notes) {
        HeldBack held{
            note.type, QByteArray(note.category.data(), qsizetype(note.category.size())),
            QRegularExpression(
                QStringView(note.pattern.data(), qsizetype(note.pattern.size())).toString())};
        if (!heldBack.contains(held))
            heldBack.append(std::move(held));
    }
}

} // namespace quiz::desktop

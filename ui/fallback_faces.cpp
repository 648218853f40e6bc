#include "fallback_faces.h"

#include <installed_faces.h>
#include <stand_in_faces.h>

#include <QFontDatabase>
#include <QLineEdit>
#include <QRawFont>
#include <QSet>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace quiz::ui {
namespace {

constexpr char32_t characterCount = 0x110000;

// Whether the stand-in has `character`, remembered for each character of the Basic
// Multilingual Plane: the whole text is checked at every change, a long paste included.
bool standInHas(const QRawFont& face, char32_t character) {
    enum : std::uint8_t { NotAsked, Has, Lacks };
    static std::array<std::uint8_t, 0x10000> known{};
    if (character > 0xFFFF)
        return face.supportsCharacter(character);
    std::uint8_t& entry = known[character];
    if (entry == NotAsked)
        entry = face.supportsCharacter(character) ? Has : Lacks;
    return entry == Has;
}

// The toolkit notes "OpenType support missing for" the stand-in each time it lays out
// text of a script shaped by OpenType rules (Devanagari, Thai, ...) that the face does not
// cover, before it goes on to the fallbacks: one paste of such text printed hundreds of
// these lines. The quiz chose that face knowing it; the line says nothing to the learner.
// The field lays out a new text in the font it has before it says that the text changed,
// so the notes come before the first fallback is found.
constexpr std::array openTypeNotes{
    // Qt 6.4: a warning without a category, indented.
    desktop::ToolkitNote{.type = QtWarningMsg,
                         .category = "default",
                         .pattern = u"^ *OpenType support missing for "},
    // Qt 6.8: information in the font database's category.
    desktop::ToolkitNote{.type = QtInfoMsg,
                         .category = "qt.text.font.db",
                         .pattern = u"^OpenType support missing for "},
};

// The characters of `text` that the stand-in lacks and that were not looked up
// before, each once; they count as looked up from now on.
std::vector<char32_t> newMissingCharacters(const QRawFont& face, const QString& text) {
    static std::bitset<characterCount> lookedUp;
    std::vector<char32_t> missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() &&
            text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (lookedUp.test(character) || standInHas(face, character))
            continue;
        lookedUp.set(character);
        missing.push_back(character);
    }
    return missing;
}

void addFallbackFaces(QLineEdit& control, const QString& text) {
    // Each face is registered once; a character that no installed face has stays a box.
    static QSet<QString> files;
    static QStringList fallbackFamilies;
    const std::vector<char32_t> missing =
        newMissingCharacters(QRawFont::fromFont(control.font()), text);
    for (const QString& file : desktop::installedFaceFilesFor(desktop::standInFamily(), missing)) {
        if (files.contains(file))
            continue;
        files.insert(file);
        for (const QString& family :
             QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file)))
            if (!fallbackFamilies.contains(family))
                fallbackFamilies << family;
    }
    // The faces after the first are the control's fallbacks, also for characters looked up
    // in another window: the text stays in the stand-in wherever that has it.
    const QStringList families = QStringList{desktop::standInFamily()} + fallbackFamilies;
    if (control.font().families() == families)
        return;
    QFont font = control.font();
    font.setFamilies(families);
    control.setFont(font);
}

} // namespace

const std::span<const desktop::ToolkitNote> fallbackFaceNotes = openTypeNotes;

void drawTypedCharacters(QLineEdit& field) {
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&field](const QString& text) { addFallbackFaces(field, text); });
}

} // namespace quiz::ui

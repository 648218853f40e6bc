#include "desktop_xsettings.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace quiz::ui {
namespace {

// Reads the property's fields in the byte order that its first byte names, every field
// padded to four bytes as the format lays them out.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> data) : m_data(data) {}

    bool setByteOrder() {
        const auto order = card(1);
        m_bigEndian = order == 1;
        return order && *order <= 1 && skip(3);
    }
    std::optional<std::uint32_t> card(std::size_t bytes) {
        if (m_data.size() - m_at < bytes)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::size_t byte = m_bigEndian ? i : bytes - 1 - i;
            value = value << 8 | m_data[m_at + byte];
        }
        m_at += bytes;
        return value;
    }
    std::optional<std::string> text(std::size_t length) {
        if (m_data.size() - m_at < length)
            return std::nullopt;
        std::string value(reinterpret_cast<const char*>(m_data.data() + m_at), length);
        m_at += length;
        return skip((4 - length % 4) % 4) ? std::optional(std::move(value)) : std::nullopt;
    }
    bool skip(std::size_t bytes) {
        if (m_data.size() - m_at < bytes)
            return false;
        m_at += bytes;
        return true;
    }

private:
    std::span<const unsigned char> m_data;
    std::size_t m_at = 0;
    bool m_bigEndian = false;
};

enum : std::uint32_t { Integer = 0, Text = 1, Colour = 2 };

struct Freer {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, Freer> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

XSettings parseXSettings(std::span<const unsigned char> data) {
    Reader reader(data);
    if (!reader.setByteOrder() || !reader.skip(4)) // the serial
        return {};
    const auto count = reader.card(4);
    if (!count)
        return {};
    XSettings settings;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = reader.card(1);
        if (!type || !reader.skip(1))
            return {};
        const auto nameLength = reader.card(2);
        std::optional<std::string> name = nameLength ? reader.text(*nameLength) : std::nullopt;
        if (!name || !reader.skip(4)) // the serial of its last change
            return {};
        if (*type == Integer) {
            const auto value = reader.card(4);
            if (!value)
                return {};
            settings.insert_or_assign(std::move(*name), static_cast<std::int32_t>(*value));
        } else if (*type == Text) {
            const auto length = reader.card(4);
            std::optional<std::string> value = length ? reader.text(*length) : std::nullopt;
            if (!value)
                return {};
            settings.insert_or_assign(std::move(*name), std::move(*value));
        } else if (*type != Colour || !reader.skip(8)) {
            return {};
        }
    }
    return settings;
}

XSettings desktopXSettings() {
    // A connection of its own, as the settings are read before the toolkit starts.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t* connection = own.get();
    if (xcb_connection_has_error(connection)) // no X server to ask
        return {};
    // The manager of the first screen, the one whose resources the quiz reads as well.
    const xcb_atom_t selection = atomNamed(connection, "_XSETTINGS_S0");
    const xcb_atom_t property = atomNamed(connection, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_selection_owner_reply_t, Freer> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    constexpr uint32_t longestSettings = 1 << 16; // in 32-bit units, as the X server counts
    const std::unique_ptr<xcb_get_property_reply_t, Freer> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, owner->owner, property, property, 0, longestSettings),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    return parseXSettings(
        std::span(static_cast<const unsigned char*>(xcb_get_property_value(reply.get())),
                  std::size_t(xcb_get_property_value_length(reply.get()))));
}

} // namespace quiz::ui

#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>

namespace quiz::ui {

// The settings that a GTK-based desktop (GNOME, Xfce, ...) publishes to its X clients
// through its XSETTINGS manager, by name ("Net/DoubleClickTime"): whole numbers and texts;
// colours are left out.
using XSettingValue = std::variant<std::int32_t, std::string>;
using XSettings = std::map<std::string, XSettingValue, std::less<>>;

// The settings held in the manager's _XSETTINGS_SETTINGS property; none where the data
// breaks off or names a kind of value the format does not have.
XSettings parseXSettings(std::span<const unsigned char> data);

// The settings of the manager of $DISPLAY, read over a connection of their own; none where
// no manager runs or there is no X server.
XSettings desktopXSettings();

} // namespace quiz::ui

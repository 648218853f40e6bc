"""A desktop's settings manager for X clients, as GNOME's or Xfce's, with a setting or two.

  xsettings_manager.py DOUBLE-CLICK-MS [GTK-THEME]

Owns the XSETTINGS selection of the display's first screen and publishes
Net/DoubleClickTime and, if one is given, the GTK theme's name as Net/ThemeName, then
prints "ready" and keeps the selection until it is stopped.
"""

import struct
import sys
import time

from Xlib import X, display


def padded(encoded):
    return encoded + b"\0" * ((4 - len(encoded) % 4) % 4)


def setting(kind, name):
    encoded = name.encode()
    return struct.pack("<BxH", kind, len(encoded)) + padded(encoded) + struct.pack("<I", 0)


def integer_setting(name, value):
    return setting(0, name) + struct.pack("<i", value)


def text_setting(name, value):
    encoded = value.encode()
    return setting(1, name) + struct.pack("<I", len(encoded)) + padded(encoded)


def main(double_click_ms, theme=None):
    settings = [integer_setting("Net/DoubleClickTime", double_click_ms)]
    if theme:
        settings.append(text_setting("Net/ThemeName", theme))
    # Little-endian, serial 1, then the settings.
    data = struct.pack("<BxxxII", 0, 1, len(settings)) + b"".join(settings)
    dpy = display.Display()
    owner = dpy.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    kind = dpy.intern_atom("_XSETTINGS_SETTINGS")
    owner.change_property(kind, kind, 8, data)
    selection = dpy.intern_atom("_XSETTINGS_S0")
    owner.set_selection_owner(selection, X.CurrentTime)
    dpy.sync()
    if dpy.get_selection_owner(selection) != owner:
        sys.exit("another settings manager owns the selection")
    print("ready", flush=True)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main(int(sys.argv[1]), *sys.argv[2:3])

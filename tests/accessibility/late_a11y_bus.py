"""Answers the quiz's question for the accessibility bus only once its window is active.

  late_a11y_bus.py SESSION-BUS ACCESSIBILITY-BUS "WINDOW TITLE"

Owns org.a11y.Bus on SESSION-BUS, a session bus of the quiz's own, in place of the
desktop's bus launcher: the accessibility status says a screen reader runs, and GetAddress
gives ACCESSIBILITY-BUS, the bus the screen reader listens on, but only once the X input
focus is on the window titled so (or after ANSWER_SECONDS at the latest). So the toolkit's
bridge to the screen reader comes up after the window has become active: what a loaded
desktop does now and then, made certain.
"""

import sys
import time

from gi.repository import Gio, GLib
from Xlib import X, Xatom, display

ANSWER_SECONDS = 15
POLL_MILLISECONDS = 50

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""


def focused_title(x_display):
    window = x_display.get_input_focus().focus
    if not hasattr(window, "get_full_property"):  # PointerRoot or None
        return None
    utf8 = x_display.intern_atom("UTF8_STRING")
    for name, kind in ((x_display.intern_atom("_NET_WM_NAME"), utf8), (Xatom.WM_NAME, X.AnyPropertyType)):
        title = window.get_full_property(name, kind)
        if title:
            value = title.value
            return value.decode("utf-8") if isinstance(value, bytes) else value
    return None


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    session_bus, a11y_bus, title = argv
    x_display = display.Display()
    loop = GLib.MainLoop()

    def answer_when_active(invocation, deadline):
        active = focused_title(x_display) == title
        if not active and time.monotonic() < deadline:
            return GLib.SOURCE_CONTINUE
        print(f"answered with {a11y_bus}", "once" if active else "before", f'"{title}" was active')
        sys.stdout.flush()
        invocation.return_value(GLib.Variant("(s)", (a11y_bus,)))
        return GLib.SOURCE_REMOVE

    def method_call(_connection, _sender, _path, _interface, method, _parameters, invocation):
        if method == "GetAddress":
            deadline = time.monotonic() + ANSWER_SECONDS
            GLib.timeout_add(POLL_MILLISECONDS, answer_when_active, invocation, deadline)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get_property(*_arguments):
        return GLib.Variant("b", True)

    def set_property(*_arguments):
        return True

    connection = Gio.DBusConnection.new_for_address_sync(
        session_bus,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )
    for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
        connection.register_object(
            "/org/a11y/bus", interface, method_call, get_property, set_property
        )
    Gio.bus_own_name_on_connection(
        connection, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, None, lambda *_: loop.quit()
    )
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1:])

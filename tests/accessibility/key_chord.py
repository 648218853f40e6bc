"""What the key sources of the runs on Wayland (RemoteDesktopKeys, FakeInputKeys) share: a
chord of keys, pressed in turn and let go in the reverse order, such as Alt_L F4 to close
the window that has the focus, which the sources' command lines press; and the start of a
run, whose first key must count."""

import os
import sys
import time

WAIT_SECONDS = 20  # for the compositor's keyboard and for the quiz to start
POLL_SECONDS = 0.05


def press_chord(keys, names):
    for name in names:
        keys.code(name)  # fails on a key the keyboard has not
        keys.send(name, True)
    for name in reversed(names):
        keys.send(name, False)


def fail(message):
    print(f"key_chord: {message}", file=sys.stderr)
    sys.exit(1)


def seat_has_keyboard():
    """Whether the compositor's seat, as a new client of WAYLAND_DISPLAY sees it, has a
    keyboard. A seat without one hands a client that starts then no keyboard to bind."""
    from pywayland.client import Display
    from pywayland.protocol.wayland import WlSeat

    connection = Display()
    connection.connect()
    try:
        seats = []
        capabilities = []

        def announced(registry, name, interface, version):
            if interface == "wl_seat":
                seat = registry.bind(name, WlSeat, min(version, 5))
                seat.dispatcher["capabilities"] = lambda _seat, given: capabilities.append(given)
                seats.append(seat)

        connection.get_registry().dispatcher["global"] = announced
        connection.roundtrip()  # the globals
        connection.roundtrip()  # each seat's capabilities
        return any(given & WlSeat.capability.keyboard for given in capabilities)
    finally:
        connection.disconnect()


def quiz_after_keyboard(keys, handshake):
    """Binds the key source and waits until the compositor's seat has a keyboard; then
    makes HANDSHAKE.bound, so that the quiz is started (desktop_on_wayland.sh), and
    returns the quiz's process, which it reads from HANDSHAKE.pid."""
    keys.bind()
    deadline = time.monotonic() + WAIT_SECONDS
    while not seat_has_keyboard():
        if time.monotonic() > deadline:
            fail(f"the compositor's seat has no keyboard within {WAIT_SECONDS} s")
        time.sleep(POLL_SECONDS)
    open(f"{handshake}.bound", "w").close()
    while not os.path.exists(f"{handshake}.pid"):
        if time.monotonic() > deadline + WAIT_SECONDS:
            fail(f"the quiz was not started within {WAIT_SECONDS} s of the keyboard")
        time.sleep(POLL_SECONDS)
    with open(f"{handshake}.pid", encoding="ascii") as pid:
        return int(pid.read())

"""A chord of keys from a key source (RemoteDesktopKeys, FakeInputKeys): the keys pressed
in turn and let go in the reverse order, such as Alt_L F4 to close the window that has the
focus. The key sources' command lines press one."""


def press_chord(keys, names):
    for name in names:
        keys.code(name)  # fails on a key the keyboard has not
        keys.send(name, True)
    for name in reversed(names):
        keys.send(name, False)

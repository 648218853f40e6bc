"""X11 chores the quiz's end-to-end test cannot do with xdotool alone.

  close WINDOW                   ask the window to close, as a window manager's close button does
  grab WINDOW X Y W H OUT.ppm    wait until that part of the window shows steady text, save it
  common-left A.ppm B.ppm        print how many leftmost pixel columns the two pictures share,
                                 and whether those columns hold any text
  resources TEXT                 set the screen's X resources (RESOURCE_MANAGER), as xrdb does;
                                 TEXT holds one "name: value" a line
  shades A.ppm                   print how many colours the picture holds, and how many of its
                                 pixels are not grey-balanced (red unlike blue), as subpixel
                                 text leaves them

WINDOW is a decimal X window id, as xdotool prints it.
"""

import sys
import time

from Xlib import X, Xatom, display, error, protocol

# The label is drawn a moment after the window is mapped; this long it may take to settle.
SETTLE_SECONDS = 5.0
POLL_SECONDS = 0.1


def fail(message):
    print(f"x_window_tool: {message}", file=sys.stderr)
    sys.exit(1)


def close(dpy, window):
    wm_protocols = dpy.intern_atom("WM_PROTOCOLS")
    wm_delete = dpy.intern_atom("WM_DELETE_WINDOW")
    prop = window.get_full_property(wm_protocols, Xatom.ATOM)
    # A window manager sends the message only to windows that take part in the protocol.
    if prop is None or wm_delete not in prop.value:
        fail("the window does not take part in WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(
        window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0])
    )
    window.send_event(event, event_mask=X.NoEventMask)
    dpy.sync()


def rgb_pixels(window, x, y, width, height):
    image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // height
    if image.depth != 24 or stride < width * 4:
        fail(f"unexpected image format: depth {image.depth}, {len(data)} bytes for {width}x{height}")
    # A 24-bit ZPixmap holds each pixel as little-endian BGRX.
    out = bytearray()
    for row in range(height):
        line = data[row * stride : row * stride + width * 4]
        for px in range(0, width * 4, 4):
            out += bytes((line[px + 2], line[px + 1], line[px]))
    return bytes(out)


def is_ink(pixels, i):
    # Text is dark on the light button face.
    return sum(pixels[i : i + 3]) < 3 * 96


def grab(dpy, window, x, y, width, height, out):
    deadline = time.monotonic() + SETTLE_SECONDS
    previous = None
    while True:
        try:
            pixels = rgb_pixels(window, x, y, width, height)
        except error.BadMatch:
            pixels = None  # not viewable yet
        has_ink = pixels is not None and any(is_ink(pixels, i) for i in range(0, len(pixels), 3))
        if has_ink and pixels == previous:
            break
        if time.monotonic() > deadline:
            fail("the region never showed steady text" if pixels else "the window never became viewable")
        previous = pixels
        time.sleep(POLL_SECONDS)
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(pixels)


def read_ppm(path):
    with open(path, "rb") as f:
        magic, size, maxval, pixels = f.read().split(b"\n", 3)
    width, height = map(int, size.split())
    if magic != b"P6" or maxval != b"255" or len(pixels) != width * height * 3:
        fail(f"{path} is not a picture this tool wrote")
    return width, height, pixels


def common_left(a_path, b_path):
    wa, ha, a = read_ppm(a_path)
    wb, hb, b = read_ppm(b_path)
    if (wa, ha) != (wb, hb):
        fail("the pictures differ in size")
    shared = 0
    ink = False
    while shared < wa:
        column = [(row * wa + shared) * 3 for row in range(ha)]
        if any(a[i : i + 3] != b[i : i + 3] for i in column):
            break
        ink = ink or any(is_ink(a, i) for i in column)
        shared += 1
    print(shared, "ink" if ink else "blank")


def set_resources(dpy, text):
    root = dpy.screen().root
    root.change_property(dpy.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                         text.encode("latin-1"))
    dpy.sync()


def shades(path):
    _, _, pixels = read_ppm(path)
    colours = {pixels[i : i + 3] for i in range(0, len(pixels), 3)}
    unbalanced = sum(1 for i in range(0, len(pixels), 3) if pixels[i] != pixels[i + 2])
    print(len(colours), unbalanced)


def main(argv):
    if len(argv) == 3 and argv[0] == "common-left":
        common_left(argv[1], argv[2])
        return
    if len(argv) == 2 and argv[0] == "shades":
        shades(argv[1])
        return
    dpy = display.Display()
    if len(argv) == 2 and argv[0] == "resources":
        set_resources(dpy, argv[1])
        return
    if len(argv) == 2 and argv[0] == "close":
        close(dpy, dpy.create_resource_object("window", int(argv[1])))
    elif len(argv) == 7 and argv[0] == "grab":
        window = dpy.create_resource_object("window", int(argv[1]))
        grab(dpy, window, *map(int, argv[2:6]), argv[6])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])

"""The GTK anchor for the speech benchmark: two small GTK 3 windows shown in turn, each with
a title, a label, an entry and a button that has the focus. Pressing the button hides its
window and shows the other with the next title, as the quiz's steps do, up to the sixteenth.

  gtk_window_pair.py

The titles are the quiz's ("вопрос 1" ... "Вопрос 15", "Результат"), the label the number
of the question, the button's caption the quiz's.
"""

import sys
from pathlib import Path

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from quiz_facts import BUTTON_CAPTION as BUTTON  # noqa: E402
from quiz_facts import COUNT_CAPTION, title_of  # noqa: E402


class Pair:
    def __init__(self):
        self.shown = 0
        self.windows = [self._window() for _ in range(2)]

    def _window(self):
        window = Gtk.Window()
        window.set_default_size(582, 365)
        window.connect("delete-event", Gtk.main_quit)
        box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
        window.label = Gtk.Label()
        window.entry = Gtk.Entry()
        window.button = Gtk.Button(label=BUTTON)
        window.button.connect("clicked", lambda _button: self.next())
        for child in (window.label, window.entry, window.button):
            box.pack_start(child, False, False, 0)
        window.add(box)
        return window

    def next(self):
        if self.shown:
            self.windows[self.shown % 2].hide()
        self.shown += 1
        window = self.windows[self.shown % 2]
        window.set_title(title_of(self.shown))
        window.label.set_text(f"ВОПРОС {self.shown}" if self.shown <= 15 else COUNT_CAPTION)
        window.show_all()
        window.button.grab_focus()
        window.present()


Pair().next()
Gtk.main()

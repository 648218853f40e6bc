"""The trace check of quiz_under_strace.py on lines as strace -y prints them: what it must
let pass from a run of the quiz, and what it must report."""

import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # leave no cache in the source folder
sys.path.insert(0, str(Path(__file__).resolve().parent))
from quiz_under_strace import Analysis  # noqa: E402

DISPLAY = "7"
APP = "/build/bin/light-quanta-quiz"
LOOKUP = "/build/libexec/light-quanta-quiz/face-lookup"
RUNTIME = "/tmp/quiz_under_strace.abc/runtime"
HOME = "/home/learner"

# Lines a real run of the quiz leaves.
ALLOWED = {
    "the program's own start": (
        'execve("/build/app/light-quanta-quiz", ["/build/app/light-quanta-quiz"], '
        "0x7ffe /* 52 vars */) = 0"),
    "a library": ('openat(AT_FDCWD</build>, "/lib/x86_64-linux-gnu/libQt6Core.so.6", '
                  "O_RDONLY|O_CLOEXEC) = 3</usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2>"),
    "a plugin folder": (
        'openat(AT_FDCWD</build>, "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms", '
        "O_RDONLY|O_NONBLOCK|O_CLOEXEC|O_DIRECTORY) = 6"
        "</usr/lib/x86_64-linux-gnu/qt6/plugins/platforms>"),
    "the process's own maps": (
        'openat(AT_FDCWD</build>, "/proc/self/maps", O_RDONLY|O_CLOEXEC) = 3</proc/4242/maps>'),
    "the display authority": (
        f'openat(AT_FDCWD</build>, "{HOME}/.Xauthority", O_RDONLY) = 4<{HOME}/.Xauthority>'),
    "a settings file looked for but absent": (
        f'openat(AT_FDCWD</build>, "{HOME}/.XCompose", O_RDONLY) = '
        "-1 ENOENT (No such file or directory)"),
    "the X display's abstract socket": (
        "connect(3<socket:[1]>, "
        f'{{sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X{DISPLAY}"}}, 20) = 0'),
    "the X display's socket file": (
        "connect(3<socket:[1]>, "
        f'{{sa_family=AF_UNIX, sun_path="/tmp/.X11-unix/X{DISPLAY}"}}, 20) = 0'),
    "the session bus that is not there": (
        f'connect(7<socket:[2]>, {{sa_family=AF_UNIX, sun_path="{RUNTIME}/bus"}}, 45) = '
        "-1 ENOENT (No such file or directory)"),
    "a local socket": "socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3<socket:[1]>",
    "a private shared-memory segment": "shmget(IPC_PRIVATE, 1, IPC_CREAT|0600) = 131077",
    "the runtime folder made sure of": (
        f'mkdir("{RUNTIME}", 0700) = -1 EEXIST (File exists)'),
    "the user database": (
        'openat(AT_FDCWD</build>, "/etc/passwd", O_RDONLY|O_CLOEXEC) = 6</etc/passwd>'),
    "the name service cache that is not there": (
        'connect(6<socket:[4]>, {sa_family=AF_UNIX, sun_path="/var/run/nscd/socket"}, 110) = '
        "-1 ENOENT (No such file or directory)"),
    "the runtime folder that cannot be made, where the session names none": (
        'mkdir("/dev/null/runtime-root", 0700) = -1 ENOTDIR (Not a directory)'),
    "a library read as the process ended": (
        'openat(AT_FDCWD</build>, "/usr/lib/x86_64-linux-gnu/libgcc_s.so.1", O_RDONLY|O_CLOEXEC '
        "<unfinished ...>)"),
    "a thread taken away by the process's exit": "???( <detached ...>",
    "a thread started": (
        "clone3({flags=CLONE_VM|CLONE_FS|CLONE_FILES|CLONE_SIGHAND|CLONE_THREAD|CLONE_SYSVSEM|"
        "CLONE_SETTLS|CLONE_PARENT_SETTID|CLONE_CHILD_CLEARTID, child_tid=0x7f8a, "
        "parent_tid=0x7f8a, exit_signal=0, stack=0x7f8a, stack_size=0x7fff00, tls=0x7f8a} => "
        "{parent_tid=[4243]}, 88) = 4243"),
}

# Starting a process, and the starts of the processes started; each case is a run: the
# quiz's own trace and the new process's, which must run the font lookup at once.
SPAWN = ("clone3({flags=CLONE_VM|CLONE_VFORK, exit_signal=SIGCHLD, stack=0x7f8a, "
         "stack_size=0x9000}, 88) = 4244")
FORK = ("clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|CLONE_CHILD_SETTID|SIGCHLD, "
        "child_tidptr=0x7f8a) = 4244")
NOWHERE = 'openat(AT_FDCWD</build>, "/dev/null", O_WRONLY) = 2</dev/null<char 1:3>>'
RUN_LOOKUP = (f'execve("{LOOKUP}", ["{LOOKUP}", "Liberation Sans"], 0x7ffe /* 52 vars */) = 0')
FONT_SETUP = ('openat(AT_FDCWD</build>, "/etc/fonts/fonts.conf", O_RDONLY|O_CLOEXEC) = 3'
              "</etc/fonts/fonts.conf>")
STARTED = {
    # name: (the quiz's call, the new process's calls, offences)
    "the font lookup started with posix_spawn": (SPAWN, [NOWHERE, RUN_LOOKUP, FONT_SETUP], 0),
    "the font lookup started with fork and exec": (FORK, [RUN_LOOKUP, FONT_SETUP], 0),
    "a copy of the quiz that reads the font set-up": (FORK, [NOWHERE, FONT_SETUP], 1),
    "a copy of the quiz that calls nothing traced": (FORK, [], 1),
    "another program started": (SPAWN, [
        NOWHERE, 'execve("/usr/bin/fc-match", ["fc-match"], 0x7ffe /* 52 vars */) = 0'], 1),
    "the font lookup not found": (SPAWN, [
        NOWHERE, RUN_LOOKUP.replace("= 0", "= -1 ENOENT (No such file or directory)")], 1),
    "the font lookup writing a font cache": (SPAWN, [
        RUN_LOOKUP, f'mkdir("{HOME}/.cache/fontconfig", 0700) = 0'], 1),
    "a copy of the quiz that writes before its exec": (FORK, [
        NOWHERE.replace("O_WRONLY", "O_WRONLY|O_CREAT|O_TRUNC"), RUN_LOOKUP], 1),
}

# Lines that would mean something left the program.
OFFENDING = {
    "a call strace could not read": "???(0x7f, 3 <detached ...>",
    "a settings file written": (
        f'openat(AT_FDCWD</build>, "{HOME}/.config/QtProject.conf", '
        f"O_WRONLY|O_CREAT|O_TRUNC|O_CLOEXEC, 0666) = 7<{HOME}/.config/QtProject.conf>"),
    "a write refused": (
        'openat(AT_FDCWD</build>, "/usr/lib/x86_64-linux-gnu/qt6/cache", O_RDWR) = '
        "-1 EACCES (Permission denied)"),
    "/dev/null opened read-write": (
        'openat(AT_FDCWD</>, "/dev/null", O_RDWR) = 12</dev/null<char 1:3>>'),
    "a file appended to": f'open("{HOME}/quiz.log", O_WRONLY|O_APPEND) = 3<{HOME}/quiz.log>',
    "a file created": f'creat("{HOME}/result.txt", 0644) = 3<{HOME}/result.txt>',
    "an anonymous file": 'memfd_create("shm", MFD_CLOEXEC) = 9</memfd:shm (deleted)>',
    "a learner's file read": (
        f'openat(AT_FDCWD</build>, "{HOME}/notes.txt", O_RDONLY) = 3<{HOME}/notes.txt>'),
    "a learner's file read relative to its folder": (
        f'openat(5<{HOME}>, "notes.txt", O_RDONLY) = 6<{HOME}/notes.txt>'),
    "a folder whose name only begins like a library folder's": (
        'openat(AT_FDCWD</build>, "/usr/libexec/x", O_RDONLY) = 3</usr/libexec/x>'),
    "the settings of the toolkit read": (
        'openat(AT_FDCWD</build>, "/etc/xdg/QtProject/qtlogging.ini", O_RDONLY) = 3'
        "</etc/xdg/QtProject/qtlogging.ini>"),
    "a font folder linking elsewhere": (
        'openat(AT_FDCWD</build>, "/usr/share/fonts/cmap/adobe-gb1", O_RDONLY|O_CLOEXEC) = 6'
        "</usr/share/poppler/cMap/Adobe-GB1>"),
    "the font folder itself": (
        'openat(AT_FDCWD</build>, "/usr/share/fonts", O_RDONLY|O_CLOEXEC) = 6</usr/share/fonts>'),
    "a font set-up file relative to its folder": (
        'openat(5</etc/fonts/conf.d>, "10-hinting-slight.conf", O_RDONLY) = 6'
        "</usr/share/fontconfig/conf.avail/10-hinting-slight.conf>"),
    "a font cache": (
        'openat(AT_FDCWD</build>, "/var/cache/fontconfig/0a1b-le64.cache-8", O_RDONLY) = 6'
        "</var/cache/fontconfig/0a1b-le64.cache-8>"),
    "a network socket": "socket(AF_INET, SOCK_STREAM|SOCK_CLOEXEC, IPPROTO_IP) = 5<socket:[3]>",
    "a netlink socket": "socket(AF_NETLINK, SOCK_RAW|SOCK_CLOEXEC, NETLINK_ROUTE) = 5<socket:[3]>",
    "the system bus": (
        "connect(7<socket:[2]>, "
        '{sa_family=AF_UNIX, sun_path="/run/dbus/system_bus_socket"}, 29) = 0'),
    "a session bus that is there": (
        f'connect(7<socket:[2]>, {{sa_family=AF_UNIX, sun_path="{RUNTIME}/bus"}}, 45) = 0'),
    "another X display": (
        'connect(3<socket:[1]>, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X0"}, 20) = 0'),
    "a network peer": (
        'connect(5<socket:[3]>, {sa_family=AF_INET, sin_port=htons(443), '
        'sin_addr=inet_addr("127.0.0.1")}, 16) = -1 ECONNREFUSED (Connection refused)'),
    "a listening socket": "listen(5<socket:[3]>, 5) = 0",
    "shared memory with a key": "shmget(0x1234, 4096, IPC_CREAT|0666) = 7",
    "a cache folder made": f'mkdir("{HOME}/.cache/fontconfig", 0700) = 0',
    "the runtime folder made": f'mkdir("{RUNTIME}", 0700) = 0',
    "a runtime folder made in the temporary folder": 'mkdir("/tmp/runtime-root", 0700) = 0',
    "a socket bound for a launched bus": (
        'bind(4<socket:[5]>, {sa_family=AF_UNIX, sun_path="/tmp/dbus-j3s7yqhYQC"}, 22) = 0'),
    "a file removed": f'unlink("{HOME}/.Xauthority") = 0',
    "a file renamed": f'rename("{HOME}/a", "{HOME}/b") = 0',
    "another program": (
        'execve("/usr/bin/dbus-launch", ["dbus-launch", "--autolaunch"], 0x7ffc /* 47 vars */) = '
        "-1 ENOENT (No such file or directory)"),
    "a line the check cannot read": 'openat(AT_FDCWD</build>, "/usr/lib/x", O_RDON',
}


def run_offences(new_process_call, new_process_lines, thread_lines=()):
    """The offences of a run in which the quiz started a thread and a process."""
    analysis = Analysis(DISPLAY, RUNTIME, HOME, lookup=LOOKUP)
    quiz = [ALLOWED["the program's own start"].replace("/build/app/", "/build/bin/"),
            ALLOWED["a thread started"], new_process_call]
    analysis.take_run({4242: quiz, 4243: list(thread_lines), 4244: new_process_lines}, APP)
    return analysis.offences


def offences(line, starts_program=False):
    analysis = Analysis(DISPLAY, RUNTIME, HOME)
    analysis.take(line, starts_program)
    return analysis.offences


class TraceAnalysisTest(unittest.TestCase):
    def test_a_run_of_the_quiz_passes(self):
        for name, line in ALLOWED.items():
            with self.subTest(name):
                self.assertEqual(offences(line, name == "the program's own start"), [])

    def test_what_reaches_outside_is_reported_with_its_line(self):
        for name, line in OFFENDING.items():
            with self.subTest(name):
                found = offences(line)
                self.assertEqual(len(found), 1)
                self.assertIn(line, found[0])

    def test_a_process_the_quiz_starts_runs_the_font_lookup_at_once(self):
        for name, (call, lines, expected) in STARTED.items():
            with self.subTest(name):
                self.assertEqual(len(run_offences(call, lines)), expected)

    def test_a_thread_of_the_quiz_is_held_to_the_quiz_s_rules(self):
        found = run_offences(SPAWN, [RUN_LOOKUP], thread_lines=[FONT_SETUP])
        self.assertEqual(len(found), 1)
        self.assertIn(FONT_SETUP, found[0])

    def test_the_program_start_counts_only_where_the_program_starts(self):
        start = ALLOWED["the program's own start"]
        self.assertEqual(len(offences(start, starts_program=False)), 1)

    def test_without_a_runtime_folder_none_may_be_made_sure_of(self):
        analysis = Analysis(DISPLAY, None, HOME)
        analysis.take(ALLOWED["the runtime folder made sure of"])
        analysis.take(
            ALLOWED["the runtime folder that cannot be made, where the session names none"])
        self.assertEqual(len(analysis.offences), 1)
        self.assertIn(RUNTIME, analysis.offences[0])

    def test_a_trace_without_the_display_connection_is_not_taken_as_read(self):
        analysis = Analysis(DISPLAY, RUNTIME, HOME)
        analysis.take(ALLOWED["the program's own start"], starts_program=True)
        analysis.take(ALLOWED["a library"])
        self.assertIn("X display", analysis.unread() or "")
        analysis.take(ALLOWED["the X display's abstract socket"])
        self.assertIsNone(analysis.unread())

    def test_of_the_installed_fonts_only_the_faces_named_may_be_read(self):
        face = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
        other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
        read = {path: f'openat(AT_FDCWD</build>, "{path}", O_RDONLY) = 6<{path}>'
                for path in (face, other)}
        for faces, path, found in (((), face, 1), ((face,), face, 0), ((face,), other, 1)):
            with self.subTest(faces=faces, path=path):
                analysis = Analysis(DISPLAY, RUNTIME, HOME, faces)
                analysis.take(read[path])
                self.assertEqual(len(analysis.offences), found)

    def test_reads_and_connections_are_listed_for_the_report(self):
        analysis = Analysis(DISPLAY, RUNTIME, HOME)
        for line in ALLOWED.values():
            analysis.take(line)
        self.assertIn("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2", analysis.files_read)
        self.assertIn(f"{HOME}/.XCompose", analysis.probes)
        self.assertIn(f"{RUNTIME}/bus (failed)", analysis.connections)


if __name__ == "__main__":
    unittest.main()

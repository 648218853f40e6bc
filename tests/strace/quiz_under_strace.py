"""Plays the real quiz through under strace on a private Xvfb and checks that nothing
leaves the program: no file opened for writing or created, no socket but the one to the
X display, no other program started, and no file read outside the system's libraries,
locale and X data and the toolkit's plugins; the quiz draws with the faces it embeds, or
with the two installed faces named by --face, so it reads neither the system's font
configuration nor any other installed font. A snowman, which the quiz's faces lack, is
pasted into form1's field first: the quiz may then start its font lookup, which must run at
once with exec, and read the installed faces that have a snowman. Afterwards no
process started by the run may be left, and the home, temporary and runtime folders it was
given must be empty.

Usage: quiz_under_strace.py [--face=FILE...] [--lookup=FILE] PATH-TO-light-quanta-quiz
                            PATH-TO-x_window_tool.py [SESSION]
--face names a face file the program was built to read (QUIZ_EMBED_FONTS=OFF).
--lookup names the quiz's font lookup program, the one program the quiz may start; it may
read the system's font set-up.
SESSION is the desktop session the quiz meets:
  bus-absent  (the default) a runtime folder, and a session bus address naming no bus
  no-bus      a runtime folder without a bus socket, and no session bus address
  no-runtime  neither a runtime folder nor a session bus address
  relative-runtime  a runtime folder named by a relative path, which names none, and no
              session bus address; the program starts in its home folder
  autolaunch  a runtime folder without a bus socket, and an address with which libdbus
              would launch a bus of its own (autolaunch:)
  a11y-autolaunch  the same for the accessibility bus alone (AT_SPI_BUS_ADDRESS)
  foreign-bus a runtime folder whose bus socket belongs to another user, and no session
              bus address: that is no bus of the learner's, and libdbus would launch one
              (needs root to give the socket away; skipped with status 77 otherwise)
Needs: strace, Xvfb (xvfb), xdotool, fc-list (fontconfig), and a python3 with Xlib
(python3-xlib) for the tools.
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from quiz_facts import FIELD_FIRST, KEY, title_of  # noqa: E402

WAIT_SECONDS = 30  # strace, and the sanitizers in that build, slow the program down
EXIT_SECONDS = 30
SESSIONS = ("bus-absent", "no-bus", "no-runtime", "relative-runtime", "autolaunch",
            "a11y-autolaunch", "foreign-bus")
NAMES_NO_RUNTIME = ("no-runtime", "relative-runtime")  # sessions given no runtime folder
SKIPPED = 77
NOBODY = 65534  # Debian's user and group nobody
SNOWMAN = "\u2603"  # in none of the quiz's faces, in DejaVu Sans
# Every process of the run inherits it, so one left behind is found by its environment.
RUN_MARK = "QUIZ_UNDER_STRACE_RUN"

# What the traced program may do at all; every other call in these lists is looked at.
TRACED_CALLS = ",".join([
    # opening, creating and changing files
    "open", "openat", "openat2", "creat", "open_by_handle_at", "memfd_create",
    "mkdir", "mkdirat", "mknod", "mknodat", "rmdir", "unlink", "unlinkat",
    "rename", "renameat", "renameat2", "link", "linkat", "symlink", "symlinkat",
    "truncate", "chmod", "fchmodat", "chown", "lchown", "fchownat",
    "utime", "utimes", "utimensat", "futimesat",
    "setxattr", "lsetxattr", "removexattr", "lremovexattr",
    # sockets, and shared memory another process could see
    "socket", "socketpair", "connect", "bind", "listen", "accept", "accept4",
    "shmget",
    # starting other programs, and the processes and threads that could run them
    "execve", "execveat", "clone", "clone3", "fork", "vfork",
])
NEW_PROCESS_CALLS = {"clone", "clone3", "fork", "vfork"}
OPEN_CALLS = {"open", "openat", "openat2", "creat", "open_by_handle_at"}
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_TMPFILE", "O_APPEND")

# Files the toolkit reads that are part of the system, not anything of the learner's:
# shared libraries and the toolkit's plugins, the locale and X keyboard data, the cursor
# theme, the user database, and the kernel's views of the process and the machine. Besides
# these, the X display's authority file in the home folder.
READ_PREFIXES = (
    "/usr/lib/",
    "/lib/",
    "/etc/ld.so.cache",
    "/usr/share/X11/",
    "/usr/share/icons/",
    "/usr/share/locale/",
    "/etc/locale.alias",
    # Qt names the user when the session names no runtime folder.
    "/etc/nsswitch.conf",
    "/etc/passwd",
    "/proc/self/",
    "/sys/",
)

# The name service cache, which the C library asks first for the user's name.
NAME_SERVICE_SOCKETS = {"/var/run/nscd/socket", "/run/nscd/socket"}
# Where the quiz sends the runtime folder that Qt would make when the session names none.
NO_FOLDER = "/dev/null/"
# The system's font set-up, installed fonts and font caches: the quiz draws with the faces
# it embeds or the two it was built to read, and reads none of the others.
FONT_SETUP = (
    "/usr/share/fonts/",
    "/usr/local/share/fonts/",
    "/etc/fonts/",
    "/usr/share/fontconfig/",
    "/var/cache/fontconfig/",
)


class Failure(Exception):
    pass


def say(message):
    print(message, flush=True)


def running(process):
    return process is not None and process.poll() is None


def stop(process):
    """Ends a process this script started, and what it started, in the session made for it."""
    if not running(process):
        return
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def xlib_python():
    for candidate in (sys.executable, "/usr/bin/python3"):
        if candidate and subprocess.run([candidate, "-c", "import Xlib"],
                                        stderr=subprocess.DEVNULL).returncode == 0:
            return candidate
    raise Failure("no python3 can import Xlib (Debian package python3-xlib)")


def start_xvfb(work):
    # -displayfd lets the server pick a free display itself, so parallel runs cannot collide;
    # -noreset keeps it from resetting, and turning the quiz away, when the check leaves.
    read_end, write_end = os.pipe()
    with open(work / "xvfb.log", "wb") as log:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log, start_new_session=True)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + WAIT_SECONDS
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = pipe.read(16)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        stop(xvfb)
        raise Failure("Xvfb named no display")
    display = number.strip().decode()
    # Wait until the server really takes clients before the quiz connects to it.
    while subprocess.run(["xdpyinfo", "-display", f":{display}"], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode != 0:
        if time.monotonic() > deadline:
            stop(xvfb)
            raise Failure(f"Xvfb on :{display} takes no clients")
        time.sleep(0.05)
    return xvfb, display


def given_folders(work, session):
    """The home, temporary and runtime folders the program is given, empty; no runtime
    folder for a session that names none."""
    folders = [work / "home", work / "tmp"]
    if session not in NAMES_NO_RUNTIME:
        folders.append(work / "runtime")
    return folders


def program_environment(work, display, session):
    env = dict(os.environ)
    for folder in given_folders(work, session):
        folder.mkdir(mode=0o700)
    env.update({
        "DISPLAY": f":{display}",
        "QT_QPA_PLATFORM": "xcb",
        "HOME": str(work / "home"),
        "TMPDIR": str(work / "tmp"),
        RUN_MARK: str(work),
        # LeakSanitizer stops the program's threads with ptrace, which strace holds already;
        # the sanitizer build's other tests check for leaks.
        "ASAN_OPTIONS": ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"])),
    })
    for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "XAUTHORITY", "XDG_RUNTIME_DIR",
                 "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    if session == "relative-runtime":
        env["XDG_RUNTIME_DIR"] = "runtime"
    elif session != "no-runtime":
        env["XDG_RUNTIME_DIR"] = str(work / "runtime")
    if session == "bus-absent":
        # A desktop session names a bus; this one is not there, so the toolkit's
        # accessibility bridge finds none and stays off.
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={work / 'runtime'}/bus"
    if session == "autolaunch":
        # libdbus would run dbus-launch for it, which starts a bus that outlives the quiz.
        env["DBUS_SESSION_BUS_ADDRESS"] = "autolaunch:"
    if session == "a11y-autolaunch":
        # The toolkit's accessibility bridge connects to this address itself.
        env["AT_SPI_BUS_ADDRESS"] = "autolaunch:"
    if session == "foreign-bus":
        # Someone else's socket where the learner's bus would be; no one listens on it.
        bus = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        bus.bind(str(work / "runtime" / "bus"))
        bus.close()
        os.chown(work / "runtime" / "bus", NOBODY, NOBODY)
    return env


def processes_left(work):
    """The processes still running that the run started, found by their environment."""
    mark = f"{RUN_MARK}={work}".encode()
    left = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            environment = (entry / "environ").read_bytes().split(b"\0")
            command = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue  # ended meanwhile, or not ours to read
        if mark in environment:
            left.append((int(entry.name), command.strip()))
    return left


def end_processes(processes):
    for pid, _ in processes:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def files_in(folders):
    return sorted(str(path) for folder in folders if folder.is_dir() for path in folder.rglob("*"))


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=15)
    if check and result.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def visible_windows(title):
    ids = xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False).split()
    return [i for i in ids if xdotool("getwindowname", i, check=False).rstrip("\n") == title]


def wait_for(condition, what, program):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        if not running(program):
            raise Failure(f"the program ended while {what} was awaited")
        time.sleep(0.1)
    raise Failure(f"{what}: not within {WAIT_SECONDS} s")


def paste_snowman(program, tool_python, work):
    """Pastes a snowman into the field that has the focus and waits until the quiz has
    taken it: it copies the field's text, which takes the clipboard from the offer."""
    text_tool = Path(__file__).resolve().parent.parent / "faults" / "x_text_tool.py"
    (work / "snowman").write_text(SNOWMAN, encoding="utf-8")
    with open(work / "clipboard.log", "wb") as log:
        offer = subprocess.Popen([tool_python, str(text_tool), "offer", str(work / "snowman")],
                                 stdout=subprocess.PIPE, stderr=log, start_new_session=True)
    try:
        if offer.stdout.readline().strip() != b"offered":
            raise Failure("the clipboard could not be taken for the paste")
        xdotool("key", "ctrl+v", "ctrl+a", "ctrl+c")
        wait_for(lambda: offer.poll() is not None, "the quiz's copy of the pasted text", program)
    finally:
        stop(offer)


def play(program, tool_python, tool, work):
    previous = None
    for number in range(1, 17):
        title = title_of(number)
        ids = wait_for(lambda: visible_windows(title), f'window "{title}"', program)
        if len(ids) > 1:
            raise Failure(f'more than one window titled "{title}" is visible')
        if previous:
            wait_for(lambda: not visible_windows(previous), f'"{previous}" hidden', program)
        window = ids[0]
        if number == 16:
            break
        # With no window manager nobody else hands out the keyboard; do what one would.
        xdotool("windowfocus", "--sync", window)
        answer = KEY[number - 1]
        if number == 1:
            # Typed over the pasted text, which stays selected.
            paste_snowman(program, tool_python, work)
        if number in FIELD_FIRST:
            xdotool("type", answer)
            xdotool("key", "Tab", "Return")
        else:
            xdotool("key", "Tab")
            xdotool("type", answer)
            xdotool("key", "shift+Tab", "space")
        previous = title
    subprocess.run([tool_python, str(tool), "close", window], check=True, timeout=15)


# -- reading the trace -------------------------------------------------------------------

CALL = re.compile(r"^(?P<call>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|\?)(?P<rest>.*)$")
# A call that a thread began as the process ended; what it asked for still counts.
UNFINISHED = re.compile(r"^(?P<call>\w+)\((?P<args>.*?),?\s*<unfinished \.\.\.>\)?$")
# A thread that the process's exit took away while strace held it, before any call of it
# was read: it names no call and no argument, so nothing of it can have left the program.
DETACHED = "???( <detached ...>"


def split_arguments(text):
    """The top-level arguments of one call as strace prints them."""
    arguments, depth, quoted, start, i = [], 0, False, 0, 0
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "{[(<":
            depth += 1
        elif c in "}])>":
            depth -= 1
        elif c == "," and depth == 0:
            arguments.append(text[start:i].strip())
            start = i + 1
        i += 1
    arguments.append(text[start:].strip())
    return arguments


def unquote(text):
    """A path as strace quotes it, with octal escapes for bytes beyond ASCII; @ for abstract."""
    match = re.match(r'^(@?)"(.*)"', text)
    if not match:
        return None
    raw = match.group(2).encode("latin-1", "backslashreplace").decode("unicode_escape")
    return match.group(1) + raw.encode("latin-1").decode("utf-8", "replace")


def descriptor_path(text):
    """The path that strace -y shows after a descriptor, as in 3</etc/fonts/conf.d>."""
    match = re.match(r"^[^<]*<(.*)>\s*$", text)
    return match.group(1) if match else None


class Analysis:
    """Reads the trace lines of one run and keeps what reaches outside the program."""

    def __init__(self, display, runtime, home, faces=(), lookup=None):
        """runtime: the runtime folder the program is given, or None; faces: the face files
        it was built to read or may fall back on; lookup: its font lookup program."""
        self.faces = set(faces)
        self.lookup = lookup
        self.x_sockets = {f"/tmp/.X11-unix/X{display}", f"@/tmp/.X11-unix/X{display}"}
        self.runtime = str(runtime) if runtime else None
        self.session_bus = f"{runtime}/bus" if runtime else None
        self.authority = f"{home}/.Xauthority"
        self.offences = []
        self.files_read = set()
        self.probes = set()
        self.connections = []
        self.sockets = []
        self.programs = 0
        self.lookups = 0

    def offence(self, why, line):
        self.offences.append(f"{why}:\n    {line}")

    def take_run(self, traces, app):
        """The traces of a run, one list of lines for each process and thread by its id."""
        started = set()
        for lines in traces.values():
            started.update(processes_started(lines))
        start = f'execve("{app}", '
        for pid, lines in sorted(traces.items()):
            if pid in started:
                self.take_started(lines)
                continue
            # The program's own start is the first line of its process's trace, and only there.
            for number, line in enumerate(lines):
                self.take(line, number == 0 and line.startswith(start))

    def take_started(self, lines):
        """The trace of a process the quiz started: a copy of the quiz until it calls exec,
        which must run the font lookup before anything else."""
        for number, line in enumerate(lines):
            match = CALL.match(line)
            call = match["call"] if match else None
            if call in ("execve", "execveat"):
                program = unquote(split_arguments(match["args"])[0])
                if call == "execve" and program == self.lookup and match["result"] == "0":
                    self.programs += 1
                    self.lookups += 1
                    for later in lines[number + 1:]:
                        self.take(later, lookup=True)
                else:
                    self.offence("a program other than the font lookup started", line)
                return
            if call in OPEN_CALLS and is_output_to_nowhere(line):
                continue  # what the lookup would print goes nowhere
            self.offence("a process started that runs no program of its own", line)
            return
        self.offence("a process started that runs no program of its own", "(no call traced)")

    def take(self, line, starts_program=False, lookup=False):
        """One line of the trace; starts_program for the program's own start, lookup for a
        line of the font lookup."""
        if line.strip() == DETACHED:
            return
        match = CALL.match(line) or UNFINISHED.match(line)
        if not match:
            self.offence("a line this check cannot read", line)
            return
        call = match["call"]
        result = match.groupdict().get("result") or "?"
        rest = match.groupdict().get("rest") or ""
        args = split_arguments(match["args"])
        if call in OPEN_CALLS:
            self.take_open(call, args, result, rest, line, lookup)
        elif call in ("execve", "execveat"):
            self.programs += 1
            if not starts_program:
                self.offence("another program started", line)
        elif call in ("socket", "socketpair"):
            self.sockets.append(f"{call} {args[0]}")
            if args[0] != "AF_UNIX":
                self.offence("a socket other than a local one", line)
        elif call == "connect":
            self.take_connect(args, result, line)
        elif call == "shmget":
            # The X connection's shared-memory images: a private segment, which only the
            # X server is told of.
            self.sockets.append(f"shmget {args[0]}")
            if args[0] != "IPC_PRIVATE":
                self.offence("shared memory others can find by its key", line)
        elif call in NEW_PROCESS_CALLS:
            pass  # a new process is judged by its own trace
        elif call in ("bind", "listen", "accept", "accept4"):
            self.offence("a socket that waits for others", line)
        elif not self.is_runtime_folder_check(call, args, rest):
            self.offence("a file created, removed or changed", line)

    def take_open(self, call, args, result, rest, line, lookup=False):
        if call == "creat":
            path, flags = unquote(args[0]), "O_CREAT"
        elif call == "open":
            path, flags = unquote(args[0]), args[1]
        elif call == "open_by_handle_at":
            path, flags = None, args[-1]
        else:
            path, flags = unquote(args[1]), args[2]
            base = descriptor_path(args[0])
            if path and base and not path.startswith("/"):
                path = f"{base}/{path}"
        if any(flag in flags for flag in WRITE_FLAGS):
            self.offence("a file opened for writing or created", line)
            return
        if result.startswith("-"):
            self.probes.add(path)
            return
        # strace -y names the file actually opened, symbolic links followed: a font folder
        # may link to data elsewhere, which is still the font set-up's.
        opened = descriptor_path(result + rest) or path
        self.files_read.add(opened)
        font_setup = any(in_font_setup(p) for p in (path, opened))
        if lookup and font_setup:
            return  # the font lookup reads the system's font set-up, and is there for that
        if not (self.may_read(path) or self.may_read(opened)):
            self.offence("the system's font set-up or an installed font read" if font_setup
                         else "a file read that is not the system's", line)

    def may_read(self, path):
        return path is not None and (path == self.authority or path in self.faces or any(
            path == prefix.rstrip("/") or path.startswith(prefix) for prefix in READ_PREFIXES))

    def take_connect(self, args, result, line):
        match = re.search(r'sun_path=(@?"(?:[^"\\]|\\.)*")', args[1]) if len(args) > 1 else None
        path = unquote(match.group(1)) if match else None
        self.connections.append(f"{path or args[1:2]} ({'made' if result == '0' else 'failed'})")
        if path in self.x_sockets:
            return
        if path in NAME_SERVICE_SOCKETS:
            return
        # The toolkit's accessibility bridge asks for the session bus; there is none.
        if path == self.session_bus and result.startswith("-"):
            return
        self.offence("a connection to something other than the X display", line)

    def is_runtime_folder_check(self, call, args, rest):
        # The toolkit makes sure the runtime folder exists; it does, so nothing is made.
        # Where the session names none, the folder it falls back to cannot be made.
        if call not in ("mkdir", "mkdirat"):
            return False
        path = unquote(args[0] if call == "mkdir" else args[1])
        if path and path.startswith(NO_FOLDER):
            return "ENOTDIR" in rest
        return self.runtime is not None and path == self.runtime and "EEXIST" in rest

    def unread(self):
        """Why the trace cannot be what a run of the program leaves, if it cannot."""
        if self.programs == 0:
            return "the trace does not show the program's start"
        if not any(c.startswith(tuple(self.x_sockets)) and c.endswith("(made)")
                   for c in self.connections):
            return "the trace does not show the connection to the X display"
        return None


def in_font_setup(path):
    return path is not None and any(
        path == folder.rstrip("/") or path.startswith(folder) for folder in FONT_SETUP)


def processes_started(lines):
    """The processes, not threads, that the calls of one trace started."""
    for line in lines:
        match = CALL.match(line)
        if match and match["call"] in NEW_PROCESS_CALLS and match["result"].isdigit() and \
                "CLONE_THREAD" not in match["args"]:
            yield int(match["result"])


def is_output_to_nowhere(line):
    """Whether the line opens /dev/null to write to, and nothing else."""
    match = CALL.match(line)
    if not match:
        return False
    args = split_arguments(match["args"])
    path, flags = (args[0], args[1]) if match["call"] == "open" else (args[1], args[2])
    return unquote(path) == "/dev/null" and flags.split("|")[0] == "O_WRONLY" and not any(
        flag in flags for flag in ("O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE"))


def analyse(work, app, display, runtime, faces, lookup):
    analysis = Analysis(display, runtime, work / "home", faces, lookup)
    traces = {int(trace.suffix[1:]): trace.read_text(encoding="utf-8", errors="replace")
              .splitlines() for trace in work.glob("trace.*")}
    analysis.take_run(traces, app)
    problem = analysis.unread()
    if problem:
        raise Failure(f"{problem}; {len(traces)} trace files in {work}")
    return analysis


def report(analysis):
    say(f"files read ({len(analysis.files_read)}), by folder:")
    folders = {}
    for path in analysis.files_read:
        folder = "/".join(path.split("/")[:4])
        folders[folder] = folders.get(folder, 0) + 1
    for folder, count in sorted(folders.items()):
        say(f"  {count:4} {folder}")
    outside = {}
    for path in analysis.probes:
        if path and not analysis.may_read(path):
            folder = path.rsplit("/", 1)[0]
            outside[folder] = outside.get(folder, 0) + 1
    say(f"files looked for but absent, outside those folders ({sum(outside.values())}):")
    for folder, count in sorted(outside.items()):
        say(f"  {count:4} {folder}/")
    say(f"sockets and shared memory: {', '.join(sorted(set(analysis.sockets))) or 'none'}")
    say(f"connections: {'; '.join(analysis.connections) or 'none'}")
    say(f"programs started: {analysis.programs}, of which font lookups: {analysis.lookups}")


def main(argv):
    faces = [a.removeprefix("--face=") for a in argv if a.startswith("--face=")]
    lookups = [a.removeprefix("--lookup=") for a in argv if a.startswith("--lookup=")]
    lookup = str(Path(lookups[0]).resolve()) if lookups else None
    argv = [a for a in argv if not a.startswith(("--face=", "--lookup="))]
    if len(argv) not in (2, 3):
        raise Failure(__doc__)
    app, tool = Path(argv[0]).resolve(), Path(argv[1]).resolve()
    session = argv[2] if len(argv) == 3 else SESSIONS[0]
    if not os.access(app, os.X_OK) or not tool.is_file() or session not in SESSIONS:
        raise Failure(f"usage: quiz_under_strace.py APP TOOL [SESSION] (got {argv})")
    if session == "foreign-bus" and os.geteuid() != 0:
        say("skipped: only root can give the bus socket to another user")
        return SKIPPED
    for command in ("strace", "Xvfb", "xdotool", "fc-list"):
        if not shutil.which(command):
            raise Failure(f"{command} is not installed")
    tool_python = xlib_python()
    # The installed faces the quiz may draw the pasted snowman from, as the system's
    # configuration lists them.
    faces += subprocess.run(["fc-list", "--format=%{file}\\n", f":charset={ord(SNOWMAN):x}"],
                            capture_output=True, text=True, check=True).stdout.splitlines()

    work = Path(tempfile.mkdtemp(prefix="quiz_under_strace."))
    xvfb = program = None
    passed = False
    left = []
    try:
        xvfb, display = start_xvfb(work)
        os.environ["DISPLAY"] = f":{display}"  # for xdotool and the tool
        env = program_environment(work, display, session)
        given = files_in(given_folders(work, session))
        say(f"session: {session}")
        # -ff writes one file per process and thread, so no call is split across lines;
        # -y names the file behind each descriptor; seccomp stops only at traced calls.
        with open(work / "program.log", "wb") as log:
            program = subprocess.Popen(
                ["strace", "-ff", "-qq", "-y", "-s", "4096", "--seccomp-bpf",
                 "-e", f"trace={TRACED_CALLS}", "-e", "signal=none",
                 "-o", str(work / "trace"), str(app)],
                env=env, stdout=log, stderr=log, start_new_session=True,
                cwd=work / "home" if session == "relative-runtime" else None)
        play(program, tool_python, tool, work)
        try:
            status = program.wait(EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            # strace ends only with the last process it follows: perhaps one the quiz started.
            left = processes_left(work)
            raise Failure(f"the program still runs {EXIT_SECONDS} s after the close; processes "
                          f"of the run: {'; '.join(f'{pid} {cmd}' for pid, cmd in left)}") from None
        if status != 0:
            raise Failure(f"the program exited with status {status}")
        say("ok: fifteen questions answered, the result window closed, the program exited with 0")

        left = processes_left(work)
        failed = False
        if left:
            say(f"FAIL: {len(left)} processes of the run are left running:")
            for pid, command in left:
                say(f"  {pid} {command}")
            failed = True
        made = [path for path in files_in(given_folders(work, session)) if path not in given]
        if made:
            say(f"FAIL: {len(made)} files were made in the folders the program was given:")
            for path in made:
                say(f"  {path}")
            failed = True
        runtime = None if session in NAMES_NO_RUNTIME else work / "runtime"
        analysis = analyse(work, app, display, runtime, faces, lookup)
        report(analysis)
        if analysis.offences:
            say(f"FAIL: {len(analysis.offences)} calls reach outside the program:")
            for offence in analysis.offences:
                say(f"  {offence}")
            failed = True
        if failed:
            return 1
        say("ok: no process left, nothing was written or created, no connection but the "
            "X display's, and only the system's files were read")
        passed = True
        return 0
    finally:
        stop(program)
        end_processes(left)
        stop(xvfb)
        if passed:
            shutil.rmtree(work, ignore_errors=True)
        else:
            say(f"trace and logs kept in {work}")
            log_path = work / "program.log"
            if log_path.is_file() and log_path.stat().st_size:
                say(f"--- {log_path}\n{log_path.read_text(errors='replace')}")


def leave(signum, _frame):
    # Ended from outside: still take down Xvfb and the program on the way out.
    raise SystemExit(128 + signum)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, leave)
    signal.signal(signal.SIGHUP, leave)
    try:
        sys.exit(main(sys.argv[1:]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

"""Measures the quiz against honest peers, all started the same way in the same session.

  run_benchmarks.py BUILD_DIR [startup] [submit] [memory] [frames] [idle] [paste] [speech]
                   [braille]

BUILD_DIR holds bin/bench_quiz (the quiz's own object files), bin/bench_bare_window (a
bare window of form1's size), bin/bench_plain_window (the question windows in plain Qt
widgets, the peer for the steps and, for scale, at start-up), each linked with the paint
probe, which reports on standard output when a window has been painted, and
bin/bench_xcb_window, the same window on raw xcb, the floor for scale.
bin/bench_script_paste times a first paste into the quiz's field in scripts the stand-in
faces lack, against as many Cyrillic letters.
The speech measure takes the quiz (by Space and by Return), the plain-Qt windows and a GTK 3
window pair (gtk_window_pair.py) under Orca in the same session (speech_steps.py); the
braille measure takes them under Orca on a braille display of BRLTTY's Virtual driver
(braille_steps.py). With no measure named, all are taken.

The session is a learner's: a private Xvfb, a private session bus, the accessibility bus
of at-spi2-core and its registry; start-up is measured there without a desktop name, as
GNOME and as KDE, and once, labelled, with no session bus at all. Prints one Markdown
table: medians with their spreads (min-max) and, against the goals, the median of the
ratios of quiz to peer paired round by round, each round running every program once. A
missed goal is reported, not failed: the exit status says only whether the measuring
worked. A new measure is a function that returns table rows and notes, listed in MEASURES.
"""

import os
import resource
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

STARTUP_RUNS = 31
WHOLE_RUNS = 15
IDLE_SECONDS = 10
# Time for the window to settle after its first paint (the focus arriving) before the idle
# count starts.
SETTLE_SECONDS = 2
WAIT_SECONDS = 30
STEP_COUNT = 15
FRAME_NS = 1e9 / 60  # one frame of a 60 Hz screen
LOADED_CORES = 2

# The goals, as ratios to the peer of the same round.
GOAL_STARTUP = 1.00  # against a bare window under the same desktop name
GOAL_CPU = 1.00
GOAL_STARTUP_SAME_FACES = 1.05  # against a bare window that has only the quiz's two faces
GOAL_STARTUP_MEMORY = 1.05
GOAL_STEP = 1.10
GOAL_RUN_MEMORY = 1.05
GOAL_PASTE = 1.10  # against the same paste into a plain QLineEdit

PASTE_RUNS = 7
PASTE_CASES = (
    ("cjk", 20992, "20,992 CJK ideographs"),
    ("ten-scripts", 12400, "12,400 letters of ten scripts"),
    ("astral", 12288, "12,288 characters beyond U+FFFF"),
)

DESKTOPS = (("no desktop name", None), ("GNOME", "GNOME"), ("KDE", "KDE"))
ATSPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ATSPI_REGISTRY = "/usr/libexec/at-spi2-registryd"


def fail(message):
    print(f"run_benchmarks: {message}", file=sys.stderr)
    sys.exit(1)


def first_line(stream, what):
    ready, _, _ = select.select([stream], [], [], WAIT_SECONDS)
    line = stream.readline().strip() if ready else ""
    if not line:
        fail(f"{what} said nothing within {WAIT_SECONDS} s")
    return line


class Session:
    """A private Xvfb and, unless bus_less, a session bus with the accessibility bus and
    its registry on it, all stopped on leaving. env is what every program gets."""

    def __init__(self, work, bus_less=False):
        self.work = work
        self.bus_less = bus_less
        self.processes = []

    def start(self, command, env=None, stdout=subprocess.DEVNULL, **options):
        process = subprocess.Popen(command, env=env, stdout=stdout, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def __enter__(self):
        env = dict(os.environ)
        # Nothing of a desktop this may run in may join in.
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                     "QT_QPA_PLATFORMTHEME", "NO_AT_BRIDGE"):
            env.pop(name, None)
        runtime = Path(tempfile.mkdtemp(prefix="runtime.", dir=self.work))
        runtime.chmod(0o700)
        # The launcher reads its settings from memory, so no settings service starts.
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=str(runtime), GSETTINGS_BACKEND="memory")
        # -displayfd lets the server pick a free display; -noreset: no reset, with its
        # turned-away connections, each time a program leaves.
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = first_line(display, "Xvfb")
        env["DISPLAY"] = f":{number}"
        if not self.bus_less:
            bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             env=env, stdout=subprocess.PIPE, text=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = first_line(bus.stdout, "dbus-daemon")
            self.start([ATSPI_LAUNCHER, "--launch-immediately"], env=env)
            a11y_bus = self.wait_for_accessibility_bus(env)
            # Started here rather than on demand by the bus, so that it is ours to stop.
            self.start([ATSPI_REGISTRY], env=dict(env, AT_SPI_BUS_ADDRESS=a11y_bus))
            self.wait_for_name(env, a11y_bus, "org.a11y.atspi.Registry")
        self.env = env
        return self

    def wait_for_name(self, env, bus, name):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            reply = subprocess.run(
                ["dbus-send", f"--bus={bus}", "--print-reply=literal",
                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                env=env, capture_output=True, text=True)
            if "true" in reply.stdout:
                return
            time.sleep(0.05)
        fail(f"nobody took {name} within {WAIT_SECONDS} s")

    def wait_for_accessibility_bus(self, env):
        self.wait_for_name(env, env["DBUS_SESSION_BUS_ADDRESS"], "org.a11y.Bus")
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True)
        address = reply.stdout.strip()
        if not address.startswith("unix:"):
            fail(f"the accessibility bus launcher gave no address ({address!r})")
        return address

    def __exit__(self, *_):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def parse_report(out):
    report = {"steps": []}
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["painted"]:
            report["painted"] = int(words[1])
        elif words[:1] == ["step"]:
            report["steps"].append(int(words[2]))
        elif words[:1] == ["peak-rss-kib"] and words[1].isdigit():
            report["peak_kib"] = int(words[1])
    return report


class Program:
    """One of the programs, in one condition: the session's environment with more
    variables of its own."""

    def __init__(self, name, path, session, **variables):
        self.name = name
        self.path = str(path)
        self.session = session
        self.variables = variables

    def start(self, mode):
        """Starts the program; returns the process and the clock reading just before."""
        env = dict(self.session.env, QUIZ_BENCH_MODE=mode, **self.variables)
        started = time.monotonic_ns()  # CLOCK_MONOTONIC, the probe's clock
        process = subprocess.Popen(
            [self.path], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True
        )
        return process, started

    def run(self, mode):
        """Runs the program to its own exit and returns its report: the probe's lines, the
        time from just before the start to the first window painted, and the processor
        time the program used, user and system."""
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        process, started = self.start(mode)
        try:
            out, _ = process.communicate(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            fail(f"{self.name} ({mode}) did not finish within {WAIT_SECONDS} s")
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        report = parse_report(out)
        if "painted" not in report or "peak_kib" not in report:
            fail(f"{self.name} ({mode}) did not report its painted window: {out!r}")
        report["startup_ns"] = report["painted"] - started
        used = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        report["cpu_ns"] = round(used * 1e9)
        return report


def runs(programs, mode, count):
    """The reports of count runs of each program, alternated so that a drift of the
    machine hits all alike, after one run of each that warms the file cache."""
    for program in programs:
        program.run(mode)
    reports = {program: [] for program in programs}
    for _ in range(count):
        for program in programs:
            reports[program].append(program.run(mode))
    return reports


def values(reports, program, key):
    return [report[key] for report in reports[program]]


def context_switches(pid):
    """Voluntary and involuntary switches of every thread of the process, by thread."""
    counts = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            status = (task / "status").read_text().splitlines()
        except FileNotFoundError:
            continue  # a thread that ended meanwhile
        counts[f"{name}[{task.name}]"] = sum(
            int(line.split()[1]) for line in status if "ctxt_switches" in line
        )
    return counts


def idle_wakeups(program):
    """Starts the program idle, alone on the display so that its window keeps the focus,
    then counts its context switches; returns the total and the threads that switched."""
    process, _ = program.start("idle")
    try:
        if not first_line(process.stdout, f"{program.name} (idle)").startswith("painted"):
            fail(f"{program.name} (idle) reported no painted window")
        time.sleep(SETTLE_SECONDS)
        before = context_switches(process.pid)
        time.sleep(IDLE_SECONDS)
        after = context_switches(process.pid)
    finally:
        process.kill()
        process.wait()
    woken = {t: n - before.get(t, 0) for t, n in after.items()}
    woken = {t: n for t, n in woken.items() if n}
    return sum(woken.values()), woken


def ms(ns):
    return f"{ns / 1e6:.1f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def spread(values, unit):
    """The median and, in brackets, the smallest and largest value."""
    if unit is None:
        return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"
    median = unit(statistics.median(values))
    return f"{median} ({unit(min(values)).split()[0]}-{unit(max(values))})"


def paired(quiz_values, peer_values):
    """The ratio of each round's quiz value to the same round's peer value."""
    return [q / p for q, p in zip(quiz_values, peer_values)]


def row(label, quiz_values, peer_values, unit, goal):
    """A table row: quiz and peer medians with their spreads, the median of the paired
    per-round ratios with its spread, and that median against the goal (None: no goal)."""
    ratios = paired(quiz_values, peer_values)
    ratio = statistics.median(ratios)
    return (
        label,
        spread(quiz_values, unit),
        spread(peer_values, unit),
        spread(ratios, None),
        f"<= {goal:.2f}" if goal else "-",
        ("met" if ratio <= goal else "MISSED") if goal else "-",
    )


class Bench:
    """The programs, the build and the scratch directory the measures share."""

    def __init__(self, bench_dir, work):
        self.dir = bench_dir
        self.work = work
        self.floor_rows = []

    def program(self, name, session, **variables):
        label = f"{name} ({variables.get('XDG_CURRENT_DESKTOP', 'no desktop name')})"
        return Program(label, self.dir / f"bench_{name}", session, **variables)


def gtk_theme_installed():
    plugins = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                             text=True).stdout.strip()
    return (Path(plugins) / "platformthemes" / "libqgtk3.so").exists()


def desktop_label(name):
    if name != "GNOME":
        return name
    return "GNOME, Qt's GTK theme " + ("installed" if gtk_theme_installed() else "NOT installed")


def two_faces_configuration(work):
    """A font configuration that holds only the two Liberation Sans faces the quiz draws
    with, as the system's configuration finds them: a bare window given it reads no more
    faces than the quiz does."""
    folder = work / "two-faces"
    folder.mkdir(exist_ok=True)
    for style in ("Regular", "Bold"):
        found = subprocess.run(["fc-match", "--format=%{file}", f"Liberation Sans:style={style}"],
                               capture_output=True, text=True).stdout
        if not found.endswith(f"LiberationSans-{style}.ttf"):
            fail(f"fontconfig finds no Liberation Sans {style} (found {found!r})")
        (folder / Path(found).name).symlink_to(found)
    configuration = work / "two-faces.conf"
    configuration.write_text(f"<fontconfig><dir>{folder}</dir>"
                             f"<cachedir>{work / 'two-faces-cache'}</cachedir></fontconfig>\n")
    return configuration


def drawn_as_the_system_draws(configuration):
    """The same configuration with the system's own rendering defaults (hinting,
    antialiasing, LCD filter: the files numbered 10 to 19 of its conf.d), which the quiz
    keeps and which a configuration of two faces alone leaves to fontconfig's built-in
    full hinting."""
    rules = "".join(f"<include>{rule}</include>"
                    for rule in sorted(Path("/etc/fonts/conf.d").glob("1[0-9]-*.conf")))
    drawn = configuration.with_name("two-faces-drawn.conf")
    drawn.write_text(configuration.read_text().replace("</fontconfig>", rules + "</fontconfig>"))
    return drawn


def startup_rows(bench):
    rows = []
    two_faces = two_faces_configuration(bench.work)
    with Session(bench.work) as session:
        triples = []
        for label, desktop in DESKTOPS:
            variables = {"XDG_CURRENT_DESKTOP": desktop} if desktop else {}
            triples.append((label, bench.program("quiz", session, **variables),
                            bench.program("bare_window", session, **variables),
                            bench.program("bare_window", session, FONTCONFIG_FILE=str(two_faces),
                                          **variables)))
        floor = bench.program("xcb_window", session)
        # For scale: form1 in plain Qt widgets with the same two faces, what a bare window
        # costs that shows what form1 shows; and the bare window with them that draws as
        # the system does and is on the accessibility bus from its start, as the quiz is.
        plain = bench.program("plain_window", session, FONTCONFIG_FILE=str(two_faces))
        like_quiz = bench.program("bare_window", session,
                                  FONTCONFIG_FILE=str(drawn_as_the_system_draws(two_faces)),
                                  QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        reports = runs([p for _, *programs in triples for p in programs]
                       + [plain, like_quiz, floor], "first-window", STARTUP_RUNS)
    for label, quiz, bare, bare_two_faces in triples:
        label = desktop_label(label)
        rows.append(row(f"start-up to form1 painted, {label} (n={STARTUP_RUNS})",
                        values(reports, quiz, "startup_ns"), values(reports, bare, "startup_ns"),
                        ms, GOAL_STARTUP))
        rows.append(row("the same, against a bare window given the quiz's two faces alone",
                        values(reports, quiz, "startup_ns"),
                        values(reports, bare_two_faces, "startup_ns"), ms,
                        GOAL_STARTUP_SAME_FACES))
        if quiz is triples[0][1]:
            # What the programs do themselves, without the waits for the X server and the
            # scheduler that a busy machine adds to the time above.
            rows.append(row("processor time of that start-up", values(reports, quiz, "cpu_ns"),
                            values(reports, bare, "cpu_ns"), ms, GOAL_CPU))
            rows.append(row("for scale: plain-Qt form1 given the two faces, against the bare "
                            "window given them", values(reports, plain, "startup_ns"),
                            values(reports, bare_two_faces, "startup_ns"), ms, None))
            rows.append(row("for scale: the quiz, against that bare window drawing as the "
                            "system does, on the accessibility bus from its start",
                            values(reports, quiz, "startup_ns"),
                            values(reports, like_quiz, "startup_ns"), ms, None))
        rows.append(row(f"peak memory at form1 painted, {label}",
                        values(reports, quiz, "peak_kib"), values(reports, bare, "peak_kib"),
                        mib, GOAL_STARTUP_MEMORY))
    # For scale: the same window with one line of text on raw xcb, no toolkit at all.
    bare = triples[0][2]
    bench.floor_rows = [
        row(f"floor: raw xcb window, start-up (n={STARTUP_RUNS})",
            values(reports, floor, "startup_ns"), values(reports, bare, "startup_ns"), ms, None),
        row("floor: raw xcb window, peak memory", values(reports, floor, "peak_kib"),
            values(reports, bare, "peak_kib"), mib, None),
    ]

    # Labelled apart: with no session bus the quiz gives itself an address that turns D-Bus
    # off; the bare window is given the same, so that neither tries to reach a bus.
    with Session(bench.work, bus_less=True) as session:
        quiz = bench.program("quiz", session)
        bare = bench.program("bare_window", session, DBUS_SESSION_BUS_ADDRESS="disabled:")
        reports = runs((quiz, bare), "first-window", STARTUP_RUNS)
    rows.append(row(f"start-up to form1 painted, no session bus, both with D-Bus off "
                    f"(n={STARTUP_RUNS})", values(reports, quiz, "startup_ns"),
                    values(reports, bare, "startup_ns"), ms, None))
    return rows, []


def whole_runs(bench):
    """The whole runs, quiz against the plain-Qt peer and the bare window, taken once for
    both the steps and the memory."""
    if not hasattr(bench, "whole"):
        with Session(bench.work) as session:
            programs = [bench.program(name, session)
                        for name in ("quiz", "plain_window", "bare_window")]
            bench.whole = (programs, runs(programs, "whole-run", WHOLE_RUNS))
    return bench.whole


def check_steps(programs, reports):
    for program in programs:
        for report in reports[program]:
            if len(report["steps"]) != STEP_COUNT:
                fail(f"{program.name} showed {len(report['steps']) + 1} windows, not 16")


def submit_rows(bench):
    (quiz, plain, bare), reports = whole_runs(bench)
    check_steps((quiz, plain, bare), reports)
    rounds = range(WHOLE_RUNS)
    rows = []
    for i in range(STEP_COUNT):
        shown = "Form16" if i + 1 == STEP_COUNT else f"Form{i + 2}"
        rows.append(row(f"submit {i + 1} -> {shown}, click to painted, against plain Qt "
                        f"(n={WHOLE_RUNS})", [reports[quiz][r]["steps"][i] for r in rounds],
                        [reports[plain][r]["steps"][i] for r in rounds], ms, GOAL_STEP))
    # For scale: a bare window of one label, shown in its place.
    bare_step = [statistics.median(reports[bare][r]["steps"]) for r in rounds]
    plain_step = [statistics.median(reports[plain][r]["steps"]) for r in rounds]
    rows.append(row("bare window's median step, against plain Qt's median step (for scale)",
                    bare_step, plain_step, ms, None))
    return rows, []


def memory_rows(bench):
    (quiz, plain, bare), reports = whole_runs(bench)
    quiz_peak = values(reports, quiz, "peak_kib")
    return [
        row(f"peak memory of a whole run, against the plain-Qt windows (n={WHOLE_RUNS})",
            quiz_peak, values(reports, plain, "peak_kib"), mib, GOAL_RUN_MEMORY),
        row("the same, against 16 bare windows shown in turn (for scale)", quiz_peak,
            values(reports, bare, "peak_kib"), mib, None),
    ], []


def loaded_cores():
    """The cores the frames are counted on: the last LOADED_CORES this process may use."""
    return sorted(os.sched_getaffinity(0))[-LOADED_CORES:]


def frames_rows(bench):
    # Everything on two cores, the session included, with one busy process per core
    # beside the program, as on a small machine that is doing something else.
    cores = loaded_cores()
    allowed = os.sched_getaffinity(0)
    os.sched_setaffinity(0, cores)
    load = []
    try:
        with Session(bench.work) as session:
            load = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                    for _ in cores]
            programs = [bench.program(name, session) for name in ("quiz", "plain_window")]
            reports = runs(programs, "whole-run", WHOLE_RUNS)
    finally:
        for process in load:
            process.kill()
            process.wait()
        os.sched_setaffinity(0, allowed)
    check_steps(programs, reports)
    quiz, plain = programs
    steps = {p: [s for r in reports[p] for s in r["steps"]] for p in programs}
    over = {p: sum(1 for s in steps[p] if s > FRAME_NS) for p in programs}
    count = len(steps[quiz])
    return [(
        f"steps over one 60 Hz frame (16.7 ms), on {len(cores)} cores with {len(load)} busy "
        f"processes, of {count}",
        f"{over[quiz]} (slowest {ms(max(steps[quiz]))})",
        f"{over[plain]} (slowest {ms(max(steps[plain]))})",
        "-", "0", "met" if over[quiz] == 0 else "MISSED",
    )], []


def idle_rows(bench):
    # The caret in form1's field blinks as the desktop says: the plain-Qt window, whose
    # field has the focus too, is the honest peer.
    with Session(bench.work) as session:
        # One after the other: a window started beside it would take the focus, and the
        # caret of a window without the focus does not blink.
        quiz_count, quiz_threads = idle_wakeups(bench.program("quiz", session))
        plain_count, plain_threads = idle_wakeups(bench.program("plain_window", session))
    rows = [(
        f"context switches while form1 waits {IDLE_SECONDS} s, all threads (peer: plain Qt)",
        str(quiz_count),
        str(plain_count),
        "-",
        "<= peer",
        "met" if quiz_count <= plain_count else "MISSED",
    )]
    notes = [
        f"idle {name}: by thread: " + ", ".join(f"{t} {n}" for t, n in sorted(threads.items()))
        for name, threads in (("quiz", quiz_threads), ("plain", plain_threads))
        if threads
    ]
    return rows, notes


def paste_run(path, env, script, count, variant=None):
    """One fresh program's first paste: the time to the field drawn, and the lines it
    printed."""
    done = subprocess.run([str(path), script, str(count)] + ([variant] if variant else []),
                          env=env, capture_output=True, text=True, timeout=WAIT_SECONDS)
    report = dict(line.split(maxsplit=1) for line in done.stdout.splitlines() if " " in line)
    if done.returncode != 0 or report.get("holds") != "whole":
        fail(f"bench_script_paste {script} {count} failed: {done.stdout!r} {done.stderr!r}")
    return int(report["paste-us"]) * 1000, len(done.stderr.splitlines())


def paste_rows(bench):
    rows, notes = [], []
    path = bench.dir / "bench_script_paste"
    with Session(bench.work) as session:
        for script, count, label in PASTE_CASES:
            paste_run(path, session.env, script, count)  # warms the file cache
            paste_run(path, session.env, script, count, "plain-field")
            pasted, plain, cyrillic, printed = [], [], [], 0
            for _ in range(PASTE_RUNS):
                took, lines = paste_run(path, session.env, script, count)
                pasted.append(took)
                printed += lines
                plain.append(paste_run(path, session.env, script, count, "plain-field")[0])
                cyrillic.append(paste_run(path, session.env, "cyrillic", count)[0])
            rows.append(row(f"first paste of {label} to drawn, against a plain QLineEdit "
                            f"(n={PASTE_RUNS})", pasted, plain, ms, GOAL_PASTE))
            rows.append(row("the same, against as many Cyrillic letters in the quiz (for scale)",
                            pasted, cyrillic, ms, None))
            if printed:
                notes.append(f"paste of {label}: {printed} lines printed in {PASTE_RUNS} runs")
    notes.append("CJK faces installed: " + ("fonts-noto-cjk" if Path(
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc").exists() else "not Noto CJK"))
    return rows, notes


SPEECH_ROUNDS = 3
GOAL_SPEECH = 1.00  # key to the next title spoken, against the plain-Qt windows
GOAL_SPEECH_REST_NS = 50e6  # the question and the focused control, after the title


def present(values):
    return [v for v in values if v is not None]


def said_row(label, taken, index, quiz="quiz"):
    """How many of the steps had it said, quiz and peers."""
    counts = {name: len(present(step[index] for step in steps)) for name, steps in taken.items()}
    steps = len(taken[quiz])
    return (f"{label} said, {quiz}, of {steps} steps (GTK: {counts['GTK']})", str(counts[quiz]),
            str(counts["plain Qt"]), "-", f"{steps}", "met" if counts[quiz] == steps else "MISSED")


def speech_pairs(taken, quiz, peer, index):
    """The steps where both said it: the quiz's and the peer's times, step for step."""
    pairs = [(q[index], p[index]) for q, p in zip(taken[quiz], taken[peer])
             if q[index] is not None and p[index] is not None]
    return [q * 1e9 for q, _ in pairs], [p * 1e9 for _, p in pairs]


def speech_row(label, taken, peer, index, goal, quiz="quiz"):
    """A paired row where both said it on some step, else what each said."""
    quiz_values, peer_values = speech_pairs(taken, quiz, peer, index)
    if quiz_values:
        return row(label, quiz_values, peer_values, ms, goal)
    return (label, said_spread(taken[quiz], index), said_spread(taken[peer], index), "-",
            f"<= {goal:.2f}" if goal else "-", "MISSED" if goal else "-")


def said_spread(steps, index):
    said = present(step[index] for step in steps)
    if not said:
        return f"never (of {len(steps)})"
    text = spread([v * 1e9 for v in said], ms)
    return text if len(said) == len(steps) else f"{text}, {len(said)} of {len(steps)}"


def speech_rows(bench):
    # Only here: the measure needs python3-xlib, and Orca.
    import speech_steps

    taken = {}
    for debug_log in (True, False):
        with Session(bench.work) as session:
            taken[debug_log] = speech_steps.measure(session, bench.work, bench.dir, debug_log,
                                                    SPEECH_ROUNDS)
    on, off = taken[True], taken[False]
    n = len(on["quiz"])
    rows = [
        speech_row(f"speech: key -> next title, against plain Qt, Orca's debug log on (n={n})",
                   on, "plain Qt", 0, GOAL_SPEECH),
        speech_row("the same, against the GTK window pair (for scale)", on, "GTK", 0, None),
        speech_row("speech: key -> next title, the quiz by Return against plain Qt by Space",
                   on, "plain Qt", 0, GOAL_SPEECH, quiz="quiz by Return"),
        speech_row("the same, the quiz by Return against the quiz by Space", on, "quiz", 0,
                   GOAL_SPEECH, quiz="quiz by Return"),
        speech_row("speech: key -> the question, the quiz by Return against the quiz by Space",
                   on, "quiz", 1, GOAL_SPEECH, quiz="quiz by Return"),
        ("speech: key -> the question, plain Qt (peer) and the GTK pair never say it",
         said_spread(on["quiz"], 1), said_spread(on["plain Qt"], 1), "-", "-", "-"),
        speech_row("speech: key -> the focused control, against plain Qt", on, "plain Qt", 2,
                   None),
        ("the same, the GTK window pair (peer column)", said_spread(on["quiz"], 2),
         said_spread(on["GTK"], 2), "-", "-", "-"),
    ]
    rest = [max(s[1], s[2] if s[2] is not None else s[1]) - s[0]
            for s in on["quiz"] + on["quiz by Return"] if s[0] is not None and s[1] is not None]
    worst = max(rest) if rest else None
    rows.append(("speech: the title to the question and the focused control, quiz by Space "
                 "and by Return",
                 spread([r * 1e9 for r in rest], ms) if rest else "never", "-", "-",
                 f"<= {GOAL_SPEECH_REST_NS / 1e6:.0f} ms",
                 "met" if worst is not None and worst * 1e9 <= GOAL_SPEECH_REST_NS else "MISSED"))
    events = {name: present(step[3] for step in steps) for name, steps in on.items()}
    quiz_events, plain_events = statistics.median(events["quiz"]), statistics.median(
        events["plain Qt"])
    rows.append((f"events Orca queues per step, against plain Qt (GTK: "
                 f"{statistics.median(events['GTK']):.0f}, the quiz by Return: "
                 f"{statistics.median(events['quiz by Return']):.0f})",
                 f"{quiz_events:.0f} ({min(events['quiz'])}-{max(events['quiz'])})",
                 f"{plain_events:.0f} ({min(events['plain Qt'])}-{max(events['plain Qt'])})",
                 "-", "<= peer", "met" if quiz_events <= plain_events else "MISSED"))
    for name in on:
        with_log = [s[0] * 1e9 for s in on[name] if s[0] is not None]
        without = [s[0] * 1e9 for s in off[name] if s[0] is not None]
        rows.append((f"Orca's debug log: key -> next title, {name}, log on (quiz column) "
                     f"against off (peer column); cost "
                     f"{(statistics.median(with_log) - statistics.median(without)) / 1e6:+.1f} ms",
                     spread(with_log, ms), spread(without, ms), "-", "-", "-"))
    rows.append(speech_row("speech: key -> next title, against plain Qt, Orca's debug log off",
                           off, "plain Qt", 0, GOAL_SPEECH))
    rows.append(speech_row("the same, the quiz by Return against plain Qt by Space", off,
                           "plain Qt", 0, GOAL_SPEECH, quiz="quiz by Return"))
    rows.append(speech_row("the same, the quiz by Return against the quiz by Space", off,
                           "quiz", 0, GOAL_SPEECH, quiz="quiz by Return"))
    for quiz in ("quiz", "quiz by Return"):
        rows.append(said_row("speech: the next title", on, 0, quiz))
        rows.append(said_row("speech, Orca's debug log off: the next title", off, 0, quiz))
    return rows, []


BRAILLE_ROUNDS = 3
GOAL_BRAILLE = 1.00  # key to the display showing the next window's line, against plain Qt


def braille_rows(bench):
    # Only here: the measure needs python3-xlib, python3-brlapi, BRLTTY and Orca.
    import braille_steps

    with Session(bench.work) as session:
        taken = braille_steps.measure(session, bench.work, bench.dir, BRAILLE_ROUNDS)
    n = len(taken["quiz"])
    return [
        speech_row(f"braille: key -> the display names the next window, against plain Qt "
                   f"(n={n})", taken, "plain Qt", 0, GOAL_BRAILLE),
        speech_row("the same, against the GTK window pair (for scale)", taken, "GTK", 0, None),
        speech_row("braille: key -> the display's first line after the key, against plain Qt",
                   taken, "plain Qt", 1, None),
        braille_count_row(taken),
    ], []


def braille_count_row(taken):
    """On how many steps the display named the next window, quiz and peers."""
    counts = {name: len(present(step[0] for step in steps)) for name, steps in taken.items()}
    steps = len(taken["quiz"])
    return (f"braille: steps whose next window the display named, of {steps} (GTK: "
            f"{counts['GTK']})", str(counts["quiz"]), str(counts["plain Qt"]), "-", f"{steps}",
            "met" if counts["quiz"] == steps else "MISSED")


# Each measure's function takes the Bench and returns its table rows and notes.
MEASURES = {
    "startup": startup_rows,
    "submit": submit_rows,
    "memory": memory_rows,
    "frames": frames_rows,
    "idle": idle_rows,
    "paste": paste_rows,
    "speech": speech_rows,
    "braille": braille_rows,
}


def load_note(when):
    one, five, fifteen = os.getloadavg()
    return (f"machine load {when}: {one:.2f}, {five:.2f}, {fifteen:.2f} (1, 5, 15 min) "
            f"on {os.cpu_count()} cores")


def print_table(rows, notes):
    header = ("Measure", "Quiz", "Peer", "Paired ratio, median (min-max)", "Goal", "")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for cells in rows:
        print("| " + " | ".join(cells) + " |")
    for note in notes:
        print(note)


def main():
    wanted = sys.argv[2:] or list(MEASURES)
    if len(sys.argv) < 2 or not set(wanted) <= set(MEASURES):
        fail(f"usage: run_benchmarks.py BUILD_DIR [{'] ['.join(MEASURES)}]")
    bench_dir = Path(sys.argv[1]) / "bin"
    for name in ("bench_quiz", "bench_bare_window", "bench_plain_window", "bench_xcb_window",
                 "bench_script_paste"):
        if not os.access(bench_dir / name, os.X_OK):
            fail(f"{bench_dir / name} is not built")
    for command in ("Xvfb", "dbus-daemon", "dbus-send", "qtpaths6", ATSPI_LAUNCHER,
                    ATSPI_REGISTRY):
        if not shutil.which(command):
            fail(f"{command} is not installed (see bench/packages.txt)")

    work = Path(tempfile.mkdtemp(prefix="quiz_bench."))
    try:
        bench = Bench(bench_dir, work)
        # Other work on the machine shows in the times: its load is printed beside them.
        rows, notes = [], [load_note("before")]
        for name in MEASURES:
            if name in wanted:
                more_rows, more_notes = MEASURES[name](bench)
                rows += more_rows
                notes += more_notes
        notes.append(load_note("after"))
        print_table(rows + bench.floor_rows, notes)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

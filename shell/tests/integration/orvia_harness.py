"""Runs the real orvia program for integration tests inside the desktop test session.

Each ShellRun copies the program into a fresh folder so that the folder of the running
executable (and its binaries/) holds only what the test puts there, gives it a fresh data
folder, and offers the ways a user meets the program: its log file, its X11 window, the
tray menu through the indicator's D-Bus menu, the window's close button (WM_DELETE_WINDOW).
"""

import base64
import ctypes
import json
import os
import re
import shutil
import socket
import stat
import subprocess
import tempfile
import threading
import time
import unittest

ORVIA_BIN = os.environ.get("ORVIA_BIN", "")
# The same program with the shell's check pages embedded as well.
ORVIA_CHECK_PAGES_BIN = os.environ.get("ORVIA_CHECK_PAGES_BIN", "")
# The test copy of the program, whose update channel the environment may replace.
ORVIA_TEST_SHELL_BIN = os.environ.get("ORVIA_TEST_SHELL_BIN", "")
# The program's version: the project version of the build (shell/CMakeLists.txt).
VERSION = os.environ.get("ORVIA_VERSION", "")
SHELL_PAGE = f"http://127.0.0.1:7878/?desktop=1&v={VERSION}"
# How the engine's record of a request for that page begins.
SHELL_PAGE_REQUEST = f"GET /?desktop=1&v={VERSION} ".encode()
REPO_ROOT = os.environ.get("ORVIA_REPO_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "../../..")))
STUB_ENGINE = os.path.join(REPO_ROOT, "testing", "stub-engine", "stub_engine.py")
TRIPLE = "x86_64-unknown-linux-gnu"
ENGINE_NAME = f"orvia-{TRIPLE}"
SHUTDOWN_REQUEST = (b"POST /api/shutdown HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                    b"Content-Length: 0\r\nConnection: close\r\n\r\n")
LOADED_RECORD = "orvia shell loaded from sidecar at http://127.0.0.1:7878"
RECORD = re.compile(r"^\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[app_lib\]\[(ERROR|WARN|INFO)\] (.*)$")


# How long any awaited state may take. One generous limit for every wait: the tests decide by
# states (a log record, a report, a window), and on a loaded machine reaching one can take long.
WAIT_LIMIT = 180
# How much of each running program's log, output and engine requests a failed wait shows.
TAIL_LINES = 40

# The runs not closed yet, whose state a failed wait describes.
_open_runs = []


def wait_until(predicate, what, interval=0.1):
    deadline = time.monotonic() + WAIT_LIMIT
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out waiting for {what}" + "".join(run.describe() for run in _open_runs))
        time.sleep(interval)


def wait_until_or_none(predicate, seconds, interval=0.1):
    """The predicate's value once true within `seconds`, else None: for what a test then does again."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return None


def port_open(port=7878):
    try:
        # A closed port refuses at once; a generous limit keeps a slow accept from reading as closed.
        with socket.create_connection(("127.0.0.1", port), timeout=WAIT_LIMIT):
            return True
    except OSError:
        return False


def require_free_engine_port(test=None):
    """Fails the test (or, from setUpClass, the class) when port 7878 is taken."""
    if port_open():
        raise AssertionError("port 7878 is already in use; the tests need it free")


def require_no_bundled_executables(test):
    """The build's resource folder is searched first; tests must control what it holds."""
    for tool in ("orvia", "tov", "ollama"):
        for folder in (REPO_ROOT, os.path.join(REPO_ROOT, "binaries")):
            if os.path.isfile(os.path.join(folder, f"{tool}-{TRIPLE}")):
                raise unittest.SkipTest(f"{folder} holds {tool}-{TRIPLE}; these tests need it empty")


def install_stub(folder, name=ENGINE_NAME):
    """Puts the stub engine into `folder` as an executable named `name` (its /proc comm is
    the first 15 bytes of that name)."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    shutil.copyfile(STUB_ENGINE, path)
    os.chmod(path, 0o755)
    return path


def install_dummy_tool(folder, tool):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{tool}-{TRIPLE}")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(path, 0o755)
    return path


def process_state(pid):
    """The state letter of /proc/<pid>/stat ("Z" for a zombie), or None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0]
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None


def children(pid):
    """(pid, state) of every process whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rpartition(")")[2].split()
        except OSError:
            continue
        if len(fields) > 1 and fields[1] == str(pid):
            found.append((int(entry), fields[0]))
    return found


def read_jsonl(path):
    """The records of a file another process appends to, one JSON text a line: a line it is still
    writing (no line end yet) is not one yet."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return [json.loads(line) for line in f.read().split(b"\n")[:-1] if line.strip()]


def raw_requests(record_dir):
    return [base64.b64decode(r["raw_b64"]) for r in read_jsonl(os.path.join(record_dir, "requests.jsonl"))]


# The user a test runs another user's engine as (nobody).
OTHER_USER = 65534


def require_another_user(test):
    """Skips unless the test can start processes as another user: it must run as root (as the
    tests do here and in CI) with setpriv at hand."""
    if os.geteuid() != 0:
        raise unittest.SkipTest("needs root to start a process of another user (uid 65534)")
    if not shutil.which("setpriv"):
        raise unittest.SkipTest("needs setpriv to start a process of another user (uid 65534)")


def as_other_user():
    """The command prefix that runs a program as OTHER_USER, with no groups of this one."""
    return ["setpriv", "--reuid", str(OTHER_USER), "--regid", str(OTHER_USER), "--clear-groups"]


def folder_for_other_user(prefix):
    """A fresh folder OTHER_USER may read and write (its stub and its records)."""
    folder = tempfile.mkdtemp(prefix=prefix)
    os.chmod(folder, 0o755)
    os.chown(folder, OTHER_USER, OTHER_USER)
    return folder


class StubProcess:
    """A stub engine started by the test itself (e.g. a stale holder of the port); `user`: the
    command prefix that runs it as another user (as_other_user())."""

    def __init__(self, executable, record_dir, env=None, via_python=False, user=()):
        environment = dict(os.environ, STUB_RECORD_DIR=record_dir, **(env or {}))
        command = list(user) + (["python3", executable] if via_python else [executable])
        self.record_dir = record_dir
        self.process = subprocess.Popen(command + ["serve", "--addr", "127.0.0.1:7878"], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(port_open, "the stub to listen on 7878")

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.kill()
        self.process.wait(timeout=WAIT_LIMIT)


def start_shell(test, env=None, program=None, prepare=None):
    """The start most tests share: port 7878 free, the program with the stub engine beside it,
    `prepare(run)` for what the test adds before the start, then the start until the program
    has seen the engine's page land, and the main window (`run.window`). The run is closed when
    the test ends, or the class when called from setUpClass."""
    require_no_bundled_executables(test)
    require_free_engine_port(test)
    run = ShellRun(env=env, program=program)
    (test.addClassCleanup if isinstance(test, type) else test.addCleanup)(run.close)
    install_stub(run.binaries)
    if prepare:
        prepare(run)
    run.start()
    run.window = run.main_window()
    return run


def start_notification_service(cls, folder, markup=False):
    """The desktop's notification service, played by fake_notifications.py on the session bus
    for the test class `cls` (stopped when the class ends); `markup`: it announces body markup.
    Answers the file where it records what the desktop shows."""
    record = os.path.join(folder, "notifications.jsonl")
    service = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "fake_notifications.py"), record]
        + (["--markup"] if markup else []), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def stop():
        service.kill()
        service.wait(timeout=WAIT_LIMIT)
    cls.addClassCleanup(stop)
    service.stdout.readline()  # "ready"
    return record


def start_fake_desktop(test, title_bar):
    """A window manager that frames windows with a title bar of `title_bar` device pixels and a
    system tray (fake_desktop.py), for the test class or test `test` (ended with it). Skipped in a
    session that runs a desktop of its own (scripts/desktop-session --desktop)."""
    if window_manager_running():
        raise unittest.SkipTest("the session runs a window manager of its own")
    desktop = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "fake_desktop.py"),
                                str(title_bar)], stdout=subprocess.PIPE, text=True)

    def stop():
        desktop.kill()
        desktop.wait(timeout=WAIT_LIMIT)
    (test.addClassCleanup if isinstance(test, type) else test.addCleanup)(stop)
    if desktop.stdout.readline().strip() != "ready":
        raise AssertionError("the fake desktop did not start")


# A user's desktop as the tests meet it: a window manager and a system tray host (the XEmbed tray,
# where the program's tray icon shows when no StatusNotifierItem host is on the session bus).
WINDOW_MANAGER = ["openbox"]
TRAY_HOST = ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"]


def start_real_desktop(test):
    """A real window manager and tray host for the test class or test `test` (ended with it), unless
    the session runs them already (scripts/desktop-session --desktop). Skipped where they are not
    installed (make setup installs them)."""
    missing = [command[0] for command in (WINDOW_MANAGER, TRAY_HOST) if not shutil.which(command[0])]
    if missing:
        raise unittest.SkipTest(f"needs {' and '.join(missing)} for a real desktop (make setup installs them)")
    cleanup = test.addClassCleanup if isinstance(test, type) else test.addCleanup
    for command, running, what in ((WINDOW_MANAGER, window_manager_running, "the window manager"),
                                   (TRAY_HOST, tray_host_running, "the tray host")):
        if running():
            continue
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop(process=process):
            process.kill()
            process.wait(timeout=WAIT_LIMIT)
        cleanup(stop)
        wait_until(running, f"{what} to start")


def window_manager_running():
    """A window manager that follows the desktop conventions says so on the root window."""
    return "window id #" in window_property("-root", "_NET_SUPPORTING_WM_CHECK")


def tray_host_running():
    """The XEmbed system tray of screen 0 has an owner."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    try:
        return x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)) != 0
    finally:
        x11.XCloseDisplay(display)


def window_property(window, name):
    """xprop's line for one property of `window` (an id, or "-root")."""
    where = ["-root"] if window == "-root" else ["-id", window]
    return subprocess.run(["xprop", *where, name], capture_output=True, text=True).stdout


def minimised(window):
    """The window manager shows the window as minimised (iconic): _NET_WM_STATE holds HIDDEN."""
    return "_NET_WM_STATE_HIDDEN" in window_property(window, "_NET_WM_STATE")


def active_window():
    """The window the window manager counts as active (_NET_ACTIVE_WINDOW), as a decimal id."""
    match = re.search(r"window id # (0x[0-9a-f]+)", window_property("-root", "_NET_ACTIVE_WINDOW"))
    return str(int(match.group(1), 16)) if match else None


def instance_folder():
    """The folder of the program's instance lock in this network (shell/src/platform/instance_lock.h):
    chosen by the user's id, whatever the environment of a start says."""
    user = str(os.getuid())
    network = os.readlink("/proc/self/ns/net")[len("net:["):-1]
    runtime = os.path.join("/run/user", user)
    try:
        info = os.stat(runtime)
        closed = stat.S_ISDIR(info.st_mode) and info.st_uid == os.getuid() and info.st_mode & 0o77 == 0
    except OSError:
        closed = False
    folder = os.path.join(runtime, "dev.orvia") if closed else os.path.join("/tmp", "dev.orvia-" + user)
    return os.path.join(folder, "net-" + network)


def post_to_engine(path):
    """Sends an empty POST to the engine port; answers the status line, or raises OSError."""
    with socket.create_connection(("127.0.0.1", 7878), timeout=WAIT_LIMIT) as connection:
        connection.sendall(f"POST {path} HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n".encode())
        return connection.makefile("rb").readline().decode("latin-1").strip()


class LandingWatch(threading.Thread):
    """Follows the program's log for the records that it saw the engine's page land, and at each
    releases the page the engine holds for that start (STUB_HOLD_SHELL_PAGE): the page then
    loads once per start, however often the boot navigated before it saw the page's request, and
    a test meets it only once the program took its boot for done (a program restarted by a test
    or by itself lands again). `landings` counts the releases."""

    def __init__(self, run):
        super().__init__(daemon=True)
        self.run_ = run
        self.landings = 0
        self.read = 0  # bytes of the log read, over every file
        self.failures = []
        self.stopped = threading.Event()

    def run(self):
        try:
            self.follow()
        except Exception as error:
            self.failures.append(f"the landing watch stopped: {error!r}")
            raise

    def follow(self):
        log, inode, pending = None, None, b""
        while not self.stopped.wait(0.05):
            try:
                current = os.stat(self.run_.log_path).st_ino
            except FileNotFoundError:
                current = None
            data = log.read() if log else b""
            self.read += len(data)
            if current != inode:
                # The program began the file anew: the rest of the old one is read through its
                # descriptor, then the new one from its start.
                self.read_lines(pending + data)
                data, pending = b"", b""
                if log:
                    log.close()
                log, inode = None, None
                if current is not None:
                    try:
                        log = open(self.run_.log_path, "rb")
                        inode = os.fstat(log.fileno()).st_ino
                    except FileNotFoundError:
                        continue
                    data = log.read()
                    self.read += len(data)
            pending = self.read_lines(pending + data)
        if log:
            log.close()

    def read_lines(self, data):
        """Handles the whole lines of `data` and answers the part after the last one."""
        *lines, rest = data.split(b"\n")
        for line in lines:
            match = RECORD.match(line.decode("utf-8", "replace"))
            if match and match.groups() == ("INFO", LOADED_RECORD):
                self.release()
        return rest

    def release(self):
        start = len(self.run_.engine_starts())
        try:
            answer = post_to_engine(f"/landed/{start}")
        except OSError as error:
            answer = str(error)
        if not answer.startswith("HTTP/1."):
            self.failures.append(f"the release of start {start}'s page failed: {answer}")
        self.landings += 1

    def stop(self):
        self.stopped.set()
        if self.is_alive():
            self.join(WAIT_LIMIT)


class ShellRun:
    def __init__(self, env=None, program=None, app_folder=False):
        """`app_folder`: the program goes into a folder of its own (root/app), which an update
        replaces, instead of the run's root."""
        program = program if program is not None else ORVIA_BIN
        if not program:
            raise unittest.SkipTest("the program to test is not set")
        self.root = tempfile.mkdtemp(prefix="orvia-it-")
        self.app = os.path.join(self.root, "app") if app_folder else self.root
        os.makedirs(self.app, exist_ok=True)
        self.program = os.path.join(self.app, "orvia")
        shutil.copy2(program, self.program)
        self.binaries = os.path.join(self.app, "binaries")
        os.makedirs(self.binaries)
        self.data_home = os.path.join(self.root, "data")
        self.runtime_dir = os.path.join(self.root, "runtime")
        os.makedirs(self.runtime_dir, mode=0o700)
        self.instance_dir = instance_folder()
        self.record_dir = os.path.join(self.root, "engine-records")
        self.log_path = os.path.join(self.data_home, "dev.orvia", "logs", "orvia.log")
        self.env = dict(os.environ, XDG_DATA_HOME=self.data_home, XDG_RUNTIME_DIR=self.runtime_dir,
                        STUB_RECORD_DIR=self.record_dir, STUB_HOLD_SHELL_PAGE="1")
        self.env.update(env or {})
        self.process = None
        self.output = None
        self.window = None
        self._bus = None  # the program's name on the session bus, once found
        self.landing_watch = LandingWatch(self)
        _open_runs.append(self)

    # --- life cycle -------------------------------------------------------------------
    def start(self, landing=True):
        """Starts the program and, unless `landing` is false (a start that is not to boot: no
        engine, a refused port, an engine that never logs), returns only once the program has
        seen the engine's page land and the page is on its way."""
        if not self.landing_watch.is_alive():
            self.landing_watch.start()
        landed = self.landing_watch.landings
        if self.output:
            self.output.close()
        self.output = open(os.path.join(self.root, "output.txt"), "ab")
        self.process = subprocess.Popen([self.program], env=self.env, stdout=self.output, stderr=subprocess.STDOUT)
        if landing:
            wait_until(lambda: self.landing_watch.landings > landed, "the program to see its engine's page land")
        return self

    def wait_exit(self):
        try:
            return self.process.wait(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            raise AssertionError("timed out waiting for the program to end" + self.describe()) from None

    def describe(self):
        """What a failed wait shows of this run: the ends of the program's log and output and of
        the engine's requests, and whether the program still runs."""
        def tail(lines):
            return "".join(f"\n  {line}" for line in lines[-TAIL_LINES:]) or "\n  (none)"
        try:
            state = "not started" if not self.process else (
                "running" if self.process.poll() is None else f"ended with {self.process.returncode}")
            output = self.program_output().splitlines() if self.output else []
            requests = [raw.partition(b"\r\n")[0].decode("latin-1") for raw in self.engine_requests()]
            return (f"\nthe program in {self.root} is {state}; engine starts: {len(self.engine_starts())}"
                    f"\nthe program's log ({self.log_path}):{tail(self.log_lines())}"
                    f"\nthe program's output:{tail(output)}"
                    f"\nthe engine's requests:{tail(requests)}"
                    + "".join(f"\n{failure}" for failure in self.landing_watch.failures))
        except (OSError, ValueError) as error:
            return f"\nthe program in {self.root} could not be described: {error}"

    def close(self):
        if self in _open_runs:
            _open_runs.remove(self)
        self.landing_watch.stop()
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=WAIT_LIMIT)
        if self.process:
            # The display server takes down an ended program's windows in its own time; the next
            # test must not find them.
            wait_until(lambda: not program_windows(self.process.pid), "the ended program's windows to go")
        for pid in self.engine_pids() + self.helper_pids():
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        if self.output:
            self.output.close()
        wait_until(lambda: not port_open(), "port 7878 to be free after the test")
        # What a test did to the lock's folder does not reach the next run.
        if self.process:
            shutil.rmtree(self.instance_dir, ignore_errors=True)
        shutil.rmtree(self.root, ignore_errors=True)

    def program_output(self):
        with open(os.path.join(self.root, "output.txt"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    # --- engine records ---------------------------------------------------------------
    def engine_starts(self):
        return read_jsonl(os.path.join(self.record_dir, "argv.jsonl"))

    def engine_pids(self):
        return [start["pid"] for start in self.engine_starts()]

    def kill_engine(self):
        """Kills the running engine once the program has seen its page land: an engine that dies
        before is a failed boot, which ends in the boot-error page instead of the engine's page."""
        wait_until(lambda: self.landing_watch.landings, "the program to see its engine's page land")
        for pid in self.engine_pids():
            os.kill(pid, 9)
        wait_until(lambda: not port_open(), "the engine port to close")

    def engine_requests(self):
        return raw_requests(self.record_dir)

    def helper_pids(self):
        """The helper processes the engines started (STUB_HELPERS)."""
        return [helper["pid"] for helper in read_jsonl(os.path.join(self.record_dir, "helpers.jsonl"))]

    def live_engines(self):
        """The engine processes still running (zombies count as gone)."""
        return [pid for pid in self.engine_pids() if process_state(pid) not in (None, "Z")]

    # --- log file ---------------------------------------------------------------------
    def log_lines(self):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8") as f:
            return f.read().splitlines()

    def records(self):
        """(level, message) of every record; a message may span lines, so a line that does not
        begin a record continues the one before (the file must begin with a record)."""
        out = []
        for line in self.log_lines():
            match = RECORD.match(line)
            if match:
                out.append((match.group(1), match.group(2)))
            elif out:
                out[-1] = (out[-1][0], out[-1][1] + "\n" + line)
            else:
                raise AssertionError(f"not a log record: {line!r}")
        return out

    def wait_record(self, level, message, prefix=False):
        def found():
            for lv, msg in self.records():
                if lv == level and (msg.startswith(message) if prefix else msg == message):
                    return msg
            return None
        return wait_until(found, f"record [{level}] {message!r}")

    # --- window -----------------------------------------------------------------------
    def main_window(self):
        """Window main of this run's program (not one a program ended before left, nor its tray
        icon, which a desktop's tray shows as a window named orvia too)."""
        def search():
            found = self.main_windows()
            return found[0] if found else None
        return wait_until(search, "the window titled orvia")

    def main_windows(self):
        """The shown windows main of this run's program: none while it is hidden in the tray."""
        return program_windows(self.process.pid, "orvia", role="main")

    def window_geometry(self, window):
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
        width = int(re.search(r"Width: (\d+)", info).group(1))
        height = int(re.search(r"Height: (\d+)", info).group(1))
        return width, height

    def window_size_hints(self, window):
        return subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], capture_output=True, text=True).stdout

    def pixel(self, window, x, y):
        """The colour of one window pixel as (r, g, b)."""
        text = subprocess.run(["import", "-window", window, "-depth", "8", "-crop", f"1x1+{x}+{y}", "txt:-"],
                              capture_output=True, text=True, check=True).stdout
        match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1])
        return tuple(int(v) for v in match.groups())

    def request_window_close(self, window):
        """What the close button does: a WM_DELETE_WINDOW message to the window."""
        send_delete_window(int(window))

    # --- tray -------------------------------------------------------------------------
    def activate_tray_item(self, label):
        """Clicks a tray menu item the way a desktop panel does, through the indicator's menu
        on the session bus (com.canonical.dbusmenu)."""
        name = self.bus_name()
        path = "/org/ayatana/NotificationItem/orvia_tray/Menu"
        layout = wait_until(lambda: gdbus(name, path, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]"),
                            "the tray menu layout")
        match = re.search(r"\((\d+), \{[^}]*'label': <'" + re.escape(label) + r"'>", layout)
        if not match:
            raise AssertionError(f"no tray item {label!r} in {layout}")
        gdbus(name, path, "com.canonical.dbusmenu.Event", match.group(1), "clicked", "<int32 0>", "0")

    def tray_icon(self):
        """The program's tray icon as the tray host shows it: a window of its own (named "orvia"
        like the main window), of the tray's window class."""
        for window in program_windows(self.process.pid, "orvia"):
            if '"orvia-tray"' in window_property(window, "WM_CLASS"):
                return window
        return None

    def quit_through_tray_icon(self):
        """What a user does: a click on the tray icon in the tray host opens its menu, and the
        menu's last item, "Quit orvia", is chosen by the keyboard."""
        icon = wait_until(self.tray_icon, "the tray icon in the tray host")
        subprocess.run(["xdotool", "mousemove", "--window", icon, "8", "8", "click", "1"], check=True)

        def menu():
            return [window for window in program_windows(self.process.pid)
                    if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in window_property(window, "_NET_WM_WINDOW_TYPE")]
        wait_until(menu, "the tray icon's menu")

        # Keys that come before the menu has taken the keyboard go elsewhere: sent again while it
        # stays open.
        def chosen():
            if not menu():
                return True
            subprocess.run(["xdotool", "key", "End", "Return"], check=True)
            return wait_until_or_none(lambda: not menu(), 5)
        wait_until(chosen, "the tray icon's menu to close")

    def bus_name(self):
        """The running program's name on the session bus, looked for only when the one found
        before is not the program's any more (a restart replaces the process image, and its
        connection): looking asks the bus about every name, which a loaded machine takes seconds
        for, and a test may need the tray at a moment the page is waiting for."""
        if not (self._bus and self._owned_by_the_program(self._bus)):
            self._bus = wait_until(self._find_bus_name, "the program on the session bus")
        return self._bus

    def _owned_by_the_program(self, name):
        pid = gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.GetConnectionUnixProcessID", name)
        return bool(pid and re.search(rf"\b{self.process.pid}\b", pid))

    def _find_bus_name(self):
        names = gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames") or ""
        for name in re.findall(r"':\d+\.\d+'", names):
            name = name.strip("'")
            if self._owned_by_the_program(name):
                introspected = subprocess.run(["gdbus", "introspect", "--session", "--dest", name, "--object-path",
                                               "/org/ayatana/NotificationItem/orvia_tray/Menu"],
                                              capture_output=True, text=True).stdout
                if "com.canonical.dbusmenu" in introspected:
                    return name
        return None


def program_windows(pid, title=None, role=None):
    """The shown windows of the process `pid` (by the process id its toolkit gives them), of
    that title and window role (the label of the program's window) when they are given."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)]
                           + (["--name", f"^{re.escape(title)}$"] if title else []),
                           capture_output=True, text=True).stdout.split()
    return [window for window in found if role is None or window_role(window) == role]


def window_role(window):
    """The window's WM_WINDOW_ROLE, or None."""
    text = subprocess.run(["xprop", "-id", window, "WM_WINDOW_ROLE"], capture_output=True, text=True).stdout
    match = re.search(r'= "(.*)"', text)
    return match.group(1) if match else None


def gdbus(dest, path, method, *args):
    result = subprocess.run(["gdbus", "call", "--session", "--dest", dest, "--object-path", path, "--method", method, "--",
                             *args], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_delete_window(window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)

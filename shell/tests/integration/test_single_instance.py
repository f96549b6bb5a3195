"""One running program per user, whatever its data folder: a second start while the program runs
(here hidden in the tray) hands over to it, which shows and focuses its window, and ends with 0,
leaving the engine of the first alone; a start that can neither take the lock nor hand over ends
with its message on standard error and in the log, and leaves that engine alone too; a program
that crashed does not keep the next start from running."""

import os
import signal
import socket
import subprocess
import sys
import unittest
import urllib.request

from bridge_pages import routes_file, wait_report
from orvia_harness import (LOADED_RECORD, SHUTDOWN_REQUEST, WAIT_LIMIT, ShellRun, install_stub, port_open,
                           raw_requests, require_free_engine_port, require_no_bundled_executables, start_shell,
                           wait_until)

BOOTED = "orvia shell loaded from sidecar at http://127.0.0.1:7878"
# With the overlay on, closing the window only hides it: the program stays in the tray.
OVERLAY_PAGE = "(async () => { await report('overlay', await call('set_overlay_enabled', { enabled: true })); })();"


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


def listening_unix_sockets(pid):
    """The addresses of the Unix sockets `pid` listens on ("@" begins an abstract name)."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    found = []
    with open("/proc/net/unix") as f:
        next(f)
        for line in f:
            fields = line.split()
            # Flags 00010000: listening.
            if len(fields) >= 8 and fields[6] in inodes and int(fields[3], 16) & 0x10000:
                found.append(fields[7])
    return found


def socket_address(name):
    return "\0" + name[1:] if name.startswith("@") else name


def locked_files(pid):
    """The paths of the files `pid` holds an advisory lock on."""
    inodes = set()
    with open("/proc/locks") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 6 and fields[4] == str(pid):
                inodes.add(int(fields[5].split(":")[2]))
    found = []
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            path = os.readlink(f"/proc/{pid}/fd/{fd}")
            if os.path.isfile(path) and os.stat(path).st_ino in inodes:
                found.append(path)
        except OSError:
            continue
    return found


# Binds the address it is given first, as another local user (or, without root, a stand-in of
# this user), takes connections and never answers them.
SQUATTER = """
import os, socket, sys
if int(sys.argv[2]) >= 0:
    os.setgid(int(sys.argv[2]))
    os.setuid(int(sys.argv[2]))
address = "\\0" + sys.argv[1][1:] if sys.argv[1].startswith("@") else sys.argv[1]
held = socket.socket(socket.AF_UNIX)
try:
    held.bind(address)
    held.listen(8)
    print("bound", flush=True)
except OSError as error:
    print("refused", error.errno, flush=True)
    held = None
kept = []
while held:
    kept.append(held.accept()[0])
sys.stdin.read()
"""
NOBODY = 65534


class SingleInstance(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun()
        self.addCleanup(self.run_.close)
        install_stub(self.run_.binaries)
        self.run_.env["STUB_ROUTES"] = routes_file({"/": OVERLAY_PAGE})

    def start_again(self):
        """Starts the same program of the same user once more and waits for it to end."""
        second = subprocess.run([self.run_.program], env=self.run_.env, capture_output=True, timeout=WAIT_LIMIT)
        return second.returncode, second.stdout + second.stderr

    def test_a_second_start_shows_the_running_program_and_leaves_its_engine_alone(self):
        run = self.run_.start()
        run.wait_record("INFO", BOOTED)
        self.assertEqual(wait_report(run.record_dir, "overlay"), {"ok": True, "value": None})
        window = run.main_window()
        run.request_window_close(window)
        wait_until(lambda: not run.main_windows(), "the window to hide in the tray")
        [engine] = run.engine_pids()

        code, output = self.start_again()
        self.assertEqual((code, output), (0, b""))
        run.wait_record("INFO", "another start of orvia handed over; showing window main")
        self.assertEqual(wait_until(run.main_windows, "the window shown again"), [window])
        wait_until(lambda: focused_window() == window, "the window to have the focus")

        self.assertIsNone(run.process.poll())
        self.assertEqual(run.engine_pids(), [engine], "no second engine was started")
        self.assertEqual(run.live_engines(), [engine])
        self.assertTrue(port_open())
        self.assertNotIn(SHUTDOWN_REQUEST, raw_requests(run.record_dir))
        self.assertEqual([m for _, m in run.records()].count(BOOTED), 1)

    def test_a_crashed_program_does_not_keep_the_next_start_from_running(self):
        run = self.run_.start()
        run.wait_record("INFO", BOOTED)
        run.process.send_signal(signal.SIGKILL)
        run.process.wait(timeout=WAIT_LIMIT)
        # The engine does not outlive the program (its parent-death signal).
        wait_until(lambda: not run.live_engines() and not port_open(), "the engine to end with the program")
        self.assertTrue(os.path.exists(os.path.join(run.instance_dir, "orvia.lock")))

        run.start()
        wait_until(lambda: [m for _, m in run.records()].count(BOOTED) == 2, "the next start to boot")
        self.assertIsNone(run.process.poll())
        self.assertEqual(len(run.live_engines()), 1)


class OneProgramPerUser(unittest.TestCase):
    """The running program's engine keeps its process, gets no shutdown request and still answers,
    whatever a later start finds."""

    def start_program(self, prepare=None):
        run = start_shell(self, prepare=prepare)
        [engine] = run.engine_pids()
        return run, engine

    def start_second(self, run, env):
        """Starts the program again; returns its exit code and output once it ends, or fails at
        once when it goes on as a program of its own (a second engine, or a shutdown request)."""
        starts = len(run.engine_starts())
        second = subprocess.Popen([run.program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: second.poll() is None and second.kill())
        wait_until(lambda: second.poll() is not None or len(run.engine_starts()) > starts
                   or SHUTDOWN_REQUEST in raw_requests(run.record_dir), "the second start to end")
        if second.poll() is None:
            second.kill()
            self.fail("the second start ran as a program of its own: "
                      f"{len(run.engine_starts())} engine starts, requests {raw_requests(run.record_dir)}")
        with second.stdout:
            return second.returncode, second.stdout.read()

    def assert_engine_left_alone(self, run, engine):
        self.assertIsNone(run.process.poll(), "the running program goes on")
        self.assertEqual(run.engine_pids()[-1], engine, "no second engine was started")
        self.assertEqual(run.live_engines(), [engine])
        self.assertNotIn(SHUTDOWN_REQUEST, raw_requests(run.record_dir))
        with urllib.request.urlopen("http://127.0.0.1:7878/", timeout=WAIT_LIMIT) as answer:
            self.assertEqual(answer.status, 200)

    def test_a_second_start_hands_over_whatever_its_environment_or_lock(self):
        def other_data_folder(run):
            return dict(run.env, XDG_DATA_HOME=os.path.join(run.root, "other-data"))

        def other_runtime_folder(run):
            folder = os.path.join(run.root, "other-runtime")
            os.makedirs(folder, mode=0o700)
            return dict(run.env, XDG_RUNTIME_DIR=folder)

        def no_runtime_folder(run):
            return {name: value for name, value in run.env.items() if name != "XDG_RUNTIME_DIR"}

        def other_home(run):
            home = os.path.join(run.root, "other-home")
            os.makedirs(home)
            return dict(run.env, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))

        def unusable_lock(run):
            # The lock file the program holds becomes one no start can open.
            [held] = locked_files(run.process.pid)
            os.rename(held, held + ".held")
            os.mkdir(held)
            return run.env

        for name, second_env in (("another data folder", other_data_folder),
                                 ("another runtime folder", other_runtime_folder),
                                 ("no runtime folder", no_runtime_folder), ("another home", other_home),
                                 ("an unusable lock", unusable_lock)):
            with self.subTest(name):
                run, engine = self.start_program()
                try:
                    code, output = self.start_second(run, second_env(run))
                    self.assertEqual((code, output), (0, b""))
                    run.wait_record("INFO", "another start of orvia handed over; showing window main")
                    self.assert_engine_left_alone(run, engine)
                finally:
                    run.close()

    def test_a_start_that_can_neither_lock_nor_hand_over_ends_with_its_message_in_the_log(self):
        def hung(run):
            run.process.send_signal(signal.SIGSTOP)

        def socket_path_taken(run):
            # Something of the user's own, not a socket, where the program would listen.
            os.makedirs(os.path.join(run.instance_dir, "orvia.sock", "kept"))

        cases = (("the running program hangs", None, hung, "orvia is already running and did not answer: no answer"),
                 ("its socket cannot be bound", socket_path_taken, None,
                  "orvia is already running and did not answer: connect: Connection refused"))
        for name, before_start, before_second, message in cases:
            with self.subTest(name):
                run, engine = self.start_program(prepare=before_start)
                try:
                    if before_start:
                        run.wait_record("ERROR", "the hand-over socket could not be bound; a later start cannot "
                                        "reach this program path=" + os.path.join(run.instance_dir, "orvia.sock"),
                                        prefix=True)
                    if before_second:
                        before_second(run)
                    code, output = self.start_second(run, run.env)
                    run.process.send_signal(signal.SIGCONT)
                    self.assertEqual((code, output.decode()), (1, message + "\n"))
                    self.assertIn(("ERROR", message), run.records())
                    self.assert_engine_left_alone(run, engine)
                finally:
                    run.process.send_signal(signal.SIGCONT)
                    run.close()

    def test_a_process_of_another_user_bound_first_where_the_program_listens_keeps_no_start_out(self):
        run, engine = self.start_program()
        [address] = listening_unix_sockets(run.process.pid)
        run.process.send_signal(signal.SIGKILL)
        run.process.wait(timeout=WAIT_LIMIT)
        wait_until(lambda: not run.live_engines() and not port_open(), "the engine to end with the program")

        user = NOBODY if os.getuid() == 0 else -1
        squatter = subprocess.Popen([sys.executable, "-c", SQUATTER, address, str(user)],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (squatter.kill(), squatter.wait(timeout=WAIT_LIMIT)))
        squatter.stdout.readline()

        run.start()
        wait_until(lambda: [m for _, m in run.records()].count(LOADED_RECORD) == 2, "the next start to boot")
        [engine] = run.live_engines()
        code, output = self.start_second(run, run.env)
        self.assertEqual((code, output), (0, b""))
        run.wait_record("INFO", "another start of orvia handed over; showing window main")
        self.assert_engine_left_alone(run, engine)

    def test_idle_hand_over_connections_are_closed(self):
        run, engine = self.start_program()
        [address] = listening_unix_sockets(run.process.pid)
        idle = []
        for _ in range(20):
            connection = socket.socket(socket.AF_UNIX)
            self.addCleanup(connection.close)
            connection.connect(socket_address(address))
            connection.setblocking(False)
            idle.append(connection)

        def closed(connection):
            try:
                return connection.recv(16) == b""
            except BlockingIOError:
                return False
        wait_until(lambda: all(closed(c) for c in idle), "the program to close the idle connections")
        code, output = self.start_second(run, run.env)
        self.assertEqual((code, output), (0, b""))
        self.assert_engine_left_alone(run, engine)


if __name__ == "__main__":
    unittest.main()

"""Two users of one machine share the engine's port: nothing of this user's program reaches
another user's process there, neither at the start (their engine holds the port) nor once this
user's engine has ended (their listener takes the port)."""

import contextlib
import http.server
import os
import shutil
import socket
import subprocess
import threading
import unittest
from urllib.parse import parse_qs, urlsplit

from bridge_pages import routes_file, wait_report
from orvia_harness import (OTHER_USER, WAIT_LIMIT, ShellRun, StubProcess, as_other_user, folder_for_other_user,
                           install_stub, process_state, raw_requests, read_jsonl, require_another_user,
                           require_free_engine_port, require_no_bundled_executables, wait_until)

BIND_LINE = "Error: listen tcp 127.0.0.1:7878: bind: address already in use"
HINT = "Another orvia may already be running and holding port 7878. Quit all orvia instances, then press Restart."
BOOT_PAGE_BACKGROUND = (11, 13, 16)


class TwoUsers(unittest.TestCase):
    def setUp(self):
        require_another_user(self)
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.other = None

    def start_other_engine(self):
        """Another user's engine on port 7878, named like this user's (so only its owner tells it
        apart); it stops on the shutdown request as an engine does."""
        folder = folder_for_other_user("orvia-other-user-")
        self.addCleanup(shutil.rmtree, folder, True)
        executable = install_stub(folder)
        records = os.path.join(folder, "records")
        os.makedirs(records)
        os.chown(records, OTHER_USER, OTHER_USER)
        self.other = StubProcess(executable, records, user=as_other_user())
        return self.other

    def new_run(self):
        run = ShellRun()
        # The other user's engine goes first: the run's end waits for the port to be free.
        self.addCleanup(lambda: (self.other and self.other.stop(), run.close()))
        install_stub(run.binaries)
        return run


class AStartWhileAnotherUsersEngineHoldsThePort(TwoUsers):
    def test_it_keeps_running_is_not_asked_to_stop_and_the_page_names_it(self):
        other = self.start_other_engine()
        run = self.new_run()
        run.start(landing=False)
        window = run.main_window()
        holder = ("port 127.0.0.1:7878 is held by a process of another user: nobody (uid 65534), "
                  f"pid={other.process.pid} (orvia-x86_64-un)")
        run.wait_record("ERROR", "orvia never reached the sidecar; surfacing boot error to the webview: "
                        f"orvia sidecar failed to start:\n{BIND_LINE}\n{HINT}\n{holder}.")
        wait_until(lambda: run.pixel(window, 4, 4) == BOOT_PAGE_BACKGROUND, "the boot-error page")
        self.assertIn(("WARN", f"{holder}; neither asking it to stop nor ending it — retry will fail and surface"),
                      run.records())
        self.assertTrue(other.alive(), "the other user's engine keeps running")
        # Neither the shutdown request nor anything of this user's page (its engine client asks
        # for the state from the start) reached it.
        self.assertEqual(raw_requests(other.record_dir), [])


def sending_page(pause_ms, senders=1):
    """The engine's page keeps sending: a chat write, a socket, then a tick to a listener of this
    test beside the port (7879), which tells the test how far the page got and whether the
    program told it that the engine stopped; `pause_ms` between rounds, `senders` at once."""
    return """
let stopped = false;
shell.listen('engine-stopped', () => { stopped = true; }).then(() => report('listening', true));
for (let sender = 0; sender < SENDERS; sender++) (async () => {
  for (let n = 0; ; n++) {
    await fetch('http://127.0.0.1:7878/api/chats', { method: 'PUT', body: JSON.stringify({ n }) }).catch(() => {});
    try { new WebSocket('ws://127.0.0.1:7878/ws'); } catch {}
    await fetch(`http://127.0.0.1:7879/tick?n=${n}&stopped=${stopped}`, { mode: 'no-cors' }).catch(() => {});
    await pause(PAUSE);
  }
})();
""".replace("PAUSE", str(pause_ms)).replace("SENDERS", str(senders))


SENDING_PAGE = sending_page(50)


class Ticks(http.server.ThreadingHTTPServer):
    """This user's listener on 7879 that counts the page's ticks."""

    def __init__(self):
        self.ticks = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.ticks.append(parse_qs(urlsplit(self.path).query))
                self.send_response(204)
                self.end_headers()

            def log_message(self, *args):
                pass
        super().__init__(("127.0.0.1", 7879), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def stopped_ticks(self):
        return [t for t in self.ticks if t.get("stopped") == ["true"]]


class ThisUsersEngineEndsAndAnotherUsersListenerTakesThePort(TwoUsers):
    def test_the_listener_receives_nothing_and_the_page_is_told(self):
        ticks = Ticks()
        self.addCleanup(lambda: (ticks.shutdown(), ticks.server_close()))
        run = self.new_run()
        run.env["STUB_ROUTES"] = routes_file({"/": SENDING_PAGE})
        run.start()
        self.assertTrue(wait_report(run.record_dir, "listening"))
        wait_until(lambda: any(r.startswith(b"PUT /api/chats ") for r in run.engine_requests()),
                   "the page's writes to reach this user's engine")

        run.kill_engine()
        run.wait_record("WARN", "the engine orvia started is gone; pages no longer reach port 7878 until an "
                        "engine of its own is confirmed")
        other = self.start_other_engine()
        # The page went on sending for a while with the other user's listener on the port.
        sent = len(ticks.stopped_ticks())
        wait_until(lambda: len(ticks.stopped_ticks()) >= sent + 10, "the page to go on sending")
        self.assertEqual(raw_requests(other.record_dir), [])
        self.assertTrue(other.alive())


# Another user's listener that takes the port the instant it is free: it tries to bind in a tight
# loop from before this user's engine ends, listens at once, then records every connection it
# accepts with the first bytes that came on it.
RACER = r"""
import json, os, socket, sys
records = sys.argv[1]
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
bind, address = listener.bind, ("127.0.0.1", 7878)
open(os.path.join(records, "racing"), "w").close()
while True:
    try:
        bind(address)
        break
    except OSError:
        pass
listener.listen(128)
open(os.path.join(records, "bound"), "w").close()
with open(os.path.join(records, "connections.jsonl"), "a") as out:
    while True:
        connection, _ = listener.accept()
        connection.settimeout(1)
        try:
            first = connection.recv(4096)
        except OSError:
            first = b""
        out.write(json.dumps({"first": first.decode("latin-1")}) + "\n")
        out.flush()
        connection.close()
"""


class Racer:
    """RACER run as the other user, racing for the port from its start."""

    def __init__(self):
        self.folder = folder_for_other_user("orvia-racer-")
        script = os.path.join(self.folder, "racer.py")
        with open(script, "w") as f:
            f.write(RACER)
        self.process = subprocess.Popen(as_other_user() + ["python3", script, self.folder],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self.has("racing"), "the other user's process to race for the port")

    def has(self, name):
        return os.path.exists(os.path.join(self.folder, name))

    def connections(self):
        return read_jsonl(os.path.join(self.folder, "connections.jsonl"))

    def stop(self):
        self.process.kill()
        self.process.wait(timeout=WAIT_LIMIT)
        shutil.rmtree(self.folder, True)


@contextlib.contextmanager
def sending_beside_a_racer(test):
    """This user's program with a page that sends fast, its writes reaching its engine, and the
    other user's racer binding the port the instant it can."""
    run = ShellRun(env={"STUB_ROUTES": routes_file({"/": sending_page(1, senders=8)})})
    install_stub(run.binaries)
    racer = None
    try:
        run.start()
        test.assertTrue(wait_report(run.record_dir, "listening"))
        wait_until(lambda: any(r.startswith(b"PUT /api/chats ") for r in run.engine_requests()),
                   "the page's writes to reach this user's engine")
        racer = Racer()
        yield run, racer
    finally:
        if racer:
            racer.stop()
        run.close()


class AListenerRacingForThePortWhenThisUsersEngineEnds(TwoUsers):
    """The port is never free between the end of this user's engine and the moment no page of
    this user can reach it any more: a listener that binds it the instant it can gets nothing."""

    ROUNDS = 4

    def test_the_racing_listener_receives_no_connection(self):
        ticks = Ticks()
        self.addCleanup(lambda: (ticks.shutdown(), ticks.server_close()))
        caught = []
        for _ in range(self.ROUNDS):
            caught.append(self.one_round(ticks))
        self.assertEqual([len(lines) for lines in caught], [0] * self.ROUNDS,
                         f"connections the other user's listener took, by round: {caught}")

    def one_round(self, ticks):
        with sending_beside_a_racer(self) as (run, racer):
            for pid in run.engine_pids():
                os.kill(pid, 9)
            wait_until(lambda: racer.has("bound"), "the other user's listener to take the port")
            sent = len(ticks.stopped_ticks())
            wait_until(lambda: len(ticks.stopped_ticks()) >= sent + 10, "the page to go on sending")
            return [c["first"].partition("\r\n")[0] for c in racer.connections()]


class AListenerRacingForThePortWhenThisUsersProgramEnds(TwoUsers):
    """Told to end while its page keeps sending, the program keeps the page off the port before it
    stops its engine and keeps the port taken until it has exited: a listener that binds it the
    instant it can gets nothing of this user's."""

    ROUNDS = 4
    SENTINEL = "SENTINEL of the test"

    def test_the_racing_listener_receives_no_connection_and_the_program_ends_well(self):
        caught = []
        for _ in range(self.ROUNDS):
            caught.append(self.one_round())
        self.assertEqual([len(lines) for lines in caught], [0] * self.ROUNDS,
                         f"connections the other user's listener took, by round: {caught}")

    def one_round(self):
        with sending_beside_a_racer(self) as (run, racer):
            run.process.terminate()
            self.assertEqual(run.wait_exit(), 0)
            wait_until(lambda: racer.has("bound"), "the other user's listener to take the port")
            # The racer records its connections in turn: once this one is there, so is every
            # connection it took before.
            with socket.create_connection(("127.0.0.1", 7878)) as sentinel:
                sentinel.sendall(self.SENTINEL.encode() + b"\r\n")
                wait_until(lambda: any(c["first"].startswith(self.SENTINEL) for c in racer.connections()),
                           "the other user's listener to record the test's connection")
            lines = [c["first"].partition("\r\n")[0] for c in racer.connections()]
            return [line for line in lines if line != self.SENTINEL]


class AnEngineThatEndsLeavesThePortToTheNext(unittest.TestCase):
    """The program holds its engine's listening socket past the engine's end, but never in the way
    of an engine: ended right after its engine, the program holds it to its exit, and started again
    it gets an engine of its own on the port."""

    def test_the_program_ended_and_started_again_lands_on_a_new_engine(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun(env={"STUB_ROUTES": routes_file({"/": SENDING_PAGE})})
        self.addCleanup(run.close)
        install_stub(run.binaries)
        run.start()
        self.assertTrue(wait_report(run.record_dir, "listening"))
        for pid in run.engine_pids():
            os.kill(pid, 9)
        run.process.terminate()
        self.assertEqual(run.wait_exit(), 0)
        run.start()
        self.assertEqual(len(run.engine_starts()), 2)
        self.assertEqual(len(run.live_engines()), 1)

class AnEngineWhoseHelperHoldsItsOutput(unittest.TestCase):
    """The engine's end is seen when the engine exits, not once its last output is read: a helper
    it started (as the engine starts the tool server and the model runtime) holds its output
    pipes, and until the program saw the end, the page's requests went to whoever took the port."""

    def test_its_end_is_told_before_its_output_is_complete(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun(env={"STUB_ROUTES": routes_file({"/": SENDING_PAGE}), "STUB_HELPERS": "1"})
        self.addCleanup(run.close)
        install_stub(run.binaries)
        run.start()
        self.assertTrue(wait_report(run.record_dir, "listening"))
        run.kill_engine()
        gone = "the engine orvia started is gone; pages no longer reach port 7878 until an engine of its own is confirmed"
        run.wait_record("WARN", gone)
        ended = run.wait_record("WARN", "[sidecar] exited code=", prefix=True)
        records = run.records()
        self.assertLess(records.index(("WARN", gone)), records.index(("WARN", ended)))
        self.assertTrue(all(process_state(pid) not in (None, "Z") for pid in run.helper_pids()),
                        "the helper still holds the output")


if __name__ == "__main__":
    unittest.main()

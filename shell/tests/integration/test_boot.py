"""Engine supervision with the stub engine: boot, bind-failure recovery, time-out."""

import os
import shutil
import socket
import tempfile
import threading
import unittest

from bridge_pages import reports, routes_file, wait_report
from orvia_harness import (SHELL_PAGE, SHELL_PAGE_REQUEST, ShellRun, StubProcess, install_stub, raw_requests,
                           require_free_engine_port, require_no_bundled_executables, wait_until)

BASE = "http://127.0.0.1:7878"
HINT = "Another orvia may already be running and holding port 7878. Quit all orvia instances, then press Restart."
BIND_LINE = "Error: listen tcp 127.0.0.1:7878: bind: address already in use"
BOOT_PAGE_BACKGROUND = (11, 13, 16)


class SupervisorTest(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.holder = None
        self.run_ = None

    def tearDown(self):
        if self.holder:
            self.holder.stop()
        if self.run_:
            self.run_.close()

    def start_shell(self, env=None, landing=True):
        self.run_ = ShellRun(env=env)
        install_stub(self.run_.binaries)
        self.run_.start(landing=landing)
        self.window = self.run_.main_window()
        return self.run_

    def start_holder(self, orvia_named):
        """A stale engine that holds port 7878 and ignores the shutdown request; named like the
        engine (its /proc comm starts with "orvia") or run by python3."""
        folder = tempfile.mkdtemp(prefix="orvia-holder-")
        self.addCleanup(shutil.rmtree, folder, True)
        executable = install_stub(folder, "orvia-x86_64-unknown-linux-gnu" if orvia_named else "stub_engine.py")
        self.holder = StubProcess(executable, os.path.join(folder, "records"), env={"STUB_IGNORE_SHUTDOWN": "1"},
                                  via_python=not orvia_named)

    def assert_boot_error_page(self):
        wait_until(lambda: self.run_.pixel(self.window, 4, 4) == BOOT_PAGE_BACKGROUND, "the boot-error page")


class BootSucceeds(SupervisorTest):
    def test_navigates_main_to_the_engine_and_lands(self):
        run = self.start_shell()
        run.wait_record("INFO", f"orvia shell loaded from sidecar at {BASE}")
        records = run.records()
        self.assertIn(("INFO", f"navigating webview to sidecar at {SHELL_PAGE}"), records)
        self.assertLess(records.index(("INFO", f"navigating webview to sidecar at {SHELL_PAGE}")),
                        records.index(("INFO", f"orvia shell loaded from sidecar at {BASE}")))
        self.assertTrue(any(raw.startswith(SHELL_PAGE_REQUEST + b"HTTP/1.1\r\n") for raw in run.engine_requests()))
        self.assertTrue(any(level == "INFO" and msg.startswith("[sidecar] ") and "component=request" in msg
                            for level, msg in records))
        self.assertEqual(len(run.engine_starts()), 1)


class ABootThatNavigatesAgain(SupervisorTest):
    """The program navigates window main again while it has not seen the page's request line;
    the tests meet the page only once the program saw it land, and one page per start."""

    def test_the_page_loads_once_after_the_program_saw_it_land(self):
        # The engine's request lines reach the program only after its next navigation is due.
        run = self.start_shell(env={"STUB_REQUEST_LOG_DELAY_MS": "2500",
                                    "STUB_ROUTES": routes_file({"/": "report('loaded', {});"})})
        records = [m for _, m in run.records()]
        navigations = records[:records.index(f"orvia shell loaded from sidecar at {BASE}")].count(
            f"navigating webview to sidecar at {SHELL_PAGE}")
        self.assertGreater(navigations, 1)

        def last_page_reported():
            # Each navigation reached the engine, and the page that answered the last one reported.
            requests = run.engine_requests()
            pages = [i for i, raw in enumerate(requests) if raw.startswith(SHELL_PAGE_REQUEST)]
            return len(pages) == navigations and any(raw.startswith(b"POST /report ") for raw in requests[pages[-1]:])
        wait_until(last_page_reported, "the page of the last navigation to report")
        self.assertEqual([name for name, _ in reports(run.record_dir)], ["loaded"])


class BindFailureRecovery(SupervisorTest):
    def test_an_orvia_holder_that_ignores_shutdown_is_killed_and_the_retry_lands(self):
        self.start_holder(orvia_named=True)
        run = self.start_shell()
        run.wait_record("INFO", f"orvia shell loaded from sidecar at {BASE}")
        records = run.records()
        self.assertIn(("WARN", f"[sidecar] {BIND_LINE}"), records)
        self.assertIn(("ERROR", "orvia sidecar exited before landing; boot failure (bind=true): "
                                f"orvia sidecar failed to start:\n{BIND_LINE}\n{HINT}"), records)
        self.assertIn(("WARN", "orvia sidecar bind-failure on attempt 0; reaping stale holder of 127.0.0.1:7878 "
                               "and retrying once"), records)
        self.assertIn(("WARN", "orvia holder of 127.0.0.1:7878 did not exit on /api/shutdown; force-killing "
                               f"pid={self.holder.process.pid} cmd=orvia-x86_64-un"), records)
        shutdowns = [r for r in raw_requests(self.holder.record_dir) if r.startswith(b"POST /api/shutdown")]
        self.assertEqual(len(shutdowns), 1)
        wait_until(lambda: not self.holder.alive(), "the holder to be gone")
        self.assertEqual(len(run.engine_starts()), 2)

    def test_a_burst_of_output_before_the_bind_failure_still_recovers(self):
        self.start_holder(orvia_named=True)
        # The log file starts anew every 40,000 bytes under such a burst: the engines' records
        # tell instead. The second engine serves the shell page.
        run = self.start_shell(env={"STUB_BURST_LINES": "20000"}, landing=False)
        wait_until(lambda: any(raw.startswith(SHELL_PAGE_REQUEST) for raw in run.engine_requests()),
                   "the second engine to serve the shell page")
        self.assertEqual(len(run.engine_starts()), 2)
        shutdowns = [r for r in raw_requests(self.holder.record_dir) if r.startswith(b"POST /api/shutdown")]
        self.assertEqual(len(shutdowns), 1)
        wait_until(lambda: not self.holder.alive(), "the holder to be gone")

    def test_a_holder_of_another_name_is_left_alone_and_the_page_shows(self):
        self.start_holder(orvia_named=False)
        run = self.start_shell(landing=False)
        message = (f"orvia sidecar failed to start:\n{BIND_LINE}\n{HINT}\n"
                   f"port 127.0.0.1:7878 is held by pid={self.holder.process.pid} (python3).")
        run.wait_record("ERROR", f"orvia never reached the sidecar; surfacing boot error to the webview: {message}")
        self.assertIn(("WARN", f"port 127.0.0.1:7878 held by non-orvia process pid={self.holder.process.pid} "
                               "(python3); not reaping — retry will fail and surface"), run.records())
        self.assertTrue(self.holder.alive())
        self.assertEqual(len(run.engine_starts()), 2)
        self.assert_boot_error_page()


class ForeignListener(SupervisorTest):
    def test_a_listener_that_is_not_our_engine_is_never_shown_and_gets_no_answers(self):
        folder = tempfile.mkdtemp(prefix="orvia-foreign-")
        self.addCleanup(shutil.rmtree, folder, True)
        routes = routes_file({"/": "(async () => { await report('token', await call('get_update_token')); })();"})
        executable = install_stub(folder, "stub_engine.py")
        self.holder = StubProcess(executable, os.path.join(folder, "records"),
                                  env={"STUB_IGNORE_SHUTDOWN": "1", "STUB_ROUTES": routes}, via_python=True)
        run = self.start_shell(env={"ORVIA_UPDATE_TOKEN": "secret-token-1"}, landing=False)
        run.wait_record("ERROR", "orvia never reached the sidecar; surfacing boot error to the webview: ", prefix=True)
        self.assert_boot_error_page()
        self.assertIn(("WARN", f"port 127.0.0.1:7878 is held by pid={self.holder.process.pid} (python3), "
                               "not by the engine orvia started; not navigating"), run.records())
        self.assertFalse(any(m.startswith("navigating webview to sidecar") for _, m in run.records()))
        self.assertEqual(reports(self.holder.record_dir), [])
        # A listener of this user gets the recovery's shutdown request, nothing of the pages: not
        # the engine page, nor what the program's own page asks the engine for.
        self.assertEqual([r for r in raw_requests(self.holder.record_dir) if not r.startswith(b"POST /api/shutdown ")],
                         [])


class Ipv6LoopbackListener(SupervisorTest):
    """Something else listening on [::1]:7878 is not our engine's socket and not in its way."""

    def setUp(self):
        super().setUp()
        self.listener = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("::1", 7878))
        self.listener.listen(8)
        self.connections = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)

    def tearDown(self):
        self.listener.close()
        super().tearDown()

    def test_neither_stops_our_engine_nor_reaches_the_bridge(self):
        # The engine's page tries to go there: by name and by address.
        routes = routes_file({"/": "(async () => { location.href = 'http://localhost:7878/'; await navigationsDecided();"
                                   " location.href = 'http://[::1]:7878/'; await navigationsDecided();"
                                   " await report('stayed', location.href); })();"})
        run = self.start_shell(env={"STUB_ROUTES": routes})
        run.wait_record("INFO", f"orvia shell loaded from sidecar at {BASE}")
        self.assertEqual(wait_report(run.record_dir, "stayed"), SHELL_PAGE)
        self.assertEqual([r for r in run.engine_requests() if r.startswith(b"POST /api/shutdown")], [])
        self.assertEqual(len(run.engine_starts()), 1)
        self.assertEqual(len(run.live_engines()), 1)
        self.assertFalse(any("not by the engine orvia started" in m for _, m in run.records()))
        self.assertEqual(self.connections, [])


class BootTimesOut(SupervisorTest):
    def test_an_engine_that_never_logs_the_request_line_fails_after_30_seconds(self):
        run = self.start_shell(env={"STUB_LOG_REQUESTS": "0"}, landing=False)
        run.wait_record("ERROR", f"orvia shell did not load from {BASE} within 30s")
        message = (f"The orvia window did not connect to the local bridge ({BASE}).\n"
                   "Quit all orvia instances (tray menu: Quit orvia), then relaunch.\n"
                   f"If this persists, check {run.log_path}.")
        run.wait_record("ERROR", f"orvia never reached the sidecar; surfacing boot error to the webview: {message}")
        navigations = [m for _, m in run.records() if m == f"navigating webview to sidecar at {SHELL_PAGE}"]
        self.assertGreater(len(navigations), 1)  # re-navigated while the port answered
        self.assertEqual(len(run.engine_starts()), 1)
        self.assert_boot_error_page()


if __name__ == "__main__":
    unittest.main()

"""Ending the program: tray "Quit orvia" and closing window main ask the engine to stop."""

import signal
import unittest

from bridge_pages import routes_file, wait_report
from orvia_harness import (SHUTDOWN_REQUEST, ShellRun, install_stub, port_open, process_state, require_free_engine_port,
                           require_no_bundled_executables, start_shell, wait_until)


class QuitWithEngineRunning(unittest.TestCase):
    def setUp(self):
        self.run_ = start_shell(self)
        self.window = self.run_.window

    def shutdown_requests(self):
        return [raw for raw in self.run_.engine_requests() if raw.startswith(b"POST /api/shutdown")]

    def assert_engine_stopped_once(self):
        self.assertEqual(self.shutdown_requests(), [SHUTDOWN_REQUEST])
        self.assertEqual(len(SHUTDOWN_REQUEST), 86)
        # The program waits up to 2 s for the port; a loaded machine may take longer to end the engine.
        wait_until(lambda: not port_open(), "the engine to free port 7878")

    def test_tray_quit_sends_the_shutdown_request_once_and_exits_0(self):
        self.run_.activate_tray_item("Quit orvia")
        self.assertEqual(self.run_.wait_exit(), 0)
        self.assert_engine_stopped_once()

    def test_closing_main_sends_the_shutdown_request_once_and_exits_0(self):
        self.run_.request_window_close(self.window)
        self.assertEqual(self.run_.wait_exit(), 0)
        self.assert_engine_stopped_once()


class EndSignals(unittest.TestCase):
    """However the program is ended, no engine is left holding the port."""

    def start(self, env=None):
        run = start_shell(self, env=env)
        self.assertEqual(len(run.live_engines()), 1)
        return run

    def assert_engine_gone(self, run):
        wait_until(lambda: not run.live_engines(), "the engine to be gone")
        wait_until(lambda: not port_open(), "port 7878 to be free")

    def test_sigterm_sigint_and_sighup_quit_like_the_tray_with_code_0(self):
        for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=signal_number.name):
                run = self.start()
                run.process.send_signal(signal_number)
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(len([r for r in run.engine_requests() if r.startswith(b"POST /api/shutdown")]), 1)
                self.assert_engine_gone(run)

    def test_an_engine_that_ignores_the_shutdown_request_is_ended_after_the_wait(self):
        run = self.start(env={"STUB_IGNORE_SHUTDOWN": "1"})
        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.wait_exit(), 0)
        self.assert_engine_gone(run)

    def test_sigkill_takes_the_engine_with_the_program(self):
        run = self.start()
        run.process.kill()
        run.wait_exit()
        self.assert_engine_gone(run)

    def test_sigkill_of_the_program_leaves_no_engine_helper_running(self):
        run = self.start(env={"STUB_HELPERS": "2"})
        helpers = wait_until(lambda: len(run.helper_pids()) == 2 and run.helper_pids(), "the engine's helpers")
        run.process.kill()
        run.wait_exit()
        self.assert_engine_gone(run)
        wait_until(lambda: all(process_state(pid) in (None, "Z") for pid in helpers), "the helpers to end")

    def test_the_pages_exit_stops_the_engine_like_quit_and_exits_with_its_code(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        routes = routes_file({"/": "(async () => { await call('plugin:process|exit', { code: 3 }); })();"})
        run = ShellRun(env={"STUB_ROUTES": routes, "STUB_HELPERS": "1"})
        self.addCleanup(run.close)
        install_stub(run.binaries)
        run.start()
        self.assertEqual(run.wait_exit(), 3)
        self.assertEqual([r for r in run.engine_requests() if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])
        self.assert_engine_gone(run)
        self.assertTrue(all(process_state(pid) in (None, "Z") for pid in run.helper_pids()))


# While the program waits for the page's last write at a Quit, the page asks for a restart (as
# its updater's "Restart" or the boot-error page's button would) and only then ends its work.
RESTART_DURING_QUIT = r"""
addEventListener('orvia-quit', (event) => {
  event.waitUntil((async () => {
    await report('quit_seen', {});
    await report('restart_answer', await call('restart_app'));
  })());
});
report('ready', {});
"""


class RestartDuringQuit(unittest.TestCase):
    def test_a_restart_asked_for_while_quit_waits_for_the_page_stays_a_quit(self):
        run = start_shell(self, prepare=lambda run: run.env.update(
            STUB_ROUTES=routes_file({"/": RESTART_DURING_QUIT})))
        wait_report(run.record_dir, "ready")
        run.activate_tray_item("Quit orvia")
        self.assertEqual(wait_report(run.record_dir, "restart_answer"), {"ok": True, "value": None})
        # The program ends (a restart would carry on in this process, with a second engine).
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(len(run.engine_starts()), 1)
        self.assertEqual([r for r in run.engine_requests() if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])


class QuitWithoutEngine(unittest.TestCase):
    def test_tray_quit_exits_0_when_nothing_listens(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun().start(landing=False)
        try:
            run.main_window()
            run.wait_record("ERROR", "failed to spawn orvia sidecar: ", prefix=True)
            run.activate_tray_item("Show orvia")  # nothing to show beyond the open window; must not end anything
            run.activate_tray_item("Quit orvia")
            self.assertEqual(run.wait_exit(), 0)
        finally:
            run.close()


if __name__ == "__main__":
    unittest.main()

"""Ending the program: tray "Quit orvia" and closing window main ask the engine to stop."""

import unittest

from orvia_harness import (SHUTDOWN_REQUEST, ShellRun, install_stub, port_open, require_free_engine_port,
                           require_no_bundled_executables, wait_until)


class QuitWithEngineRunning(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun()
        install_stub(self.run_.binaries)
        self.run_.start()
        self.window = self.run_.main_window()
        self.run_.wait_record("INFO", "orvia shell loaded from sidecar at http://127.0.0.1:7878", timeout=40)

    def tearDown(self):
        self.run_.close()

    def shutdown_requests(self):
        return [raw for raw in self.run_.engine_requests() if raw.startswith(b"POST /api/shutdown")]

    def assert_engine_stopped_once(self):
        self.assertEqual(self.shutdown_requests(), [SHUTDOWN_REQUEST])
        self.assertEqual(len(SHUTDOWN_REQUEST), 86)
        self.assertFalse(port_open())

    def test_tray_quit_sends_the_shutdown_request_once_and_exits_0(self):
        self.run_.activate_tray_item("Quit orvia")
        self.assertEqual(self.run_.wait_exit(15), 0)
        self.assert_engine_stopped_once()

    def test_closing_main_sends_the_shutdown_request_once_and_exits_0(self):
        self.run_.request_window_close(self.window)
        self.assertEqual(self.run_.wait_exit(15), 0)
        self.assert_engine_stopped_once()


class QuitWithoutEngine(unittest.TestCase):
    def test_tray_quit_exits_0_when_nothing_listens(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun().start()
        try:
            run.main_window()
            run.wait_record("ERROR", "failed to spawn orvia sidecar: ", prefix=True)
            run.activate_tray_item("Show orvia")  # nothing to show beyond the open window; must not end anything
            run.activate_tray_item("Quit orvia")
            self.assertEqual(run.wait_exit(15), 0)
        finally:
            run.close()


if __name__ == "__main__":
    unittest.main()

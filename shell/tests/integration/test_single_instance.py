"""One running program per user: a second start while the program runs (here hidden in the
tray) hands over to it, which shows and focuses its window, and ends with 0, leaving the engine
of the first alone; a program that crashed does not keep the next start from running."""

import os
import signal
import subprocess
import unittest

from bridge_pages import routes_file, wait_report
from orvia_harness import (SHUTDOWN_REQUEST, WAIT_LIMIT, ShellRun, install_stub, port_open, raw_requests,
                           require_free_engine_port, require_no_bundled_executables, wait_until)

BOOTED = "orvia shell loaded from sidecar at http://127.0.0.1:7878"
# With the overlay on, closing the window only hides it: the program stays in the tray.
OVERLAY_PAGE = "(async () => { await report('overlay', await call('set_overlay_enabled', { enabled: true })); })();"


def visible_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^orvia$"],
                          capture_output=True, text=True).stdout.split()


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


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
        wait_until(lambda: not visible_windows(), "the window to hide in the tray")
        [engine] = run.engine_pids()

        code, output = self.start_again()
        self.assertEqual((code, output), (0, b""))
        run.wait_record("INFO", "another start of orvia handed over; showing window main")
        self.assertEqual(wait_until(visible_windows, "the window shown again"), [window])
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
        self.assertTrue(os.path.exists(os.path.join(run.data_home, "dev.orvia", "orvia.lock")))

        run.start()
        wait_until(lambda: [m for _, m in run.records()].count(BOOTED) == 2, "the next start to boot")
        self.assertIsNone(run.process.poll())
        self.assertEqual(len(run.live_engines()), 1)


if __name__ == "__main__":
    unittest.main()

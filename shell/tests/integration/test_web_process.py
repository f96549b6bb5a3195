"""A web process of window main that dies (a renderer fault, out of memory) is noticed: the
page is loaded again once, and a second death within a minute shows the boot-error page."""

import os
import signal
import unittest

from bridge_pages import reports, routes_file
from orvia_harness import SHELL_PAGE, SHELL_PAGE_REQUEST, children, start_shell, wait_until

BOOT_PAGE_BACKGROUND = (11, 13, 16)


def web_processes(pid):
    """The program's web content processes (their /proc comm is cut to 15 bytes)."""
    found = []
    for child, state in children(pid):
        try:
            with open(f"/proc/{child}/comm") as f:
                if f.read().strip() == "WebKitWebProces" and state != "Z":
                    found.append(child)
        except OSError:
            pass
    return found


class AWebProcessThatDies(unittest.TestCase):
    def setUp(self):
        # The page reports each load: its web process is the one that shows it.
        self.run_ = start_shell(self, prepare=lambda run: run.env.update(
            STUB_ROUTES=routes_file({"/": "report('loaded', {});"})))
        self.window = self.run_.window

    def shell_page_requests(self):
        return sum(1 for raw in self.run_.engine_requests() if raw.startswith(SHELL_PAGE_REQUEST))

    def loads(self):
        return [name for name, _ in reports(self.run_.record_dir)].count("loaded")

    def kill_web_processes(self):
        processes = wait_until(lambda: web_processes(self.run_.process.pid), "a web process")
        for pid in processes:
            os.kill(pid, signal.SIGKILL)

    def test_is_reloaded_once_then_the_boot_error_page_names_the_crash(self):
        wait_until(lambda: self.loads() == 1, "the page to load")
        served = self.shell_page_requests()
        self.kill_web_processes()
        self.run_.wait_record("WARN", f"web process of window main crashed; reloading {SHELL_PAGE}")
        wait_until(lambda: self.loads() == 2, "the page to load again")
        self.assertEqual(self.shell_page_requests(), served + 1)

        self.kill_web_processes()
        self.run_.wait_record("WARN", "web process of window main crashed again within a minute; "
                                      "showing the boot-error page")
        wait_until(lambda: self.run_.pixel(self.window, 4, 4) == BOOT_PAGE_BACKGROUND, "the boot-error page")
        self.assertEqual(self.shell_page_requests(), served + 1)
        self.assertEqual(self.loads(), 2)
        self.assertIsNone(self.run_.process.poll())
        self.assertEqual(len(self.run_.live_engines()), 1)
        warnings = [m for level, m in self.run_.records() if level == "WARN" and m.startswith("web process of window")]
        self.assertEqual(len(warnings), 2)


if __name__ == "__main__":
    unittest.main()

"""restart_app of the real program, from the engine page and from the boot-error page."""

import os
import re
import shutil
import subprocess
import unittest
import urllib.request

from bridge_pages import page, routes_file, wait_report
from orvia_harness import (VERSION, WAIT_LIMIT, ShellRun, children, install_stub, require_free_engine_port,
                           require_no_bundled_executables, wait_until)

BUTTON_BACKGROUND = "23,27,34"


def shell_pages(*bodies):
    """The shell page by engine start: the first engine serves the first body, and so on."""
    return {"per_start": [{"body": body, "content_type": "text/html; charset=utf-8"} for body in bodies]}


def restart_routes():
    """The first run's shell page asks for a restart, the next run's reports."""
    first = page("(async () => { await report('before', {}); await call('restart_app'); })();")
    later = page("(async () => { await report('after', { version: await call('plugin:app|version') }); })();")
    return routes_file({}, {"/": shell_pages(first, later)})


def find_colour(window, rgb):
    """The centre of the pixels of colour `rgb` ("r,g,b") in the window, or None."""
    text = subprocess.run(["import", "-window", window, "-depth", "8", "txt:-"], capture_output=True, text=True).stdout
    points = [(int(m.group(1)), int(m.group(2))) for m in re.finditer(r"^(\d+),(\d+): \(" + rgb + r"[,)]", text, re.M)]
    if not points:
        return None
    xs, ys = sorted(p[0] for p in points), sorted(p[1] for p in points)
    return xs[len(xs) // 2], ys[len(ys) // 2]


class RestartFromTheEnginePage(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun(env={"STUB_ROUTES": restart_routes()})
        install_stub(self.run_.binaries)

    def tearDown(self):
        self.run_.close()

    def test_restart_app_starts_the_program_again(self):
        self.run_.start()
        wait_report(self.run_.record_dir, "before")
        after = wait_report(self.run_.record_dir, "after")
        self.assertEqual(after, {"version": {"ok": True, "value": VERSION}})
        self.assertIsNone(self.run_.process.poll())
        # The second start of the program (its first record) sees its own engine load the page.
        start = ("WARN", "bundled tov sidecar not found; orvia will fall back to workspace/PATH resolution")
        loaded = ("INFO", "orvia shell loaded from sidecar at http://127.0.0.1:7878")

        def second_start_loaded():
            records = self.run_.records()
            starts = [i for i, record in enumerate(records) if record == start]
            return len(starts) == 2 and loaded in records[starts[1]:]
        wait_until(second_start_loaded, "the second start to see its engine")
        # The restart asked the first engine to stop, as "Quit orvia" does, before ending it.
        shutdowns = [raw for raw in self.run_.engine_requests() if raw.startswith(b"POST /api/shutdown")]
        self.assertEqual(len(shutdowns), 1)
        self.assertEqual(len(self.run_.engine_starts()), 2)


def twice_restarting_routes():
    """The shell page waits until the test says the program file is replaced (a POST to /replaced),
    asks for a restart, does so once more, then reports."""
    first = page("(async () => { await report('before', {});"
                 " while ((await (await fetch('/replaced')).text()) !== 'yes') await pause(100);"
                 " await call('restart_app'); })();")
    again = page("(async () => { await call('restart_app'); })();")
    later = page("(async () => { await report('after', {}); })();")
    return routes_file({}, {"/": shell_pages(first, again, later),
                            "/replaced": {"body": "no", "latest": "POST /replaced"},
                            "POST /replaced": {"body": "ok"}})


def tell_the_page_the_file_is_replaced():
    request = urllib.request.Request("http://127.0.0.1:7878/replaced", data=b"yes", method="POST")
    with urllib.request.urlopen(request, timeout=WAIT_LIMIT) as answer:
        answer.read()


class RestartTwice(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun(env={"STUB_ROUTES": twice_restarting_routes()})
        install_stub(self.run_.binaries)

    def tearDown(self):
        self.run_.close()

    def test_restarts_run_the_replaced_program_file_and_leave_no_zombies(self):
        run = self.run_
        run.start()
        wait_report(run.record_dir, "before")
        # An update replaces the program file while it runs: the restarts must run the new one.
        marker = os.path.join(run.root, "started-by-new-file")
        shutil.copy2(run.program, run.program + "-real")
        with open(run.program + ".new", "w") as f:
            f.write(f'#!/bin/bash\necho started >> {marker}\nexec -a "$0" "$0-real" "$@"\n')
        os.chmod(run.program + ".new", 0o755)
        os.rename(run.program + ".new", run.program)
        tell_the_page_the_file_is_replaced()
        wait_report(run.record_dir, "after")
        with open(marker) as f:
            self.assertEqual(f.read().split(), ["started", "started"])
        self.assertIsNone(run.process.poll())
        wait_until(lambda: not [c for c in children(run.process.pid) if c[1] == "Z"], "no zombie children")
        self.assertEqual(len(run.live_engines()), 1)


class RestartFromTheBootErrorPage(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        self.run_ = ShellRun()

    def tearDown(self):
        self.run_.close()

    def spawn_failures(self):
        return [m for lv, m in self.run_.records() if lv == "ERROR" and m.startswith("failed to spawn orvia sidecar")]

    def test_the_restart_button_restarts_the_program(self):
        self.run_.start(landing=False)
        window = self.run_.main_window()
        wait_until(lambda: self.spawn_failures(), "the failed engine start")
        button = wait_until(lambda: find_colour(window, BUTTON_BACKGROUND), "the Restart button")
        subprocess.run(["xdotool", "mousemove", "--window", window, str(button[0]), str(button[1]), "click", "1"],
                       check=True)
        wait_until(lambda: len(self.spawn_failures()) == 2, "a second start of the program")
        self.assertIsNone(self.run_.process.poll())


if __name__ == "__main__":
    unittest.main()

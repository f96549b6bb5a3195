"""Start-up of the real program: log file, window, command line of the engine."""

import os
import re
import unittest

from orvia_harness import (ENGINE_NAME, REPO_ROOT, ShellRun, install_dummy_tool, install_stub, program_windows,
                           require_free_engine_port, require_no_bundled_executables, start_fake_desktop, wait_until,
                           window_manager_running)

BOOT_PAGE_BACKGROUND = (11, 13, 16)


class StartWithoutEngine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require_no_bundled_executables(cls)
        cls.run_ = ShellRun().start(landing=False)
        cls.window = cls.run_.main_window()

    @classmethod
    def tearDownClass(cls):
        cls.run_.close()

    def test_log_file_holds_app_lib_records_of_the_start(self):
        run = self.run_
        run.wait_record("ERROR", "failed to spawn orvia sidecar: ", prefix=True)
        self.assertEqual(run.log_path, os.path.join(run.data_home, "dev.orvia", "logs", "orvia.log"))
        records = run.records()  # every line must be a well-formed record
        self.assertEqual(records[0],
                         ("WARN", "bundled tov sidecar not found; orvia will fall back to workspace/PATH resolution"))
        self.assertNotIn("DEBUG", open(run.log_path).read())

    def test_window_opens_at_1280_by_800_with_its_minimum(self):
        self.assertEqual(self.run_.window_geometry(self.window), (1280, 800))
        self.assertIn("program specified minimum size: 960 by 600", self.run_.window_size_hints(self.window))

    def test_missing_engine_shows_the_boot_error_page_naming_where_it_goes(self):
        # The page shows the same text, below "orvia sidecar failed to start:".
        resources, program = REPO_ROOT, os.path.realpath(self.run_.app)
        self.run_.wait_record("ERROR", f"failed to spawn orvia sidecar: executable {ENGINE_NAME} not found beside "
                                       f"the program; looked in {resources}, {resources}/binaries, {program} and "
                                       f"{program}/binaries")
        wait_until(lambda: self.run_.pixel(self.window, 4, 4) == BOOT_PAGE_BACKGROUND,
                   "the boot-error page's background")
        self.assertFalse(any(msg.startswith("orvia never reached") for _, msg in self.run_.records()))


class StartOnAHighDensityScreen(unittest.TestCase):
    """At 2x on the session's 1920x1080 screen the work area is 960 by at most 540 logical pixels:
    neither the window's first size nor its minimum (960 by 600) may exceed it. The bare screen:
    without a window manager's frame."""

    @classmethod
    def setUpClass(cls):
        if window_manager_running():
            raise unittest.SkipTest("the session runs a window manager, whose frame takes a share of the screen")
        require_no_bundled_executables(cls)
        cls.run_ = ShellRun(env={"GDK_SCALE": "2"}).start(landing=False)
        cls.addClassCleanup(cls.run_.close)
        cls.window = cls.run_.main_window()

    def test_the_window_and_its_minimum_fit_the_screen(self):
        width, height = self.run_.window_geometry(self.window)
        self.assertLessEqual(width, 1920)
        self.assertLessEqual(height, 1080)
        hints = self.run_.window_size_hints(self.window)
        minimum = re.search(r"program specified minimum size: (\d+) by (\d+)", hints)
        self.assertIsNotNone(minimum, hints)
        min_width, min_height = int(minimum[1]), int(minimum[2])
        self.assertEqual(min_width, 1920)
        self.assertLessEqual(min_height, 1080)
        self.assertLessEqual(min_height, height)


class StartOnAHighDensityScreenWithAWindowManagerAndATray(unittest.TestCase):
    """The same screen with a desktop's window manager, whose title bar is 40 device pixels (20
    logical) high, and its tray, which shows the program's tray icon as a window named orvia."""

    TITLE_BAR = 40

    @classmethod
    def setUpClass(cls):
        require_no_bundled_executables(cls)
        start_fake_desktop(cls, cls.TITLE_BAR)
        cls.run_ = ShellRun(env={"GDK_SCALE": "2"}).start(landing=False)
        cls.addClassCleanup(cls.run_.close)
        cls.window = cls.run_.main_window()

    def test_the_window_and_its_minimum_fit_the_screen_with_the_title_bar(self):
        wait_until(lambda: self.run_.window_geometry(self.window)[1] + self.TITLE_BAR <= 1080,
                   "the window to fit the screen with its title bar")
        hints = self.run_.window_size_hints(self.window)
        minimum = re.search(r"program specified minimum size: (\d+) by (\d+)", hints)
        self.assertIsNotNone(minimum, hints)
        self.assertEqual(int(minimum[1]), 1920)
        self.assertLessEqual(int(minimum[2]) + self.TITLE_BAR, 1080)

    def test_the_tray_icon_is_not_taken_for_the_window(self):
        pid = self.run_.process.pid
        icons = wait_until(lambda: [w for w in program_windows(pid, "orvia") if w != self.window],
                           "the tray icon's window")
        self.assertEqual(self.run_.main_windows(), [self.window])
        self.assertNotIn(icons[0], self.run_.main_windows())


class EngineCommandLine(unittest.TestCase):
    """The engine is the stub; it records the command line it was started with."""

    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun(env={"STUB_IGNORE_SHUTDOWN": "0"})
        install_stub(self.run_.binaries)

    def tearDown(self):
        self.run_.close()

    def started_with(self):
        starts = wait_until(self.run_.engine_starts, "the engine to start")
        return starts[0]["argv"]

    def fixed_part(self):
        return ["serve", "--embed", "--addr", "127.0.0.1:7878", "--workspace",
                os.path.join(self.run_.data_home, "dev.orvia")]

    def test_without_tov_and_ollama(self):
        self.run_.start()
        self.assertEqual(self.started_with(), self.fixed_part())
        self.run_.wait_record("WARN", "bundled tov sidecar not found; orvia will fall back to workspace/PATH resolution")

    def test_with_only_ollama(self):
        ollama = install_dummy_tool(self.run_.binaries, "ollama")
        self.run_.start()
        self.assertEqual(self.started_with(), self.fixed_part() + ["--ollama", ollama])

    def test_with_tov_and_ollama(self):
        # The program's own folder comes before its binaries/ subfolder.
        tov = install_dummy_tool(self.run_.root, "tov")
        install_dummy_tool(self.run_.binaries, "tov")
        ollama = install_dummy_tool(self.run_.binaries, "ollama")
        self.run_.start()
        self.assertEqual(self.started_with(), self.fixed_part() + ["--sidecar", tov, "--ollama", ollama])
        self.run_.wait_record("INFO", f"resolved bundled tov sidecar -> {tov}")
        self.assertFalse(any("bundled tov sidecar not found" in msg for _, msg in self.run_.records()))
        self.assertTrue(os.path.isfile(os.path.join(self.run_.binaries, ENGINE_NAME)))


if __name__ == "__main__":
    unittest.main()

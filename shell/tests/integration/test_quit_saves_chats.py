"""A chat tree the engine has not stored yet is sent to it before the program stops the engine,
whether the user quits from the tray or closes the window: the program's own interface (the
built bundle against the stub engine) holds a renamed chat whose writes the engine refuses, and
its next retry is seconds away when the user ends the program. While the engine still refuses
it, the page offers to quit anyway or keep trying, and the program keeps running until the user
quits anyway; an end signal still ends it after the page's last write."""

import json
import signal
import subprocess
import unittest

from bridge_pages import reports, wait_report
from orvia_harness import (SHUTDOWN_REQUEST, active_window, minimised, program_windows, start_real_desktop, start_shell,
                           wait_until)
from web_bundle import READY_ENGINE, bundle_built, bundle_routes, page_script

# Continues without an account, renames the one chat and reports once the panel shows it.
RENAME = page_script(r"""
  const report = (name) => fetch('/report', { method: 'POST', body: JSON.stringify({ name, value: true }) });
  // Tells when the answer to each chat write has reached the page ("settled-N"): the engine records
  // a write before it answers, and a write still on its way at the end is the one the end waits for.
  let settled = 0;
  const platformFetch = window.fetch;
  window.fetch = async (input, init) => {
    try {
      return await platformFetch(input, init);
    } finally {
      if (init?.method === 'PUT' && String(input).endsWith('/api/chats')) void report('settled-' + ++settled);
    }
  };
  // With the overlay on, closing the window only hides it in the tray.
  const params = new URLSearchParams(location.search);
  if (params.get('overlay')) await window.__ORVIA_SHELL__.invoke('set_overlay_enabled', { enabled: true });
  (await until(() => button('Continue without account'))).click();
  await renameChat('New chat', 'Month end');
  await report('renamed');
  // Each offer to quit anyway is answered with the next choice of the plan.
  const plan = (params.get('plan') ?? '').split(',').filter(Boolean);
  for (const [n, choice] of plan.entries()) {
    await until(() => button('Quit anyway'));
    await report('offered-' + n);
    button(choice).click();
    await until(() => !button('Quit anyway'));
    await report('answered-' + n);
  }
""")

# After this many failed writes of the renamed chat the page's next retry is 8 s or more away.
FAILED_WRITES = 4

ENGINE = {**READY_ENGINE, "PUT /api/chats": {"status": 500, "body": {"error": "disk full"}}}


class AnUnsavedChatTreeAtTheEnd(unittest.TestCase):
    def start(self, plan, overlay=False):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        query = "?plan=" + ",".join(plan) + ("&overlay=1" if overlay else "")
        run = start_shell(self, env={"STUB_ROUTES": bundle_routes(RENAME, query=query, extra=ENGINE)})
        # Found now: the end comes while the page's next retry is due.
        run.bus_name()
        wait_report(run.record_dir, "renamed")
        wait_until(lambda: len(renamed_writes(chat_writes(run))) >= FAILED_WRITES, "the failed writes of the renamed chat")
        return run, run.window

    def writes_settled(self, run):
        """The number of chat writes the engine received, once the page has had the answer to each."""
        def settled():
            writes = len(chat_writes(run))
            return writes if f"settled-{writes}" in (name for name, _ in reports(run.record_dir)) else None
        return wait_until(settled, "the page to have the answers to its chat writes")

    def end(self, run, window, way):
        if way == "tray Quit":
            run.activate_tray_item("Quit orvia")
        else:
            run.request_window_close(window)

    def assert_ended_after_one_last_write(self, run, sent):
        requests = run.engine_requests()
        self.assertEqual([r for r in requests if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])
        # Sent once more at the end, not left to a retry that the engine's end would drop.
        self.assertEqual(len(renamed_writes(chat_writes(run, before_shutdown=True)[sent:])), 1)

    def test_the_latest_tree_is_sent_before_the_engine_is_asked_to_stop(self):
        for way in ("tray Quit", "window close"):
            with self.subTest(way=way):
                run, window = self.start(["Quit anyway"])
                sent = self.writes_settled(run)
                self.end(run, window, way)
                wait_report(run.record_dir, "offered-0")
                self.assertEqual(run.wait_exit(), 0)
                self.assert_ended_after_one_last_write(run, sent)

    def test_keep_trying_leaves_the_program_running_and_quit_anyway_ends_it(self):
        run, window = self.start(["Keep trying", "Quit anyway"])
        sent = self.writes_settled(run)
        self.end(run, window, "window close")
        wait_report(run.record_dir, "offered-0")
        wait_report(run.record_dir, "answered-0")
        self.assertIsNone(run.process.poll(), "the program ended")
        self.assertEqual(len(run.live_engines()), 1)
        self.assertFalse(any(r.startswith(b"POST /api/shutdown") for r in run.engine_requests()))
        self.assertTrue(run.main_window(), "the window is still there")
        self.end(run, window, "tray Quit")
        wait_report(run.record_dir, "offered-1")
        self.assertEqual(run.wait_exit(), 0)
        requests = run.engine_requests()
        self.assertEqual([r for r in requests if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])
        self.assertGreaterEqual(len(renamed_writes(chat_writes(run, before_shutdown=True)[sent:])), 2)

    def test_a_kept_end_brings_the_window_into_sight_with_the_offer(self):
        # Hidden in the tray (the overlay on, the window closed), or unmapped as a window manager
        # does when it minimises one: each "Quit orvia" brings it back, raised and focused.
        for way in ("hidden in the tray", "unmapped as when minimised"):
            with self.subTest(way=way):
                run, window = self.start(["Keep trying", "Keep trying"], overlay=way == "hidden in the tray")
                for n in (0, 1):
                    if way == "hidden in the tray":
                        run.request_window_close(window)
                    else:
                        subprocess.run(["xdotool", "windowunmap", window], check=True)
                    wait_until(lambda: window not in program_windows(run.process.pid), "the window out of sight")
                    run.activate_tray_item("Quit orvia")
                    wait_report(run.record_dir, f"offered-{n}")
                    wait_until(lambda: window in program_windows(run.process.pid, "orvia"), "the window in sight")
                    wait_until(lambda: focused_window() == window, "the window focused")
                    wait_report(run.record_dir, f"answered-{n}")
                    self.assertIsNone(run.process.poll(), "the program ended")
                self.assertFalse(any(r.startswith(b"POST /api/shutdown") for r in run.engine_requests()))
                run.process.send_signal(signal.SIGTERM)
                self.assertEqual(run.wait_exit(), 0)

    def test_under_a_window_manager_and_a_tray_host_a_kept_end_comes_into_sight(self):
        # The window hidden in the tray, or minimised by the window manager (the ICCCM request a
        # minimise button sends); each "Quit orvia" from the tray icon's own menu brings it back,
        # shown, no longer iconic, active and focused, with the offer.
        start_real_desktop(self)
        for way in ("hidden in the tray", "minimised by the window manager"):
            with self.subTest(way=way):
                run, window = self.start(["Keep trying", "Keep trying"], overlay=way == "hidden in the tray")
                for n in (0, 1):
                    if way == "hidden in the tray":
                        run.request_window_close(window)
                        wait_until(lambda: window not in program_windows(run.process.pid), "the window in the tray")
                    else:
                        subprocess.run(["xdotool", "windowminimize", window], check=True)
                        wait_until(lambda: minimised(window) and window not in program_windows(run.process.pid),
                                   "the window manager to minimise the window")
                    run.quit_through_tray_icon()
                    wait_report(run.record_dir, f"offered-{n}")
                    wait_until(lambda: window in program_windows(run.process.pid, "orvia") and not minimised(window),
                               "the window in sight, not minimised")
                    wait_until(lambda: active_window() == window and focused_window() == window,
                               "the window active and focused")
                    wait_report(run.record_dir, f"answered-{n}")
                    self.assertIsNone(run.process.poll(), "the program ended")
                self.assertFalse(any(r.startswith(b"POST /api/shutdown") for r in run.engine_requests()))
                run.process.send_signal(signal.SIGTERM)
                self.assertEqual(run.wait_exit(), 0)

    def test_an_end_signal_still_ends_the_program_after_the_last_write(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                # No answer to an offer: a "Keep trying" would send one more write, racing the end.
                run, _ = self.start([])
                sent = self.writes_settled(run)
                run.process.send_signal(sig)
                self.assertEqual(run.wait_exit(), 0)
                self.assert_ended_after_one_last_write(run, sent)


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


def renamed_writes(trees):
    return [tree for tree in trees if tree["workspaces"][0]["chats"][0]["title"] == "Month end"]


def chat_writes(run, before_shutdown=False):
    """The trees of the PUT /api/chats requests the engine received (before its shutdown request)."""
    writes = []
    for raw in run.engine_requests():
        if before_shutdown and raw.startswith(b"POST /api/shutdown"):
            break
        if raw.startswith(b"PUT /api/chats "):
            writes.append(json.loads(raw.partition(b"\r\n\r\n")[2]))
    return writes


if __name__ == "__main__":
    unittest.main()

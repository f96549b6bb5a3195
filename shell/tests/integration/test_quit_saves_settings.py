"""Settings the engine has not stored yet hold the program's end as unsaved chats do: the
program's own interface (the built bundle against the stub engine) collapses its rail, and the
engine never answers that settings write. The user's Quit waits a short while for it, then the
page offers to quit anyway or keep trying, naming the settings; the program keeps running until
the user quits anyway."""

import unittest

from bridge_pages import wait_report
from orvia_harness import SHUTDOWN_REQUEST, start_shell, wait_until
from web_bundle import READY_ENGINE, bundle_built, bundle_routes, page_script

# Continues without an account, collapses the rail and answers each offer with the next choice
# of the plan, reporting the offer's title.
COLLAPSE = page_script(r"""
  const report = (name, value = true) => fetch('/report', { method: 'POST', body: JSON.stringify({ name, value }) });
  (await until(() => button('Continue without account'))).click();
  (await until(() => button('Collapse sidebar'))).click();
  await until(() => button('Expand sidebar'));
  await report('collapsed');
  const plan = new URLSearchParams(location.search).get('plan').split(',');
  for (const [n, choice] of plan.entries()) {
    await until(() => button('Quit anyway'));
    await report('offered-' + n, [...document.querySelectorAll('h2.dialog-title')].map((h) => h.textContent).join('|'));
    button(choice).click();
    await until(() => !button('Quit anyway'));
    await report('answered-' + n);
  }
""")

# The engine takes the settings write and never answers it.
ENGINE = {**READY_ENGINE, "PUT /api/settings": {"hold_until": "GET /test/never"}}


class UnstoredSettingsAtTheEnd(unittest.TestCase):
    def start(self, plan):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        run = start_shell(self, env={"STUB_ROUTES": bundle_routes(COLLAPSE, query="?plan=" + ",".join(plan),
                                                                  extra=ENGINE)})
        run.bus_name()
        wait_report(run.record_dir, "collapsed")
        wait_until(lambda: settings_writes(run) >= 1, "the settings write the engine holds")
        return run, run.window

    def test_keep_trying_leaves_the_program_running_and_quit_anyway_ends_it(self):
        run, window = self.start(["Keep trying", "Quit anyway"])
        run.request_window_close(window)
        self.assertEqual(wait_report(run.record_dir, "offered-0"), "Settings not saved")
        wait_report(run.record_dir, "answered-0")
        self.assertIsNone(run.process.poll(), "the program ended")
        self.assertFalse(any(r.startswith(b"POST /api/shutdown") for r in run.engine_requests()))
        self.assertTrue(run.main_window(), "the window is still there")
        run.activate_tray_item("Quit orvia")
        wait_report(run.record_dir, "offered-1")
        self.assertEqual(run.wait_exit(), 0)
        requests = run.engine_requests()
        self.assertEqual([r for r in requests if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])


def settings_writes(run):
    return sum(1 for raw in run.engine_requests() if raw.startswith(b"PUT /api/settings "))


if __name__ == "__main__":
    unittest.main()

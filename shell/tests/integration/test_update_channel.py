"""A build without the release-channel settings: the program's own web interface (the built
bundle, served by the stub engine in demo mode) checks once, is told that updates are not
configured, and stays quiet: no banner, no failure, no retry; Settings › Updates says so."""

import unittest

from bridge_pages import wait_report
from orvia_harness import ShellRun, install_stub, require_free_engine_port, require_no_bundled_executables, wait_until
from web_bundle import bundle_built, bundle_routes, page_script

# Opens Settings › Updates once the interface is up, waits for the card to say what the first
# check found, and reports what the page shows then.
PROBE = page_script(r"""
  const starting = (root, name) => [...root.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(name));
  const rail = await until(() => document.querySelector('[aria-label="Main"]'));
  (await until(() => button('Settings', rail))).click();
  const sections = await until(() => document.querySelector('[aria-label="Settings sections"]'));
  (await until(() => starting(sections, 'Updates'))).click();
  const status = await until(() => {
    const line = document.querySelector('.updates-card .updates-status');
    return line && line.textContent !== 'Automatic checks are on.' && line.textContent !== 'Checking…' ? line : null;
  });
  const check = starting(document.querySelector('.updates-card'), 'Check for updates');
  await fetch('/report', { method: 'POST', body: JSON.stringify({ name: 'updates', value: {
    status: status.textContent, checkDisabled: check.disabled, banners: document.querySelectorAll('.update-banner').length,
  } }) });
""")


class ABuildWithoutAReleaseChannel(unittest.TestCase):
    def setUp(self):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.run_ = ShellRun(env={"STUB_ROUTES": bundle_routes(PROBE, "?demo")})
        self.addCleanup(self.run_.close)
        install_stub(self.run_.binaries)

    def test_says_updates_are_not_configured_and_stays_quiet(self):
        self.run_.start()
        shown = wait_report(self.run_.record_dir, "updates")
        self.assertEqual(shown, {"status": "Updates are not configured in this build.", "checkDisabled": True,
                                 "banners": 0})
        # The page's own log line travels through the bridge, apart from its report: wait for it.
        wait_until(lambda: any(m.startswith("update check skipped — updates not configured")
                               for _, m in self.run_.records()), "the page's log line of the skipped check")
        records = [message for _, message in self.run_.records()]
        self.assertIn("update check skipped component=updater op=check result=not_configured", records)
        for message in records:
            self.assertNotIn("update check failed", message)
            self.assertNotIn("DNS lookup failed", message)
            self.assertFalse(message.startswith("update tick scheduled"), message)


if __name__ == "__main__":
    unittest.main()

"""What a page cannot do to the real program: stall it through the command bridge with a huge
message from a sandboxed frame, or end it with a huge notification or preference, which the
session bus would refuse. The program keeps running and answering throughout."""

import subprocess
import unittest
import uuid

from bridge_pages import routes_file, wait_report
from orvia_harness import gdbus, port_open, read_jsonl, start_notification_service, start_shell, wait_until

KEY = "it-" + uuid.uuid4().hex[:12]
TRAY_MENU = "/org/ayatana/NotificationItem/orvia_tray/Menu"
MARKUP_BODY = '<a href="https://example.com/">link</a> & <img src="https://example.com/i.png">'

TOP_PAGE = r"""
(async () => {
  const key = %(key)s;
  const results = {};
  results.surrogate = await call('update_pref_set', { key, value: 'lone \ud800 surrogate' });
  results.long_value = await call('update_pref_set', { key, value: 'v'.repeat(1024 * 1024) });
  results.huge_value = await call('update_pref_set', { key, value: 'v'.repeat(20 * 1024 * 1024) });
  new Notification('huge body', { body: 'b'.repeat(150 * 1024 * 1024) });
  new Notification('markup body', { body: %(markup)s });
  results.after = await call('plugin:app|version');
  await report('top', results);

  const flood = document.createElement('iframe');
  flood.setAttribute('sandbox', 'allow-scripts');
  flood.src = '/flood.html';
  document.body.appendChild(flood);
})();
"""

# A report in a model-written preview: it sees the message handler and posts one message of
# 200,000 keys after the other, without the secret.
FLOOD_PAGE = r"""
(async () => {
  const channel = window.webkit.messageHandlers.orvia;
  const args = {};
  for (let i = 0; i < 200000; i++) args['k' + i] = i;
  const message = JSON.stringify({ secret: 'guess', command: 'update_pref_set', href: location.href, args });
  let first = channel.postMessage(message);
  await report('flood_posted', {});
  await report('flood_reply', await first);
  for (;;) await channel.postMessage(message);
})();
"""


class APageCannotStallOrEndTheProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        def prepare(run):
            run.env["STUB_ROUTES"] = routes_file({
                "/": TOP_PAGE % {"key": repr(KEY), "markup": repr(MARKUP_BODY)},
                "/flood.html": FLOOD_PAGE,
            })
            cls.notifications = start_notification_service(cls, run.root, markup=True)
        cls.run_ = run = start_shell(cls, prepare=prepare)
        cls.top = wait_report(run.record_dir, "top")

    def assert_still_running(self):
        self.assertIsNone(self.run_.process.poll(), "the program ended")
        self.assertEqual(len(self.run_.live_engines()), 1)
        self.assertTrue(port_open())

    def test_a_sandboxed_frames_huge_message_is_refused_and_the_tray_answers_meanwhile(self):
        name = wait_until(self.run_._bus_name, "the program on the session bus")
        wait_report(self.run_.record_dir, "flood_posted")
        # One call, no retries: it must be answered while the frame keeps posting.
        self.assertIsNotNone(gdbus(name, TRAY_MENU, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]"))
        self.assertEqual(wait_report(self.run_.record_dir, "flood_reply"),
                         '{"error":"the shell bridge is not available in this frame","ok":false}')
        self.assert_still_running()

    def test_a_lone_surrogate_is_an_argument_error(self):
        self.assertEqual(self.top["surrogate"], {
            "ok": False, "error": "invalid args for command update_pref_set: a string holds a lone surrogate"})

    def test_an_oversized_preference_is_refused_and_the_program_runs_on(self):
        self.assertEqual(self.top["long_value"], {"ok": False, "error": "preference value longer than 65536 bytes"})
        self.assertEqual(self.top["huge_value"], {
            "ok": False, "error": "invalid invocation: the message is larger than 16777216 bytes"})
        self.assertTrue(self.top["after"]["ok"], "the bridge answers after the refusals")
        self.assertEqual(subprocess.run(["secret-tool", "lookup", "service", "orvia", "username", KEY],
                                        capture_output=True).stdout, b"")
        self.assert_still_running()

    def test_a_huge_notification_is_cut_and_markup_shows_as_text(self):
        def shown():
            changes = read_jsonl(self.notifications)
            return changes[-1]["shown"] if changes and len(changes[-1]["shown"]) == 2 else None
        (_, huge_title, huge_body), (_, markup_title, markup_body) = wait_until(shown, "both notifications")
        self.assertEqual((huge_title, huge_body), ("huge body", "b" * 4096))
        self.assertEqual(markup_title, "markup body")
        self.assertEqual(markup_body, MARKUP_BODY.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"))
        self.assert_still_running()


if __name__ == "__main__":
    unittest.main()

"""What a page cannot do to the real program: stall it through the command bridge with a huge
message from a frame (a sandboxed srcdoc report preview, a data: frame), which finds no message
handler at all, or end it with a huge notification or preference, which the session bus would
refuse. The program keeps running and answering throughout."""

import subprocess
import unittest
import uuid

from bridge_pages import js_text, page, routes_file, wait_report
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
  results.nul_key_set = await call('update_pref_set', { key: key + '\u0000x', value: 'forged' });
  results.nul_key_get = await call('update_pref_get', { key: key + '\u0000x' });
  results.after = await call('plugin:app|version');
  await report('top', results);

  // A model-written report in its preview, and a data: frame: each looks for the handler and
  // posts 150 MiB to it, again and again, if it finds one.
  const srcdoc = document.createElement('iframe');
  srcdoc.setAttribute('sandbox', 'allow-scripts');
  srcdoc.srcdoc = %(frame_srcdoc)s;
  document.body.appendChild(srcdoc);
  const data = document.createElement('iframe');
  data.src = 'data:text/html;charset=utf-8,' + encodeURIComponent(%(frame_data)s);
  document.body.appendChild(data);
  // The page's own calls keep being answered while the frames try.
  const during = key + '-during';
  const answered = [];
  for (let i = 0; i < 20; i++) {
    answered.push(await call('update_pref_set', { key: during, value: 'during-' + i }));
    await pause(100);
  }
  answered.push(await call('update_pref_get', { key: during }));
  answered.push(await call('update_pref_delete', { key: during }));
  await report('top_during_frames', answered);
})();
"""

# What a frame finds of the bridge; with a handler it posts one 150 MiB text after the other.
FLOOD_FRAME = r"""
(async () => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.orvia;
  const found = { handler: Boolean(channel), shell: typeof window.__ORVIA_SHELL__ };
  // The port the shell hands the top frame's document: asked for from here, it is refused.
  try {
    window.parent.dispatchEvent(new Event('orvia-shell-ready'));
    found.askedParent = 'dispatched';
  } catch (error) { found.askedParent = 'blocked'; }
  await report(%(name)s, found);
  if (!channel) return;
  const huge = 'x'.repeat(150 * 1024 * 1024);
  for (;;) await channel.postMessage(huge).catch(() => {});
})();
"""


def frame_document(name):
    return page(FLOOD_FRAME % {"name": repr(name)})


class APageCannotStallOrEndTheProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        def prepare(run):
            run.env["STUB_ROUTES"] = routes_file({
                "/": TOP_PAGE % {"key": repr(KEY), "markup": repr(MARKUP_BODY),
                                 "frame_srcdoc": js_text(frame_document("srcdoc_frame")),
                                 "frame_data": js_text(frame_document("data_frame"))},
            })
            cls.notifications = start_notification_service(cls, run.root, markup=True)
        cls.run_ = run = start_shell(cls, prepare=prepare)
        cls.top = wait_report(run.record_dir, "top")

    def assert_still_running(self):
        self.assertIsNone(self.run_.process.poll(), "the program ended")
        self.assertEqual(len(self.run_.live_engines()), 1)
        self.assertTrue(port_open())

    def test_no_frame_finds_the_message_handler_and_the_program_answers_while_they_try(self):
        for name in ("srcdoc_frame", "data_frame"):
            with self.subTest(frame=name):
                self.assertEqual(wait_report(self.run_.record_dir, name),
                                 {"handler": False, "shell": "undefined", "askedParent": "blocked"})
        name = self.run_.bus_name()
        # One call each, no retries: answered while the frames are shown.
        for _ in range(3):
            self.assertIsNotNone(gdbus(name, TRAY_MENU, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]"))
        answered = wait_report(self.run_.record_dir, "top_during_frames")
        self.assertEqual(answered[:20], [{"ok": True, "value": None}] * 20)
        self.assertEqual(answered[20:], [{"ok": True, "value": "during-19"}, {"ok": True, "value": None}])
        self.assert_still_running()

    def test_a_key_holding_a_nul_is_refused_and_names_no_entry(self):
        for command in ("update_pref_set", "update_pref_get"):
            self.assertEqual(self.top["nul_key_" + command.rpartition("_")[2]], {
                "ok": False, "error": f"invalid args `key` for command `{command}`: a string holds a NUL character"})
        self.assertEqual(subprocess.run(["secret-tool", "lookup", "service", "orvia", "username", KEY],
                                        capture_output=True).stdout, b"")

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

"""The command bridge of the real program: a page served by the stub engine at the shell
page address invokes commands and posts the answers back to the stub."""

import json
import os
import unittest
import uuid

from bridge_pages import SecondServer, free_port, page, reports, routes_file, secret_tool, wait_report
from orvia_harness import (SHELL_PAGE, VERSION, ShellRun, install_stub, raw_requests, require_free_engine_port,
                           require_no_bundled_executables)

KEY = "it-" + uuid.uuid4().hex[:12]

TOP_PAGE = r"""
(async () => {
  const key = %(key)s;
  const plan = [
    ['version', 'plugin:app|version'],
    ['name', 'plugin:app|name'],
    ['window_close', 'plugin:window|close'],
    ['shortcut', 'plugin:global-shortcut|register', { shortcut: 'alt+x' }],
    ['missing_value', 'update_pref_set', { key }],
    ['get_miss', 'update_pref_get', { key }],
    ['set', 'update_pref_set', { key, value: 'value-of-17' }],
    ['get_hit', 'update_pref_get', { key }],
    ['delete', 'update_pref_delete', { key }],
    ['delete_again', 'update_pref_delete', { key }],
    ['token', 'get_update_token'],
    ['log', 'plugin:log|log', { level: 4, message: 'bridge test page says hello' }],
    ['overlay', 'get_overlay_enabled'],
    ['capture', 'open_region_select'],
    ['core_unserved', 'plugin:path|join', { paths: ['a'] }],
  ];
  const results = {};
  for (const [name, command, args] of plan) results[name] = await call(command, args);

  const got = [];
  const unlisten = await shell.listen('bridge-test', (event) => got.push(event));
  // Events reach the page in the order they were sent: once a barrier event has arrived, so has
  // (or never will) everything sent before it.
  let passed;
  await shell.listen('bridge-test-barrier', () => passed());
  const barrier = async () => {
    const arrived = new Promise((resolve) => { passed = resolve; });
    await call('plugin:event|emit', { event: 'bridge-test-barrier' });
    await arrived;
  };
  await call('plugin:event|emit', { event: 'bridge-test', payload: { n: 1 } });
  await call('plugin:event|emit_to', { target: 'main', event: 'bridge-test', payload: { n: 2 } });
  await call('plugin:event|emit_to', { target: 'region', event: 'bridge-test', payload: { n: 3 } });
  await barrier();
  unlisten();
  await call('plugin:event|emit', { event: 'bridge-test', payload: { n: 4 } });
  await barrier();
  results.events = got.map((event) => [event.event, event.payload]);
  await report('top', results);

  // A frame of another origin (an inline document's is opaque). Each frame posts a message once
  // it has reported.
  let frames = 0;
  const framesReported = new Promise((resolve) => addEventListener('message', () => ++frames === 2 && resolve()));
  const frame = document.createElement('iframe');
  frame.src = 'data:text/html;charset=utf-8,' + encodeURIComponent(%(frame_page)s);
  document.body.appendChild(frame);
  const sandboxed = document.createElement('iframe');
  sandboxed.setAttribute('sandbox', 'allow-scripts');
  sandboxed.src = '/sandboxed.html';
  document.body.appendChild(sandboxed);
  await framesReported;
  // Main stays on its page, and nothing is sent to another site: neither a form post ...
  const form = document.createElement('form');
  form.method = 'post';
  form.action = 'http://127.0.0.1:' + %(other_port)s + '/collect';
  const field = document.createElement('input');
  field.name = 'taken';
  field.value = 'from the page';
  form.appendChild(field);
  document.body.appendChild(form);
  form.submit();
  await navigationsDecided();
  // ... nor a script's navigation.
  location.href = 'http://127.0.0.1:' + %(other_port)s + '/other.html';
  await navigationsDecided();
  await report('stayed', { address: location.href, version: await call('plugin:app|version') });
})();
"""

# An iframe has neither the bridge nor the message handler behind it.
FRAME_PAGE = r"""
(async () => {
  const result = { hasShell: typeof window.__ORVIA_SHELL__ !== 'undefined' };
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orvia;
  result.handler = Boolean(channel);
  if (channel) {
    try {
      result.reply = await channel.postMessage(JSON.stringify({ secret: 'guess', command: 'update_pref_set',
        href: location.href, args: { key: 'iframe-' + %(key)s, value: 'x' } }));
    } catch (error) { result.error = String(error); }
  }
  try { result.parentShell = typeof window.parent.__ORVIA_SHELL__; } catch (error) { result.parentShell = 'blocked'; }
  await report(%(name)s, result);
  parent.postMessage('reported', '*');
})();
"""

class BridgeFromTheEnginePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require_no_bundled_executables(cls)
        require_free_engine_port(cls)
        secret_tool("clear", "service", "orvia", "username", "update-token")
        cls.run_ = ShellRun(env={"ORVIA_UPDATE_TOKEN": "env-token-1234"})
        cls.addClassCleanup(cls.run_.close)
        install_stub(cls.run_.binaries)
        other_port = free_port()
        key = repr(KEY)
        frame_page = json.dumps(page(FRAME_PAGE % {"key": key, "name": "'iframe'"})).replace("</", "<\\/")
        routes = routes_file({
            "/": TOP_PAGE % {"key": key, "other_port": other_port, "frame_page": frame_page},
            "/sandboxed.html": FRAME_PAGE % {"key": key, "name": "'sandboxed'"},
            "/other.html": "(async () => { await report('other_port', {}); })();",
        })
        cls.run_.env["STUB_ROUTES"] = routes
        cls.other = SecondServer(routes, os.path.join(cls.run_.root, "other-records"), other_port)
        cls.addClassCleanup(cls.other.stop)
        cls.run_.start()
        cls.top = wait_report(cls.run_.record_dir, "top")

    def test_app_queries_answer_from_the_package_information(self):
        self.assertEqual(self.top["version"], {"ok": True, "value": VERSION})
        self.assertEqual(self.top["name"], {"ok": True, "value": "orvia"})

    def test_commands_outside_the_grants_are_refused(self):
        self.assertEqual(self.top["window_close"], {"ok": False, "error": "Command plugin:window|close not allowed by ACL"})
        self.assertEqual(self.top["shortcut"],
                         {"ok": False, "error": "Command plugin:global-shortcut|register not allowed by ACL"})

    def test_argument_errors_name_the_command_and_key(self):
        self.assertEqual(self.top["missing_value"], {"ok": False, "error":
                         "invalid args `value` for command `update_pref_set`: "
                         "command update_pref_set missing required key value"})

    def test_update_preferences_through_the_secret_service(self):
        top = self.top
        self.assertEqual(top["get_miss"], {"ok": True, "value": None})
        self.assertEqual(top["set"], {"ok": True, "value": None})
        self.assertEqual(top["get_hit"], {"ok": True, "value": "value-of-17"})
        self.assertEqual(top["delete"], {"ok": True, "value": None})
        self.assertEqual(top["delete_again"], {"ok": True, "value": None})
        self.assertEqual(secret_tool("lookup", "service", "orvia", "username", KEY).stdout, "")
        records = [r for r in self.run_.records() if "component=updater" in r[1]]
        self.assertEqual(records, [
            ("INFO", f"update pref read component=updater op=pref_get key={KEY} result=miss"),
            ("INFO", f"update pref written component=updater op=pref_set key={KEY} len=11 ok=true"),
            ("INFO", f"update pref read component=updater op=pref_get key={KEY} result=hit len=11"),
            ("INFO", f"update pref deleted component=updater op=pref_delete key={KEY} result=ok"),
            ("INFO", f"update pref delete component=updater op=pref_delete key={KEY} result=noentry"),
            ("INFO", "update token resolved component=updater op=get_token source=keychain result=miss"),
            ("INFO", "update token resolved component=updater op=get_token source=env result=hit token_len=14"),
        ])
        with open(self.run_.log_path) as log:
            self.assertNotIn("value-of-17", log.read())

    def test_update_token_falls_back_to_the_environment(self):
        self.assertEqual(self.top["token"], {"ok": True, "value": "env-token-1234"})

    def test_page_log_lines_reach_the_log_file(self):
        self.assertEqual(self.top["log"], {"ok": True, "value": None})
        self.assertIn(("WARN", "bridge test page says hello"), self.run_.records())

    def test_overlay_is_off_and_capture_is_blocked(self):
        self.assertEqual(self.top["overlay"], {"ok": True, "value": False})
        self.assertEqual(self.top["capture"], {"ok": True, "value": None})
        self.assertIn(("INFO", "open_region_select blocked: overlay feature disabled"), self.run_.records())
        self.assertEqual(self.top["core_unserved"],
                         {"ok": False, "error": "command plugin:path|join is not available in this build"})

    def test_events_reach_listeners_until_unlisten(self):
        self.assertEqual(self.top["events"], [["bridge-test", {"n": 1}], ["bridge-test", {"n": 2}]])

    def test_iframes_cannot_invoke(self):
        for name in ("iframe", "sandboxed"):
            frame = wait_report(self.run_.record_dir, name)
            self.assertFalse(frame["hasShell"], name)
            self.assertEqual(frame["parentShell"], "blocked", name)
            self.assertFalse(frame["handler"], name)
            self.assertNotIn("error", frame, name)
            self.assertNotIn("reply", frame, name)
        self.assertFalse(any("iframe-" in message for _, message in self.run_.records()))

    def test_a_script_navigation_to_another_origin_leaves_main_on_its_page(self):
        stayed = wait_report(self.run_.record_dir, "stayed")
        self.assertEqual(stayed, {"address": SHELL_PAGE, "version": {"ok": True, "value": VERSION}})
        self.assertNotIn("other_port", [name for name, _ in reports(self.run_.record_dir)])
        self.assertEqual(raw_requests(self.other.record_dir), [])


if __name__ == "__main__":
    unittest.main()

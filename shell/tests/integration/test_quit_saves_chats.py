"""A chat tree the engine has not stored yet is sent to it before the program stops the engine,
whether the user quits from the tray or closes the window: the program's own interface (the
built bundle against the stub engine) holds a renamed chat whose writes the engine refuses, and
its next retry is seconds away when the user ends the program."""

import json
import unittest

from bridge_pages import wait_report
from orvia_harness import (SHUTDOWN_REQUEST, ShellRun, install_stub, require_free_engine_port,
                           require_no_bundled_executables, wait_until)
from web_bundle import bundle_built, bundle_routes, page_script

# Continues without an account, renames the one chat and reports once the panel shows it.
RENAME = page_script(r"""
  (await until(() => button('Continue without account'))).click();
  (await until(() => button('Rename chat New chat'))).click();
  const title = await until(() => document.querySelector('input[aria-label="Chat title"]'));
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(title, 'Month end');
  title.dispatchEvent(new Event('input', { bubbles: true }));
  title.blur();
  await until(() => button('Rename chat Month end'));
  await fetch('/report', { method: 'POST', body: JSON.stringify({ name: 'renamed', value: true }) });
""")

# After this many failed writes of the renamed chat the page's next retry is 8 s or more away.
FAILED_WRITES = 4

ENGINE = {
    "/api/state": {"body": {"engine": {"state": "ready", "personaId": "reader", "workspaceId": "ws-1"},
                            "workspace": {"id": "ws-1"}, "personas": []}},
    "POST /api/readiness/probe": {"body": {"overall": "ready", "message": "Engine ready", "checks": []}},
    "/api/settings": {"body": {"providers": [], "ui": {"legalAcknowledgedAt": "2026-01-01T00:00:00.000Z"}}},
    "/api/feature-flags": {"body": {"flags": {}}},
    "/api/chats": {"body": {"workspaces": [{"id": "ws-a", "name": "Workspace",
                                            "chats": [{"id": "chat-a", "title": "New chat", "turns": []}]}],
                            "activeWorkspaceId": "ws-a", "activeChatId": "chat-a"}},
    "PUT /api/chats": {"status": 500, "body": {"error": "disk full"}},
    "/api/coding-runs": {"body": []},
    "/api/capabilities": {"body": {"firebase": {"enabled": False}}},
}


class AnUnsavedChatTreeAtTheEnd(unittest.TestCase):
    def start(self):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun(env={"STUB_ROUTES": bundle_routes(RENAME, extra=ENGINE)})
        self.addCleanup(run.close)
        install_stub(run.binaries)
        run.start()
        window = run.main_window()
        wait_report(run.record_dir, "renamed")
        wait_until(lambda: len(renamed_writes(chat_writes(run))) >= FAILED_WRITES, "the failed writes of the renamed chat")
        return run, window

    def test_the_latest_tree_is_sent_before_the_engine_is_asked_to_stop(self):
        for way in ("tray Quit", "window close"):
            with self.subTest(way=way):
                run, window = self.start()
                sent = len(chat_writes(run))
                if way == "tray Quit":
                    run.activate_tray_item("Quit orvia")
                else:
                    run.request_window_close(window)
                self.assertEqual(run.wait_exit(), 0)
                requests = run.engine_requests()
                self.assertEqual([r for r in requests if r.startswith(b"POST /api/shutdown")], [SHUTDOWN_REQUEST])
                # Sent once more at the end, not left to a retry that the engine's end would drop.
                self.assertEqual(len(renamed_writes(chat_writes(run, before_shutdown=True)[sent:])), 1)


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

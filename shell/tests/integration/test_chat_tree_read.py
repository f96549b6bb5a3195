"""Before it writes the chat tree, the program's own interface (the built bundle against the stub
engine, inside the real program's WebKitGTK) reads the engine's copy in a worker, which answers
only that it holds the bytes the page knows; each rename is then written as the page has it."""

import json
import unittest

from bridge_pages import wait_report
from orvia_harness import ShellRun, install_stub, require_free_engine_port, require_no_bundled_executables
from web_bundle import bundle_built, bundle_routes, page_script

# Keeps what the page's workers answer, renames the one chat twice and reports those answers.
RENAME_TWICE = page_script(r"""
  const answers = [];
  const PlatformWorker = window.Worker;
  window.Worker = class extends PlatformWorker {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => answers.push(event.data));
    }
  };
  const rename = async (from, to) => {
    (await until(() => button('Rename chat ' + from))).click();
    const title = await until(() => document.querySelector('input[aria-label="Chat title"]'));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(title, to);
    title.dispatchEvent(new Event('input', { bubbles: true }));
    title.blur();
    await until(() => button('Rename chat ' + to));
  };
  (await until(() => button('Continue without account'))).click();
  await rename('New chat', 'Month end');
  await until(() => answers.length === 1);
  await rename('Month end', 'Year end');
  await until(() => answers.length === 2);
  const value = answers.map((answer) => ('same' in answer ? answer.same : 'no body'));
  await fetch('/report', { method: 'POST', body: JSON.stringify({ name: 'answers', value }) });
""")

TREE = {"workspaces": [{"id": "ws-a", "name": "Workspace",
                        "chats": [{"id": "chat-a", "title": "New chat", "turns": []}]}],
        "activeWorkspaceId": "ws-a", "activeChatId": "chat-a"}

ENGINE = {
    "/api/state": {"body": {"engine": {"state": "ready", "personaId": "reader", "workspaceId": "ws-1"},
                            "workspace": {"id": "ws-1"}, "personas": []}},
    "POST /api/readiness/probe": {"body": {"overall": "ready", "message": "Engine ready", "checks": []}},
    "/api/settings": {"body": {"providers": [], "ui": {"legalAcknowledgedAt": "2026-01-01T00:00:00.000Z"}}},
    "/api/feature-flags": {"body": {"flags": {}}},
    "/api/chats": {"body": TREE, "store": "chats"},
    "PUT /api/chats": {"body": {}, "store": "chats"},
    "/api/coding-runs": {"body": []},
    "/api/capabilities": {"body": {"firebase": {"enabled": False}}},
}


class TheChatTreeReadBeforeAWrite(unittest.TestCase):
    def test_a_worker_finds_the_engine_copy_unchanged_and_each_rename_is_written(self):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        run = ShellRun(env={"STUB_ROUTES": bundle_routes(RENAME_TWICE, extra=ENGINE)})
        self.addCleanup(run.close)
        install_stub(run.binaries)
        run.start()
        # Both reads found the bytes the page knew: first the loaded copy, then its own write.
        self.assertEqual(wait_report(run.record_dir, "answers"), [True, True])
        titles = [json.loads(raw.partition(b"\r\n\r\n")[2])["workspaces"][0]["chats"][0]["title"]
                  for raw in run.engine_requests() if raw.startswith(b"PUT /api/chats ")]
        self.assertEqual(titles, ["Month end", "Year end"])


if __name__ == "__main__":
    unittest.main()

"""Before it writes the chat tree, the program's own interface (the built bundle against the stub
engine, inside the real program's WebKitGTK) reads the engine's copy in a worker, which answers
only that it holds the bytes the page knows; each rename is then written as the page has it."""

import json
import unittest

from bridge_pages import wait_report
from orvia_harness import start_shell
from web_bundle import ONE_CHAT_TREE, READY_ENGINE, bundle_built, bundle_routes, page_script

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
  (await until(() => button('Continue without account'))).click();
  await renameChat('New chat', 'Month end');
  await until(() => answers.length === 1);
  await renameChat('Month end', 'Year end');
  await until(() => answers.length === 2);
  const value = answers.map((answer) => ('same' in answer ? answer.same : 'no body'));
  await fetch('/report', { method: 'POST', body: JSON.stringify({ name: 'answers', value }) });
""")

# The engine stores each write of the chats, so its copy is what the page last wrote.
ENGINE = {**READY_ENGINE,
          "/api/chats": {"body": ONE_CHAT_TREE, "store": "chats"},
          "PUT /api/chats": {"body": {}, "store": "chats"}}


class TheChatTreeReadBeforeAWrite(unittest.TestCase):
    def test_a_worker_finds_the_engine_copy_unchanged_and_each_rename_is_written(self):
        if not bundle_built():
            self.skipTest("the web interface is not built (npm run build)")
        run = start_shell(self, env={"STUB_ROUTES": bundle_routes(RENAME_TWICE, extra=ENGINE)})
        # Both reads found the bytes the page knew: first the loaded copy, then its own write.
        self.assertEqual(wait_report(run.record_dir, "answers"), [True, True])
        titles = [json.loads(raw.partition(b"\r\n\r\n")[2])["workspaces"][0]["chats"][0]["title"]
                  for raw in run.engine_requests() if raw.startswith(b"PUT /api/chats ")]
        self.assertEqual(titles, ["Month end", "Year end"])


if __name__ == "__main__":
    unittest.main()

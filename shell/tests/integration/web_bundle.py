"""The built web interface (web/dist) served by the stub engine, with a test's script in the
page, so that a test meets the program's own interface inside the real program."""

import os

from bridge_pages import write_routes
from orvia_harness import REPO_ROOT

WEB_DIST = os.path.join(REPO_ROOT, "web", "dist")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".json": "application/json", ".svg": "image/svg+xml"}


def bundle_built():
    return os.path.isfile(os.path.join(WEB_DIST, "index.html"))


# What a test's page script has at hand: `sleep(ms)`, `until(find)` (polls until `find()` answers
# something), `button(name, root)` (a button by its accessible name or its text) and
# `renameChat(from, to)`.
PAGE_HELPERS = r"""
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(find) {
    for (;;) {
      const found = find();
      if (found) return found;
      await sleep(50);
    }
  }
  const button = (name, root = document) => [...root.querySelectorAll('button')].find(
    (b) => b.getAttribute('aria-label') === name || b.textContent.trim() === name);
  // Renames a chat of the rail as a user does, and waits until the rail shows the new title.
  const renameChat = async (from, to) => {
    (await until(() => button('Rename chat ' + from))).click();
    const title = await until(() => document.querySelector('input[aria-label="Chat title"]'));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(title, to);
    title.dispatchEvent(new Event('input', { bubbles: true }));
    title.blur();
    await until(() => button('Rename chat ' + to));
  };
"""

# One workspace holding one empty chat, as a chat tree the engine stores: whole, so that the page
# has nothing to repair in it and writes only what a test changes (a repaired tree is written back
# after the quiet time, which on a busy machine comes before the test's own change).
STAMP = "2026-01-01T00:00:00.000Z"
ONE_CHAT_TREE = {"workspaces": [{"id": "ws-a", "name": "Workspace", "createdAt": STAMP, "updatedAt": STAMP,
                                 "chats": [{"id": "chat-a", "title": "New chat", "turns": [],
                                            "createdAt": STAMP, "updatedAt": STAMP}]}],
                 "activeWorkspaceId": "ws-a", "activeChatId": "chat-a"}

# What a ready engine answers to the page's boot: no provider, the legal notice acknowledged,
# ONE_CHAT_TREE as its chats. A test adds or overrides its own answers.
READY_ENGINE = {
    "/api/state": {"body": {"engine": {"state": "ready", "personaId": "reader", "workspaceId": "ws-1"},
                            "workspace": {"id": "ws-1"}, "personas": []}},
    "POST /api/readiness/probe": {"body": {"overall": "ready", "message": "Engine ready", "checks": []}},
    "/api/settings": {"body": {"providers": [], "ui": {"legalAcknowledgedAt": "2026-01-01T00:00:00.000Z"}}},
    "/api/feature-flags": {"body": {"flags": {}}},
    "/api/chats": {"body": ONE_CHAT_TREE},
    "/api/coding-runs": {"body": []},
    "/api/capabilities": {"body": {"firebase": {"enabled": False}}},
}


def page_script(steps):
    """A <script> element that runs `steps` (JavaScript, may await) with PAGE_HELPERS."""
    return f"<script>\n(async () => {{{PAGE_HELPERS}{steps}}})();\n</script>\n"


def bundle_routes(script, query="", extra=None):
    """A STUB_ROUTES file serving the built interface (text files only; the fonts fall back)
    with `script` (a <script> element) in its head; the engine's page address is sent on to
    index.html with `query`. Pages report with POST /report; `extra` adds engine answers."""
    routes = {}
    for base, _, files in os.walk(WEB_DIST):
        for name in files:
            path = os.path.join(base, name)
            kind = TYPES.get(os.path.splitext(name)[1])
            if not kind:
                continue
            with open(path, encoding="utf-8") as f:
                body = f.read()
            route = "/" + os.path.relpath(path, WEB_DIST)
            if route == "/index.html":
                body = body.replace("</head>", script + "</head>", 1)
            routes[route] = {"body": body, "content_type": kind}
    routes["/"] = {"body": f"<!doctype html><script>location.replace('/index.html{query}')</script>",
                   "content_type": "text/html; charset=utf-8"}
    routes["POST /report"] = {"body": "ok"}
    routes.update(extra or {})
    return write_routes(routes)

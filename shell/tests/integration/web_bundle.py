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
# something) and `button(name, root)` (a button by its accessible name or its text).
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
"""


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

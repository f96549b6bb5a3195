"""Test pages for the command bridge, served by the stub engine, and the reading of the
answers that they post back to it (POST /report with {"name", "value"})."""

import base64
import json
import os
import socket
import subprocess
import tempfile

from orvia_harness import STUB_ENGINE, read_jsonl, wait_until

# Helpers every page shares: call() never throws, report() posts to the engine at 7878.
COMMON = r"""
const shell = window.__ORVIA_SHELL__;
async function call(command, args) {
  try { return { ok: true, value: await shell.invoke(command, args) }; }
  catch (error) { return { ok: false, error: String(error) }; }
}
function report(name, value) {
  return fetch('http://127.0.0.1:7878/report', { method: 'POST', body: JSON.stringify({ name, value }) });
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
"""

def page(script):
    return ("<!doctype html><html><head><meta charset=\"utf-8\"><title>bridge test</title></head><body>"
            "<script>" + COMMON + script + "</script></body></html>")


def routes_file(pages, extra=None):
    """A STUB_ROUTES file serving `pages` ({path: script}) as HTML and accepting reports."""
    routes = {path: {"body": page(script), "content_type": "text/html; charset=utf-8"} for path, script in pages.items()}
    routes["POST /report"] = {"body": "ok"}
    routes.update(extra or {})
    handle, path = tempfile.mkstemp(prefix="orvia-routes-", suffix=".json")
    with os.fdopen(handle, "w") as f:
        json.dump(routes, f)
    return path


def reports(record_dir):
    """The reports the pages posted, in arrival order, as (name, value)."""
    out = []
    for request in read_jsonl(os.path.join(record_dir, "requests.jsonl")):
        if request["method"] == "POST" and request["target"] == "/report":
            raw = base64.b64decode(request["raw_b64"])
            body = json.loads(raw.partition(b"\r\n\r\n")[2])
            out.append((body["name"], body["value"]))
    return out


def wait_report(record_dir, name, timeout=30):
    def found():
        for n, value in reports(record_dir):
            if n == name:
                return {"value": value}
        return None
    return wait_until(found, timeout, f"the page's report {name!r}")["value"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SecondServer:
    """The stub engine on another port, serving the same pages: a page that is neither the
    program's own nor the engine's."""

    def __init__(self, routes, record_dir, port):
        self.port = port
        self.record_dir = record_dir
        env = dict(os.environ, STUB_ROUTES=routes, STUB_RECORD_DIR=record_dir)
        self.process = subprocess.Popen(["python3", STUB_ENGINE, "serve", "--addr", f"127.0.0.1:{self.port}"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        self.process.kill()
        self.process.wait(timeout=10)


def secret_tool(*args):
    return subprocess.run(["secret-tool", *args], capture_output=True, text=True)

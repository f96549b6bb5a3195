"""Test pages for the command bridge, served by the stub engine, and the reading of the
answers that they post back to it (POST /report with {"name", "value"})."""

import atexit
import base64
import functools
import json
import os
import shutil
import socket
import subprocess
import tempfile

from orvia_harness import STUB_ENGINE, WAIT_LIMIT, port_open, read_jsonl, wait_until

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
// Resolves once the program has decided every navigation this page began before the call, so
// that a page still here afterwards was kept: a begun navigation asks the program in a task of
// its own, queued before the timer here, and the bridge's answer comes behind the program's.
async function navigationsDecided() {
  await pause(0);
  await call('plugin:app|version');
}
"""

def page(script):
    return ("<!doctype html><html><head><meta charset=\"utf-8\"><title>bridge test</title></head><body>"
            "<script>" + COMMON + script + "</script></body></html>")


def js_text(text):
    """`text` as a JavaScript string literal that can stand inside a script element."""
    return json.dumps(text).replace("</", "<\\/")


def routes_file(pages, extra=None):
    """A STUB_ROUTES file serving `pages` ({path: script}) as HTML and accepting reports."""
    routes = {path: {"body": page(script), "content_type": "text/html; charset=utf-8"} for path, script in pages.items()}
    routes["POST /report"] = {"body": "ok"}
    routes.update(extra or {})
    return write_routes(routes)


@functools.cache
def _routes_folder():
    folder = tempfile.mkdtemp(prefix="orvia-routes-")
    atexit.register(shutil.rmtree, folder, True)
    return folder


def write_routes(routes):
    """A STUB_ROUTES file of `routes`. Route files live in one folder of the test process, removed
    when it ends, so that runs set up once for a whole class need no clean-up of their own."""
    handle, path = tempfile.mkstemp(dir=_routes_folder(), suffix=".json")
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


def wait_report(record_dir, name):
    def found():
        for n, value in reports(record_dir):
            if n == name:
                return {"value": value}
        return None
    return wait_until(found, f"the page's report {name!r}")["value"]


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
        # A page's report to it before it listens would be lost.
        wait_until(lambda: port_open(self.port), f"the second server to listen on {self.port}")

    def stop(self):
        self.process.kill()
        self.process.wait(timeout=WAIT_LIMIT)


def secret_tool(*args):
    return subprocess.run(["secret-tool", *args], capture_output=True, text=True)


FAKE_BROWSER_ENTRY = """[Desktop Entry]
Type=Application
Name=Test Browser
Exec={program} %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/file;text/plain;
"""


def install_fake_browser(run):
    """Makes a stand-in the desktop's browser and default application of the run: it writes
    each address it is given as a line of the file it returns, whose lines opened() reads.
    Its download folder is run.root/downloads."""
    config = os.path.join(run.root, "config")
    opened = os.path.join(run.root, "opened.txt")
    applications = os.path.join(run.data_home, "applications")
    os.makedirs(applications)
    os.makedirs(config)
    browser = os.path.join(run.root, "fake-browser")
    with open(browser, "w") as f:
        f.write(f'#!/bin/sh\necho "$1" >> {opened}\n')
    os.chmod(browser, 0o755)
    with open(os.path.join(applications, "orvia-test-browser.desktop"), "w") as f:
        f.write(FAKE_BROWSER_ENTRY.format(program=browser))
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\n" + "".join(
            f"{kind}=orvia-test-browser.desktop\n" for kind in
            ("x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/file", "text/plain")))
    with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
        f.write(f'XDG_DOWNLOAD_DIR="{os.path.join(run.root, "downloads")}"\n')
    run.env.update(XDG_CONFIG_HOME=config)
    return opened


def opened(path):
    """The addresses the fake browser was given, in order."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().split()

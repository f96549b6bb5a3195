"""What the program's web views give their pages besides the command bridge: requests
from the program's own scheme to the engine, links and new windows in the user's
browser, downloads into the download folder, notification permission and clipboard."""

import base64
import json
import os
import subprocess
import unittest

from bridge_pages import install_fake_browser, opened, routes_file, wait_report
from orvia_harness import (ORVIA_CHECK_PAGES_BIN, SHELL_PAGE, VERSION, ShellRun, install_stub, read_jsonl,
                           require_free_engine_port, require_no_bundled_executables, start_notification_service,
                           start_shell, wait_until)


def engine_requests(record_dir):
    return read_jsonl(os.path.join(record_dir, "requests.jsonl"))


def headers_of(request):
    raw = base64.b64decode(request["raw_b64"]).decode("latin-1")
    lines = raw.partition("\r\n\r\n")[0].split("\r\n")[1:]
    return {name.strip().lower(): value.strip() for name, _, value in (line.partition(":") for line in lines)}


class RequestsFromTheAppScheme(unittest.TestCase):
    """The engine page sends the window to the check page of the program's own scheme."""

    @classmethod
    def setUpClass(cls):
        require_no_bundled_executables(cls)
        require_free_engine_port(cls)
        cls.run_ = ShellRun(program=ORVIA_CHECK_PAGES_BIN)
        cls.addClassCleanup(cls.run_.close)
        install_stub(cls.run_.binaries)
        cls.run_.env["STUB_ROUTES"] = routes_file(
            {"/": "location.href = 'orvia://app/platform-check.html';"},
            {"POST /check/echo": {"body": {"echo": True}},
             "/check/stream": {"sse": [{"data": "one"}, {"delay_ms": 400, "data": "two"}]},
             "/check/events": {"sse": [{"data": "first"}, {"data": "second"}]},
             "/ws": {"messages": [{"type": "state", "state": "ready"}]},
             "POST /check/report": {"body": "ok"}})
        cls.run_.start()

        def report():
            for request in engine_requests(cls.run_.record_dir):
                if request["target"] == "/check/report":
                    return json.loads(base64.b64decode(request["raw_b64"]).partition(b"\r\n\r\n")[2])
            return None
        cls.result = wait_until(report, "the check page's report")

    def test_the_page_runs_on_the_programs_own_origin_and_reaches_the_bridge(self):
        self.assertEqual(self.result["origin"], "orvia://app")
        self.assertEqual(self.result["bridge"], {"ok": True, "value": VERSION})

    def test_json_post_after_a_pre_flight(self):
        self.assertEqual(self.result["jsonPost"], {"ok": True, "value": {"status": 200, "body": {"echo": True}}})
        echo = [r for r in engine_requests(self.run_.record_dir) if r["target"] == "/check/echo"]
        self.assertEqual([r["method"] for r in echo], ["OPTIONS", "POST"])
        pre_flight = headers_of(echo[0])
        self.assertEqual(pre_flight["origin"], "orvia://app")
        self.assertEqual(pre_flight["access-control-request-method"], "POST")

    def test_streamed_body_arrives_in_parts(self):
        streamed = self.result["streamedBody"]
        self.assertTrue(streamed["ok"], streamed)
        self.assertEqual("".join(streamed["value"]), "data: one\n\ndata: two\n\n")
        self.assertNotIn("two", streamed["value"][0])

    def test_event_source_and_websocket(self):
        self.assertEqual(self.result["eventStream"], {"ok": True, "value": ["first", "second"]})
        self.assertEqual(self.result["liveSocket"], {"ok": True, "value": '{"type": "state", "state": "ready"}'})
        sent = wait_until(lambda: read_jsonl(os.path.join(self.run_.record_dir, "ws.jsonl")), "the socket message")
        self.assertEqual(sent, [{"text": "hello from the app scheme"}])


# Four quarters of the window, each a target for one click.
HOST_PAGE = r"""
document.body.style.margin = '0';
function quarter(tag, left, top, colour) {
  const element = document.createElement(tag);
  element.style.cssText = 'position:fixed;display:block;width:50vw;height:50vh;left:' + left + ';top:' + top +
    ';background:' + colour;
  document.body.appendChild(element);
  return element;
}
quarter('div', '0', '0', 'rgb(200,0,0)').onclick = () => {
  window.open('https://example.com/from-window-open');
  window.open('file:///etc/hostname');
};
const blank = quarter('a', '50vw', '0', 'rgb(0,200,0)');
blank.href = 'https://example.org/from-blank-link';
blank.target = '_blank';
quarter('a', '0', '50vh', 'rgb(0,0,200)').href = 'https://example.net/from-plain-link';
// One download per click: a second one at once would replace the first. The test clicks again
// once the first is saved.
const downloads = [['../escape/report.txt', 'first'], ['report.txt', 'second']];
let clipboard;
quarter('div', '50vw', '50vh', 'rgb(200,200,0)').onclick = async () => {
  if (!clipboard)
    clipboard = await navigator.clipboard.writeText('copied by a click').then(() => 'written', (e) => String(e));
  const [name, text] = downloads.shift();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  if (downloads.length) return;
  // The second of one tag replaces the first; the desktop refuses the third.
  new Notification('orvia test notification', { body: 'replaced by the next one', tag: 'run-7' });
  new Notification('orvia test notification', { body: 'shown on the desktop', tag: 'run-7' });
  new Notification('refused by the desktop', { body: 'not shown' });
  await report('host', { clipboard, notification: Notification.permission, address: location.href });
};
"""

class WebViewHostBehaviour(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        def prepare(run):
            cls.downloads = os.path.join(run.root, "downloads")
            cls.opened = install_fake_browser(run)
            run.env.update(STUB_ROUTES=routes_file({"/": HOST_PAGE}))
            # The desktop's notification service, played by a stand-in on the session bus.
            cls.notifications = start_notification_service(cls, run.root)
        cls.run_ = run = start_shell(cls, prepare=prepare)
        window = run.window
        wait_until(lambda: run.pixel(window, 960, 600) == (200, 200, 0), "the test page")
        for x, y in ((320, 200), (960, 200), (320, 600)):
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)
        wait_until(lambda: cls.opened_addresses() and len(cls.opened_addresses()) >= 3, "the browser to open 3 links")
        def click_yellow():
            subprocess.run(["xdotool", "mousemove", "--window", window, "960", "600", "click", "1"], check=True)
        click_yellow()
        run.wait_record("INFO", "download saved ", prefix=True)
        click_yellow()
        cls.host = wait_report(run.record_dir, "host")

    @classmethod
    def opened_addresses(cls):
        return opened(cls.opened)

    def test_web_links_and_new_windows_open_in_the_browser(self):
        self.assertEqual(sorted(self.opened_addresses()), ["https://example.com/from-window-open",
                                                           "https://example.net/from-plain-link",
                                                           "https://example.org/from-blank-link"])
        # The plain link did not take the window away from the engine's page.
        self.assertEqual(self.host["address"], SHELL_PAGE)

    def test_downloads_land_in_the_download_folder(self):
        def saved():
            names = sorted(os.listdir(self.downloads)) if os.path.isdir(self.downloads) else []
            return names if len(names) == 2 and not any(n.endswith(".wkdownload") for n in names) else None
        names = wait_until(saved, "two finished downloads")
        contents = set()
        for name in names:
            with open(os.path.join(self.downloads, name)) as f:
                contents.add(f.read())
        self.assertEqual(contents, {"first", "second"})
        self.assertIn("report.txt", names)
        self.assertFalse(os.path.exists(os.path.join(self.run_.root, "escape")))
        # One record per download, with its name and size.
        saved = sorted(m for _, m in self.run_.records() if m.startswith("download saved "))
        sizes = {name: os.path.getsize(os.path.join(self.downloads, name)) for name in names}
        self.assertEqual(saved, sorted(f"download saved name={n} size={size}" for n, size in sizes.items()))

    def test_notifications_are_granted_to_the_engine_page_and_shown_on_the_desktop(self):
        self.assertEqual(self.host["notification"], "granted")

        def on_desktop():
            changes = read_jsonl(self.notifications)
            return changes[-1]["shown"] if changes else []
        wait_until(lambda: on_desktop() == [["orvia", "orvia test notification", "shown on the desktop"]],
                   "the notification on the desktop")
        self.run_.wait_record("WARN", "notification not shown: the desktop refuses it")

    def test_clipboard_write_from_a_click(self):
        self.assertEqual(self.host["clipboard"], "written")

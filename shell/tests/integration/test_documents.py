"""Documents a page opens with window.open: a session note and a report's "Open in new tab"
show in windows of their own (no bridge, no way away from the document, closed with Ctrl+W),
while a foreign address still goes to the browser."""

import subprocess
import unittest

from bridge_pages import free_port, install_fake_browser, js_text, opened, routes_file, wait_report
from orvia_harness import program_windows, start_shell, wait_until

# The report as the preview shows it: the wrapper page "Open in new tab" opens holds it in a
# sandboxed frame (web/src/markdown/model/reportWrapper.ts).
REPORT = r"""<!doctype html><html><head><title>inner</title></head><body><h1>Quarterly figures</h1><script>
let top_shell;
try { top_shell = typeof window.top.__ORVIA_SHELL__; } catch (error) { top_shell = 'blocked'; }
fetch('http://127.0.0.1:7878/report', { method: 'POST',
  body: JSON.stringify({ name: 'report', value: { origin: self.origin, top_shell } }) });
</script></body></html>"""

HOST_PAGE = r"""
document.body.style.margin = '0';
function quarter(left, top, colour, onclick) {
  const element = document.createElement('div');
  element.style.cssText = 'position:fixed;width:50vw;height:50vh;left:' + left + ';top:' + top + ';background:' + colour;
  element.onclick = onclick;
  document.body.appendChild(element);
}
const escape = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
// A session note's "Open": Markdown text, no opener.
quarter('0', '0', 'rgb(200,0,0)', () => {
  const note = URL.createObjectURL(new Blob(['# Note\n\nwritten by the agent'], { type: 'text/markdown;charset=utf-8' }));
  report('note', { returned: window.open(note, '_blank', 'noopener') !== null });
});
// A report's "Open in new tab": the wrapper page, whose load the page awaits.
quarter('50vw', '0', 'rgb(0,200,0)', () => {
  const wrapper = '<!doctype html><html><head><meta charset="utf-8"><title>Quarterly report</title></head><body>' +
    '<iframe sandbox="allow-scripts allow-popups" srcdoc="' + escape(%(report)s) + '"></iframe></body></html>';
  const address = URL.createObjectURL(new Blob([wrapper], { type: 'text/html' }));
  const opened = window.open(address, '_blank');
  report('wrapper', { returned: opened !== null });
});
// A document with a script of its own: no bridge reaches it and it cannot leave.
quarter('0', '50vh', 'rgb(0,0,200)', () => {
  // The message handler is not there for any document's own scripts.
  const script = "const handlers = window.webkit && window.webkit.messageHandlers;" +
    "const forged = handlers && handlers.orvia ? handlers.orvia.postMessage(JSON.stringify({ secret: 'guess'," +
    " command: 'update_pref_set', href: location.href, args: { key: 'doc', value: 'x' } })).then(String, String)" +
    " : Promise.resolve('no handler');" +
    "forged.then((reply) => fetch('http://127.0.0.1:7878/report', { method: 'POST', body: JSON.stringify({" +
    " name: 'document', value: { shell: typeof window.__ORVIA_SHELL__, reply } }) }))" +
    ".then(() => { location.href = 'http://127.0.0.1:%(other)s/away'; })" +
    // The window that opened it answers once the program has decided that navigation.
    ".then(() => new Promise((resolve) => setTimeout(resolve, 0)))" +
    ".then(() => new Promise((resolve) => { addEventListener('message', resolve, { once: true });" +
    " opener.postMessage('navigations decided?', '*'); }))" +
    ".then(() => fetch('http://127.0.0.1:7878/report', { method: 'POST', body: JSON.stringify({ name: 'stayed', value: location.href }) }))" +
    // An empty document the window goes on to, which the page that opened it can reach.
    ".then(() => { opener.postMessage('going blank', '*'); location.href = 'about:blank'; });";
  const page = '<!doctype html><html><head><title>document check</title></head><body>check<script>' + script + '</' + 'script></body></html>';
  window.open(URL.createObjectURL(new Blob([page], { type: 'text/html' })), '_blank');
});
quarter('50vw', '50vh', 'rgb(200,200,0)', () => window.open('https://example.com/foreign-document'));
// The page that opened the document finds no bridge in the empty document it went on to either.
addEventListener('message', (event) => {
  if (event.data !== 'going blank') return;
  const opened = event.source;
  const look = () => {
    let address;
    try { address = opened.location.href; } catch (error) { address = 'blocked'; }
    if (address !== 'about:blank' || opened.document.readyState !== 'complete') { setTimeout(look, 20); return; }
    report('blank', { shell: typeof opened.__ORVIA_SHELL__ });
  };
  look();
});
addEventListener('message', async (event) => {
  if (event.data !== 'navigations decided?') return;
  await navigationsDecided();
  event.source.postMessage('decided', '*');
});
"""


class DocumentsOpenInWindowsOfTheirOwn(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        def prepare(run):
            cls.opened = install_fake_browser(run)
            cls.other_port = free_port()
            run.env["STUB_ROUTES"] = routes_file({"/": HOST_PAGE % {"report": js_text(REPORT), "other": cls.other_port}})
        cls.run_ = run = start_shell(cls, prepare=prepare)
        cls.window = window = run.window
        wait_until(lambda: run.pixel(window, 960, 600) == (200, 200, 0), "the test page")

    def visible_windows(self, name):
        return program_windows(self.run_.process.pid, name)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], check=True)

    def close_with_ctrl_w(self, name):
        """Gives the window the keyboard (a click into it) and presses Ctrl+W."""
        window = self.visible_windows(name)[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, "40", "40", "click", "1", "key", "--clearmodifiers",
                        "ctrl+w"], check=True)
        wait_until(lambda: window not in self.visible_windows(name), f"the window {name!r} to close")

    def test_a_note_and_a_report_each_show_in_a_window_that_ctrl_w_closes(self):
        opened_before = self.documents_opened()
        self.click(960, 200)
        self.assertEqual(wait_report(self.run_.record_dir, "wrapper"), {"returned": True})
        wait_until(lambda: self.visible_windows("Quarterly report"), "the report's window")
        # The report runs in its sandbox there too: an opaque origin, no way to the bridge.
        self.assertEqual(wait_report(self.run_.record_dir, "report"), {"origin": "null", "top_shell": "blocked"})
        self.close_with_ctrl_w("Quarterly report")

        self.click(320, 200)
        self.assertEqual(wait_report(self.run_.record_dir, "note"), {"returned": False})
        wait_until(lambda: self.visible_windows("orvia document"), "the note's window")
        self.close_with_ctrl_w("orvia document")

        self.assertTrue(self.run_.main_windows())
        self.assertIsNone(self.run_.process.poll())
        self.assertEqual(len(self.run_.live_engines()), 1)
        self.assertEqual(self.documents_opened(), opened_before + 2)

    def documents_opened(self):
        return sum(1 for _, message in self.run_.records() if message == "document window opened")

    def test_a_document_has_no_bridge_and_stays_on_its_document(self):
        self.click(320, 600)
        document = wait_report(self.run_.record_dir, "document")
        self.assertEqual(document["shell"], "undefined")
        self.assertEqual(document["reply"], "no handler")
        self.assertTrue(wait_report(self.run_.record_dir, "stayed").startswith("blob:http://127.0.0.1:7878/"))
        self.assertEqual(wait_report(self.run_.record_dir, "blank"), {"shell": "undefined"})
        # Its window, untitled now.
        wait_until(lambda: self.visible_windows("orvia document"), "the document's window")
        self.assertNotIn(f"http://127.0.0.1:{self.other_port}/away", opened(self.opened))
        self.assertFalse(any("key=doc" in message for _, message in self.run_.records()))
        self.close_with_ctrl_w("orvia document")

    def test_a_foreign_address_still_goes_to_the_browser(self):
        self.click(960, 600)
        wait_until(lambda: "https://example.com/foreign-document" in opened(self.opened), "the browser")


if __name__ == "__main__":
    unittest.main()

"""Region capture in the real program: the overlay switched on from the engine's page, the
shortcut pressed through the X server, the leftmost monitor captured from the root window
(which shows a known picture), and a crop that reaches the page as a PNG data URL."""

import base64
import os
import subprocess
import tempfile
import unittest
import zlib

from bridge_pages import SecondServer, free_port, reports, routes_file, wait_report
from orvia_harness import (ShellRun, install_stub, require_free_engine_port,
                           require_no_bundled_executables, wait_until)

SCREEN = (1920, 1080)
# Far from the main window, which opens at the top left or in the middle.
CROP = {"x": 1840, "y": 1000, "w": 64, "h": 48}


def picture_pixel(x, y):
    """The root window's picture: every pixel tells its position."""
    return (x % 256, y % 256, (x // 256) * 16 + y // 256, 255)


def show_picture_on_root_window(test):
    width, height = SCREEN
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows += bytes(picture_pixel(x, y)[:3])
    handle, path = tempfile.mkstemp(suffix=".ppm")
    with os.fdopen(handle, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % SCREEN + bytes(rows))
    test.addCleanup(os.remove, path)
    # display leaves the picture as the root window's background and ends.
    subprocess.run(["display", "-window", "root", path], capture_output=True)


def decode_png_rgba(data):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, idat, header = 8, b"", None
    while position < len(data):
        length = int.from_bytes(data[position:position + 4], "big")
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    assert header[8:13] == bytes([8, 6, 0, 0, 0]), "expected 8-bit RGBA without interlace"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


# Switches the overlay on, then reports every read of the stored frame; after the first
# frame it crops, reads again and crops again. Reports go to the server at `report_port`,
# which keeps answering when the engine is gone.
CAPTURE_PAGE = r"""
(async () => {
  const reportTo = (name, value) => fetch('http://127.0.0.1:%(report_port)d/report',
    { method: 'POST', body: JSON.stringify({ name, value }) });
  await shell.listen('screenshot-captured', (event) => reportTo('event', event.payload));
  await reportTo('overlay', await call('set_overlay_enabled', { enabled: true }));
  for (let n = 1; n < 600; n++) {
    const frame = await call('get_capture_frame');
    const size = frame.ok && frame.value ? frame.value.width + 'x' + frame.value.height : null;
    const prefix = frame.ok && frame.value ? frame.value.dataUrl.slice(0, 22) : null;
    const keys = frame.ok && frame.value ? Object.keys(frame.value) : null;
    await reportTo('poll', { n, size, prefix, keys });
    if (size) {
      await reportTo('crop', await call('crop_captured_region', { rect: %(crop)s }));
      await reportTo('after_crop', await call('get_capture_frame'));
      await reportTo('second_crop', await call('crop_captured_region', { rect: %(crop)s }));
      return;
    }
    await pause(250);
  }
})();
"""


class CaptureTest(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        show_picture_on_root_window(self)
        self.run_ = ShellRun()
        install_stub(self.run_.binaries)
        report_port = free_port()
        routes = routes_file({"/": CAPTURE_PAGE % {"report_port": report_port, "crop": CROP}})
        self.run_.env["STUB_ROUTES"] = routes
        self.report_dir = os.path.join(self.run_.root, "reports")
        self.reports = SecondServer(routes, self.report_dir, report_port)
        self.addCleanup(self.run_.close)
        self.addCleanup(self.reports.stop)
        self.run_.start()
        self.assertEqual(wait_report(self.report_dir, "overlay"), {"ok": True, "value": None})

    def polls(self):
        return [value for name, value in reports(self.report_dir) if name == "poll"]

    def press_shortcut(self):
        subprocess.run(["xdotool", "key", "alt+shift+w"], check=True)


class ShortcutCapturesAndCropReachesThePage(CaptureTest):
    def test_the_leftmost_monitor_is_stored_and_the_crop_arrives_as_png(self):
        # The shortcut works whatever the lock keys say; the session's later tests get them off again.
        subprocess.run(["xdotool", "key", "Num_Lock", "Caps_Lock"], check=True)
        self.addCleanup(subprocess.run, ["xdotool", "key", "Num_Lock", "Caps_Lock"], check=True)
        self.press_shortcut()
        frame = wait_until(lambda: next((p for p in self.polls() if p["size"]), None), "a stored frame")
        self.assertEqual(frame["size"], "%dx%d" % SCREEN)
        self.assertEqual(frame["prefix"], "data:image/png;base64,")
        self.assertEqual(frame["keys"], ["dataUrl", "width", "height"])
        self.run_.wait_record("WARN", "region overlay window not found")

        self.assertEqual(wait_report(self.report_dir, "crop"), {"ok": True, "value": None})
        event = wait_report(self.report_dir, "event")
        self.assertEqual(event["name"], "screenshot.png")
        prefix = "data:image/png;base64,"
        self.assertTrue(event["dataUrl"].startswith(prefix))
        width, height, rows = decode_png_rgba(base64.b64decode(event["dataUrl"][len(prefix):], validate=True))
        self.assertEqual((width, height), (CROP["w"], CROP["h"]))
        expected = [[picture_pixel(CROP["x"] + x, CROP["y"] + y) for x in range(width)] for y in range(height)]
        self.assertEqual(rows, expected, "the crop shows the root window's picture")

        self.assertEqual(wait_report(self.report_dir, "after_crop"), {"ok": True, "value": None})
        self.assertEqual(wait_report(self.report_dir, "second_crop"), {"ok": False, "error": "no captured frame"})
        self.assertEqual([name for name, _ in reports(self.report_dir)].count("event"), 1)


class NothingIsCapturedWhileTheEngineIsDown(CaptureTest):
    def test_the_shortcut_is_blocked_and_logged(self):
        self.run_.kill_engine()
        self.press_shortcut()
        self.run_.wait_record("INFO", "open_region_select blocked: sidecar not ready")
        # Two more reads of the session after the blocked capture.
        last_read = lambda: max((p["n"] for p in self.polls()), default=0)
        seen = last_read()
        wait_until(lambda: last_read() >= seen + 2, "the page to read the session again")
        self.assertEqual([p["size"] for p in self.polls()], [None] * len(self.polls()))
        self.assertNotIn(("WARN", "region overlay window not found"), self.run_.records())


if __name__ == "__main__":
    unittest.main()

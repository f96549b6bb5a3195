"""What the program's web views give their pages besides the command bridge: requests
from the program's own scheme to the engine, links and new windows in the user's
browser, downloads into the download folder, notification permission and clipboard."""

import base64
import json
import os
import subprocess
import unittest

from bridge_pages import SecondServer, free_port, page, routes_file, wait_report
from orvia_harness import (ShellRun, install_stub, read_jsonl, require_free_engine_port,
                           require_no_bundled_executables, wait_until)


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
        cls.run_ = ShellRun()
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
        cls.result = wait_until(report, 60, "the check page's report")

    @classmethod
    def tearDownClass(cls):
        cls.run_.close()

    def test_the_page_runs_on_the_programs_own_origin(self):
        self.assertEqual(self.result["origin"], "orvia://app")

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
        sent = wait_until(lambda: read_jsonl(os.path.join(self.run_.record_dir, "ws.jsonl")), 10, "the socket message")
        self.assertEqual(sent, [{"text": "hello from the app scheme"}])

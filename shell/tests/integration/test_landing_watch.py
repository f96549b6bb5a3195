"""The harness's release of the engine's held page: every landing record the program writes is
found, whether the file is begun anew before or after it or the record arrives in parts, and
releases the page of the engine start that landed. The program is played by the test, which
writes its log and its engine starts; the stub engine takes the releases. And the harness's
reading of the records another process is still writing."""

import json
import os
import shutil
import tempfile
import unittest

from orvia_harness import (LOADED_RECORD, ShellRun, StubProcess, install_stub, raw_requests, read_jsonl,
                           require_free_engine_port, wait_until)

RECORD = f"[2026-12-17][07:00:00][app_lib][INFO] {LOADED_RECORD}\n"
OTHER = "[2026-12-17][07:00:00][app_lib][INFO] navigating webview to sidecar at http://127.0.0.1:7878/\n"

# Steps: ("write", text) appends to the log, ("read",) waits until the watch has read all that
# was written, ("begin anew",) deletes the log as the program does at its size limit,
# ("engine start",) records one more start, ("released", [starts]) waits until the engine was
# asked to release the pages of these starts, in this order.
CASES = [
    ("one landing", [("engine start",), ("write", OTHER + RECORD), ("released", [1])]),
    ("the file begun anew right after the record", [("engine start",), ("write", OTHER), ("read",),
                                                     ("write", RECORD), ("begin anew",), ("write", OTHER),
                                                     ("released", [1])]),
    ("the record in a file begun anew", [("engine start",), ("write", OTHER), ("read",), ("begin anew",),
                                          ("write", RECORD), ("released", [1])]),
    ("a record written in parts", [("engine start",), ("write", RECORD[:20]), ("read",), ("released", []),
                                   ("write", RECORD[20:]), ("released", [1])]),
    ("a restart lands again", [("engine start",), ("write", RECORD), ("released", [1]), ("engine start",),
                               ("write", OTHER + RECORD), ("released", [1, 2])]),
]


class TheLandingWatch(unittest.TestCase):
    def test_each_landing_releases_the_page_of_its_start(self):
        for name, steps in CASES:
            with self.subTest(name):
                require_free_engine_port(self)
                folder = tempfile.mkdtemp(prefix="orvia-landing-")
                self.addCleanup(shutil.rmtree, folder, True)
                engine = StubProcess(install_stub(folder), os.path.join(folder, "records"))
                run = ShellRun(program=install_stub(folder, "not-started"))
                try:
                    os.makedirs(os.path.dirname(run.log_path))
                    os.makedirs(run.record_dir)
                    run.landing_watch.start()
                    written = 0
                    for step in steps:
                        written += self.take(step, run, engine, written)
                    self.assertEqual(run.landing_watch.failures, [])
                finally:
                    run.close()
                    engine.stop()

    def take(self, step, run, engine, written):
        """Takes one step; answers how many bytes it wrote to the log."""
        kind = step[0]
        if kind == "write":
            with open(run.log_path, "a") as log:
                log.write(step[1])
            return len(step[1])
        if kind == "read":
            wait_until(lambda: run.landing_watch.read == written, "the watch to read the log")
        elif kind == "begin anew":
            os.remove(run.log_path)
        elif kind == "engine start":
            with open(os.path.join(run.record_dir, "argv.jsonl"), "a") as starts:
                starts.write(json.dumps({"argv": [], "pid": engine.process.pid}) + "\n")
        elif kind == "released":
            wanted = [f"POST /landed/{start} ".encode() for start in step[1]]
            wait_until(lambda: run.landing_watch.landings == len(wanted), f"{len(wanted)} releases")
            self.assertEqual([raw[:len(w)] for raw, w in zip(landed(engine), wanted)], wanted)
            self.assertEqual(len(landed(engine)), len(wanted))
        return 0


# (what the file holds, the records read from it)
WRITTEN = [
    ("whole lines", b'{"a": 1}\n\n{"b": 2}\n', [{"a": 1}, {"b": 2}]),
    ("a line still being written", b'{"a": 1}\n{"b": ', [{"a": 1}]),
    ("a line cut inside a character", '{"a": 1}\n{"b": "\u00e9'.encode()[:-1], [{"a": 1}]),
    ("nothing yet", b"", []),
]


class TheEngineRecords(unittest.TestCase):
    def test_only_whole_lines_are_records(self):
        folder = tempfile.mkdtemp(prefix="orvia-records-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "requests.jsonl")
        for name, written, records in WRITTEN:
            with self.subTest(name):
                with open(path, "wb") as f:
                    f.write(written)
                self.assertEqual(read_jsonl(path), records)


def landed(engine):
    return [raw for raw in raw_requests(engine.record_dir) if raw.startswith(b"POST /landed/")]


if __name__ == "__main__":
    unittest.main()

"""The updater of the test copy of the program against a local HTTPS release channel: a newer
signed release installs beside the running copy and the restart starts it; everything
unsigned, tampered, replayed, older or equal is refused and the installation stays as it was;
an update replaces only what updates installed, and the user's files and binaries/ stay."""

import base64
import hashlib
import json
import os
import shutil
import stat
import tempfile
import unittest

from bridge_pages import page, reports, routes_file, wait_report, write_routes
from orvia_harness import (ORVIA_TEST_SHELL_BIN, VERSION, ShellRun, install_stub, require_free_engine_port,
                           require_no_bundled_executables, wait_until)
from release_server import MinisignKey, ReleaseServer, make_certificates, manifest, package


def later(minor_steps):
    """A release `minor_steps` minor versions after the program's own (none outside the build's tests)."""
    if not VERSION:
        return ""
    major, minor = VERSION.split(".")[:2]
    return f"{major}.{int(minor) + minor_steps}.0"


NEWER, NEWEST, OLDER = later(1), later(2), "0.0.0"
HEADERS = {"Accept": "application/octet-stream", "Authorization": "Bearer t0k3n"}

# Runs `cycles` checks in a row, each followed by an install when it finds a release, and
# reports them all as REPORT; then restarts or exits when asked to.
PAGE = r"""
(async () => {
  const results = [];
  for (let i = 0; i < CYCLES; i++) {
    const events = [];
    const event = 'updater-download-' + i;
    const unlisten = await shell.listen(event, (record) => events.push(record.payload));
    const check = await call('plugin:updater|check', { headers: HEADERS, timeout: 30000 });
    let install = null;
    if (check.ok && check.value)
      install = await call('plugin:updater|download_and_install', { rid: check.value.rid, headers: HEADERS, onEvent: event });
    unlisten();
    results.push({ check, install, events });
  }
  await report(REPORT, results);
  if (RESTART) await call('plugin:process|restart');
  if (EXIT) await call('plugin:process|exit', { code: 0 });
})();
"""


def page_script(cycles, restart, name="updates", exit_after=False):
    return (PAGE.replace("CYCLES", str(cycles)).replace("HEADERS", json.dumps(HEADERS))
            .replace("REPORT", json.dumps(name)).replace("RESTART", "true" if restart else "false")
            .replace("EXIT", "true" if exit_after else "false"))


def tree(folder):
    """{relative path: sha256 of the content (or the link target)} of everything below `folder`."""
    out = {}
    for base, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(base, name)
            if os.path.islink(path):
                out[os.path.relpath(path, folder)] = "-> " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    out[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return out


class ReleaseChannel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not ORVIA_TEST_SHELL_BIN:
            raise unittest.SkipTest("the test copy of the program is not set")
        for tool in ("openssl", "minisign"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed (make setup installs it)")
        cls.keys = tempfile.mkdtemp(prefix="orvia-release-")
        cls.ca, certificate, key = make_certificates(cls.keys)
        cls.key = MinisignKey(cls.keys, "release")
        cls.other_key = MinisignKey(cls.keys, "other")
        cls.server = ReleaseServer(certificate, key)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.keys, ignore_errors=True)

    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        self.server.routes.clear()
        self.server.requests.clear()

    def start(self, cycles, restart=False, routes=None, record=True):
        """A run whose program folder an earlier install made: the program, the record of that
        install, and the user's binaries/ with the engine. Without `record`, a copy unpacked by
        hand: the program, its VERSION and binaries/."""
        env = {"STUB_ROUTES": routes or routes_file({"/": page_script(cycles, restart)}),
               "ORVIA_TEST_UPDATE_ENDPOINT": self.server.url("/main/latest.json"),
               "ORVIA_TEST_UPDATE_PUBKEY": self.key.pubkey,
               "ORVIA_TEST_UPDATE_CA_FILE": self.ca}
        run = ShellRun(env=env, program=ORVIA_TEST_SHELL_BIN, app_folder=True)
        self.addCleanup(run.close)
        install_stub(run.binaries)
        if record:
            with open(os.path.join(run.app, ".orvia-install"), "w") as f:
                f.write("orvia\n")
        else:
            with open(os.path.join(run.app, "VERSION"), "w") as f:
                f.write(VERSION)
        return run

    def serve_manifests(self, *manifests):
        self.server.routes["/main/latest.json"] = [
            {"body": m if isinstance(m, bytes) else json.dumps(m).encode(),
             "status": 404 if m == b"404" else 200} for m in manifests]

    def test_a_newer_signed_release_installs_beside_the_running_copy_and_the_restart_starts_it(self):
        run = self.start(1, restart=True)
        marker = os.path.join(run.root, "new-copy-started")
        new_program = f"#!/bin/sh\necho started > {marker}\n".encode()
        release = package({"orvia": (0o755, new_program), "lib/data.bin": (0o644, os.urandom(300_000))})
        self.server.routes["/redirect"] = [{"status": 302, "headers": {
            "Location": self.server.url(f"/orvia-{NEWER}.tar.gz", host="localhost")}}]
        self.server.routes[f"/orvia-{NEWER}.tar.gz"] = [{"body": release}]
        self.serve_manifests(manifest(NEWER, self.server.url("/redirect"),
                                      self.key.sign(release, f"timestamp:1765843200\tversion:{NEWER}", self.keys)))
        old = tree(run.app)
        binaries = tree(run.binaries)
        run.start()

        [result] = wait_report(run.record_dir, "updates")
        self.assertEqual(result["check"], {"ok": True, "value": {
            "rid": 1, "version": NEWER, "currentVersion": VERSION, "date": "2026-12-01T00:00:00Z",
            "body": f"Release {NEWER}"}})
        self.assertEqual(result["install"], {"ok": True, "value": None})
        events = result["events"]
        self.assertEqual(events[0], {"event": "Started", "data": {"contentLength": len(release)}})
        self.assertEqual(events[-1], {"event": "Finished"})
        self.assertEqual(sum(e["data"]["chunkLength"] for e in events[1:-1]), len(release))
        self.assertGreater(len(events), 3)

        # The new copy is in place with the user's binaries/, the old one kept, nothing else
        # left beside them.
        with open(run.program, "rb") as f:
            self.assertEqual(f.read(), new_program)
        self.assertEqual(tree(run.binaries), binaries)
        with open(os.path.join(run.app, ".orvia-install")) as record:
            self.assertEqual(record.read(), "/kinds\nlib/\nlib/data.bin\norvia\n")
        # The old copy's record is written anew, telling the kinds of what it holds.
        old[".orvia-install"] = hashlib.sha256(b"/kinds\norvia\n").hexdigest()
        self.assertEqual(tree(run.app + ".previous"),
                         {path: digest for path, digest in old.items() if not path.startswith("binaries")})
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n.startswith((".", "app"))), ["app", "app.previous"])

        # The headers reach the channel as given; the token stays with the channel's own host.
        [on_manifest] = self.server.requests_of("/main/latest.json")
        [on_redirect] = self.server.requests_of("/redirect")
        [on_package] = self.server.requests_of(f"/orvia-{NEWER}.tar.gz")
        for headers in (on_manifest, on_redirect):
            self.assertEqual((headers.get("Authorization"), headers.get("Accept")), ("Bearer t0k3n", HEADERS["Accept"]))
        self.assertNotIn("Authorization", on_package)
        self.assertEqual(on_package.get("Accept"), HEADERS["Accept"])

        for record in (f"update manifest fetched component=updater op=check current={VERSION} version={NEWER} "
                       "result=newer auth=bearer token_len=5",
                       f"update signature verified component=updater op=verify version={NEWER}",
                       f"update installed component=updater op=install version={NEWER} previous={VERSION}"):
            self.assertIn(("INFO", record), run.records())
        with open(run.log_path, encoding="utf-8") as log:
            self.assertNotIn("t0k3n", log.read())

        wait_until(lambda: os.path.exists(marker), "the new copy to be started")

    def test_unsigned_tampered_replayed_older_or_equal_releases_are_refused(self):
        good = package({"orvia": (0o755, b"#!/bin/sh\n")})
        signed = self.key.sign(good, f"version:{NEWER}", self.keys)
        flipped = bytearray(good)
        flipped[len(flipped) // 2] ^= 1
        escaping = package({"orvia": (0o755, b"#!/bin/sh\n"), "../outside": (0o644, b"x")})
        nul_name = package({"orvia": (0o755, b"#!/bin/sh\n"), "beside": (0o600, b"x")}, {"beside": "..\0/beside"})
        routes = {"/good.tar.gz": good, "/flipped.tar.gz": bytes(flipped), "/escaping.tar.gz": escaping,
                  "/nul-name.tar.gz": nul_name}
        for path, body in routes.items():
            self.server.routes[path] = [{"body": body}]
        self.server.routes["/huge.tar.gz"] = [{"body": good, "content_length": 2 << 30}]
        self.server.routes["/to-plain-http"] = [{"status": 302, "headers": {
            "Location": f"http://127.0.0.1:{self.server.port}/good.tar.gz"}}]
        url = self.server.url
        refused = {"ok": False, "error": "update signature verification failed"}
        cases = [
            ("tampered package", manifest(NEWER, url("/flipped.tar.gz"), signed), refused),
            ("another key", manifest(NEWER, url("/good.tar.gz"),
                                     self.other_key.sign(good, f"version:{NEWER}", self.keys)), refused),
            ("replayed as newer", manifest(NEWEST, url("/good.tar.gz"), signed), refused),
            ("unsigned", manifest(NEWER, url("/good.tar.gz"), base64.b64encode(b"no signature").decode()), refused),
            ("entry leaving the package", manifest(NEWER, url("/escaping.tar.gz"),
                                                   self.key.sign(escaping, f"version:{NEWER}", self.keys)),
             {"ok": False, "error": 'update package holds a path with "..": ../outside'}),
            ("NUL inside a name", manifest(NEWER, url("/nul-name.tar.gz"),
                                           self.key.sign(nul_name, f"version:{NEWER}", self.keys)),
             {"ok": False, "error": "update package holds a name with a control character: ..\\x00/beside"}),
            ("redirect to plain HTTP", manifest(NEWER, url("/to-plain-http"), signed),
             {"ok": False, "error": "update download failed: redirected to an address that is not HTTPS"}),
            ("announced over 1 GiB", manifest(NEWER, url("/huge.tar.gz"), signed),
             {"ok": False, "error": "update download failed: package larger than 1 GiB"}),
        ]
        checks = [
            ("equal version", manifest(VERSION, url("/good.tar.gz"), signed), {"ok": True, "value": None}),
            ("older version", manifest(OLDER, url("/good.tar.gz"), signed), {"ok": True, "value": None}),
            ("HTTP 404", b"404", {"ok": False, "error": "update check failed: HTTP 404"}),
            ("bad JSON", b"{not json", {"ok": False, "error": "update check failed: manifest is not valid JSON"}),
            ("manifest over 1 MiB", b" " * (1024 * 1024 + 1),
             {"ok": False, "error": "update check failed: manifest larger than 1 MiB"}),
        ]
        run = self.start(len(cases) + len(checks))
        self.serve_manifests(*[m for _, m, _ in cases + checks])
        old = tree(run.app)
        beside = sorted(os.listdir(run.root))
        mode_above = stat.S_IMODE(os.stat(run.root).st_mode)
        run.start()

        results = wait_report(run.record_dir, "updates")
        for (name, _, answer), result in zip(cases, results):
            self.assertTrue(result["check"]["ok"], name)
            self.assertEqual(result["install"], answer, name)
            self.assertNotIn({"event": "Finished"}, result["events"], name)
        for (name, _, answer), result in zip(checks, results[len(cases):]):
            self.assertEqual(result["check"], answer, name)
            self.assertIsNone(result["install"], name)
        self.assertEqual(tree(run.app), old)
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n not in ("data", "engine-records", "output.txt")),
                         sorted(n for n in beside if n not in ("data", "engine-records", "output.txt")))
        self.assertEqual(stat.S_IMODE(os.stat(run.root).st_mode), mode_above)
        self.assertIn(("ERROR", "update check failed component=updater op=check err=update check failed: HTTP 404 "
                                "auth=bearer token_len=5"), run.records())
        self.assertIn(("ERROR", f"update signature verification failed component=updater op=verify version={NEWEST} "
                                f"err=the trusted comment does not name version {NEWEST}"), run.records())

    def release(self, version, program, version_file="lib/version", files=None):
        """A signed package of `version`: `program` as orvia, a file naming the version and `files`
        ({name: (mode, bytes)})."""
        data = package({"orvia": (0o755, program), version_file: (0o644, version.encode()), **(files or {})})
        self.server.routes[f"/orvia-{version}.tar.gz"] = [{"body": data}]
        return manifest(version, self.server.url(f"/orvia-{version}.tar.gz"),
                        self.key.sign(data, f"version:{version}", self.keys))

    def test_two_updates_keep_the_users_files_and_binaries_and_wait_for_the_restart_between(self):
        with open(ORVIA_TEST_SHELL_BIN, "rb") as f:
            program = f.read()
        self.serve_manifests(self.release(NEWER, program), self.release(NEWEST, program))
        # The first run installs the newer release, is refused a second install and restarts
        # into the new copy, which installs the newest and exits.
        shell_page = {"per_start": [
            {"body": page(page_script(2, restart=True)), "content_type": "text/html; charset=utf-8"},
            {"body": page(page_script(1, restart=False, name="after-restart", exit_after=True)),
             "content_type": "text/html; charset=utf-8"}]}
        run = self.start(0, routes=write_routes({"/": shell_page, "POST /report": {"body": "ok"}}))
        with open(os.path.join(run.binaries, "my-notes.txt"), "w") as f:
            f.write("the user's")
        with open(os.path.join(run.root, "notes.txt"), "w") as f:
            f.write("beside the program")
        binaries = tree(run.binaries)
        run.start()

        self.assertEqual(run.wait_exit(), 0)
        answers = dict(reports(run.record_dir))
        installed, again = answers["updates"]
        self.assertEqual(installed["install"], {"ok": True, "value": None})
        self.assertEqual(again["check"]["value"]["version"], NEWEST)
        self.assertEqual(again["install"], {"ok": False, "error": "an update is installed already; restart to finish"})
        [after] = answers["after-restart"]
        self.assertEqual(after["install"], {"ok": True, "value": None})

        for folder, version in ((run.app, NEWEST), (run.app + ".previous", NEWER)):
            with open(os.path.join(folder, "lib", "version")) as f:
                self.assertEqual(f.read(), version)
        self.assertEqual(tree(run.binaries), binaries)
        self.assertFalse(os.path.exists(os.path.join(run.app + ".previous", "binaries")))
        with open(os.path.join(run.root, "notes.txt")) as f:
            self.assertEqual(f.read(), "beside the program")
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n.startswith((".", "app"))), ["app", "app.previous"])
        # Both runs started the engine from the user's binaries/.
        self.assertEqual(len(run.engine_starts()), 2)

    def start_refused_for_a_users_file(self, run):
        """Puts a user's file beside the program, starts `run` and checks that the install is
        refused naming it, with the program's folder and what stands beside it left as they were."""
        notes = os.path.join(run.app, "notes.txt")
        with open(notes, "w") as f:
            f.write("the user's")
        old = tree(run.app)
        beside = sorted(os.listdir(run.root))
        run.start()

        [result] = wait_report(run.record_dir, "updates")
        self.assertEqual(result["install"], {
            "ok": False, "error": "install location holds something no update installed: " + notes})
        self.assertEqual(tree(run.app), old)
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n not in ("data", "engine-records", "output.txt")),
                         sorted(n for n in beside if n not in ("data", "engine-records", "output.txt")))

    def test_a_folder_holding_what_no_update_installed_is_refused_and_left_as_it_is(self):
        run = self.start(1)
        self.serve_manifests(self.release(NEWER, b"#!/bin/sh\n"))
        self.start_refused_for_a_users_file(run)
        self.assertEqual(self.server.requests_of(f"/orvia-{NEWER}.tar.gz"), [])  # nothing downloaded for nothing

    def test_a_copy_unpacked_by_hand_updates_and_gets_the_record(self):
        run = self.start(1, record=False)
        self.serve_manifests(self.release(NEWER, b"#!/bin/sh\n", version_file="VERSION"))
        old = tree(run.app)
        binaries = tree(run.binaries)
        run.start()

        [result] = wait_report(run.record_dir, "updates")
        self.assertEqual(result["install"], {"ok": True, "value": None})
        with open(os.path.join(run.app, "VERSION")) as f:
            self.assertEqual(f.read(), NEWER)
        with open(os.path.join(run.app, ".orvia-install")) as record:
            self.assertEqual(record.read(), "/kinds\nVERSION\norvia\n")
        self.assertEqual(tree(run.binaries), binaries)
        previous = tree(run.app + ".previous")
        # The old copy has the record of what it holds, so that the next update may remove it.
        with open(os.path.join(run.app + ".previous", ".orvia-install")) as record:
            self.assertEqual(record.read(), "/kinds\nVERSION\norvia\n")
        del previous[".orvia-install"]
        self.assertEqual(previous, {path: digest for path, digest in old.items() if not path.startswith("binaries")})
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n.startswith((".", "app"))), ["app", "app.previous"])

    def test_after_adopting_a_copy_unpacked_by_hand_the_next_update_drops_a_file_and_a_folder(self):
        with open(ORVIA_TEST_SHELL_BIN, "rb") as f:
            program = f.read()
        helper = {"lib/helper": (0o755, b"#!/bin/sh\n"), "share/icons/orvia.png": (0o644, b"png")}
        self.serve_manifests(self.release(NEWER, program, version_file="VERSION", files=helper),
                             self.release(NEWEST, program, version_file="VERSION"))
        # The hand-unpacked copy installs the newer release and restarts into it, which installs
        # the newest (no lib/helper, no share/) and exits.
        shell_page = {"per_start": [
            {"body": page(page_script(1, restart=True)), "content_type": "text/html; charset=utf-8"},
            {"body": page(page_script(1, restart=False, name="after-restart", exit_after=True)),
             "content_type": "text/html; charset=utf-8"}]}
        run = self.start(0, routes=write_routes({"/": shell_page, "POST /report": {"body": "ok"}}), record=False)
        for name, (mode, data) in helper.items():
            os.makedirs(os.path.dirname(os.path.join(run.app, name)), exist_ok=True)
            with open(os.path.join(run.app, name), "wb") as f:
                f.write(data)
        binaries = tree(run.binaries)
        run.start()

        self.assertEqual(run.wait_exit(), 0)
        answers = dict(reports(run.record_dir))
        [first] = answers["updates"]
        self.assertEqual(first["install"], {"ok": True, "value": None})
        [second] = answers["after-restart"]
        self.assertEqual(second["check"]["value"]["version"], NEWEST)
        self.assertEqual(second["install"], {"ok": True, "value": None})
        with open(os.path.join(run.app, ".orvia-install")) as record:
            self.assertEqual(record.read(), "/kinds\nVERSION\norvia\n")
        for folder, version in ((run.app, NEWEST), (run.app + ".previous", NEWER)):
            with open(os.path.join(folder, "VERSION")) as f:
                self.assertEqual(f.read(), version)
        self.assertFalse(os.path.exists(os.path.join(run.app, "lib")))
        self.assertTrue(os.path.isfile(os.path.join(run.app + ".previous", "share", "icons", "orvia.png")))
        self.assertEqual(tree(run.binaries), binaries)
        self.assertEqual(sorted(n for n in os.listdir(run.root) if n.startswith((".", "app"))), ["app", "app.previous"])

    def test_a_copy_unpacked_by_hand_with_a_users_file_beside_the_program_is_refused(self):
        run = self.start(1, record=False)
        self.serve_manifests(self.release(NEWER, b"#!/bin/sh\n", version_file="VERSION"))
        self.start_refused_for_a_users_file(run)
        self.assertFalse(os.path.exists(os.path.join(run.app, ".orvia-install")))


if __name__ == "__main__":
    unittest.main()

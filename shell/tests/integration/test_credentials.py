"""Credential entries that another program of the user wrote: a value that is not text; and
the update token of the environment, which no child of the program inherits."""

import subprocess
import unittest

from bridge_pages import routes_file, secret_tool, wait_report
from orvia_harness import (VERSION, ShellRun, children, install_stub, require_free_engine_port,
                           require_no_bundled_executables)


def descendants(pid):
    found = []
    for child, _ in children(pid):
        found += [child] + descendants(child)
    return found


def environment_names(pid):
    with open(f"/proc/{pid}/environ", "rb") as f:
        return [entry.partition(b"=")[0].decode("utf-8", "replace") for entry in f.read().split(b"\0") if entry]

PAGE = r"""
(async () => {
  await report('read', {
    token: await call('get_update_token'),
    pref: await call('update_pref_get', { key: 'update-token' }),
    version: await call('plugin:app|version'),
  });
})();
"""


class AnUpdateTokenEntryThatIsNotText(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        subprocess.run(["secret-tool", "store", "--label=orvia test", "service", "orvia", "username", "update-token"],
                       input=b"tok\xff\xfeen", check=True)
        self.addCleanup(secret_tool, "clear", "service", "orvia", "username", "update-token")
        self.run_ = ShellRun(env={"STUB_ROUTES": routes_file({"/": PAGE}), "ORVIA_UPDATE_TOKEN": "env-t0k3n"})
        self.addCleanup(self.run_.close)
        install_stub(self.run_.binaries)

    def test_falls_back_to_the_environment_which_no_child_inherits(self):
        self.run_.start()
        read = wait_report(self.run_.record_dir, "read")
        self.assertEqual(read, {"token": {"ok": True, "value": "env-t0k3n"}, "pref": {"ok": True, "value": None},
                                "version": {"ok": True, "value": VERSION}})
        self.assertIsNone(self.run_.process.poll())
        records = self.run_.records()
        self.assertIn(("WARN", "update token read failed component=updater op=get_token source=keychain result=err "
                               "err=credential entry is not valid text"), records)
        self.assertIn(("INFO", "update token resolved component=updater op=get_token source=env result=hit "
                               "token_len=9"), records)
        self.assertIn(("INFO", "update pref read component=updater op=pref_get key=update-token result=miss"), records)
        with open(self.run_.log_path, "rb") as log:
            text = log.read()
            self.assertNotIn(b"tok\xff", text)
            self.assertNotIn(b"env-t0k3n", text)
        # The page has answered, so the web view's processes and the engine all run by now.
        # (The program's own /proc environ is the one it was started with, whatever it drops.)
        helpers = descendants(self.run_.process.pid)
        self.assertGreaterEqual(len(helpers), 2)
        for pid in helpers:
            try:
                names = environment_names(pid)
            except (FileNotFoundError, ProcessLookupError):
                continue  # ended meanwhile
            self.assertNotIn("ORVIA_UPDATE_TOKEN", names, pid)


if __name__ == "__main__":
    unittest.main()

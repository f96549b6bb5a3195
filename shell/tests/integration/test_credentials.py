"""Credential entries that another program of the user wrote: a value that is not text."""

import subprocess
import unittest

from bridge_pages import routes_file, secret_tool, wait_report
from orvia_harness import ShellRun, install_stub, require_free_engine_port, require_no_bundled_executables

PAGE = r"""
(async () => {
  await report('read', {
    token: await call('get_update_token'),
    pref: await call('update_pref_get', { key: 'update-token' }),
    version: await call('plugin:app|version'),
  });
})();
"""


class ACredentialEntryThatIsNotText(unittest.TestCase):
    def setUp(self):
        require_no_bundled_executables(self)
        require_free_engine_port(self)
        subprocess.run(["secret-tool", "store", "--label=orvia test", "service", "orvia", "username", "update-token"],
                       input=b"tok\xff\xfeen", check=True)
        self.addCleanup(secret_tool, "clear", "service", "orvia", "username", "update-token")
        self.run_ = ShellRun(env={"STUB_ROUTES": routes_file({"/": PAGE})})
        self.addCleanup(self.run_.close)
        install_stub(self.run_.binaries)

    def test_is_answered_as_an_error_and_the_program_lives(self):
        self.run_.start()
        read = wait_report(self.run_.record_dir, "read", timeout=60)
        error = {"ok": False, "error": "credential entry is not valid text"}
        self.assertEqual(read, {"token": error, "pref": error, "version": {"ok": True, "value": "0.3.4"}})
        self.assertIsNone(self.run_.process.poll())
        self.assertIn(("WARN", "update token read failed component=updater op=get_token source=keychain result=err "
                               "err=credential entry is not valid text"), self.run_.records())
        with open(self.run_.log_path, "rb") as log:
            self.assertNotIn(b"tok\xff", log.read())


if __name__ == "__main__":
    unittest.main()

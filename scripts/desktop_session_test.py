"""Desktop sessions that run at once, each in a network namespace of its own, keep their displays."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "desktop-session")


def namespaces_allowed():
    return shutil.which("unshare") is not None and subprocess.run(
        ["unshare", "--net", "true"], stderr=subprocess.DEVNULL).returncode == 0


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdpyinfo") and namespaces_allowed(),
                     "needs Xvfb, xdpyinfo and network namespaces (make setup installs the first two)")
class SessionsInNamespacesOfTheirOwn(unittest.TestCase):
    def test_a_session_begun_and_ended_beside_another_leaves_it_its_display(self):
        with tempfile.TemporaryDirectory() as folder:
            began = os.path.join(folder, "first-began")
            go_on = os.path.join(folder, "go-on")
            # The first session waits until the second one has come and gone, then asks its display.
            first = subprocess.Popen(
                ["unshare", "--net", SESSION, "sh", "-c",
                 f'echo "$DISPLAY" > {began}; while [ ! -e {go_on} ]; do sleep 0.05; done; '
                 'xdpyinfo >/dev/null && echo "$DISPLAY"'],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            self.addCleanup(first.kill)
            deadline = time.monotonic() + 60
            while not os.path.exists(began) and first.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertTrue(os.path.exists(began), "the first session to start")
            second = subprocess.run(["unshare", "--net", SESSION, "sh", "-c", 'echo "$DISPLAY"'],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(second.returncode, 0, second.stderr)
            open(go_on, "w").close()
            out, err = first.communicate(timeout=60)
            with open(began) as shown:
                display = shown.read().strip()
            self.assertEqual((first.returncode, out.strip()), (0, display), err)
            self.assertNotEqual(second.stdout.strip(), display)


if __name__ == "__main__":
    unittest.main()

"""The cached clang-tidy run of make check: a file that passed is not checked again until
something clang-tidy reads for it changes, and then it is."""
import json
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "clang-tidy-cached"

CONFIG = "Checks: '-*,modernize-use-nullptr'\nWarningsAsErrors: '*'\nHeaderFilterRegex: '/src/'\n"
HEADER = "#pragma once\nint* first();\n"
SOURCE = ('#include "lib.h"\n'
          "typedef int Count;\n"
          "int* first() {\n"
          "  int* unset = 0;  // NOLINT(modernize-use-nullptr)\n"
          "#ifdef WITH_SECOND\n"
          "  int* second = 0;\n"
          "  (void)second;\n"
          "#endif\n"
          "  return unset;\n"
          "}\n")


def drop_nolint(root):
    path = root / "src/lib.cc"
    path.write_text(path.read_text().replace("  // NOLINT(modernize-use-nullptr)", ""))


def header_finding(root):
    (root / "src/lib.h").write_text(HEADER + "inline int* none() { return 0; }\n")


def config_finding(root):
    (root / ".clang-tidy").write_text(CONFIG.replace("modernize-use-nullptr", "modernize-use-nullptr,modernize-use-using"))


def define_finding(root):
    database = root / "build/compile_commands.json"
    entries = json.loads(database.read_text())
    entries[0]["arguments"].insert(1, "-DWITH_SECOND")
    database.write_text(json.dumps(entries))


class ClangTidyCachedTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tidy-cache-"))
        (self.root / "src").mkdir()
        (self.root / "build").mkdir()
        (self.root / ".clang-tidy").write_text(CONFIG)
        (self.root / "src/lib.h").write_text(HEADER)
        (self.root / "src/lib.cc").write_text(SOURCE)
        source = str(self.root / "src/lib.cc")
        entry = {"directory": str(self.root / "build"), "file": source,
                 "arguments": ["c++", "-std=c++17", "-c", source, "-o", "lib.o"]}
        (self.root / "build/compile_commands.json").write_text(json.dumps([entry]))

    def tearDown(self):
        subprocess.run(["rm", "-rf", str(self.root)], check=True)

    def run_tidy(self):
        return subprocess.run([str(SCRIPT), str(self.root / "build"), "/src/", "-j", "1"],
                              capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))

    def test_a_file_that_passed_is_not_checked_again_while_nothing_changed(self):
        first = self.run_tidy()
        self.assertEqual(first.returncode, 0, first.stdout + first.stderr)
        self.assertIn("1 files, 1 checked", first.stdout)
        again = self.run_tidy()
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertIn("1 files, 0 checked, 1 unchanged since they passed, 0 failed", again.stdout)

    def test_a_change_to_what_clang_tidy_reads_is_checked_again(self):
        for name, change in [("a NOLINT comment dropped", drop_nolint),
                             ("a finding in an included header", header_finding),
                             ("a check turned on in the configuration", config_finding),
                             ("a definition in the compile command", define_finding)]:
            with self.subTest(name):
                self.setUp()
                passed = self.run_tidy()
                self.assertEqual(passed.returncode, 0, passed.stdout + passed.stderr)
                change(self.root)
                failed = self.run_tidy()
                self.assertEqual(failed.returncode, 1, failed.stdout + failed.stderr)
                self.assertRegex(failed.stdout, r"\[modernize-use-(nullptr|using)")
                self.assertIn("1 checked", failed.stdout)
                self.tearDown()

    def test_a_file_that_failed_is_checked_every_time(self):
        drop_nolint(self.root)
        for _ in range(2):
            result = self.run_tidy()
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("1 checked", result.stdout)


if __name__ == "__main__":
    unittest.main()

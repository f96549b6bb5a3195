"""The layer check over small trees: which includes it refuses and which it lets pass."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("check_shell_layers", os.path.join(HERE, "check-shell-layers"))
spec = importlib.util.spec_from_loader(loader.name, loader)
layers = importlib.util.module_from_spec(spec)
loader.exec_module(layers)


class CheckShellLayers(unittest.TestCase):
    def faults(self, files):
        with tempfile.TemporaryDirectory() as src:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as f:
                    f.write(text)
            return layers.include_faults(src)

    def test_includes(self):
        cases = [
            ("a lower folder includes a higher one", {"platform/lock.h": '#include "app/single_instance.h"\n'},
             ["platform/lock.h: includes app/, which platform/ may not use"]),
            ("the ground includes a folder above it", {"core/x.cc": '#include "log/log.h"\n'},
             ["core/x.cc: includes log/, which core/ may not use"]),
            ("two folders of one floor", {"capture/x.cc": '#include "commands/app_commands.h"\n'},
             ["capture/x.cc: includes commands/, which capture/ may not use"]),
            ("a folder the table does not name", {"extra/x.cc": "\n"},
             ["extra/: a folder the layer table does not name"]),
            ("a higher folder includes a lower one", {"app/x.cc": '#include "platform/tray.h"\n'}, []),
            ("a folder includes itself", {"engine/x.cc": '#include "engine/engine_boot.h"\n'}, []),
            ("a test assembles what it drives", {"engine/x_test.cc": '#include "app/test_fakes.h"\n'}, []),
            ("a fake of a higher folder's facility", {"commands/fake_store.h": '#include "app/application.h"\n'}, []),
            ("the process entry", {"main.cc": '#include "app/run.h"\n'}, []),
            ("a system header", {"core/x.cc": "#include <string>\n"}, []),
            ("the raw engine port channels past the owner check",
             {"app/x.cc": '#include "engine/engine_link.h"\n', "engine/engine_boot.cc": '#include "engine/engine_link.h"\n'},
             ["app/x.cc: includes engine/engine_link.h, which only engine/engine_link.cc, engine/engine_port.cc may use",
              "engine/engine_boot.cc: includes engine/engine_link.h, which only engine/engine_link.cc, "
              "engine/engine_port.cc may use"]),
            ("the owner check and the tests use them", {"engine/engine_port.cc": '#include "engine/engine_link.h"\n',
                                                       "engine/x_test.cc": '#include "engine/engine_link.h"\n'}, []),
        ]
        for name, files, faults in cases:
            with self.subTest(name):
                self.assertEqual(self.faults(files), faults)

    def test_the_table_has_no_circle(self):
        self.assertEqual(layers.table_faults(), [])

    def test_the_shell_holds_its_layers(self):
        self.assertEqual(layers.include_faults(os.path.join(HERE, "..", "shell", "src")), [])


if __name__ == "__main__":
    unittest.main()

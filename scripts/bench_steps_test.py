"""The benchmark step runner: every step runs, and the failed ones are named at the end."""

import importlib.machinery
import importlib.util
import io
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("bench_steps", os.path.join(HERE, "bench-steps"))
spec = importlib.util.spec_from_loader(loader.name, loader)
bench_steps = importlib.util.module_from_spec(spec)
loader.exec_module(bench_steps)


class BenchSteps(unittest.TestCase):
    def test_steps(self):
        cases = [
            ("all pass", {"a": 0, "b": 0}, 0, ["bench: all 2 steps passed"]),
            ("the first fails, the rest still run", {"a": 2, "b": 0, "c": 0}, 1,
             ["bench: 1 of 3 steps failed:", "  step 1 (exit 2): a"]),
            ("two fail, a signal among them", {"a": 0, "b": -9, "c": 1}, 1,
             ["bench: 2 of 3 steps failed:", "  step 2 (exit -9): b", "  step 3 (exit 1): c"]),
        ]
        for name, codes, exit_code, summary in cases:
            with self.subTest(name):
                ran, out = [], io.StringIO()

                def run(step):
                    ran.append(step)
                    return codes[step]

                self.assertEqual(bench_steps.run_steps(list(codes), run, out), exit_code)
                self.assertEqual(ran, list(codes))
                lines = out.getvalue().splitlines()
                self.assertEqual(lines[-len(summary):], summary)

    def test_a_real_step_that_fails(self):
        out = io.StringIO()
        self.assertEqual(bench_steps.run_steps(["exit 3", "true"], out=out), 1)
        self.assertIn("  step 1 (exit 3): exit 3", out.getvalue().splitlines())


if __name__ == "__main__":
    unittest.main()

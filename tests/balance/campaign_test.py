#!/usr/bin/python3
"""tools/balance playing real campaigns with the game named on the command line."""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import time
import unittest
import unittest.mock

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "balance")
loader = importlib.machinery.SourceFileLoader("balance", TOOL)
balance = importlib.util.module_from_spec(importlib.util.spec_from_loader("balance", loader))
loader.exec_module(balance)

BINARY = None


class LateLines:
    """A game's output whose result lines reach the tool half a second late, as on a loaded
    machine, while the game plays on."""

    def __init__(self, file):
        self.file = file

    def __iter__(self):
        for line in self.file:
            if line.startswith("level "):
                time.sleep(0.5)
            yield line

    def __getattr__(self, name):
        return getattr(self.file, name)


class LateReader(subprocess.Popen):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.stdout = LateLines(self.stdout)


def outcomes(tries):
    return {index: [(t.won, t.seconds, t.money, t.deaths) for t in played]
            for index, played in tries.items()}


class Campaigns(unittest.TestCase):
    def test_a_campaign_plays_the_same_however_late_its_lines_are_read(self):
        # With one death per level every lost try leaves its level, and the next index starts
        # from the save as that try's result screen left it, never from wherever the game had
        # got to by the time the line was read. Over four indices the newcomer loses at least
        # one before the last, whatever the crowd's latest tuning.
        def play():
            return outcomes(balance.campaign(BINARY, "novice", 6, 3, 6, 1, 20, 15)[2])

        prompt = play()
        self.assertTrue(any(not won for index in (3, 4, 5) for won, *_ in prompt[index]),
                        prompt)
        with unittest.mock.patch.object(balance.subprocess, "Popen", LateReader):
            late = play()
        self.assertEqual(prompt, late)

    def test_a_try_past_its_time_limit_is_lost_its_level_left_and_the_report_says_so(self):
        # A quarter of a minute ends every try at indices 0 and 1 long before a boss comes.
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run(
                [TOOL, out, "--binary", BINARY, "--bots", "skilled",
                 "--seeds", "2", "--last", "1", "--try-minutes", "0.25"],
                capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(os.path.join(out, "balance.md"), encoding="utf-8") as report:
                text = report.read()
        self.assertIn("Tries stopped by the 0.25-minute limit of a try (lost, their level "
                      "left): 2: skilled seed 2 at index 0, skilled seed 2 at index 1.", text)
        self.assertIn("| 0 | 0/1 | - | 1 |", text)

    def test_limits_the_game_cannot_count_are_refused(self):
        for option, value in (("--try-minutes", "0"), ("--minutes", "0.001"),
                              ("--try-minutes", "soon")):
            with self.subTest(option=option, value=value):
                run = subprocess.run([TOOL, "--binary", BINARY, option, value],
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 2)
                self.assertIn(option, run.stderr)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    sys.exit(unittest.main())

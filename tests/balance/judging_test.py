#!/usr/bin/python3
"""How tools/balance judges the curve's time targets, on made-up campaigns."""

import importlib.machinery
import importlib.util
import os
import sys
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "balance")
loader = importlib.machinery.SourceFileLoader("balance", TOOL)
balance = importlib.util.module_from_spec(importlib.util.spec_from_loader("balance", loader))
loader.exec_module(balance)


def win(index, seconds):
    line = (f"level {index}: win in {seconds} s, creature level 5, money 10, earned 10, "
            f"cell price 150, deaths 0, kinds 2")
    return balance.Try(balance.LINE.match(line))


def skilled(times):
    """One skilled campaign per seed; times[index] lists each seed's winning time there."""
    seeds = len(next(iter(times.values())))
    return [("skilled", seed, {index: [win(index, times[index][seed])] for index in times})
            for seed in range(seeds)]


def time_row(times):
    first, last = min(times), max(times)
    rows = [t for t in balance.skilled_targets(skilled(times), first, last)
            if t.name.startswith("skilled median time")]
    return rows[0] if rows else None


class TimeToWinEnds(unittest.TestCase):
    def test_only_the_named_ends_are_judged_in_seconds(self):
        # Two runs of indices 0-10 whose index 10 took 119.6 and 121.0 s: both read "2.0 min",
        # and index 10 is no end the curve names, so both are judged alike.
        for late in (119.6, 121.0):
            with self.subTest(late=late):
                row = time_row({i: [134.2] for i in range(10)} | {10: [late]})
                self.assertTrue(row.met, row.figure)
                self.assertNotIn("index 10", row.name + row.figure)
                self.assertIn("index 0: 134.2 s (about 120: 90-150)", row.figure)

    def test_each_end_is_held_to_a_quarter_of_its_time(self):
        cases = [  # index 0, index 30, met
            (150.0, 240.0, True), (150.1, 240.0, False), (90.0, 300.0, True),
            (120.0, 179.9, False), (120.0, 300.1, False), (89.9, 240.0, False)]
        for start, end, met in cases:
            with self.subTest(start=start, end=end):
                times = {i: [rise] for i, rise in ((i, 150.0 + 3 * i) for i in range(31))}
                times[0], times[30] = [start], [end]
                row = time_row(times)
                self.assertEqual(row.met, met, row.figure)
                self.assertIn("about 2 min at index 0 and about 4 min at index 30", row.name)

    def test_a_run_between_the_ends_has_no_ends_to_judge(self):
        self.assertIsNone(time_row({i: [100.0 + i] for i in range(5, 21)}))

    def test_an_end_without_a_win_is_not_met(self):
        times = {0: [130.0], 1: [131.0]}
        runs = skilled(times)
        runs[0][2][0] = []
        row = [t for t in balance.skilled_targets(runs[:1], 0, 1)
               if t.name.startswith("skilled median time")][0]
        self.assertFalse(row.met)
        self.assertIn("index 0: - s", row.figure)


if __name__ == "__main__":
    sys.exit(unittest.main())

#!/usr/bin/env python3
"""The layer table's own checks: a table whose layers reach each other is refused."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import check_include_layers as layers  # noqa: E402


def table(*rows):
    return [(name, f"src/{name}/", allowed) for name, allowed in rows]


class TableCycles(unittest.TestCase):
    def test_a_table_in_layers_has_no_cycle(self):
        rows = table(("base", []), ("mid", ["base"]), ("top", ["mid", "base"]), ("tools", None))
        self.assertEqual(layers.cycles(rows), [])
        self.assertEqual(layers.table_faults(rows, []), [])

    def test_each_cycle_is_found_once_whatever_its_length(self):
        cases = [
            ("a pair", table(("a", ["b"]), ("b", ["a"])), [{"a", "b"}]),
            ("a ring of three above a base",
             table(("base", []), ("a", ["b", "base"]), ("b", ["c"]), ("c", ["a", "base"])), [{"a", "b", "c"}]),
            ("two separate pairs", table(("a", ["b"]), ("b", ["a"]), ("c", ["d"]), ("d", ["c"])),
             [{"a", "b"}, {"c", "d"}]),
            ("a layer allowing itself", table(("a", ["a"])), [{"a"}]),
        ]
        for label, rows, expected in cases:
            with self.subTest(label):
                found = layers.cycles(rows)
                self.assertCountEqual(found, expected)
                faults = layers.table_faults(rows, [])
                self.assertEqual(len(faults), len(expected))
                self.assertTrue(all(f.startswith("layers include each other: ") for f in faults))

    def test_a_known_cycle_passes_only_while_it_still_is_one(self):
        rows = table(("a", ["b"]), ("b", ["a"]), ("c", ["a"]))
        self.assertEqual(layers.table_faults(rows, [{"a", "b"}]), [])
        broken = table(("a", []), ("b", ["a"]), ("c", ["a"]))
        self.assertEqual(layers.table_faults(broken, [{"a", "b"}]),
                         ["no longer a cycle, take it out of KNOWN_CYCLES: a, b"])

    def test_a_row_names_one_whole_folder(self):
        cases = [
            ("a file-name prefix", [("base", "src/base/", []), ("part", "src/base/Widget", ["base"])],
             ["part: src/base/Widget is not a folder (a layer's prefix ends with /)"]),
            ("a layer over two folders", [("base", "src/a/", []), ("base", "src/b/", [])],
             ["base: more than one row"]),
        ]
        for label, rows, expected in cases:
            with self.subTest(label):
                self.assertEqual(layers.table_faults(rows, []), expected)

    def test_the_project_table_has_no_cycle_and_one_row_per_folder(self):
        self.assertEqual(layers.KNOWN_CYCLES, [])
        self.assertEqual(layers.table_faults(layers.LAYERS, layers.KNOWN_CYCLES), [])


if __name__ == "__main__":
    unittest.main()

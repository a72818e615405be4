#!/usr/bin/env python3
"""The layer table's own checks: a table whose layers reach each other is
refused, and so is one whose top folders do; a row lists only the layers it
stands on directly, and an include is allowed through any chain of them,
which the checker can name."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import check_include_layers as layers  # noqa: E402


def table(*rows):
    return [(name, f"src/{name}/", allowed) for name, allowed in rows]


class TableCycles(unittest.TestCase):
    def test_a_table_in_layers_has_no_cycle(self):
        rows = table(("base", []), ("mid", ["base"]), ("top", ["mid"]), ("tools", None))
        self.assertEqual(layers.cycles(rows), [])
        self.assertEqual(layers.table_faults(rows, []), [])

    def test_each_cycle_is_found_once_whatever_its_length(self):
        cases = [
            ("a pair", table(("a", ["b"]), ("b", ["a"])), [{"a", "b"}]),
            ("a ring of three above a base",
             table(("base", []), ("a", ["b"]), ("b", ["c"]), ("c", ["a", "base"])), [{"a", "b", "c"}]),
            ("two separate pairs", table(("a", ["b"]), ("b", ["a"]), ("c", ["d"]), ("d", ["c"])),
             [{"a", "b"}, {"c", "d"}]),
            ("a layer allowing itself", table(("a", ["a"])), [{"a"}]),
        ]
        for label, rows, expected in cases:
            with self.subTest(label):
                found = layers.cycles(rows)
                self.assertCountEqual(found, expected)
                # Inside a ring every layer reaches every other: only the ring itself is counted here.
                faults = [f for f in layers.table_faults(rows, []) if f.startswith("layers include each other: ")]
                self.assertEqual(len(faults), len(expected))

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

    def test_a_row_lists_known_layers_it_stands_on_directly(self):
        cases = [
            ("an entry another entry reaches", table(("base", []), ("mid", ["base"]), ("top", ["mid", "base"])),
             ["top: base is reached through another entry of the row (list direct layers only)"]),
            ("a layer with no row", table(("top", ["nowhere"])), ["top: stands on nowhere, which has no row"]),
        ]
        for label, rows, expected in cases:
            with self.subTest(label):
                self.assertEqual(layers.table_faults(rows, []), expected)

    def test_an_include_is_allowed_through_a_chain_and_the_chain_is_named(self):
        rows = table(("base", []), ("util", ["base"]), ("model", ["util"]), ("view", ["model"]),
                     ("side", ["base"]), ("tools", None))
        self.assertEqual(layers.allowed_of("view", rows), {"model", "util", "base"})
        self.assertEqual(layers.allowed_of("base", rows), set())
        self.assertIsNone(layers.allowed_of("tools", rows))
        self.assertEqual(layers.why("view", "base", rows), ["view", "model", "util", "base"])
        self.assertIsNone(layers.why("view", "side", rows))
        self.assertIsNone(layers.why("base", "view", rows))

    def test_the_project_table_has_no_cycle_and_one_row_per_folder(self):
        self.assertEqual(layers.KNOWN_CYCLES, [])
        self.assertEqual(layers.table_faults(layers.LAYERS, layers.KNOWN_CYCLES), [])
        self.assertEqual(layers.top_folder_faults(layers.LAYERS, layers.KNOWN_TOP_CYCLES), [])


class TopFolders(unittest.TestCase):
    def test_a_layer_belongs_to_the_folder_under_its_librarys_src_or_to_its_first_levels(self):
        cases = [
            ("jucequenmarlib/src/debug/SoundDesign/Views/", "jucequenmarlib/src/debug/"),
            ("jucequenmarlib/src/Undo/", "jucequenmarlib/src/Undo/"),
            ("processor/src/tables/", "processor/src/tables/"),
            ("processor/include/", "processor/include/"),
            ("aaxshim/aax/", "aaxshim/aax/"),
            ("basictools/", "basictools/"),
        ]
        for prefix, expected in cases:
            with self.subTest(prefix):
                self.assertEqual(layers.top_folder(prefix), expected)

    def test_sublayers_that_run_up_between_top_folders_are_refused(self):
        # Each row stands only on layers below it, yet the views of "a" sit
        # on "b", which stands on the model of "a": the top folders a and b
        # include each other.
        rows = [("a-model", "lib/src/a/", []), ("b", "lib/src/b/", ["a-model"]),
                ("a-views", "lib/src/a/Views/", ["b"])]
        self.assertEqual(layers.table_faults(rows, []), [])
        self.assertEqual(layers.top_folder_faults(rows, []),
                         ["top folders include each other: lib/src/a/, lib/src/b/"])
        self.assertEqual(layers.top_folder_faults(rows, [{"lib/src/a/", "lib/src/b/"}]), [])
        moved = [("a-model", "lib/src/a/", []), ("b", "lib/src/b/", ["a-model"]),
                 ("b-views", "lib/src/b/Views/", ["b"])]
        self.assertEqual(layers.top_folder_faults(moved, []), [])
        self.assertEqual(layers.top_folder_faults(moved, [{"lib/src/a/", "lib/src/b/"}]),
                         ["no longer a cycle, take it out of KNOWN_TOP_CYCLES: lib/src/a/, lib/src/b/"])


if __name__ == "__main__":
    unittest.main()

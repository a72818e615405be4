#!/usr/bin/env python3
"""The engine parameter generator: a small table gives the ids, names, kinds,
groups and units in id order whatever the row order, and a table that would
give the engine a wrong or ambiguous id is refused with the line and reason."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "params"))

import generate_parameter_tables as generator  # noqa: E402

HEADER = "# engine\tnode\tname\tengine_id\tengine_kind\tengine_group\tengine_text"
# Rows in panel order, not id order, as the instrument's table has them.
ROWS = [
    "LEVEL\tvst\tLevel\t1\tContinuous\tMixer\tmap:Amount",
    "-\tinternal\tPanel_Only\t-\t-\t-\t-",
    "IN_LEVEL\tinternal\tLevel_In\t2\tPatchInput\tPatchInput:47\t-",
    "PITCH\tvst\tPitch\t0\tContinuous\tOscillatorPitch:2\tcustom",
    "LED\tinternal\tLed\t3\tIndicator\t-\tplain",
]


def table_text(rows, header=HEADER):
    return "\n".join([header, "# a comment line"] + rows) + "\n"


class Generator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, text):
        path = os.path.join(self.folder.name, "Params.tsv")
        with open(path, "w", encoding="utf-8") as table:
            table.write(text)
        return path

    def test_rows_come_out_in_id_order_with_their_groups(self):
        rows = generator.read_rows(self.write(table_text(ROWS)))
        self.assertEqual(rows, [
            (0, "PITCH", "Continuous", "OscillatorPitch", 2, "Custom", ""),
            (1, "LEVEL", "Continuous", "Mixer", 0, "Map", "Amount"),
            (2, "IN_LEVEL", "PatchInput", "PatchInput", 47, "None", ""),
            (3, "LED", "Indicator", generator.NO_GROUP, 0, "Plain", ""),
        ])
        ids = generator.ids_header(rows)
        self.assertIn("    PITCH = 0,\n    LEVEL = 1,\n    IN_LEVEL = 2,\n    LED = 3,\n", ids)
        self.assertIn("constexpr int32_t kParameterCount = 4;", ids)
        table = generator.rows_header(rows)
        self.assertIn("    None,\n    OscillatorPitch,\n    Mixer,\n    PatchInput,\n};", table)
        self.assertIn('{"IN_LEVEL", ParamKind::PatchInput, ParamGroup::PatchInput, 47, ParamText::None, '
                      "ValueTable::Amount},", table)
        self.assertIn('{"LEVEL", ParamKind::Continuous, ParamGroup::Mixer, 0, ParamText::Map, ValueTable::Amount},',
                      table)
        self.assertIn('{"LED", ParamKind::Indicator, ParamGroup::None, 0, ParamText::Plain, ValueTable::Amount},',
                      table)

    def test_unchanged_output_is_not_rewritten(self):
        output = os.path.join(self.folder.name, "out", "params", "ParameterIds.h")
        generator.write_if_changed(output, "text")
        os.utime(output, (1, 1))
        generator.write_if_changed(output, "text")
        self.assertEqual(os.path.getmtime(output), 1)
        generator.write_if_changed(output, "other")
        with open(output, encoding="utf-8") as written:
            self.assertEqual(written.read(), "other")

    def test_wrong_tables_are_refused_with_their_reason(self):
        cases = [
            ("an id missing", ROWS[:3] + [ROWS[4]], "0 is missing"),
            ("an id given twice", ROWS + ["TWICE\tvst\tTwice\t1\tSwitch\tMixer\t-"], "given to LEVEL and TWICE"),
            ("a name given twice", ROWS + ["LEVEL\tvst\tLevel2\t4\tSwitch\tMixer\t-"], "LEVEL is given twice"),
            ("a name that is no identifier", ROWS + ["4TH\tvst\tFourth\t4\tSwitch\tMixer\t-"], "no identifier"),
            ("an id that is no number", ROWS + ["NEXT\tvst\tNext\tfour\tSwitch\tMixer\t-"], "no number"),
            ("an unknown kind", ROWS + ["NEXT\tvst\tNext\t4\tKnob\tMixer\t-"], "engine kind Knob"),
            ("a group unit that is no number", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tMixer:x\t-"], "engine group"),
            ("the reserved group name", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tNone\t-"], "engine group"),
            ("an unknown text", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tMixer\tpercent"], "engine text percent"),
            ("a table text without its table", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tMixer\tmap"], "engine text map"),
            ("a table for a text that reads none", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tMixer\tplain:Amount"],
             "engine text plain:Amount"),
            ("an editor row with an id", ROWS + ["-\tinternal\tPanel2\t4\t-\t-\t-"],
             "no engine id, kind, group or text"),
            ("a short row", ROWS + ["NEXT\tvst\tNext\t4\tSwitch\tMixer"], "6 columns instead of 7"),
        ]
        for label, rows, reason in cases:
            with self.subTest(label):
                with self.assertRaises(SystemExit) as refused:
                    generator.read_rows(self.write(table_text(rows)))
                self.assertIn(reason, str(refused.exception))

    def test_a_table_without_the_engine_columns_is_refused(self):
        with self.assertRaises(SystemExit) as refused:
            generator.read_rows(self.write(table_text([], header="# engine\tnode\tname\tengine_id\tengine_kind")))
        self.assertIn("no column engine_group", str(refused.exception))


if __name__ == "__main__":
    unittest.main()

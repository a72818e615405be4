#!/usr/bin/env python3
"""Writes the engine's parameter ids and its per-id table (name, kind, group
and display text) from the instrument's parameter table, so that both have
one written form.

Usage: generate_parameter_tables.py <Tarvex3Params.tsv> <output folder>

Reads the columns engine (the name), engine_id, engine_kind, engine_group and
engine_text; a row whose engine is "-" belongs to the editor alone and has "-"
in the other four. The ids must be 0..N-1, each once, and every name a distinct C++
identifier. The group is the code that applies a changed value: "-" for none,
a name, or a name and the unit it acts on ("VoltageProcessor:2", "PatchInput:47"
where the number is the cable slot); each group name becomes a ParamGroup the
processor's ApplyGroup must handle (the compiler warns about one it does not).
The text is how the engine writes the value for the host: one of TEXTS, those
that read a value table with the table's name ("map:Amount", "time:Attack"). The files are
only rewritten when their text changes, so an unrelated edit of the table
rebuilds nothing.
"""

import os
import re
import sys

NO_ENGINE = "-"
NO_GROUP = "None"
KINDS = ("Continuous", "StepValue", "Switch", "PatchInput", "VoiceCount", "CurveData", "PanelState",
         "Indicator", "Controller", "Command", "TextData")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
HEADER_MARK = "# engine\t"
ENGINE_COLUMNS = ("engine", "engine_id", "engine_kind", "engine_group", "engine_text")
# Display texts: the column's form, the generated ParamText, and whether it names a value table.
TEXTS = {
    "-": ("None", False),  # no text
    "plain": ("Plain", False),  # the value as it is, two decimals
    "map": ("Map", True),  # the table's value, two decimals
    "time": ("Time", True),  # the table's value in ms, from 1000 in s
    "off-on": ("OffOn", False),  # Off below one half, On from it
    "custom": ("Custom", False),  # the processor's own text code
}
VALUE_TABLE = re.compile(r"[A-Z][A-Za-z0-9]*\Z")


def fail(path, line, message):
    raise SystemExit(f"{path}:{line}: {message}")


def read_rows(path):
    """The engine rows as (name, id, kind), in id order."""
    with open(path, encoding="utf-8") as table:
        lines = table.read().split("\n")
    header = next((line[2:].split("\t") for line in lines if line.startswith(HEADER_MARK)), None)
    if header is None:
        raise SystemExit(f"{path}: no header line starting with '{HEADER_MARK.strip()}'")
    columns = {name: index for index, name in enumerate(header)}
    for needed in ENGINE_COLUMNS:
        if needed not in columns:
            raise SystemExit(f"{path}: no column {needed}")
    by_id = {}
    names = set()
    for number, line in enumerate(lines, start=1):
        if not line or line.startswith("#"):
            continue
        row = line.split("\t")
        if len(row) != len(header):
            fail(path, number, f"{len(row)} columns instead of {len(header)}")
        name, text_id, kind, group, text = (row[columns[column]] for column in ENGINE_COLUMNS)
        if name == NO_ENGINE:
            if text_id != NO_ENGINE or kind != NO_ENGINE or group != NO_ENGINE or text != NO_ENGINE:
                fail(path, number, "a row without an engine parameter has no engine id, kind, group or text")
            continue
        if not IDENTIFIER.match(name):
            fail(path, number, f"engine name {name} is no identifier")
        if name in names:
            fail(path, number, f"engine name {name} is given twice")
        if not text_id.isdigit():
            fail(path, number, f"engine id {text_id} of {name} is no number")
        if kind not in KINDS:
            fail(path, number, f"engine kind {kind} of {name} is none of {', '.join(KINDS)}")
        group_name, _, text_unit = group.partition(":")
        if group == NO_ENGINE:
            group_name, text_unit = NO_GROUP, "0"
        elif not IDENTIFIER.match(group_name) or group_name == NO_GROUP or (text_unit and not text_unit.isdigit()):
            fail(path, number, f"engine group {group} of {name} is neither -, <Name> nor <Name>:<unit>")
        text_form, _, value_table = text.partition(":")
        if text_form not in TEXTS or TEXTS[text_form][1] != bool(value_table) or (
                value_table and not VALUE_TABLE.match(value_table)):
            fail(path, number, f"engine text {text} of {name} is none of -, plain, map:<table>, time:<table>, "
                 "off-on, custom")
        engine_id = int(text_id)
        if engine_id in by_id:
            fail(path, number, f"engine id {engine_id} is given to {by_id[engine_id][0]} and {name}")
        names.add(name)
        by_id[engine_id] = (name, kind, group_name, int(text_unit or "0"), TEXTS[text_form][0], value_table)
    missing = [engine_id for engine_id in range(len(by_id)) if engine_id not in by_id]
    if missing:
        raise SystemExit(f"{path}: the engine ids must run from 0 without a gap; {missing[0]} is missing")
    return [(engine_id, ) + by_id[engine_id] for engine_id in range(len(by_id))]


def ids_header(rows):
    enumerators = "".join(f"    {name} = {engine_id},\n" for engine_id, name, *_ in rows)
    return ("#pragma once\n"
            "// Generated from tools/gen-description/Tarvex3Params.tsv; edit the table, not this file.\n"
            "// The engine's parameter ids. The id is the same number in every table of\n"
            "// the engine: the patch record layout, staging, value mapping and display texts.\n\n"
            "#include <cstdint>\n\n"
            "namespace Quenmar::Processor\n{\n\n"
            "enum ParamId : int32_t\n{\n"
            f"{enumerators}"
            "};\n\n"
            f"/// The ids of the panel and the processor's own commands, 0..{len(rows) - 1}.\n"
            f"constexpr int32_t kParameterCount = {len(rows)};\n\n"
            "} // namespace Quenmar::Processor\n")


def rows_header(rows):
    groups = [NO_GROUP]
    for _, _, _, group, *_ in rows:
        if group not in groups:
            groups.append(group)
    enumerators = "".join(f"    {group},\n" for group in groups)
    texts = "".join(f"    {text},\n" for text, _ in TEXTS.values())
    entries = "".join(f"    {{\"{name}\", ParamKind::{kind}, ParamGroup::{group}, {unit}, ParamText::{text}, "
                      f"ValueTable::{value_table or 'Amount'}}},\n"
                      for _, name, kind, group, unit, text, value_table in rows)
    return ("#pragma once\n"
            "// Generated from tools/gen-description/Tarvex3Params.tsv; edit the table, not this file.\n"
            "// The name, kind, group and display text of every engine parameter, by id.\n\n"
            "#include \"params/ParameterSet.h\"\n"
            "#include \"params/ValueTables.h\"\n\n"
            "namespace Quenmar::Processor\n{\n\n"
            "/// The code that applies a changed value, one per group of the table.\n"
            "enum class ParamGroup\n{\n"
            f"{enumerators}"
            "};\n\n"
            "/// How the engine writes a value for the host.\n"
            "enum class ParamText\n{\n"
            f"{texts}"
            "};\n\n"
            "struct ParameterRow\n{\n"
            "    const char* mName;\n"
            "    ParamKind mKind;\n"
            "    ParamGroup mGroup;\n"
            "    int mUnit; ///< which module of the group, or the cable slot of a PatchInput\n"
            "    ParamText mText;\n"
            "    ValueTable mTextTable; ///< read by Map and Time texts\n"
            "};\n\n"
            "inline constexpr ParameterRow kParameterRows[kParameterCount] = {\n"
            f"{entries}"
            "};\n\n"
            "} // namespace Quenmar::Processor\n")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as current:
            if current.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as output:
        output.write(text)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    table, folder = sys.argv[1], sys.argv[2]
    rows = read_rows(table)
    write_if_changed(os.path.join(folder, "params", "ParameterIds.h"), ids_header(rows))
    write_if_changed(os.path.join(folder, "params", "ParameterRows.h"), rows_header(rows))


if __name__ == "__main__":
    main()

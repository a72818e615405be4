#!/usr/bin/env python3
"""Writes the engine's parameter ids and its per-id table (name and kind)
from the instrument's parameter table, so that both have one written form.

Usage: generate_parameter_tables.py <Tarvex3Params.tsv> <output folder>

Reads the columns engine (the name), engine_id and engine_kind; a row whose
engine is "-" belongs to the editor alone and has "-" in both. The ids must be
0..N-1, each once, and every name a distinct C++ identifier. The files are
only rewritten when their text changes, so an unrelated edit of the table
rebuilds nothing.
"""

import os
import re
import sys

NO_ENGINE = "-"
KINDS = ("Continuous", "StepValue", "Switch", "PatchInput", "VoiceCount", "CurveData", "PanelState",
         "Indicator", "Controller", "Command", "TextData")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
HEADER_MARK = "# engine\t"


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
    for needed in ("engine", "engine_id", "engine_kind"):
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
        name, text_id, kind = row[columns["engine"]], row[columns["engine_id"]], row[columns["engine_kind"]]
        if name == NO_ENGINE:
            if text_id != NO_ENGINE or kind != NO_ENGINE:
                fail(path, number, "a row without an engine parameter has no engine id or kind")
            continue
        if not IDENTIFIER.match(name):
            fail(path, number, f"engine name {name} is no identifier")
        if name in names:
            fail(path, number, f"engine name {name} is given twice")
        if not text_id.isdigit():
            fail(path, number, f"engine id {text_id} of {name} is no number")
        if kind not in KINDS:
            fail(path, number, f"engine kind {kind} of {name} is none of {', '.join(KINDS)}")
        engine_id = int(text_id)
        if engine_id in by_id:
            fail(path, number, f"engine id {engine_id} is given to {by_id[engine_id][0]} and {name}")
        names.add(name)
        by_id[engine_id] = (name, kind)
    missing = [engine_id for engine_id in range(len(by_id)) if engine_id not in by_id]
    if missing:
        raise SystemExit(f"{path}: the engine ids must run from 0 without a gap; {missing[0]} is missing")
    return [(by_id[engine_id][0], engine_id, by_id[engine_id][1]) for engine_id in range(len(by_id))]


def ids_header(rows):
    enumerators = "".join(f"    {name} = {engine_id},\n" for name, engine_id, _ in rows)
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
    entries = "".join(f"    {{\"{name}\", ParamKind::{kind}}},\n" for name, _, kind in rows)
    return ("#pragma once\n"
            "// Generated from tools/gen-description/Tarvex3Params.tsv; edit the table, not this file.\n"
            "// The name and kind of every engine parameter, by id.\n\n"
            "#include \"params/ParameterSet.h\"\n\n"
            "namespace Quenmar::Processor\n{\n\n"
            "struct ParameterRow\n{\n"
            "    const char* mName;\n"
            "    ParamKind mKind;\n"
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

#pragma once

// The description rows of the instrument's macros, derived from the small
// macro table so that the hundreds of per-entry parameters are never written
// by hand.

#include <cstddef>
#include <string>
#include <vector>

namespace Quenmar::GenDescription
{

/// A row in the columns of the parameter table (engine, node, name, ..., extra).
using Row = std::vector<std::string>;

/// One macro knob: its default name, its short name and the size of its entries.
struct MacroSpec
{
    std::string mName;
    std::string mShortName;
    size_t mEntries = 0;
    size_t mPoints = 0;
};

/// The macros of the macro table (name, short_display_name, entries, points),
/// checked against the default macros of the mapping table (kind, group,
/// destination, ...): the same names in the same order, and room for every
/// default destination. Throws std::runtime_error naming the fault.
std::vector<MacroSpec> ReadMacroSpecs(const std::vector<Row>& macroRows, const std::vector<Row>& mappingRows);

/// The host-visible rows (one macro parameter per macro) and the internal
/// rows (the macro selector and mapping-mode state, then per macro its name
/// and each entry's target, amount, range, displays and envelope, in the
/// order the mapping manager reads them).
struct MacroRows
{
    std::vector<Row> mVst;
    std::vector<Row> mInternal;
};
MacroRows DeriveMacroRows(const std::vector<MacroSpec>& macros);

} // namespace Quenmar::GenDescription

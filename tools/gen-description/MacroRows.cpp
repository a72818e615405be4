#include "MacroRows.h"

#include <charconv>
#include <stdexcept>

namespace Quenmar::GenDescription
{
namespace
{

constexpr const char* kNone = "-";
constexpr const char* kParentGroup = "Macros";
/// The mapping table's kind of a default macro's destination.
constexpr const char* kMacroKind = "macro";
/// Limits of the mapping manager's fixed records.
constexpr size_t kMaxEntries = 36;
constexpr size_t kMaxPoints = 32;
/// Editor state that is neither preset content nor restored on load.
constexpr const char* kTransientState = "notsetmodified=1;ignoreonload=1";

size_t ParseCount(const std::string& text, size_t limit, const std::string& what)
{
    size_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > limit)
        throw std::runtime_error(what + " must be a whole number from 1 to " + std::to_string(limit) +
                                 ", not '" + text + "'");
    return value;
}

std::string Number(size_t value)
{
    return std::to_string(value);
}

/// A row of the editor alone (never sent to the engine).
Row EditorRow(const char* node, const std::string& name, const std::string& displayName,
              const std::string& shortName, const std::string& group, const std::string& items,
              const std::string& defaultValue, const std::string& extra)
{
    return {kNone, node,  name,  displayName, shortName,    kParentGroup,
            group, kNone, items, kNone,       defaultValue, extra};
}

std::string Join(const std::vector<std::string>& texts, char separator)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : std::string(1, separator)) + text;
    return joined;
}

/// The state the macro panel and the mapping mode share with the manager.
void AddSelectorRows(const std::vector<MacroSpec>& macros, MacroRows& rows)
{
    std::vector<std::string> names;
    for (const MacroSpec& macro : macros)
        names.push_back(macro.mName);
    // One value string per macro: the manager counts the instrument's macros by them.
    rows.mInternal.push_back(EditorRow("internal", "Macro Edited", "Macro Edited", "Macro Ed", kParentGroup,
                                       Join(names, '|'), "item:0", "notsetmodified=1"));
    rows.mInternal.push_back(EditorRow("internal", "MapAssignModeOn", "Macro Mapping Mode", "Map Mode",
                                       kParentGroup, kNone, "0", kTransientState));
    rows.mInternal.push_back(EditorRow("internal", "CurrentMapAssignTargetParamId", "Macro Mapping Target",
                                       "Map Target", kParentGroup, kNone, "0", kTransientState));
    rows.mInternal.push_back(EditorRow("internal", "MacroAssignedParamIdChanged", "Macro Assigned Target",
                                       "Assigned", kParentGroup, kNone, kNone,
                                       std::string("datasize=8;") + kTransientState));
}

/// One entry's target, controls and envelope, in the order the manager
/// groups them: the envelope records take their step, abscissae and
/// ordinates in turn.
void AddEntryRows(size_t macro, size_t entry, const MacroSpec& spec, const std::string& group,
                  MacroRows& rows)
{
    const std::string stem = "Macro" + Number(macro);
    const std::string family = stem + "_Mapped";
    const std::string number = Number(entry);
    const std::string shown = "Macro " + Number(macro) + " ";
    const std::string control = "mappable_param=" + family + ";mapping_index=" + Number(entry - 1);

    // The target; its value strings give the number of envelope points.
    std::vector<std::string> points;
    for (size_t p = 1; p <= spec.mPoints; ++p)
        points.push_back("Point " + Number(p));
    rows.mInternal.push_back(EditorRow("internal", family + number, shown + "Target " + number, kNone, group,
                                       Join(points, '|'), kNone,
                                       "is_mapping_param=1;mappable_param=" + family + number));

    struct Control
    {
        const char* mSuffix;
        const char* mShown;
        const char* mRole;
        const char* mDefault;
    };
    // At rest an entry passes its source through unchanged over the whole range.
    const Control controls[] = {
        {"_Amount", "Amount ", "is_mapping_amount_param", "1"},
        {"_MinValue", "Min ", "is_mapping_minvalue_param", "0"},
        {"_MaxValue", "Max ", "is_mapping_maxvalue_param", "1"},
        {"_BaseValue", "Base ", "is_mapping_basevalue_param", "0"},
        {"_TotalValue", "Total ", "is_mapping_totalvalue_param", "0"},
    };
    for (const Control& c : controls)
        rows.mInternal.push_back(EditorRow("internal", stem + c.mSuffix + number, shown + c.mShown + number,
                                           kNone, group, kNone, c.mDefault,
                                           std::string(c.mRole) + "=1;" + control));

    const std::string envelope = stem + "_Env" + number;
    const std::string shownEnvelope = shown + "Env " + number + " ";
    const std::string envelopeRole = "is_mapping_amount_env_param=1;" + control;
    // One active segment, the identity from (0, 0) to (1, 1).
    const double step = 1.0 / static_cast<double>(spec.mPoints);
    char stepText[32];
    const auto written =
        std::to_chars(stepText, stepText + sizeof(stepText), step, std::chars_format::fixed, 4);
    rows.mInternal.push_back(EditorRow("internal", envelope + "_LastActivePointIndex",
                                       shownEnvelope + "Segments", kNone, group, kNone,
                                       std::string(stepText, written.ptr), envelopeRole));
    for (const char* axis : {"X", "Y"})
        for (size_t p = 1; p <= spec.mPoints; ++p)
            rows.mInternal.push_back(EditorRow("internal", envelope + "_Point" + axis + Number(p),
                                               shownEnvelope + "Point " + axis + Number(p), kNone, group,
                                               kNone, p == 1 ? "0" : "1", envelopeRole));
}

} // namespace

std::vector<MacroSpec> ReadMacroSpecs(const std::vector<Row>& macroRows, const std::vector<Row>& mappingRows)
{
    std::vector<MacroSpec> macros;
    for (const Row& row : macroRows)
    {
        if (row.size() != 4)
            throw std::runtime_error("a macro row has four columns");
        MacroSpec spec;
        spec.mName = row[0];
        spec.mShortName = row[1];
        spec.mEntries = ParseCount(row[2], kMaxEntries, "macro " + row[0] + ": entries");
        spec.mPoints = ParseCount(row[3], kMaxPoints, "macro " + row[0] + ": points");
        if (spec.mPoints < 2)
            throw std::runtime_error("macro " + row[0] + ": an envelope needs at least two points");
        macros.push_back(spec);
    }

    // The default macros in their order, with their destination counts.
    std::vector<std::pair<std::string, size_t>> defaults;
    for (const Row& row : mappingRows)
    {
        if (row.size() < 2 || row[0] != kMacroKind)
            continue;
        if (defaults.empty() || defaults.back().first != row[1])
            defaults.emplace_back(row[1], 0);
        ++defaults.back().second;
    }
    if (defaults.size() != macros.size())
        throw std::runtime_error("the macro table has " + Number(macros.size()) +
                                 " macros, the mapping table " + Number(defaults.size()) + " default macros");
    for (size_t i = 0; i < macros.size(); ++i)
    {
        if (defaults[i].first != macros[i].mName)
            throw std::runtime_error("macro " + Number(i + 1) + " is " + macros[i].mName +
                                     ", the mapping table's default macro " + defaults[i].first);
        if (defaults[i].second > macros[i].mEntries)
            throw std::runtime_error("macro " + macros[i].mName + " has " + Number(macros[i].mEntries) +
                                     " entries for " + Number(defaults[i].second) + " default destinations");
    }
    return macros;
}

MacroRows DeriveMacroRows(const std::vector<MacroSpec>& macros)
{
    MacroRows rows;
    AddSelectorRows(macros, rows);
    for (size_t m = 1; m <= macros.size(); ++m)
    {
        const MacroSpec& spec = macros[m - 1];
        const std::string macro = "__Macro" + Number(m);
        const std::string group = "Macro " + Number(m);
        // Musicians automate macros: the knob itself is host-visible; it
        // reaches the engine only through its mapped targets.
        rows.mVst.push_back(EditorRow("vst", macro, spec.mName, spec.mShortName, group, kNone, "0",
                                      "mappable=1;mapping_param=Macro" + Number(m) +
                                          "_Mapped1;nb_mapping=" + Number(spec.mEntries)));
        rows.mInternal.push_back(EditorRow(
            "internal", macro + "_Name", group + " Name", kNone, group, kNone, kNone,
            "datainittype=string;datainitval=" + spec.mName + ";variablesize=1;is_macro_name_param=1"));
        for (size_t e = 1; e <= spec.mEntries; ++e)
            AddEntryRows(m, e, spec, group, rows);
    }
    return rows;
}

} // namespace Quenmar::GenDescription

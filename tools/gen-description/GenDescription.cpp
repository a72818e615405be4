// Writes the instrument's processor and parameter description (Tarvex3.xml)
// from the checked-in tables beside this file, so that parameter names cannot
// drift from the sound engine's: every engine parameter must appear in the
// table exactly once, and every row but the editor's own internal parameters
// (engine column "-") must name an engine parameter.
//
//   tarvex_gen_description <table folder> <output.xml>           write the file
//   tarvex_gen_description <table folder> <output.xml> --check   compare only
//
// Exit code 0 on success, 1 on a table error or (with --check) a difference.

#include "MacroRows.h"
#include "params/ParameterSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr const char* kProductName = "Tarvex3";
constexpr const char* kDescriptionVersion = "3.0.0";
constexpr const char* kProcessorInstance = "Tarvex3";
constexpr const char* kEngineLibrary = "tarvexProcessor";
/// The engine column of a parameter the sound engine does not have.
constexpr const char* kNoEngine = "-";

using Row = std::vector<std::string>;

struct TableError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream stream(text);
    while (std::getline(stream, piece, separator))
        pieces.push_back(piece);
    if (!text.empty() && text.back() == separator)
        pieces.emplace_back();
    return pieces;
}

/// The rows of a tab-separated table; lines that are empty or start with "#" are skipped.
std::vector<std::pair<int, Row>> ReadTable(const std::string& path, size_t columns)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw TableError("cannot read " + path);
    std::vector<std::pair<int, Row>> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        Row row = Split(line, '\t');
        if (row.size() != columns)
            throw TableError(path + ":" + std::to_string(lineNumber) + ": " + std::to_string(row.size()) +
                             " columns instead of " + std::to_string(columns));
        rows.emplace_back(lineNumber, std::move(row));
    }
    return rows;
}

double ParseNumber(const std::string& text, const std::string& where)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw TableError(where + ": not a number: '" + text + "'");
    return value;
}

/// A number as the file shows it: at most four decimals, trailing zeros cut,
/// whatever the locale.
std::string FormatNumber(double value)
{
    if (std::fabs(value) < 5e-5)
        value = 0.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string Escape(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

class Attributes
{
public:
    void Add(const std::string& name, const std::string& value)
    {
        for (const auto& [existing, unused] : mList)
            if (existing == name)
                throw TableError("attribute " + name + " given twice");
        mList.emplace_back(name, value);
    }
    std::string Text() const
    {
        std::string text;
        for (const auto& [name, value] : mList)
            text += " " + name + "=\"" + Escape(value) + "\"";
        return text;
    }

private:
    std::vector<std::pair<std::string, std::string>> mList;
};

struct MappingTable
{
    std::vector<double> values;
    bool reversed = false;
    bool used = false;
};

/// Engine points turned into the units shown to the musician.
MappingTable ConvertTable(const std::string& conversion, const std::string& points, const std::string& where)
{
    MappingTable table;
    std::string kind = conversion;
    if (kind.compare(0, 8, "reverse-") == 0)
    {
        table.reversed = true;
        kind = kind.substr(8);
    }
    for (const std::string& point : Split(points, ' '))
    {
        if (point.empty())
            continue;
        const double value = ParseNumber(point, where);
        if (kind == "plain")
            table.values.push_back(value);
        else if (kind == "x100")
            table.values.push_back(value * 100.0);
        else if (kind == "x5")
            table.values.push_back(value * 5.0);
        else if (kind == "cents")
        {
            if (!(value > 0.0))
                throw TableError(where + ": a frequency ratio must be above 0");
            table.values.push_back(1200.0 * std::log2(value));
        }
        else
            throw TableError(where + ": unknown conversion '" + conversion + "'");
    }
    // A falling table is written rising and read flipped.
    if (table.reversed)
        std::reverse(table.values.begin(), table.values.end());
    if (table.values.size() < 2)
        throw TableError(where + ": a table needs at least two points");
    for (size_t i = 1; i < table.values.size(); ++i)
        if (!(FormatNumber(table.values[i]) != FormatNumber(table.values[i - 1]) &&
              table.values[i] > table.values[i - 1]))
            throw TableError(where + ": the points must be strictly " +
                             std::string(table.reversed ? "falling" : "rising"));
    return table;
}

class Generator
{
public:
    explicit Generator(const std::string& folder) : mFolder(folder) {}

    std::string Generate()
    {
        ReadItemLists();
        ReadMappingTables();
        ReadParams();
        ReadMacros();
        ReadModulationSelectors();
        AddComparisonView();
        CheckEngineCoverage();

        std::string out;
        out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        out += "<!-- Generated by tools/gen-description from ";
        out += std::string(kProductName) + "Params.tsv, " + kProductName + "ItemLists.tsv, " + kProductName +
               "Mappings.tsv, " + kProductName + "Macros.tsv and " + kProductName +
               "Modulation.tsv: edit the tables, not this file. -->\n";
        out += "<rootnode version=\"" + std::string(kDescriptionVersion) +
               "\" instrument_version_generated=\"" + kDescriptionVersion + "\">\n";
        out += "\t<processor instance=\"" + std::string(kProcessorInstance) + "\" libname=\"" +
               kEngineLibrary + "\" libpath=\".\" libpath64=\".\"/>\n";
        for (const auto& [name, items] : mItemListOrder)
        {
            out += "\t<item_list name=\"" + Escape(name) + "\">\n";
            for (const std::string& item : items)
                out += "\t\t<item text=\"" + Escape(item) + "\"/>\n";
            out += "\t</item_list>\n";
        }
        for (const std::string& name : mTableOrder)
        {
            const MappingTable& table = mTables.at(name);
            std::string values;
            for (double value : table.values)
                values += (values.empty() ? "" : ", ") + FormatNumber(value);
            out += "\t<mapping-table name=\"" + Escape(name) + "\" values=\"" + values + "\"/>\n";
        }
        for (const char* node : {"vst", "internal"})
        {
            out += "\t<" + std::string(node) + ">\n";
            for (const std::string& param : mParamElements[node])
                out += param;
            out += "\t</" + std::string(node) + ">\n";
        }
        out += "</rootnode>\n";

        for (const auto& [name, table] : mTables)
            if (!table.used)
                throw TableError("mapping table " + name + " is used by no parameter");
        for (const auto& [name, unused] : mItemListOrder)
            if (mUsedItemLists.count(name) == 0)
                throw TableError("item list " + name + " is used by no parameter");
        return out;
    }

private:
    std::string TablePath(const char* suffix) const { return mFolder + "/" + kProductName + suffix; }

    void ReadItemLists()
    {
        const std::string path = TablePath("ItemLists.tsv");
        for (const auto& [line, row] : ReadTable(path, 2))
        {
            const std::string where = path + ":" + std::to_string(line);
            if (mItemLists.count(row[0]) != 0)
                throw TableError(where + ": item list " + row[0] + " given twice");
            const auto items = SplitItems(row[1], where);
            mItemLists[row[0]] = items;
            mItemListOrder.emplace_back(row[0], items);
        }
    }

    void ReadMappingTables()
    {
        const std::string path = TablePath("Mappings.tsv");
        for (const auto& [line, row] : ReadTable(path, 3))
        {
            const std::string where = path + ":" + std::to_string(line);
            if (mTables.count(row[0]) != 0)
                throw TableError(where + ": mapping table " + row[0] + " given twice");
            mTables[row[0]] = ConvertTable(row[1], row[2], where);
            mTableOrder.push_back(row[0]);
        }
    }

    static std::vector<std::string> SplitItems(const std::string& text, const std::string& where)
    {
        std::vector<std::string> items = Split(text, '|');
        for (const std::string& item : items)
            if (item.empty() || item.size() > 256)
                throw TableError(where + ": an item text must have 1 to 256 characters");
        if (items.size() < 2)
            throw TableError(where + ": a switch needs at least two items");
        return items;
    }

    void ReadParams()
    {
        const std::string path = TablePath("Params.tsv");
        std::set<std::string>& names = mNames;
        for (const auto& [line, row] : ReadTable(path, 16))
        {
            const std::string where = path + ":" + std::to_string(line);
            try
            {
                ReadParam(row, names, false);
            }
            catch (const TableError& e)
            {
                throw TableError(where + ": " + e.what());
            }
        }
    }

    /// The macros' rows, derived from the macro table and checked against the
    /// default macros of the mapping configuration's table.
    void ReadMacros()
    {
        const std::string path = TablePath("Macros.tsv");
        const std::string mappingPath = mFolder + "/../gen-mapping/" + kProductName + "Mapping.tsv";
        std::vector<Row> macroRows;
        for (auto& [line, row] : ReadTable(path, 4))
            macroRows.push_back(std::move(row));
        std::vector<Row> mappingRows;
        for (auto& [line, row] : ReadTable(mappingPath, 6))
            mappingRows.push_back(std::move(row));
        Quenmar::GenDescription::MacroRows rows;
        try
        {
            rows = Quenmar::GenDescription::DeriveMacroRows(
                Quenmar::GenDescription::ReadMacroSpecs(macroRows, mappingRows));
        }
        catch (const std::runtime_error& e)
        {
            throw TableError(path + ": " + e.what());
        }
        for (const auto* list : {&rows.mVst, &rows.mInternal})
            for (const Row& row : *list)
            {
                try
                {
                    ReadParam(row, mNames, true);
                }
                catch (const TableError& e)
                {
                    throw TableError(path + ": " + row[2] + ": " + e.what());
                }
            }
    }

    /// The two selectors the panel's modulation manager keeps its current source
    /// and destination in (0 = none). The pairs themselves are the engine's own
    /// cables and input amounts, which the panel reads from the same table.
    void ReadModulationSelectors()
    {
        const std::string path = TablePath("Modulation.tsv");
        std::string sources = "None";
        std::string destinations = "None";
        for (const auto& [line, row] : ReadTable(path, 5))
        {
            if (row[0] != "source" && row[0] != "dest")
                throw TableError(path + ":" + std::to_string(line) + ": kind must be source or dest, not '" +
                                 row[0] + "'");
            (row[0] == "source" ? sources : destinations) += "|" + row[3];
        }
        const std::vector<Row> selectors = {
            {kNoEngine, "internal", "Mod_CurrentSource", "Modulation Source", "Mod Src", "Modulation Matrix",
             "Selection", "-", sources, "-", "item:0", "notsetmodified=1"},
            {kNoEngine, "internal", "Mod_CurrentDest", "Modulation Destination", "Mod Dest",
             "Modulation Matrix", "Selection", "-", destinations, "-", "item:0", "notsetmodified=1"}};
        for (const Row& row : selectors)
        {
            try
            {
                ReadParam(row, mNames, false);
            }
            catch (const TableError& e)
            {
                throw TableError(path + ": " + row[2] + ": " + e.what());
            }
        }
    }

    /// Which of the panel's two compared sound settings is shown (A or B).
    /// Last of all, so that no earlier parameter changes its place.
    void AddComparisonView()
    {
        ReadParam({kNoEngine, "internal", "ABView", "A/B Comparison View", "A/B View", "System", "System",
                   "-", "A|B", "-", "item:0", "notsetmodified=1;ignoreonload=1"},
                  mNames, false);
    }

    // Columns: engine, node, name, display_name, short_display_name,
    // parent_group, group, unit, items, mapping, default, extra (the last four
    // columns, engine_id, engine_kind, engine_group and engine_text, are the
    // engine's own and give the description nothing). A derived
    // row (a macro's) may be host-visible without an engine parameter, and a
    // mapping target's value strings count its envelope's points.
    void ReadParam(const Row& row, std::set<std::string>& names, bool derived)
    {
        const std::string& engine = row[0];
        const std::string& node = row[1];
        const std::string& name = row[2];
        if (node != "vst" && node != "internal")
            throw TableError("node must be vst or internal, not '" + node + "'");
        if (name.empty() || !names.insert(name).second)
            throw TableError("parameter name '" + name + "' is empty or given twice");
        // A parameter of the editor alone (an internal row without an engine
        // name) is never sent to the sound engine.
        const bool editorOnly = engine == kNoEngine;
        if (editorOnly && node != "internal" && !derived)
            throw TableError("only an internal parameter may have no engine parameter");
        if (!editorOnly && ++mEngineNamesSeen[engine] != 1)
            throw TableError("engine parameter " + engine + " is bound twice");

        Attributes attributes;
        attributes.Add("name", name);
        attributes.Add("display_name", row[3]);
        if (row[4] != "-")
            attributes.Add("short_display_name", row[4]);
        attributes.Add("parent_group_name", row[5]);
        attributes.Add("group_name", row[6]);
        if (row[7] != "-")
            attributes.Add("unit", row[7]);
        if (editorOnly)
            attributes.Add("transmittedtoprocessor", "0");
        else
            attributes.Add("processor_paramname", engine);

        std::vector<std::string> extras;
        for (const std::string& extra : Split(row[11], ';'))
            if (extra != "-" && !extra.empty())
                extras.push_back(extra);
        bool isData = false;
        bool isMappingTarget = false;
        for (const std::string& extra : extras)
        {
            isMappingTarget = isMappingTarget || extra == "is_mapping_param=1";
            isData = isData || extra.compare(0, 9, "datasize=") == 0 || extra == "datainittype=string";
        }
        isData = isData || isMappingTarget;

        std::string children;
        const std::string& items = row[8];
        const std::string& defaultValue = row[10];
        if (items != "-" && derived && isMappingTarget)
        {
            if (defaultValue != "-" || row[9] != "-")
                throw TableError("a mapping target has no default value or mapping");
            for (const std::string& text : SplitItems(items, "items"))
                children += "\t\t\t<item text=\"" + Escape(text) + "\"/>\n";
        }
        else if (items != "-")
        {
            if (isData || row[9] != "-")
                throw TableError("a switch has neither data nor a value mapping");
            size_t count = 0;
            if (items[0] == '@')
            {
                const std::string listName = items.substr(1);
                auto it = mItemLists.find(listName);
                if (it == mItemLists.end())
                    throw TableError("unknown item list " + listName);
                mUsedItemLists.insert(listName);
                count = it->second.size();
                children += "\t\t\t<item_list name=\"" + Escape(listName) + "\"/>\n";
            }
            else
            {
                const auto texts = SplitItems(items, "items");
                count = texts.size();
                for (const std::string& text : texts)
                    children += "\t\t\t<item text=\"" + Escape(text) + "\"/>\n";
            }
            if (defaultValue.compare(0, 5, "item:") != 0)
                throw TableError("a switch's default is item:<position>");
            const double position = ParseNumber(defaultValue.substr(5), "default");
            if (position < 0 || position >= static_cast<double>(count) || position != std::floor(position))
                throw TableError("default item out of the list");
            attributes.Add("default_item", FormatNumber(position));
        }
        else if (isData)
        {
            if (defaultValue != "-" || row[9] != "-")
                throw TableError("a data parameter has no default value or mapping");
        }
        else
        {
            AddMapping(row[9], attributes);
            const double value = ParseNumber(defaultValue, "default");
            if (value < 0.0 || value > 1.0)
                throw TableError("a default value is normalized (0 to 1)");
            attributes.Add("defaultvalnorm", FormatNumber(value));
        }

        for (const std::string& extra : extras)
        {
            const size_t equal = extra.find('=');
            if (equal == std::string::npos || equal == 0)
                throw TableError("extra attribute '" + extra + "' is not name=value");
            attributes.Add(extra.substr(0, equal), extra.substr(equal + 1));
        }

        std::string element = "\t\t<param" + attributes.Text();
        element += children.empty() ? "/>\n" : ">\n" + children + "\t\t</param>\n";
        mParamElements[node].push_back(element);
    }

    void AddMapping(const std::string& mapping, Attributes& attributes)
    {
        if (mapping == "-")
            return;
        const size_t colon = mapping.find(':');
        const std::string kind = mapping.substr(0, colon);
        const std::string rest = colon == std::string::npos ? std::string() : mapping.substr(colon + 1);
        if (kind == "table" || kind == "table-flipped")
        {
            auto it = mTables.find(rest);
            if (it == mTables.end())
                throw TableError("unknown mapping table " + rest);
            if (it->second.reversed != (kind == "table-flipped"))
                throw TableError("mapping table " + rest + " is falling: use table-flipped (and only there)");
            it->second.used = true;
            attributes.Add("mapping-table", rest);
            if (kind == "table-flipped")
                attributes.Add("mapping-flipped", "1");
            return;
        }
        const std::vector<std::string> bounds = Split(rest, ':');
        if (bounds.size() != 2)
            throw TableError("mapping '" + mapping + "' must be <curve>:<min>:<max> or table:<name>");
        attributes.Add("mapping", kind);
        attributes.Add("mapping-min", FormatNumber(ParseNumber(bounds[0], "mapping-min")));
        attributes.Add("mapping-max", FormatNumber(ParseNumber(bounds[1], "mapping-max")));
    }

    void CheckEngineCoverage()
    {
        std::set<std::string> engineNames;
        for (int32_t id = 0; id < Quenmar::Processor::kParameterCount; ++id)
        {
            const char* name = Quenmar::Processor::GetParameterNameText(id);
            engineNames.insert(name);
            if (mEngineNamesSeen.count(name) == 0)
                throw TableError(std::string("engine parameter ") + name + " is missing from the table");
        }
        for (const auto& [name, count] : mEngineNamesSeen)
            if (engineNames.count(name) == 0)
                throw TableError("'" + name + "' is not a parameter of the sound engine");
    }

    std::string mFolder;
    std::map<std::string, std::vector<std::string>> mItemLists;
    std::vector<std::pair<std::string, std::vector<std::string>>> mItemListOrder;
    std::set<std::string> mUsedItemLists;
    std::map<std::string, MappingTable> mTables;
    std::vector<std::string> mTableOrder;
    std::map<std::string, int> mEngineNamesSeen;
    std::map<std::string, std::vector<std::string>> mParamElements;
    std::set<std::string> mNames;
};

std::string ReadWholeFile(const std::string& path, bool& found)
{
    std::ifstream file(path, std::ios::binary);
    found = static_cast<bool>(file);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The first line where the two texts differ (1-based), for the check's message.
int FirstDifferentLine(const std::string& a, const std::string& b)
{
    std::istringstream sa(a);
    std::istringstream sb(b);
    std::string la;
    std::string lb;
    int line = 0;
    while (true)
    {
        ++line;
        const bool ha = static_cast<bool>(std::getline(sa, la));
        const bool hb = static_cast<bool>(std::getline(sb, lb));
        if (!ha && !hb)
            return line;
        if (ha != hb || la != lb)
            return line;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--check"))
    {
        std::cerr << "usage: " << argv[0] << " <table folder> <output.xml> [--check]\n";
        return 1;
    }
    const std::string folder = argv[1];
    const std::string output = argv[2];
    const bool check = argc == 4;

    std::string generated;
    try
    {
        generated = Generator(folder).Generate();
    }
    catch (const std::exception& e)
    {
        std::cerr << "gen-description: " << e.what() << "\n";
        return 1;
    }

    bool found = false;
    const std::string existing = ReadWholeFile(output, found);
    if (check)
    {
        if (found && existing == generated)
            return 0;
        std::cerr << "gen-description: " << output
                  << (found ? " differs from the tables at line " +
                                  std::to_string(FirstDifferentLine(existing, generated))
                            : std::string(" is missing"))
                  << "; regenerate it with the target regenerate_description\n";
        return 1;
    }
    if (found && existing == generated)
        return 0;
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << generated;
    file.close();
    if (!file)
    {
        std::cerr << "gen-description: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

#include "PresetBrowser/PresetListSql.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/SqlListBuilders.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib::PresetListSql
{

namespace
{

const char* const kResultColumns =
    " pi.name, t.name, p.name, pi.key_id, pi.file_path, sd.name, p.name, st.name, i.name, pi.key_id,"
    " pi.instrument_key, pi.favorite, p.factory, pi.mode, f.featured_idx, is_allowed.value, v.variation_idx,"
    " pi.instrument_key_part1, pi.instrument_key_part2, v1.variation_idx, v2.variation_idx, "
    "pi.instrument_version,"
    " pi.instrument_version_part1, pi.instrument_version_part2, pi.corvane_factory, ar.name";

std::string Direction(bool descending)
{
    return descending ? " DESC " : " ASC ";
}

} // namespace

std::pair<std::string, std::string> BuildInstrumentFilter(const std::vector<std::string>& keys,
                                                          bool skipConverted)
{
    std::vector<long long> any;
    std::vector<long long> multi;
    for (const std::string& text : keys)
    {
        const std::optional<long long> key = ParseProductId(text);
        if (!key)
        {
            PresetDatabaseLog::Log(LogLevel::Error, "Instrument key is not a number: ", text);
            continue;
        }
        if (skipConverted && InstrumentCatalogueCompanions::IsSuperseded(static_cast<std::int32_t>(*key)))
        {
            continue;
        }
        (*key == kMultiOnlyInstrument ? multi : any).push_back(*key);
    }
    const auto join = [](const std::vector<long long>& list)
    {
        std::string joined;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            joined += (i != 0 ? "),(" : "") + std::to_string(list[i]);
        }
        return joined;
    };
    if (any.empty() && multi.empty())
    {
        return {"", "(0=0)"};
    }
    if (any.size() + multi.size() == 1)
    {
        if (!multi.empty())
        {
            return {"", "(pi.mode=1 AND pi.instrument_key=" + join(multi) + ")"};
        }
        return {"", "(pi.instrument_key=" + join(any) + ")"};
    }
    std::string prefix;
    if (!any.empty())
    {
        prefix += "WITH insts_any AS (VALUES (" + join(any) + ")) ";
    }
    if (!multi.empty())
    {
        prefix +=
            (prefix.empty() ? "WITH " : ", ") + std::string("insts_multi AS (VALUES (") + join(multi) + ")) ";
    }
    std::string condition = "((";
    if (!any.empty())
    {
        condition += " (pi.instrument_key IN insts_any) ";
    }
    if (!multi.empty())
    {
        if (condition.size() > 2)
        {
            condition += "OR";
        }
        condition += " (pi.mode=1 AND pi.instrument_key IN insts_multi) ";
    }
    return {prefix, condition + "))"};
}

std::string GetSortExpression(int code, bool descending)
{
    const std::string direction = Direction(descending);
    switch (code)
    {
    case eSortName:
        return "LOWER(pi.name)" + direction;
    case eSortType:
        return "LOWER(t.name)" + direction + ", LOWER(st.name)" + direction;
    case eSortDesigner:
        return "LOWER(sd.name)" + direction;
    case eSortInstrument:
        return "(CASE WHEN pi.instrument_key_part1 != 0 THEN LOWER(v1.name) ELSE (CASE WHEN "
               "pi.instrument_key_part2 "
               "!= 0 THEN LOWER(v2.name) ELSE LOWER(i.name) END) END)" +
               direction;
    case eSortBank:
        return "(CASE WHEN pi.corvane_factory > 0 THEN LOWER('" +
               EscapeSqlString(GetInstrumentName(kMultiHostInstrumentId, false) + " Factory") +
               "') ELSE LOWER(p.name) END)" + direction;
    case eSortFeatured:
        return "f.featured_idx DESC, LOWER(pi.name)" + direction;
    default:
        return {};
    }
}

std::string BuildOrderBy(bool favoritesFirst, bool featuredOrder, int primary, bool primaryDescending,
                         int secondary, bool secondaryDescending, bool searchActive)
{
    if (featuredOrder)
    {
        primary = (primary == eSortName || primary == eSortFeatured) ? eSortFeatured : primary;
        secondary = (secondary == eSortName || secondary == eSortFeatured) ? eSortFeatured : secondary;
    }
    const std::string first = GetSortExpression(primary, primaryDescending);
    if (first.empty())
    {
        return {};
    }
    const std::string second = GetSortExpression(secondary, secondaryDescending);
    if (second.empty())
    {
        return " ORDER BY " + first;
    }
    return " ORDER BY is_allowed.value DESC, " +
           std::string(searchActive ? " cast(search_found as text) ASC, " : "") +
           (favoritesFirst ? " favorite DESC, " : "") + first + ", " + second;
}

SqlStatement BuildSearchFoundColumn(const std::string& searchText)
{
    if (searchText.empty())
    {
        return {};
    }
    const std::string pattern = "%" + stlutils::ToLowerAscii(searchText) + "%";
    return {", CASE WHEN LOWER(pi.name) LIKE ? THEN 1 WHEN LOWER(pi.comment) LIKE ? THEN 2 END search_found ",
            {pattern, pattern}};
}

SqlStatement BuildPresetListSelect(const std::string& searchText)
{
    SqlStatement search = BuildSearchFoundColumn(searchText);
    return {std::string("SELECT DISTINCT(pi.key_id),") + kResultColumns + search.mText +
                " FROM Preset_Id pi ",
            std::move(search.mValues)};
}

std::string GetPresetListJoins()
{
    return "INNER JOIN Packs p ON p.key_id = pi.pack "
           "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 "
           "LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
           "LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
           "LEFT JOIN Artists ar ON ar.key_id = pi.artist "
           "LEFT JOIN Instruments i ON i.key_id = pi.instrument_key "
           "LEFT JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
           "LEFT JOIN Variations v1 ON v1.key_id = pi.instrument_variation_part1_key_id "
           "LEFT JOIN Variations v2 ON v2.key_id = pi.instrument_variation_part2_key_id "
           "LEFT JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = pi.instrument_key "
           "INNER JOIN Booleans is_allowed ON is_allowed.value = 1 ";
}

void AppendWhereOrAnd(std::ostringstream& stream, const std::string& condition)
{
    if (condition.empty())
    {
        return;
    }
    stream << (stream.tellp() <= 0 ? " WHERE " : " AND ") << condition;
}

} // namespace Quenmar::JuceQuenmarLib::PresetListSql

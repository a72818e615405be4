#pragma once

#include "PresetBrowser/Database.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Pieces of the preset list query. Aliases: pi Preset_Id, t Types_V2,
/// st Subtypes_V2, sd Sound_Designers, p Packs, i Instruments, v/v1/v2
/// Variations, f Featured, ar Artists, is_allowed a Booleans row.
namespace PresetListSql
{

/// Sort column codes.
enum SortColumn : int
{
    eSortNone = 0,
    eSortName = 1,
    eSortType = 2,
    eSortDesigner = 3,
    eSortInstrument = 4,
    eSortBank = 5,
    eSortFeatured = 6,
};

/// The instrument with several modes whose presets count only in multi mode.
inline constexpr int kMultiOnlyInstrument = 26;

/// (WITH prefix, condition) for the instrument keys (decimal texts). Keys
/// are parsed as integers and written back in decimal; a key that is not an
/// integer is left out. With `skipConverted`, keys of superseded editions
/// are left out.
std::pair<std::string, std::string> BuildInstrumentFilter(const std::vector<std::string>& keys,
                                                          bool skipConverted);

std::string GetSortExpression(int code, bool descending);

std::string BuildOrderBy(bool favoritesFirst, bool featuredOrder, int primary, bool primaryDescending,
                         int secondary, bool secondaryDescending, bool searchActive);

/// The search column: name matches give 1, comment matches 2. The pattern is
/// a bound value ("%", the lower-cased text, "%"); empty for an empty search.
SqlStatement BuildSearchFoundColumn(const std::string& searchText);

/// "SELECT DISTINCT(pi.key_id)," the result columns, the search column and
/// " FROM Preset_Id pi ".
SqlStatement BuildPresetListSelect(const std::string& searchText);

/// The joins that the result columns of BuildPresetListSelect read.
std::string GetPresetListJoins();

/// Writes " WHERE " before the first condition and " AND " before the others.
void AppendWhereOrAnd(std::ostringstream& stream, const std::string& condition);

} // namespace PresetListSql

} // namespace Quenmar::JuceQuenmarLib

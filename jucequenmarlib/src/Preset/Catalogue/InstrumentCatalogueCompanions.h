#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The tables that stand around the instrument catalogue's rows (the rows
/// themselves are InstrumentCatalogue's): superseded
/// editions, former display names and factory banks. Read-only after start-up.
namespace InstrumentCatalogueCompanions
{

/// Older edition's row to the row of the edition that follows it.
const std::map<std::int32_t, std::int32_t>& InstrumentKeyPairs();
/// Former full display name to the current full display name (with version).
const std::map<std::string, std::string>& InstrumentRenames();

extern const std::string kFactoryBank;         // "Factory"
extern const std::string kVintageFactoryBank;  // "Vintage Factory"
extern const std::string kVintageFactoryLabel; // "Vintage Factory" (the bank lists' own copy)

/// The factory banks of a row: its own list when it has one, else the effect
/// list for an effect row, else the default list.
const std::vector<std::string>& GetFactoryBanks(unsigned instrumentId);
/// Rows with a list of their own.
const std::map<std::int32_t, std::vector<std::string>>& OwnFactoryBankLists();

bool IsSuperseded(std::int32_t instrumentId);

/// The variation index of an instrument in a preset: the count of its
/// variation names times the value of the selecting parameter (prefixed
/// "_Slot1_" or "_Slot2_" for part 1 or 2), truncated, limited to count - 1
/// and raised to 0. None when the row has no variation record or the preset
/// lacks the parameter.
std::optional<std::int32_t>
GetVariationIndex(std::int32_t instrumentId, int part,
                  const std::function<std::optional<float>(const std::string&)>& value);

} // namespace InstrumentCatalogueCompanions

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// One item of a list of the "Utilities" page: its id and text.
using ListItem = std::pair<int, std::string>;

/// The comparison code the parameter filter takes for a get operator ("==",
/// ">=", ...); none for the set operators and any other text.
std::optional<int> ComparisonCodeOf(const std::string& operatorText);

/// True for the operators that set a parameter ("=" and "New").
bool IsSetOperator(const std::string& operatorText);

/// The instrument list: the catalogue's table names of the rows offered, id =
/// row + 1, rows without a name left out.
std::vector<ListItem> InstrumentListItems();

/// The designers list after "ALL" (id 1): the distinct sound designers of the
/// presets in byte order, ids from 2; an empty name uses up its id unshown.
std::vector<ListItem> DesignerListItems(const std::vector<PresetDataId>& presets);

/// The macro index a macro button passes: none for "All" (button 0), else button − 1.
std::optional<std::uint64_t> MacroIndexOfButton(int button);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

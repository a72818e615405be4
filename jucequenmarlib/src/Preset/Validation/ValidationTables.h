#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib::ValidationTables
{

/// Error type -> title.
const std::map<int, std::string>& GetTitles();
/// Words exempt from the capital-letter rules.
const std::set<std::string>& GetSmallWords();
/// Names exempt from the trademark rule.
const std::set<std::string>& GetTrademarkExemptNames();
/// The sound designers and studios whose presets may be released.
const std::set<std::string>& GetSoundDesigners();
/// The artists a tribute preset may name.
const std::set<std::string>& GetTributeArtists();
/// The packs an instrument owns besides the pack under validation; empty for most.
const std::set<std::string>& GetOwnPacks(std::int32_t instrumentId);

} // namespace Quenmar::JuceQuenmarLib::ValidationTables

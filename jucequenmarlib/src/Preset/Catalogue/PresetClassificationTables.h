#pragma once

#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Type name -> its subtype names, in order.
using PresetTypeTable = std::map<std::string, std::vector<std::string>>;
/// Group name ("Characteristics", "Genres", "Styles") -> its allowed values.
using CharacteristicsVocabulary = std::map<std::string, std::vector<std::string>>;

/// The preset taxonomy (PresetTaxonomy's tables) chosen by edition: the one
/// for instruments or the one for effects. Read-only, any thread.
const PresetTypeTable& GetPresetTypeTable(bool effect);
const CharacteristicsVocabulary& GetCharacteristicsVocabulary(bool effect);

/// Whether `type` is a type of the edition.
bool IsPresetType(const std::string& type, bool effect);
/// Whether `subtype` is one of the subtypes of `type`; false (not an error)
/// for a type the edition does not know.
bool IsPresetSubtype(const std::string& type, const std::string& subtype, bool effect);
/// The subtypes of `type`; an empty list for a type the edition does not know.
const std::vector<std::string>& GetPresetSubtypes(const std::string& type, bool effect);

} // namespace Quenmar::JuceQuenmarLib

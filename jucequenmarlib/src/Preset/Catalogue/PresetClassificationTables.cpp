#include "Preset/Catalogue/PresetClassificationTables.h"

#include "Preset/Catalogue/PresetTaxonomy.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

// The edition-by-flag view of the preset taxonomy: the tables themselves are
// PresetTaxonomy's, so presets, their checks and the database share one vocabulary.

const PresetTypeTable& GetPresetTypeTable(bool effect)
{
    return effect ? PresetTaxonomy::EffectTypeSubtypes() : PresetTaxonomy::InstrumentTypeSubtypes();
}

const CharacteristicsVocabulary& GetCharacteristicsVocabulary(bool effect)
{
    return effect ? PresetTaxonomy::EffectCharacteristics() : PresetTaxonomy::InstrumentCharacteristics();
}

bool IsPresetType(const std::string& type, bool effect)
{
    return GetPresetTypeTable(effect).count(type) != 0;
}

const std::vector<std::string>& GetPresetSubtypes(const std::string& type, bool effect)
{
    static const std::vector<std::string> kNone;
    const PresetTypeTable& table = GetPresetTypeTable(effect);
    const auto found = table.find(type);
    return found == table.end() ? kNone : found->second;
}

bool IsPresetSubtype(const std::string& type, const std::string& subtype, bool effect)
{
    const std::vector<std::string>& subtypes = GetPresetSubtypes(type, effect);
    return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end();
}

} // namespace Quenmar::JuceQuenmarLib

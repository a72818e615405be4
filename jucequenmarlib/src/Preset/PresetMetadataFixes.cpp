#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/PresetDataId.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
bool IsEffectInstrument(std::int32_t id)
{
    return id >= 0 && InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(id));
}
} // namespace

bool PresetDataId::FilterCharacteristics()
{
    const CharacteristicsVocabulary& vocabulary =
        GetCharacteristicsVocabulary(IsEffectInstrument(mInstrumentId));
    for (auto& [group, values] : mCharacteristics)
    {
        const auto allowed = vocabulary.find(group);
        if (allowed == vocabulary.end())
            continue;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&allowed](const std::string& value) {
                                        return std::find(allowed->second.begin(), allowed->second.end(),
                                                         value) == allowed->second.end();
                                    }),
                     values.end());
    }
    return true;
}

bool PresetDataId::UpdateTypeFromSubtype()
{
    const auto& table = GetPresetTypeTable(IsEffectInstrument(mInstrumentId));
    const auto lists = [this](const auto& subtypes)
    { return std::find(subtypes.begin(), subtypes.end(), mSubtype) != subtypes.end(); };
    // A subtype that several types share (an effect's "Doubler" is both a delay
    // and a pitch effect) keeps the type the preset has when that type lists it.
    for (const auto& [type, subtypes] : table)
        if (type == mType && lists(subtypes))
            return false;
    for (const auto& [type, subtypes] : table)
    {
        if (lists(subtypes))
        {
            mType = type;
            return true;
        }
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib

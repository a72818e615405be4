#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetDataId.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The catalogue row the taxonomy reads; an id below 0 names no row and reads as an instrument.
unsigned TaxonomyRow(std::int32_t id)
{
    return id >= 0 ? static_cast<unsigned>(id) : kInstrumentCount;
}
} // namespace

bool PresetDataId::FilterCharacteristics()
{
    const unsigned row = TaxonomyRow(mInstrumentId);
    const CharacteristicsVocabulary& vocabulary = PresetTaxonomy::CharacteristicTableFor(row);
    for (auto& [group, values] : mCharacteristics)
    {
        if (vocabulary.find(group) == vocabulary.end())
            continue;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&, &group = group](const std::string& value)
                                    { return !PresetTaxonomy::IsCharacteristicAllowed(row, group, value); }),
                     values.end());
    }
    return true;
}

bool PresetDataId::UpdateTypeFromSubtype()
{
    const unsigned row = TaxonomyRow(mInstrumentId);
    // A subtype that several types share (an effect's "Doubler" is both a delay
    // and a pitch effect) keeps the type the preset has when that type lists it.
    if (IsPresetSubtype(mType, mSubtype, InstrumentTables::GetDefault().IsEffect(row)))
        return false;
    const std::optional<std::string> type = PresetTaxonomy::GetTypeOfSubtype(row, mSubtype);
    if (!type)
        return false;
    mType = *type;
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

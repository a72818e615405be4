#include "Preset/PresetData.h"

namespace Quenmar::JuceQuenmarLib
{

// Presets saved by older versions of the instruments are brought up to date
// here, right after reading: classification, part identities and renamed
// parameters. The conversion tables of the older versions are not part of
// this library yet, so presets pass unchanged for now; callers already call
// these at the right places.

void PresetData::ApplyLegacyConversions()
{
    mId.ConvertLegacyClassification();
    for (PresetDataId& child : mChildren)
    {
        child.ConvertLegacyClassification();
    }
}

void PresetDataId::ConvertLegacyClassification() {}

} // namespace Quenmar::JuceQuenmarLib

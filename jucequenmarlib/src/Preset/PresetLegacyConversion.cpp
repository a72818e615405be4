#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/Legacy/LegacyClassificationTables.h"
#include "Preset/PresetData.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

// Presets live for years: a record saved before the current classification
// (type, subtype, characteristics) or before parameters were renamed is
// brought up to date in memory right after reading. Nothing here writes a
// file; a converted preset reaches the disk only when it is saved again.

namespace
{
using namespace LegacyClassification;

constexpr std::int32_t kCorvaneSingleFamily = 58;
constexpr std::int32_t kMultiMode = 1;
constexpr std::int32_t kSingleMode = 0;
const char* const kNoLegacyType = "Unknown";

bool IsEffectInstrument(std::int32_t id)
{
    return id >= 0 && InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(id));
}

bool HasTag(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

/// The first tag (in the preset's order) that the legacy type's table knows decides.
void SetSubtypeFromTags(PresetDataId& id, const std::string& legacyType)
{
    const auto table = GetTagSubtypes().find(legacyType);
    if (table == GetTagSubtypes().end())
        return;
    for (const std::string& tag : id.mLegacyTags)
    {
        const auto found = table->second.find(tag);
        if (found != table->second.end())
        {
            id.mSubtype = found->second;
            return;
        }
    }
}

std::string PianoSubtypeFromVariation(const PresetDataId& id)
{
    const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(id.mInstrumentId);
    if (variation == nullptr || id.mVariationIdx < 0 ||
        static_cast<std::size_t>(id.mVariationIdx) >= variation->mNames.size())
        return {};
    const std::string& name = variation->mNames[static_cast<std::size_t>(id.mVariationIdx)];
    if (name == "Piano Upright")
        return "Acoustic Upright";
    if (name == "Piano Grand")
        return "Acoustic Grand";
    return {};
}

/// True when the instrument's own row decided (or when an effect has no row:
/// the legacy-type rules are for instruments only).
bool ApplyInstrumentClassification(PresetDataId& id, bool effect)
{
    const auto& table = GetInstrumentClassifications();
    const auto row = table.find(id.mInstrumentId);
    if (row != table.end() && (!row->second.mEffectOnly || effect))
    {
        id.mType = row->second.mType;
        if (id.mInstrumentId == 16 || id.mInstrumentId == 28)
            id.mSubtype = PianoSubtypeFromVariation(id);
        else if (!row->second.mSubtype.empty())
            id.mSubtype = row->second.mSubtype;
        return true;
    }
    return effect;
}

void ApplyLegacyTypeRules(PresetDataId& id)
{
    if (id.mLegacyTags.empty())
        return;
    const std::string& legacy = id.mLegacyType;
    if (legacy == "Bass" || legacy == "Lead" || legacy == "Pad" || legacy == "Strings")
    {
        SetSubtypeFromTags(id, legacy);
    }
    else if (legacy == "Brass")
    {
        id.mType = "Brass & Winds";
        id.mSubtype = "Synth Brass";
    }
    else if (legacy == "Keys")
    {
        id.mSubtype = HasTag(id.mLegacyTags, "Funky") ? "Plucked Keys" : "Classic Synth Keys";
    }
    else if (legacy == "Organ")
    {
        id.mSubtype = "Synth Organ";
    }
    else if (legacy == "Sequence")
    {
        if (stlutils::ToLowerAscii(id.mName).find("arp") != std::string::npos)
            id.mSubtype = "Arpeggio";
        else if (HasTag(id.mLegacyTags, "Noise"))
            id.mSubtype = "Noise Sequence";
    }
    else if (legacy == "SFX")
    {
        id.mType = "Sound Effects";
        SetSubtypeFromTags(id, legacy);
    }
}

void RenameFactorySubtype(PresetDataId& id)
{
    const auto& renames = GetFactorySubtypeRenames();
    const auto type = renames.find(id.mType);
    if (type == renames.end())
        return;
    const auto subtype = type->second.find(id.mSubtype);
    if (subtype == type->second.end())
        return;
    if (id.mType == "Brass & Winds" && IsSynthesizerForBrassAndWinds(id.mInstrumentId))
        id.mSubtype = subtype->second.find("Brass") != std::string::npos ? "Brass Synth" : "Winds Synth";
    else
        id.mSubtype = subtype->second;
}

void RenameFactoryTags(PresetDataId& id)
{
    const TextMap& renames = GetFactoryTagRenames();
    std::vector<std::string> tags;
    for (const std::string& tag : id.mLegacyTags)
    {
        const auto found = renames.find(tag);
        if (found == renames.end())
            tags.push_back(tag);
        else if (!found->second.empty())
            tags.push_back(found->second);
    }
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    id.mLegacyTags = std::move(tags);
}

void CharacteristicsFromTags(PresetDataId& id, bool effect)
{
    if (!id.mCharacteristics.empty())
        return;
    const CharacteristicsVocabulary& vocabulary = GetCharacteristicsVocabulary(effect);
    // Old tags were free texts: one that holds the characteristics' separators
    // gives a value for each of its pieces, and an empty one gives none, as
    // the saved characteristics would read back.
    for (const std::string& tag : id.mLegacyTags)
    {
        for (const std::string& value : PresetDataId::CharacteristicValuesOf(tag))
        {
            std::string group = "Characteristics";
            for (const auto& [name, values] : vocabulary)
            {
                if (std::find(values.begin(), values.end(), value) != values.end())
                {
                    group = name;
                    break;
                }
            }
            id.mCharacteristics[group].push_back(value);
        }
    }
}

void TidyFactoryCharacteristics(PresetDataId& id)
{
    const auto group = id.mCharacteristics.find("Characteristics");
    if (group == id.mCharacteristics.end())
        return;
    std::vector<std::string>& values = group->second;
    const auto vintage = std::find(values.begin(), values.end(), "Vintage Factory");
    if (vintage != values.end())
        values.erase(vintage);
    const auto longRelease = std::find(values.begin(), values.end(), "Long Release");
    if (longRelease != values.end())
        *longRelease = "Long";
}
} // namespace

bool PresetDataId::ConvertLegacyClassification()
{
    // A record that never had a classification (no type, the default legacy
    // type) gets none from these rules: states of this version read back as saved.
    if (mType.empty() && mLegacyType != kNoLegacyType)
        mType = mLegacyType;
    const bool effect = IsEffectInstrument(mInstrumentId);
    if (mSubtype.empty() && mName != "Default")
    {
        if (!ApplyInstrumentClassification(*this, effect))
            ApplyLegacyTypeRules(*this);
        const TextMap& typeRenames = GetTypeRenames();
        if (!mType.empty() && mType != mLegacyType && !IsPresetType(mType, effect) &&
            typeRenames.count(mType) == 0)
        {
            mSubtype = mType;
            mType = mFallbackType;
        }
    }
    const auto renamed = GetTypeRenames().find(mType);
    if (renamed != GetTypeRenames().end())
        mType = renamed->second;
    if (mIsFactory)
    {
        RenameFactorySubtype(*this);
        RenameFactoryTags(*this);
        if (mSubtype == "Ambient Pad")
            mSubtype = HasTag(mLegacyTags, "Soundtrack") ? "Atmosphere" : "Classic Synth Pad";
    }
    CharacteristicsFromTags(*this, effect);
    if (mIsFactory && !effect)
        TidyFactoryCharacteristics(*this);
    return true;
}

bool PresetData::ApplyLegacyConversions()
{
    mId.ConvertLegacyClassification();
    ConvertLegacyParameters(0);
    for (PresetDataId& child : mChildren)
        child.ConvertLegacyClassification();
    if (mId.mInstrumentId == kCorvaneSingleFamily && mId.mMode == kSingleMode)
    {
        mChildGroups.clear();
        mChildren.clear();
    }
    else if (mId.mInstrumentId == kMultiHostInstrumentId && mId.mMode == kMultiMode && mChildren.size() > 1 &&
             mChildGroups.size() > 1)
    {
        for (std::size_t part = 0; part < 2; ++part)
            if (mChildren[part].mInstrumentId == kCorvaneSingleFamily)
                mChildGroups[part].clear();
    }
    for (unsigned part = 1; part <= mChildren.size(); ++part)
        ConvertLegacyParameters(part);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

#include "Preset/PresetData.h"

#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"

#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The instrument whose mode follows its variation: any variation but the first plays it as a
/// multi.
constexpr std::int32_t kModeFollowsVariationInstrumentId = 7;

/// The variation index the preset's selecting parameter gives the instrument of the part (none
/// when the preset lacks that parameter).
std::optional<std::int32_t> VariationIndexOf(const PresetData& preset, std::int32_t instrument, int part)
{
    return InstrumentCatalogueCompanions::GetVariationIndex(
        instrument, part,
        [&preset](const std::string& name) -> std::optional<float>
        {
            const auto found = preset.mParams.find(name);
            if (found == preset.mParams.end())
                return std::nullopt;
            return found->second;
        });
}
} // namespace

bool PresetData::UpdateVariationIndex()
{
    mId.mVariationIdx = 0;
    if (InstrumentTables::GetDefault().GetVariation(mId.mInstrumentId) != nullptr)
    {
        const std::optional<std::int32_t> index = VariationIndexOf(*this, mId.mInstrumentId, 0);
        if (!index)
        {
            return false;
        }
        mId.mVariationIdx = *index;
    }
    if (mId.mInstrumentId == kModeFollowsVariationInstrumentId)
    {
        mId.mMode = mId.mVariationIdx != 0 ? PresetDataId::eMode_Multi : PresetDataId::eMode_Single;
    }
    return true;
}

bool PresetData::IsVariationConsistent(int part) const
{
    if (part < 0 || part > 2)
    {
        return true;
    }
    const std::int32_t instrument = part == 1   ? mId.mInstrumentPart1
                                    : part == 2 ? mId.mInstrumentPart2
                                                : mId.mInstrumentId;
    const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(instrument);
    if (instrument == 0 || variation == nullptr)
    {
        return true;
    }
    const std::optional<std::int32_t> index = VariationIndexOf(*this, instrument, part);
    if (!index)
    {
        return instrument == 26 && !mId.IsTwoPartMulti();
    }
    const std::int32_t expected = *index;
    const auto matches = [&](std::int32_t stored)
    { return stored == expected && stored != -1 && IsVariationIndexValid(instrument, stored); };
    if (part == 0)
    {
        return matches(mId.mVariationIdx);
    }
    if (!matches(part == 1 ? mId.mInstrumentPart1VariationIdx : mId.mInstrumentPart2VariationIdx))
    {
        return false;
    }
    if (mId.IsTwoPartMulti())
    {
        const std::size_t child = static_cast<std::size_t>(part - 1);
        return child < mChildren.size() && mChildren[child].mVariationIdx == expected;
    }
    return true;
}

bool PresetData::FixVariationIndex(int part)
{
    const std::int32_t instrument = part == 1   ? mId.mInstrumentPart1
                                    : part == 2 ? mId.mInstrumentPart2
                                                : mId.mInstrumentId;
    const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(instrument);
    if (variation == nullptr)
    {
        return true;
    }
    const std::optional<std::int32_t> index = VariationIndexOf(*this, instrument, part);
    if (!index)
    {
        return false;
    }
    const std::int32_t expected = *index;
    if (part == 0)
    {
        mId.mVariationIdx = expected;
    }
    else if (part == 1 || part == 2)
    {
        (part == 1 ? mId.mInstrumentPart1VariationIdx : mId.mInstrumentPart2VariationIdx) = expected;
        const std::size_t child = static_cast<std::size_t>(part - 1);
        if (child < mChildren.size())
        {
            mChildren[child].mVariationIdx = expected;
        }
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

#include "Preset/PresetData.h"

#include <cmath>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// trunc(N × value) in single precision, clamped to 0 .. N - 1 (0 when the
/// instrument lists no variation). A product outside the int range counts
/// as the smallest int, as the processor's own conversion gives it.
std::int32_t ExpectedVariationIndex(const InstrumentVariation& variation, float value)
{
    const auto count = static_cast<std::int32_t>(variation.mNames.size());
    if (count <= 0)
    {
        return 0;
    }
    const float product = static_cast<float>(count) * value;
    std::int32_t index = std::numeric_limits<std::int32_t>::min();
    if (std::isfinite(product) && product > -2147483648.0f && product < 2147483648.0f)
    {
        index = static_cast<std::int32_t>(std::trunc(product));
    }
    return std::clamp(index, 0, count - 1);
}

std::string SlotPrefix(int part)
{
    return part == 1 ? "_Slot1_" : part == 2 ? "_Slot2_" : "";
}
} // namespace

bool PresetData::UpdateVariationIndex()
{
    mId.mVariationIdx = 0;
    if (const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(mId.mInstrumentId))
    {
        const auto param = mParams.find(variation->mParamName);
        if (param == mParams.end())
        {
            return false;
        }
        mId.mVariationIdx = ExpectedVariationIndex(*variation, param->second);
    }
    if (mId.mInstrumentId == 7)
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
    const auto param = mParams.find(SlotPrefix(part) + variation->mParamName);
    if (param == mParams.end())
    {
        return instrument == 26 && !mId.IsTwoPartMulti();
    }
    const std::int32_t expected = ExpectedVariationIndex(*variation, param->second);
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
    const auto param = mParams.find(SlotPrefix(part) + variation->mParamName);
    if (param == mParams.end())
    {
        return false;
    }
    const std::int32_t expected = ExpectedVariationIndex(*variation, param->second);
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

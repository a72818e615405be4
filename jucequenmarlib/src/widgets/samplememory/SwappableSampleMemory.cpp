#include "widgets/samplememory/SwappableSampleMemory.h"

#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

SwappableSampleMemory::SwappableSampleMemory(const Config& config, int selectionId,
                                             DeclarativeUI::SShared& shared)
    : MultiSampleMemory(config, shared), mSelectionId(selectionId)
{
}

void SwappableSampleMemory::UpdateViewFromModel(int paramId)
{
    if (paramId != mSelectionId)
    {
        MultiSampleMemory::UpdateViewFromModel(paramId);
        return;
    }
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    float value = static_cast<float>(controller.GetDiscreteIndex());
    if (!controller.IsDiscrete())
    {
        const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
        value =
            mapping != nullptr ? mapping->NormalizedToValue(controller.GetValue()) : controller.GetValue();
    }
    if (!(value >= 0.0f))
        return;
    const auto slot = static_cast<std::size_t>(value);
    if (slot < GetSlotCount() && slot != mCurrentSlot)
        Select(slot);
}

void SwappableSampleMemory::Select(std::size_t slot)
{
    MultiSampleMemory::ClearSample(mCurrentSlot);
    mCurrentSlot = slot;
    // An empty path fails like a missing file, and says so.
    StartLoad(slot, GetSamplePath(slot), LoadKind::kSelection);
}

const SampleSlotData* SwappableSampleMemory::GetSample(std::size_t slot) const
{
    return slot == mCurrentSlot ? MultiSampleMemory::GetSample(slot) : nullptr;
}

bool SwappableSampleMemory::IsSlotEmpty(std::size_t slot) const
{
    return slot != mCurrentSlot || MultiSampleMemory::IsSlotEmpty(slot);
}

bool SwappableSampleMemory::LoadSample(std::size_t slot, const std::string& path)
{
    return slot == mCurrentSlot && MultiSampleMemory::LoadSample(slot, path);
}

bool SwappableSampleMemory::ClearSample(std::size_t slot)
{
    return slot == mCurrentSlot && MultiSampleMemory::ClearSample(slot);
}

} // namespace Quenmar::JuceQuenmarLib

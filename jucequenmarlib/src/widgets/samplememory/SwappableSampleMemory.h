#pragma once

#include "widgets/samplememory/MultiSampleMemory.h"

namespace Quenmar::JuceQuenmarLib
{

/// A sample memory that keeps only the slot chosen by its selection
/// parameter loaded ("swappable_sample_memory"); the other slots keep their
/// paths and are read when selected. Message thread only.
class SwappableSampleMemory : public MultiSampleMemory
{
public:
    static constexpr const char* kTag = "swappable_sample_memory";
    static constexpr const char* kSelectionRole = "selected-slot";

    SwappableSampleMemory(const Config& config, int selectionId, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    const SampleSlotData* GetSample(std::size_t slot) const override;
    bool IsSlotEmpty(std::size_t slot) const override;
    bool LoadSample(std::size_t slot, const std::string& path) override;
    bool ClearSample(std::size_t slot) override;

    std::size_t GetCurrentSlot() const { return mCurrentSlot; }

private:
    void Select(std::size_t slot);

    std::size_t mCurrentSlot = 0;
    int mSelectionId;
};

} // namespace Quenmar::JuceQuenmarLib

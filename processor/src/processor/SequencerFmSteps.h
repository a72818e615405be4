#pragma once

#include <cstddef>

namespace Quenmar::Processor
{

/// Switch positions of three-way controls read as thirds of the knob.
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

/// The sequencer's FM amount while it is synced to the clock: the knob snaps
/// to whole frequency ratios. A mapped amount below mBelow lands on the step,
/// whose own mapped amount is mMapped (0 means the knob's very start), and
/// whose value text is mText. The last step takes everything above the others,
/// NaN included.
struct SyncedFmStep
{
    float mBelow;
    float mMapped;
    const char* mText;
};

constexpr SyncedFmStep kSyncedFmSteps[] = {
    {0.0833f, 0.0f, "No Modulation"},
    {0.215f, 1.0f / 6.0f, "Frequency * 2"},
    {0.2987f, 0.26416f, "Frequency * 3"},
    {0.3804f, kOneThird, "Frequency * 4"},
    {0.4654f, 0.430827f, "Frequency * 6"},
    {0.583f, 0.5f, "Frequency * 8"},
    {0.0f /* unused: the last step */, kTwoThirds, "Frequency * 16"},
};

/// The step that a mapped synced FM amount falls on.
inline const SyncedFmStep& FindSyncedFmStep(float mapped)
{
    constexpr std::size_t kLast = sizeof(kSyncedFmSteps) / sizeof(kSyncedFmSteps[0]) - 1;
    for (std::size_t i = 0; i < kLast; ++i)
        if (mapped < kSyncedFmSteps[i].mBelow)
            return kSyncedFmSteps[i];
    return kSyncedFmSteps[kLast];
}

} // namespace Quenmar::Processor

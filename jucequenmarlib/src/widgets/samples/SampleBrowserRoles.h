#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

/// The parameters a sample browser is bound to and what each one is for:
/// one sample path per slot, the slot selector when there is more than one
/// slot, the cue path, and (the pop-up only) one flag per slot saying a user
/// sample is loaded. The pop-up names them by position, the panel by title.
struct SampleBrowserRoles
{
    std::vector<int> mSamplePaths; // slots 0, 1, ...
    int mSlot = -1;
    int mCue = -1;
    std::vector<int> mAdditional; // slots 0, 1, ...; may be shorter

    /// The slot selector first (with more than one slot), the paths, then
    /// with `additional` the flags. There are n / 2 slots with flags, else
    /// n - 1, and at least one; a single slot has no selector.
    static SampleBrowserRoles FromPositions(const std::vector<int>& ids, bool additional);
    /// "sample-path..." (in ascending id order), "current-sample", "cue-sample-path".
    static SampleBrowserRoles FromTitles(const std::vector<std::int32_t>& ids,
                                         const std::vector<std::string>& titles);

    /// The paths first: the view selects the first one.
    std::vector<int> All() const;
    /// Throws unless there is a path, every path is a data parameter and the
    /// slot selector has one value per path.
    void Check(const DeclarativeUI::IViewControlled& view) const;
    /// The slot the selector points at (0 without one).
    int CurrentSlot(const DeclarativeUI::IViewControlled& view) const;
    int CurrentPath(const DeclarativeUI::IViewControlled& view) const;
    /// The slot whose path `paramId` is, or -1.
    int SlotOfPath(int paramId) const;
    /// The flag of the current slot, or -1.
    int CurrentAdditional(const DeclarativeUI::IViewControlled& view) const;
};

} // namespace Quenmar::JuceQuenmarLib

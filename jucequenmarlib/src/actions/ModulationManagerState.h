#pragma once

#include <cstddef>
#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

/// The selection the modulation manager follows: the current source and
/// destination (held in two discrete selector parameters, value 0 none,
/// value k item k - 1), the hovered source and destination and a source
/// hovered from elsewhere. At most one of current source and current
/// destination is set: selecting one clears the other, and the state says
/// which selector parameter must then be written back to 0. Message thread
/// only.
class ModulationManagerState
{
public:
    static constexpr std::int64_t kNone = -1;

    /// What a selector change asks the manager to do afterwards.
    struct Reaction
    {
        /// Write 0 into the other selector (with notification).
        bool clearOther = false;
        /// The value that "FocusedSrc" then carries (focused source + 1, 0 for none);
        /// -1 when the change emits nothing.
        int focusedSrcSignal = -1;
    };

    /// The pair parameter of (source, destination) in a block whose first id
    /// is `first`: first + destination × sources + source; -1 when first is
    /// -1 or an index is out of range (logged, category "param").
    static int GetPairParamId(int first, std::size_t source, std::size_t destination, std::size_t sources,
                              std::size_t destinations);

    /// The current-source selector (with `count` values) moved to `value`.
    Reaction OnCurrentSourceChanged(int count, float value);
    /// The current-destination selector moved. A declaration without that
    /// selector never calls it: there is then never a current destination.
    Reaction OnCurrentDestinationChanged(int count, float value);

    void SetHoveredSource(std::int64_t source) { mHoveredSource = source; }
    void SetExternallyHoveredSource(std::int64_t source) { mExternalSource = source; }
    void SetHoveredDestination(std::int64_t destination) { mHoveredDestination = destination; }

    std::int64_t GetCurrentSource() const { return mCurrentSource; }
    std::int64_t GetHoveredSource() const { return mHoveredSource; }
    std::int64_t GetExternallyHoveredSource() const { return mExternalSource; }
    std::int64_t GetHoveredDestination() const { return mHoveredDestination; }
    std::int64_t GetCurrentDestination() const { return mCurrentDestination; }
    /// Shown on the destination widgets: hovered, else hovered from elsewhere, else current.
    std::int64_t GetFocusedSource() const;
    /// Whose pairs the per-source widgets show: current, else hovered destination.
    std::int64_t GetShownDestination() const;
    /// "HoveredDest": hovered destination + 1 while none is current, else 0.
    int GetHoveredDestSignal() const;

private:
    std::int64_t mCurrentSource = kNone;
    std::int64_t mCurrentDestination = kNone;
    std::int64_t mHoveredSource = kNone;
    std::int64_t mExternalSource = kNone;
    std::int64_t mHoveredDestination = kNone;
};

} // namespace Quenmar::JuceQuenmarLib

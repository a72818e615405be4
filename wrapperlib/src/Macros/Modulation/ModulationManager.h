#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{
class ModulationManagerDest;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

/// Connects the editor's modulation destinations to the modulation matrix:
/// every registered destination gets its index; when a source is selected,
/// each destination's amount (and activation) bindings are pointed at the
/// parameters of its (source, destination) pair and its amount display is
/// switched on when that pair is assigned. Message thread only.
class ModulationManager
{
public:
    /// The parameters of one (source, destination) pair of the matrix.
    struct Pair
    {
        int amountId = -1;
        /// -1 when the matrix has no activation parameters.
        int activatedId = -1;
        /// Unset: the pair counts as assigned when its amount is not neutral.
        std::optional<bool> assigned;
    };
    using PairLookup = std::function<Pair(int source, std::size_t destination)>;

    static constexpr int kNoSource = -1;

    explicit ModulationManager(PairLookup lookup);

    /// Registers the component when it is a modulation destination and
    /// gives it the next index; returns that index, or -1 for another
    /// component.
    int Register(juce::Component& component);
    /// Selects a source (kNoSource: none) and updates every destination.
    void SelectSource(int source);
    int GetSelectedSource() const { return mSource; }
    std::size_t GetDestinationCount() const { return mDestinations.size(); }

private:
    void Update(juce::Component& component, JuceQuenmarLib::ModulationManagerDest& destination,
                std::size_t index) const;

    PairLookup mLookup;
    int mSource = kNoSource;
    /// Destroyed destinations are skipped.
    std::vector<juce::Component::SafePointer<juce::Component>> mDestinations;
};

} // namespace Quenmar::WrapperLib

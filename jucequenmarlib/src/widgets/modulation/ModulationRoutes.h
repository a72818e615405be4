#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The panel's modulation when the engine has no matrix of its own: a source
/// is an engine output, a destination a list of modulation inputs, each a
/// cable parameter and that input's own amount. The pair (source, destination)
/// is the input whose cable carries the source; its amount is the pair's
/// amount, 0 meaning no modulation. A new pair takes the first input that
/// carries nothing audible (amount 0). Message thread only.
class ModulationRoutes
{
public:
    struct Input
    {
        int cable = -1;
        int amount = -1;
        bool operator==(const Input& other) const { return cable == other.cable && amount == other.amount; }
    };
    /// The normalized value of a parameter by id.
    using Reader = std::function<float(int)>;

    /// The amount at which an input modulates nothing.
    static constexpr float kNeutralAmount = 0.0f;
    /// A cable value is a source item over this span (item k + 2 is source k).
    static constexpr float kCableItemSpan = 64.0f;

    ModulationRoutes() = default;
    ModulationRoutes(std::vector<float> sourceCables, std::vector<std::vector<Input>> destinations);

    /// Reads "mod-source-cables" (the cable value of each source, comma-separated)
    /// and "mod-inputs" (per destination, separated by ";", its inputs as
    /// "cable parameter:amount parameter" separated by "|"). Neither given: no
    /// routes. One without the other, an unknown parameter or a malformed item
    /// raise CException naming the component.
    static ModulationRoutes Parse(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                  const std::string& componentName, const DeclarativeUI::SShared& registry);

    bool IsEmpty() const { return mDestinations.empty(); }
    std::size_t GetSourceCount() const { return mSourceCables.size(); }
    std::size_t GetDestinationCount() const { return mDestinations.size(); }
    /// The value a cable takes to carry the source; 0 outside the table.
    float GetCableValue(std::size_t source) const;
    const std::vector<Input>& GetInputs(std::size_t destination) const;

    /// The destination's input whose cable carries the source; none when no input does.
    std::optional<Input> Carrying(std::size_t source, std::size_t destination, const Reader& read) const;
    /// The input a new pair takes: the one already carrying the source, else the
    /// first with amount 0; none when every input is in use.
    std::optional<Input> ForNewPair(std::size_t source, std::size_t destination, const Reader& read) const;
    /// The (source, destination) whose pair amount is the parameter; none when no
    /// input has it or its cable carries none of the sources.
    std::optional<std::pair<std::size_t, std::size_t>> PairOfAmount(int amountId, const Reader& read) const;

private:
    bool CarriesSource(float cableValue, std::size_t source) const;
    std::optional<std::size_t> SourceOfCable(float cableValue) const;

    std::vector<float> mSourceCables;
    std::vector<std::vector<Input>> mDestinations;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <string>
#include <vector>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Makes a slider stick at chosen values. The drag travel is divided into
/// an ordered list of zones: a flat zone holds one value over its whole
/// length, a ramp maps its length linearly onto a value range. Drags, wheel
/// steps and the tooltip all go through the zones. Values are the main
/// parameter's normalized values as shown (reversed on a reversed slider);
/// positions are in drag-delta units, starting at 0.
class WithMagnetism : public SliderFeature
{
public:
    struct Zone
    {
        float from = 0.0f;
        float to = 0.0f;
        float valFrom = 0.0f;
        float valTo = 0.0f;
        /// A drag that starts on this (flat) zone leaves it at once.
        bool skipAtDragStart = false;
        /// Template with braced expressions; empty: no tooltip.
        std::string tooltip;

        bool IsFlat() const { return valFrom == valTo; }
        bool IsEmpty() const { return from == to; }
    };

    /// One entry of a <magnet-values> list while the zones are built from it.
    struct Magnet
    {
        float value = 0.0f;
        float size = 0.0f;
        std::string tooltip;
        bool useTooltipAfter = false;
    };

    static constexpr float kDefaultMagnetSize = 0.1f;

    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    bool HandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, int& paramId);
    NewValue ComputeNewValue(float oldValue, float delta, int paramId);
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const;

    /// The zone holding the value, else the nearest one; null for no zones.
    const Zone* FindZoneForValue(float value) const;
    /// The first zone whose travel holds the position, or null.
    const Zone* FindZoneForPosition(float position) const;
    /// The tooltip of the zone with its braced expressions worked out.
    std::string ExpandTooltip(const Zone& zone, float value) const;

    std::vector<Zone> zones;
    bool atDragStart = false;
    bool leftDragStart = false;
    float dragStartValue = -1.0f;

private:
    using Node = rapidxml::xml_node<>;

    int MainId() const;
    void ReadZone(const Node& node, const std::string& name, DeclarativeUI::SShared& shared, float& prevTo,
                  float& prevVal);
    void ReadMagnetValues(const Node& node, const std::string& name, DeclarativeUI::SShared& shared);
    void ParseMagnetValues(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                           std::vector<Magnet>& magnets) const;
    float ToNormalized(float mapped) const;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <string>
#include <vector>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// One magnet zone: the values it holds (one value, or a range) and the
/// stretch of drag travel it takes.
struct MagnetZone
{
    /// Normalized values; equal for a single value.
    float mValueFrom = 0.0f;
    float mValueTo = 0.0f;
    /// The travel the zone takes beyond its values ("size"), for a single value.
    float mExtraTravel = 0.0f;
    /// The values that snap to the single value ("from", "to"); both -1 when none.
    float mCaptureFrom = -1.0f;
    float mCaptureTo = -1.0f;
    bool mSkipAtDragStart = false;
    std::string mTooltip;

    bool IsSingle() const { return mValueFrom == mValueTo; }
};

/// One straight piece of the map from drag travel to value.
struct MagnetSegment
{
    float mDragFrom = 0.0f;
    float mDragTo = 0.0f;
    float mValueFrom = 0.0f;
    float mValueTo = 0.0f;
    int mZone = -1;
};

/// Magnet zones on the main parameter's travel: a single value holds the
/// value over a stretch of drag ("size": extra travel, or "from"/"to": the
/// values around it that snap to it), a range zone names a span of values.
/// Drags go through the zone map, wheel steps jump from zone to zone, and
/// the tooltip shows the label of the zone the value is in.
class WithMagnetism : public SliderFeature
{
public:
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    bool HandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, int& paramId);
    NewValue ComputeNewValue(float oldValue, float delta, int paramId);
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const;

    /// Builds the drag map from the zones (sorted by value).
    void BuildSegments();
    /// The drag position of a value; on a held value, the middle of its
    /// stretch, or its edge in the drag's direction when the zone is skipped
    /// at drag start.
    float ValueToDrag(float value, float direction) const;
    float DragToValue(float drag) const;
    float GetDragLength() const;
    /// The zone holding the value, or -1.
    int FindZone(float value) const;
    /// The label of the zone with its braced expressions worked out.
    std::string FormatLabel(const MagnetZone& zone, float value) const;

    std::vector<MagnetZone> zones;
    std::vector<MagnetSegment> segments;
    bool normalizeDrag = false;
    float pressValue = -1.0f;
    bool pressed = false;
    bool movedSincePress = false;

private:
    int MainId() const;
};

} // namespace Quenmar::JuceQuenmarLib

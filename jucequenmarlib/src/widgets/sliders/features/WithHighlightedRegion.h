#pragma once

#include <string>

#include <boost/signals2/signal.hpp>

#include "widgets/sliders/SliderFeature.h"
#include "widgets/sliders/features/Highlightable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A highlighted range of the slider's travel, kept in an 8-byte data
/// parameter ("highlighted-region": minimum and maximum as floats, -1 for
/// none), drawn over the view. While "highlight-edit" is on, a drag moves
/// the range's upper end, or with Shift or the right button its lower end,
/// keeping the range at least kMinWidth wide; a double click sets a range
/// at the value. "highlight-on" and "highlight-hover" decide when it shows.
class WithHighlightedRegion : public SliderFeature, public Highlightable
{
public:
    static constexpr juce::uint32 kDefaultColour = 0xffffff00u;
    static constexpr std::size_t kRangeBytes = 2 * sizeof(float);
    /// The width of the range a double click or CreateHighlight sets.
    static constexpr float kDefaultWidth = 0.25f;
    /// The narrowest range an end drag leaves.
    static constexpr float kMinWidth = 0.05f;
    /// Value per pixel of an end drag.
    static constexpr float kDragSensitivity = 0.004f;

    WithHighlightedRegion() = default;
    ~WithHighlightedRegion() override;
    WithHighlightedRegion(const WithHighlightedRegion&) = delete;
    WithHighlightedRegion& operator=(const WithHighlightedRegion&) = delete;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    void UpdateViewFromModel(int paramId);

    // ---- Highlightable ------------------------------------------------------------------
    int GetHighlightParamId() const override;
    void CreateHighlight() override;
    void RemoveHighlight() override;

    /// Stores, writes and repaints a range that differs from the stored one.
    void SetRegion(float min, float max);
    bool IsShown() const;
    bool IsEditable() const;
    void UpdateHasHighlight();
    /// The range of the parameter's data; (-1, -1) when there is none.
    std::pair<float, float> ReadRegion() const;

    juce::Colour highlightColour{kDefaultColour};
    bool editRange = true;
    int regionIndex = -1;
    int highlightOnIndex = -1;
    int highlightEditIndex = -1;
    int highlightHoverIndex = -1;
    float regionMin = -1.0f;
    float regionMax = -1.0f;
    bool editingMin = false;
    bool displayExtremities = true;
    bool hasHighlight = false;

private:
    int IdAt(int index) const;
    /// The switch's shown value, or -1 when it is not bound.
    float SwitchValue(int index) const;
    /// The range a double click sets at the value.
    static std::pair<float, float> RangeAt(float value);

    /// Carries 1 or 0: the signal tables take int, not bool, arguments.
    boost::signals2::signal<void(int)> mHasHighlightSignal;
    ISlider* mRegisteredOn = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib

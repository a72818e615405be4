#pragma once

#include <string>

#include <boost/signals2/signal.hpp>

#include "widgets/sliders/SliderFeature.h"
#include "widgets/sliders/features/Highlightable.h"

namespace Quenmar::JuceQuenmarLib
{

/// A highlighted range of the slider's travel, kept in an 8-byte data
/// parameter ("highlighted-region": minimum and maximum as floats, -1 for
/// none): drawn over the view, and, while range editing is on, dragged end
/// by end with the mouse. Optional parameters switch the display
/// ("highlight-on"), the editing ("highlight-edit") and the hover look
/// ("highlight-hover").
class WithHighlightedRegion : public SliderFeature, public Highlightable
{
public:
    static constexpr juce::uint32 kDefaultColour = 0xffffff00u;
    static constexpr std::size_t kRangeBytes = 2 * sizeof(float);
    /// The width of the range a double click or a default highlight sets.
    static constexpr float kDefaultWidth = 0.25f;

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
    void SetDefaultHighlight() override;
    void RemoveHighlight() override;

    bool HasRange() const { return rangeMin >= 0.0f && rangeMax >= rangeMin; }
    /// Writes a range to the data parameter (and shows it).
    void WriteRange(float from, float to);

    juce::Colour colour{kDefaultColour};
    bool editRange = true;
    bool displayExtremities = true;
    float rangeMin = -1.0f;
    float rangeMax = -1.0f;
    int regionIndex = -1;
    int onIndex = -1;
    int editIndex = -1;
    int hoverIndex = -1;
    /// The end a press took: 0 the minimum, 1 the maximum, -1 none.
    int draggedEnd = -1;
    bool hadHighlight = false;

private:
    int IdAt(int index) const;
    bool SwitchOn(int index, bool fallback) const;
    float PointerValue(const juce::MouseEvent& event) const;

    boost::signals2::signal<void(int)> mHasHighlight;
    ISlider* mRegisteredOn = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib

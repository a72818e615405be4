#include "widgets/sliders/features/WithHighlightedRegion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kHasHighlightSignal = "HasHighlight";
constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;
constexpr float kSwitchThreshold = 0.5f;
constexpr float kHoverBrightness = 0.3f;
} // namespace

WithHighlightedRegion::~WithHighlightedRegion()
{
    // GetSlider is no longer answered here: the slider was kept at registration.
    if (mRegisteredOn != nullptr)
        mRegisteredOn->UnregisterSignal(kHasHighlightSignal, &mHasHighlight);
}

void WithHighlightedRegion::AddToAttributeTable(AttributeTable& table)
{
    using F = WithHighlightedRegion;
    AddMemberAttribute(table, "highlight-color", &F::colour, juce::Colour(kDefaultColour));
    AddMemberAttribute(table, "highlight-edit-range", &F::editRange, true);
    AddMemberAttribute(table, "highlight-display-extremities", &F::displayExtremities, true);
}

void WithHighlightedRegion::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes& binding)
{
    const FeatureXml read(element, shared);
    read.Colour("highlight-color", colour);
    editRange = read.Bool("highlight-edit-range", editRange);
    displayExtremities = read.Bool("highlight-display-extremities", displayExtremities);
    regionIndex = FindParamTitle(binding, "highlighted-region");
    if (regionIndex < 0)
        QUENMAR_THROW("WithHighlightedRegion: Can't find highlighted-region parameter for component " + name);
    const DeclarativeUI::IParameterController& region = GetSlider().GetParameterController(IdAt(regionIndex));
    if (!region.IsData() || region.GetDataSize() != static_cast<int>(kRangeBytes))
        QUENMAR_THROW(
            "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & "
            "max value)" +
            name);
    onIndex = FindParamTitle(binding, "highlight-on");
    editIndex = FindParamTitle(binding, "highlight-edit");
    hoverIndex = FindParamTitle(binding, "highlight-hover");
    ISlider& slider = GetSlider();
    slider.RegisterSignal(kHasHighlightSignal, &mHasHighlight);
    mRegisteredOn = &slider;
    slider.RegisterSlot<int>("RemoveHighlight", std::function<void(int)>([this](int) { RemoveHighlight(); }));
    UpdateViewFromModel(IdAt(regionIndex));
}

int WithHighlightedRegion::IdAt(int index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

bool WithHighlightedRegion::SwitchOn(int index, bool fallback) const
{
    if (index < 0)
        return fallback;
    return GetSlider().GetParameterController(IdAt(index)).GetValue() >= kSwitchThreshold;
}

int WithHighlightedRegion::GetHighlightParamId() const
{
    return IdAt(regionIndex);
}

void WithHighlightedRegion::WriteRange(float from, float to)
{
    float values[2] = {from, to};
    std::vector<std::uint8_t> block(kRangeBytes);
    std::memcpy(block.data(), values, kRangeBytes);
    GetSlider().GetParameterController(IdAt(regionIndex)).SetDataValue(block, true);
}

void WithHighlightedRegion::SetDefaultHighlight()
{
    if (HasRange())
        return;
    const ISlider& slider = GetSlider();
    const float value = slider.GetDisplayedValue(slider.GetMainParamId());
    WriteRange(value, std::min(value + kDefaultWidth, 1.0f));
}

void WithHighlightedRegion::RemoveHighlight()
{
    WriteRange(-1.0f, -1.0f);
}

void WithHighlightedRegion::UpdateViewFromModel(int paramId)
{
    if (regionIndex < 0)
        return;
    ISlider& slider = GetSlider();
    if (paramId == IdAt(regionIndex))
    {
        const auto [bytes, size] = slider.GetParameterController(paramId).GetDataValue();
        float values[2] = {-1.0f, -1.0f};
        if (bytes != nullptr && size >= kRangeBytes)
            std::memcpy(values, bytes, kRangeBytes);
        if (values[0] != rangeMin || values[1] != rangeMax)
        {
            rangeMin = values[0];
            rangeMax = values[1];
            slider.repaint();
        }
        if (HasRange() != hadHighlight)
        {
            hadHighlight = HasRange();
            mHasHighlight(hadHighlight ? 1 : 0);
        }
        return;
    }
    if (paramId == IdAt(onIndex) || paramId == IdAt(editIndex) || paramId == IdAt(hoverIndex))
        slider.repaint();
}

void WithHighlightedRegion::PaintBackground(juce::Graphics& g)
{
    if (!HasRange() || !SwitchOn(onIndex, true))
        return;
    ISlider& slider = GetSlider();
    const juce::Colour shown = SwitchOn(hoverIndex, false) ? colour.brighter(kHoverBrightness) : colour;
    slider.PaintRegion(g, rangeMin, rangeMax, shown, juce::Colour(kUnset));
    if (displayExtremities)
    {
        slider.PaintMarker(g, rangeMin, shown, juce::Colour(kUnset), IdAt(regionIndex));
        slider.PaintMarker(g, rangeMax, shown, juce::Colour(kUnset), IdAt(regionIndex));
    }
}

float WithHighlightedRegion::PointerValue(const juce::MouseEvent& event) const
{
    const ISlider& slider = GetSlider();
    const float width = static_cast<float>(std::max(1, slider.getWidth()));
    const float height = static_cast<float>(std::max(1, slider.getHeight()));
    const float along = slider.mHorizontal == 1 ? event.position.x / width : 1.0f - event.position.y / height;
    const float value = std::clamp(along, 0.0f, 1.0f);
    return slider.mReverse ? 1.0f - value : value;
}

bool WithHighlightedRegion::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    const ISlider& slider = GetSlider();
    if (paramId != slider.GetMainParamId() || !HasRange() || !SwitchOn(editIndex, editRange))
        return false;
    switch (kind)
    {
    case SliderMouseKind::kPress:
    {
        const float value = PointerValue(event);
        draggedEnd = std::abs(value - rangeMin) <= std::abs(value - rangeMax) ? 0 : 1;
        return true;
    }
    case SliderMouseKind::kDrag:
    case SliderMouseKind::kWheelDrag:
    {
        if (draggedEnd < 0)
            return true;
        const float value = PointerValue(event);
        float from = draggedEnd == 0 ? value : rangeMin;
        float to = draggedEnd == 1 ? value : rangeMax;
        if (from > to)
        {
            // The ends crossed: the pointer now drags the other end.
            std::swap(from, to);
            draggedEnd = 1 - draggedEnd;
        }
        WriteRange(from, to);
        return true;
    }
    case SliderMouseKind::kDoubleClick:
    {
        const float value = slider.GetDisplayedValue(paramId);
        WriteRange(value, std::min(value + kDefaultWidth, 1.0f));
        return true;
    }
    case SliderMouseKind::kRelease:
    {
        // The press was ours, so the slider opened no gesture to close.
        const bool claimed = draggedEnd >= 0;
        draggedEnd = -1;
        return claimed;
    }
    default:
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib

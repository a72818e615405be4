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
constexpr float kNoRange = -1.0f;
constexpr int kMinEndModifiers = SliderModifiers::kShift | SliderModifiers::kRight;
} // namespace

WithHighlightedRegion::~WithHighlightedRegion()
{
    // GetSlider is no longer answered here: the slider was kept at registration.
    if (mRegisteredOn != nullptr)
        mRegisteredOn->UnregisterSignal(kHasHighlightSignal, &mHasHighlightSignal);
}

void WithHighlightedRegion::AddToAttributeTable(AttributeTable& table)
{
    using F = WithHighlightedRegion;
    AddMemberAttribute(table, "highlight-color", &F::highlightColour, juce::Colour(kDefaultColour));
    AddMemberAttribute(table, "highlight-edit-range", &F::editRange, true);
    AddMemberAttribute(table, "highlight-display-extremities", &F::displayExtremities, true);
}

void WithHighlightedRegion::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes& binding)
{
    const FeatureXml read(element, shared);
    read.Colour("highlight-color", highlightColour);
    editRange = read.Bool("highlight-edit-range", editRange);
    displayExtremities = read.Bool("highlight-display-extremities", displayExtremities);
    regionIndex = FindParamTitle(binding, "highlighted-region");
    if (regionIndex < 0)
        QUENMAR_THROW("WithHighlightedRegion: Can't find highlighted-region parameter for component " + name);
    const DeclarativeUI::IParameterController& region = GetSlider().GetParameterController(IdAt(regionIndex));
    if (!region.IsData() || region.GetDataValue().second != kRangeBytes)
        QUENMAR_THROW(
            "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & "
            "max value)" +
            name);
    highlightOnIndex = FindParamTitle(binding, "highlight-on");
    highlightEditIndex = FindParamTitle(binding, "highlight-edit");
    highlightHoverIndex = FindParamTitle(binding, "highlight-hover");
    ISlider& slider = GetSlider();
    slider.RegisterSignal(kHasHighlightSignal, &mHasHighlightSignal);
    mRegisteredOn = &slider;
    slider.RegisterSlot<int>("RemoveHighlight", std::function<void(int)>([this](int) { RemoveHighlight(); }));
    // The range already in the parameter shows from the start.
    UpdateViewFromModel(IdAt(regionIndex));
}

int WithHighlightedRegion::IdAt(int index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

float WithHighlightedRegion::SwitchValue(int index) const
{
    return index < 0 ? -1.0f : GetSlider().GetDisplayedValue(IdAt(index));
}

bool WithHighlightedRegion::IsShown() const
{
    if (highlightOnIndex < 0 || SwitchValue(highlightOnIndex) > kSwitchThreshold)
        return true;
    return highlightHoverIndex >= 0 && SwitchValue(highlightHoverIndex) > kSwitchThreshold;
}

bool WithHighlightedRegion::IsEditable() const
{
    return IsShown() && highlightEditIndex >= 0 && SwitchValue(highlightEditIndex) > kSwitchThreshold;
}

std::pair<float, float> WithHighlightedRegion::ReadRegion() const
{
    const auto [bytes, size] = GetSlider().GetParameterController(IdAt(regionIndex)).GetDataValue();
    float values[2] = {kNoRange, kNoRange};
    if (bytes != nullptr && size >= kRangeBytes)
        std::memcpy(values, bytes, kRangeBytes);
    return {values[0], values[1]};
}

void WithHighlightedRegion::UpdateHasHighlight()
{
    const bool hovered = highlightHoverIndex >= 0 && SwitchValue(highlightHoverIndex) != 0.0f;
    const bool has = (IsEditable() || hovered) && ReadRegion() != std::make_pair(kNoRange, kNoRange);
    if (has == hasHighlight)
        return;
    hasHighlight = has;
    mHasHighlightSignal(has ? 1 : 0);
}

void WithHighlightedRegion::SetRegion(float min, float max)
{
    if (min == regionMin && max == regionMax)
        return;
    regionMin = min;
    regionMax = max;
    const float values[2] = {min, max};
    std::vector<std::uint8_t> block(kRangeBytes);
    std::memcpy(block.data(), values, kRangeBytes);
    ISlider& slider = GetSlider();
    slider.GetParameterController(IdAt(regionIndex)).SetDataValue(block, true);
    slider.repaint();
    // The model does not echo the slider's own write back to it.
    UpdateHasHighlight();
}

int WithHighlightedRegion::GetHighlightParamId() const
{
    return IdAt(regionIndex);
}

std::pair<float, float> WithHighlightedRegion::RangeAt(float value)
{
    const float max = std::min(value + kDefaultWidth, 1.0f);
    return {max == 1.0f ? 1.0f - kMinWidth : value, max};
}

void WithHighlightedRegion::CreateHighlight()
{
    if (regionMin != kNoRange || regionMax != kNoRange)
        return;
    const ISlider& slider = GetSlider();
    const float value = slider.GetDisplayedValue(slider.GetMainParamId());
    const float max = std::min(value + kDefaultWidth, 1.0f);
    SetRegion(max == 1.0f ? std::min(value, 1.0f - kMinWidth) : value, max);
}

void WithHighlightedRegion::RemoveHighlight()
{
    SetRegion(kNoRange, kNoRange);
}

void WithHighlightedRegion::UpdateViewFromModel(int paramId)
{
    if (regionIndex < 0)
        return;
    ISlider& slider = GetSlider();
    if (paramId == IdAt(regionIndex))
    {
        const auto [min, max] = ReadRegion();
        if (min != regionMin || max != regionMax)
        {
            regionMin = min;
            regionMax = max;
            slider.repaint();
        }
        UpdateHasHighlight();
        return;
    }
    for (int index : {highlightOnIndex, highlightHoverIndex, highlightEditIndex})
        if (index >= 0 && paramId == IdAt(index))
        {
            slider.repaint();
            UpdateHasHighlight();
            return;
        }
}

void WithHighlightedRegion::PaintBackground(juce::Graphics& g)
{
    if (!IsShown() || (regionMin == kNoRange && regionMax == kNoRange))
        return;
    const bool hovered = highlightHoverIndex >= 0 && SwitchValue(highlightHoverIndex) != 0.0f;
    GetSlider().PaintRegionWithOptions(g, regionMin, regionMax, highlightColour, juce::Colour(kUnset),
                                       IsEditable() && displayExtremities, hovered);
}

bool WithHighlightedRegion::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    if (!IsEditable() || !editRange || paramId != slider.GetMainParamId() ||
        ReadRegion() == std::make_pair(kNoRange, kNoRange))
        return false;
    const int regionId = IdAt(regionIndex);
    const bool minEnd = (event.mods.getRawFlags() & kMinEndModifiers) != 0;
    switch (kind)
    {
    case SliderMouseKind::kPress:
        slider.StartDrag(event, regionId, minEnd ? regionMin : regionMax);
        editingMin = minEnd;
        return true;
    case SliderMouseKind::kDrag:
    case SliderMouseKind::kWheelDrag:
    {
        // Switching ends mid-drag restarts the drag from the other end.
        const float value = slider.MouseDrag(event, regionId, minEnd ? regionMin : regionMax,
                                             kDragSensitivity, false, minEnd != editingMin);
        float min = regionMin;
        float max = regionMax;
        if (minEnd)
        {
            min = value;
            if (min > max - kMinWidth)
            {
                max = std::min(min + kMinWidth, 1.0f);
                if (max == 1.0f)
                    min = 1.0f - kMinWidth;
            }
        }
        else
        {
            max = value;
            if (min > max - kMinWidth)
            {
                min = std::max(max - kMinWidth, 0.0f);
                if (min == 0.0f)
                    max = kMinWidth;
            }
        }
        SetRegion(min, max);
        editingMin = minEnd;
        return true;
    }
    case SliderMouseKind::kDoubleClick:
    {
        const auto [min, max] = RangeAt(slider.GetDisplayedValue(paramId));
        SetRegion(min, max);
        return true;
    }
    default:
        // The slider ends the edit gesture it opened at the press on the range.
        paramId = regionId;
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib

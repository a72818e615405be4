#include "widgets/sliders/features/WithModulationDisplay.h"

#include <bitset>
#include <cmath>

#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kAmountTitle = "mod-amount";
constexpr const char* kActivatedTitle = "mod-activated";
constexpr const char* kHasModulationSignal = "HasModulation";
constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;
constexpr float kSwitchThreshold = 0.5f;
constexpr int kHeldMask =
    juce::ModifierKeys::allKeyboardModifiers | juce::ModifierKeys::allMouseButtonModifiers;
constexpr int kEmphasisState = 2;

int BitCount(int mask)
{
    return static_cast<int>(std::bitset<sizeof(int) * 8>(static_cast<unsigned>(mask)).count());
}

bool AllHeld(int mask, int held)
{
    return (mask & held) == mask;
}
} // namespace

WithModulationDisplay::~WithModulationDisplay()
{
    // The slider's signal table outlives this mix-in: it must not hand out
    // the signal destroyed here.
    // GetSlider is no longer answered here (the slider part is gone): the
    // slider was kept when the signal was registered.
    if (mRegisteredOn != nullptr)
        mRegisteredOn->UnregisterSignal(kHasModulationSignal, &mHasModulation);
}

void WithModulationDisplay::AddToAttributeTable(AttributeTable& table)
{
    using F = WithModulationDisplay;
    WithFeedback::AddToAttributeTable(table);
    auto modifiers = [](const std::string& text, const std::string&) { return ParseMouseModifiers(text); };
    AddMemberAttribute(table, "mod-color", &F::modColour, juce::Colour(kModColour));
    AddMemberAttribute(table, "mod-inactive-color", &F::inactiveColour, juce::Colour(kGreyColour));
    AddMemberAttribute(table, "mod-no-amount-color", &F::noAmountColour, juce::Colour(kGreyColour));
    AddMemberAttribute(table, "mod-hover-color", &F::hoverColour, juce::Colour(kUnset));
    AddMemberAttribute<F, int>(table, "mod-amount-click", &F::amountClick, 0, modifiers);
    AddMemberAttribute<F, int>(table, "mod-base-click", &F::baseClick, 0, modifiers);
    AddMemberAttribute(table, "mod-reverse", &F::modReverse, false);
    AddMemberAttribute(table, "mod-range-multiplier", &F::rangeMultiplier, 1.0f);
    AddMemberAttribute(table, "mod-dead-zone", &F::deadZone, kDefaultDeadZone);
    AddMemberAttribute(table, "show-empty-amount", &F::showEmptyAmount, false);
    AddMemberAttribute(table, "use-dest-index-as-feedback-offset", &F::useDestIndexAsFeedbackOffset, false);
    AddMemberAttribute(table, "mod-assign-always-on", &F::assignAlwaysOn, false);
}

void WithModulationDisplay::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes& binding)
{
    WithFeedback::Configure(element, name, shared, binding);
    amountIndex = FindParamTitle(binding, kAmountTitle);
    if (amountIndex < 0)
        QUENMAR_THROW("(" + name + ") : WithModulationDisplay requires a multiple-param with title \"" +
                      kAmountTitle + "\" ");
    activatedIndex = FindParamTitle(binding, kActivatedTitle);
    const FeatureXml read(element, shared);
    read.Colour("mod-color", modColour);
    read.Colour("mod-inactive-color", inactiveColour);
    read.Colour("mod-no-amount-color", noAmountColour);
    read.Colour("mod-hover-color", hoverColour);
    amountClick = GetMouseModifiersAttribute("mod-amount-click", element, read.mStyle, amountClick, shared);
    baseClick = GetMouseModifiersAttribute("mod-base-click", element, read.mStyle, baseClick, shared);
    modReverse = read.Bool("mod-reverse", modReverse);
    rangeMultiplier = read.Float("mod-range-multiplier", rangeMultiplier);
    deadZone = read.Float("mod-dead-zone", deadZone);
    showEmptyAmount = read.Bool("show-empty-amount", showEmptyAmount);
    useDestIndexAsFeedbackOffset =
        read.Bool("use-dest-index-as-feedback-offset", useDestIndexAsFeedbackOffset);
    assignAlwaysOn = read.Bool("mod-assign-always-on", assignAlwaysOn);
    ISlider& slider = GetSlider();
    // The slider's first update is for its main parameter only: the amount
    // and the switch are read now, so an existing modulation shows at once.
    amount = slider.GetParameterController(AmountId()).GetValue();
    active = assignAlwaysOn ||
             (activatedIndex >= 0 &&
              slider.GetParameterController(slider.GetParamIdFromIdx(activatedIndex)).GetValue() >=
                  kSwitchThreshold);
    hasModulation = amount != kNeutralAmount;
    UpdateDisplayState();

    slider.RegisterSignal(kHasModulationSignal, &mHasModulation);
    mRegisteredOn = &slider;
    auto colourSlot = [this](juce::Colour& field)
    {
        return std::function<void(const std::string&)>(
            [this, &field](const std::string& text)
            {
                if (ParseHexColour(text, field))
                    GetSlider().repaint();
            });
    };
    slider.RegisterSlot<const std::string&>("SetModColor", colourSlot(modColour));
    slider.RegisterSlot<const std::string&>("SetModHoverColor", colourSlot(hoverColour));
    // The amount's polarity: a unipolar amount starts at the neutral
    // position and may only grow; a bipolar one goes both ways.
    slider.RegisterSlot<int>("SetAmountUnipolar",
                             std::function<void(int)>([this](int) { SetPolarity(false); }));
    slider.RegisterSlot<int>("SetAmountBipolar",
                             std::function<void(int)>([this](int) { SetPolarity(true); }));
    slider.RegisterSlot<int>("SetAmountPolarity",
                             std::function<void(int)>([this](int bipolar) { SetPolarity(bipolar != 0); }));
    slider.RegisterSlot<int>(
        "ShowHideModulation",
        std::function<void(int)>([this](int shown) { SetModActive(active, shown != 0); }));
}

void WithModulationDisplay::SetPolarity(bool isBipolar)
{
    bipolar = isBipolar;
    GetSlider().repaint();
}

int WithModulationDisplay::AmountId() const
{
    return amountIndex < 0 ? -1 : GetSlider().GetParamIdFromIdx(amountIndex);
}

int WithModulationDisplay::GetModDestinationParamId() const
{
    return GetSlider().GetMainParamId();
}

float WithModulationDisplay::GetMainShownValue() const
{
    const ISlider& slider = GetSlider();
    return slider.GetDisplayedValue(slider.GetMainParamId());
}

void WithModulationDisplay::SetModAmount(float value)
{
    amount = value;
    UpdateDisplayState();
    GetSlider().repaint();
}

void WithModulationDisplay::SetModActive(bool isActive, bool isShown)
{
    active = isActive || assignAlwaysOn;
    amountShown = isShown;
    UpdateDisplayState();
    GetSlider().repaint();
}

void WithModulationDisplay::UpdateDisplayState()
{
    ISlider& slider = GetSlider();
    const bool emphasis = active && amountShown;
    // The switch's "on" state (1) belongs to WithSwitch; only the emphasis is ours.
    if (slider.mMainValueDisplayState != 1)
        slider.mMainValueDisplayState = emphasis ? kEmphasisState : 0;
    const bool nowHasModulation = amount != kNeutralAmount;
    if (nowHasModulation != hasModulation)
    {
        hasModulation = nowHasModulation;
        mHasModulation(hasModulation ? 1 : 0);
    }
}

bool WithModulationDisplay::IsAmountClick(int modifiers) const
{
    if (!AllHeld(amountClick, modifiers))
        return false;
    // The base click wins when it is given, held, and at least as precise.
    return baseClick == 0 || !AllHeld(baseClick, modifiers) || BitCount(baseClick) < BitCount(amountClick);
}

bool WithModulationDisplay::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    if (!active || amountIndex < 0)
        return false;
    if (kind == SliderMouseKind::kPress)
        editingAmount = IsAmountClick(event.mods.getRawFlags() & kHeldMask);
    const bool gesture = kind == SliderMouseKind::kPress || kind == SliderMouseKind::kDrag ||
                         kind == SliderMouseKind::kRelease || kind == SliderMouseKind::kDoubleClick ||
                         kind == SliderMouseKind::kWheelDrag;
    if (gesture && editingAmount)
        paramId = AmountId();
    if (kind == SliderMouseKind::kRelease)
        editingAmount = false;
    return false;
}

float WithModulationDisplay::GetSensitivity(const juce::MouseEvent& event, int paramId)
{
    if (!active || paramId != AmountId() || amountIndex < 0)
        return kNoSensitivity;
    const bool fine = event.mods.isCtrlDown() || event.mods.isRightButtonDown();
    const float sign = modReverse ? -1.0f : 1.0f;
    return sign * (fine ? kNoSensitivity : kAmountSensitivity);
}

float WithModulationDisplay::ApplyDeadZone(float value, float zone)
{
    const float half = zone * 0.5f;
    const float offset = value - kNeutralAmount;
    if (std::abs(offset) <= half)
        return kNeutralAmount;
    // Outside the zone the travel is shifted, so the amount leaves the
    // neutral position smoothly once the pointer has crossed the zone.
    return offset > 0.0f ? value - half : value + half;
}

NewValue WithModulationDisplay::ComputeNewValue(float oldValue, float delta, int paramId)
{
    if (paramId != AmountId() || amountIndex < 0 || deadZone == 0.0f)
        return {kNoValue, false};
    // The drag measures from where it started: a start at the neutral
    // amount counts from the middle of the dead zone.
    const float half = deadZone * 0.5f;
    float start = oldValue;
    if (oldValue > kNeutralAmount)
        start += half;
    else if (oldValue < kNeutralAmount)
        start -= half;
    const float result = ApplyDeadZone(start + delta, deadZone);
    return {std::clamp(result, 0.0f, 1.0f), false};
}

void WithModulationDisplay::UpdateViewFromModel(int paramId)
{
    WithFeedback::UpdateViewFromModel(paramId);
    if (amountIndex < 0)
        return;
    ISlider& slider = GetSlider();
    if (paramId == AmountId())
    {
        const float value = slider.GetParameterController(paramId).GetValue();
        if (value != amount)
        {
            amount = value;
            slider.repaint();
        }
        UpdateDisplayState();
    }
    else if (activatedIndex >= 0 && paramId == slider.GetParamIdFromIdx(activatedIndex))
    {
        SetModActive(slider.GetParameterController(paramId).GetValue() >= kSwitchThreshold, amountShown);
    }
}

void WithModulationDisplay::PaintBackground(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    if (amountShown && amountIndex >= 0)
    {
        const float value = GetMainShownValue();
        const float shaped = ShapeAmount(amount);
        float extent = (shaped - kNeutralAmount) * (bipolar ? 2.0f : 1.0f) * rangeMultiplier;
        if (modReverse)
            extent = -extent;
        juce::Colour colour = active ? modColour : inactiveColour;
        if (active && slider.IsHighlighted() && hoverColour.getARGB() != kUnset)
            colour = hoverColour;
        if (extent != 0.0f)
            slider.PaintSpan(g, value, extent, colour, juce::Colour(kUnset), false);
        else if (showEmptyAmount)
            slider.PaintMarker(g, value, noAmountColour, juce::Colour(kUnset), AmountId());
    }
    WithFeedback::PaintBackground(g);
}

void WithModulationDisplay::CollectParamEntries(
    std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    if (amountIndex < 0)
        return;
    const ISlider& slider = GetSlider();
    const int id = AmountId();
    DeclarativeUI::IViewControlled::ParamEntry entry;
    entry.paramId = id;
    entry.displayName = slider.GetParameterController(id).GetName();
    entry.valueText = slider.GetParamValueText(id);
    entry.reserved = editingAmount ? 1 : 0;
    entries.push_back(entry);
}

} // namespace Quenmar::JuceQuenmarLib

#include "widgets/sliders/features/WithModulationDisplay.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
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
constexpr int kEmphasisState = 2;
constexpr float kBipolarZero = 0.5f;
/// The amount drag re-bases once it is this far past zero or a range end.
constexpr float kStickMargin = 0.01f;
/// Span ends closer than this to the range's ends count as beyond them.
constexpr float kEndMargin = 0.02f;
/// Bases this close to the range's ends skip the range-end sticking.
constexpr float kBaseMargin = 0.02f;
constexpr int kFineModifiers = SliderModifiers::kCtrl | SliderModifiers::kRight;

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
    // the signal destroyed here. GetSlider is no longer answered (the
    // slider part is gone), so the slider was kept at registration.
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
    AddMemberAttribute<F, int>(table, "mod-base-click", &F::baseClick, kDefaultBaseClick, modifiers);
    AddMemberAttribute(table, "mod-reverse", &F::modReverse, false);
    AddMemberAttribute(table, "mod-range-multiplier", &F::rangeMultiplier, 1.0f);
    AddMemberAttribute(table, "mod-dead-zone", &F::deadZone, kDefaultDeadZone);
    AddMemberAttribute(table, "show-empty-amount", &F::showEmptyAmount, false);
    AddMemberAttribute(table, "use-dest-index-as-feedback-offset", &F::useDestIndexAsFeedbackOffset, false);
    AddMemberAttribute(table, "mod-assign-always-on", &F::modAssignAlwaysOn, false);
}

void WithModulationDisplay::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes& binding)
{
    WithFeedback::Configure(element, name, shared, binding);
    const FeatureXml read(element, shared);
    read.Colour("mod-color", modColour);
    read.Colour("mod-inactive-color", inactiveColour);
    read.Colour("mod-no-amount-color", noAmountColour);
    read.Colour("mod-hover-color", hoverColour);
    amountClick = GetMouseModifiersAttribute("mod-amount-click", element, read.mStyle, amountClick, shared);
    baseClick = GetMouseModifiersAttribute("mod-base-click", element, read.mStyle, baseClick, shared);
    amountIndex = FindParamTitle(binding, kAmountTitle);
    if (amountIndex < 0)
        QUENMAR_THROW("(" + name + ") : WithModulationDisplay requires a multiple-param with title \"" +
                      kAmountTitle + "\" ");
    activatedIndex = FindParamTitle(binding, kActivatedTitle);
    modReverse = read.Bool("mod-reverse", modReverse);
    rangeMultiplier = read.Float("mod-range-multiplier", rangeMultiplier);
    deadZone = read.Float("mod-dead-zone", deadZone);
    showEmptyAmount = read.Bool("show-empty-amount", showEmptyAmount);
    useDestIndexAsFeedbackOffset =
        read.Bool("use-dest-index-as-feedback-offset", useDestIndexAsFeedbackOffset);
    modAssignAlwaysOn = read.Bool("mod-assign-always-on", modAssignAlwaysOn);
    neutralAmount = read.Float("mod-amount-neutral", neutralAmount);
    lastAmount = neutralAmount;
    if (hideSliderIfNotAssigned)
        showSliderWhenAssigning = read.Bool("show-slider-when-assigning", showSliderWhenAssigning);

    ISlider& slider = GetSlider();
    slider.RegisterSignal(kHasModulationSignal, &mHasModulation);
    mRegisteredOn = &slider;
    auto colourSlot = [this](juce::Colour& field)
    {
        return std::function<void(const std::string&)>(
            [this, &field](const std::string& text)
            {
                const juce::Colour before = field;
                if (ParseHexColour(text, field) && field != before && active && GetAmount() != neutralAmount)
                    GetSlider().repaint();
            });
    };
    slider.RegisterSlot<const std::string&>("SetModColor", colourSlot(modColour));
    slider.RegisterSlot<const std::string&>("SetModHoverColor", colourSlot(hoverColour));
    slider.RegisterSlot<int>("SetAmountUnipolar",
                             std::function<void(int)>([this](int) { SetAmountBipolar(false); }));
    slider.RegisterSlot<int>("SetAmountBipolar",
                             std::function<void(int)>([this](int) { SetAmountBipolar(true); }));
    slider.RegisterSlot<int>("SetAmountPolarity",
                             std::function<void(int)>([this](int state) { SetAmountBipolar(state != 0); }));
    slider.RegisterSlot<int>(
        "ShowHideModulation",
        std::function<void(int)>([this](int state) { SetModulationActive(state != 0); }));
    SetModulationActive(modAssignAlwaysOn);
}

int WithModulationDisplay::AmountId() const
{
    return amountIndex < 0 ? -1 : GetSlider().GetParamIdFromIdx(amountIndex);
}

int WithModulationDisplay::ActivatedId() const
{
    return activatedIndex < 0 ? -1 : GetSlider().GetParamIdFromIdx(activatedIndex);
}

float WithModulationDisplay::GetAmount() const
{
    const int id = AmountId();
    return id == -1 ? neutralAmount : GetSlider().GetDisplayedValue(id);
}

float WithModulationDisplay::GetSignedAmount() const
{
    const float signedAmount = neutralAmount == 0.0f ? GetAmount() : 2.0f * GetAmount() - 1.0f;
    return modReverse ? -signedAmount : signedAmount;
}

bool WithModulationDisplay::IsActivated() const
{
    const int id = ActivatedId();
    return id == -1 || GetSlider().GetDisplayedValue(id) > kSwitchThreshold;
}

float WithModulationDisplay::GetModulationBase() const
{
    const ISlider& slider = GetSlider();
    return slider.GetDisplayedValue(slider.GetParameterController(-1).GetParamId());
}

void WithModulationDisplay::UpdateMainValueDisplayState()
{
    GetSlider().mMainValueDisplayState = active || (shown && hideMainParam) ? kEmphasisState : 0;
}

void WithModulationDisplay::EmitHasModulation(bool activatedToo)
{
    const bool on = (!activatedToo || IsActivated()) && GetAmount() != neutralAmount && active;
    mHasModulation(on ? 1 : 0);
}

void WithModulationDisplay::SetDestinationIndex(std::uint64_t index)
{
    if (useDestIndexAsFeedbackOffset)
    {
        // Every destination reads its own window of the shared feedback data.
        effectiveOffset = dataOffset + index * dataSize;
        history.clear();
        record.mFrom = record.mTo = record.mValue = -1.0f;
        if (shown)
            GetSlider().repaint();
    }
    assignedDataIndex = index;
}

void WithModulationDisplay::SetModulationActive(bool state)
{
    if ((modAssignAlwaysOn && active) || state == active)
        return;
    active = state;
    ISlider& slider = GetSlider();
    if (showSliderWhenAssigning)
    {
        if (state && !slider.isVisible())
            slider.setVisible(true);
        else if (!state && slider.isVisible() && !shown)
            slider.setVisible(false);
    }
    EmitHasModulation(false);
    UpdateMainValueDisplayState();
    const int mainId = slider.GetMainParamId();
    const float zero = slider.IsBipolar(mainId) ? kBipolarZero : 0.0f;
    if (slider.GetDisplayedValue(mainId) != zero || GetAmount() != neutralAmount)
        slider.repaint();
}

void WithModulationDisplay::SetAmountBipolar(bool state)
{
    if (state == bipolar)
        return;
    bipolar = state;
    if (active && GetAmount() != neutralAmount)
        GetSlider().repaint();
}

bool WithModulationDisplay::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& event, int& paramId)
{
    const int held = event.mods.getRawFlags();
    if (!active || !AllHeld(amountClick, held))
        return false;
    // The base click wins when it is held too and at least as precise.
    if (AllHeld(baseClick, held) && BitCount(baseClick) >= BitCount(amountClick))
        return false;
    if (AmountId() != -1)
        paramId = AmountId();
    return false;
}

float WithModulationDisplay::GetSensitivity(const juce::MouseEvent& event, int paramId)
{
    if (!active || paramId != AmountId())
        return kNoSensitivity;
    const float sign = modReverse ? -1.0f : 1.0f;
    // Fine editing keeps the slider's own rule, in the amount's direction.
    if ((event.mods.getRawFlags() & kFineModifiers) != 0)
        return sign * kNoSensitivity;
    return sign * kAmountSensitivity;
}

NewValue WithModulationDisplay::ComputeNewValue(float a, float delta, int paramId)
{
    if (paramId != AmountId() || deadZone == 0.0f)
        return {kNoValue, false};
    const float b = GetModulationBase();
    float h = a + delta;
    bool rebase = false;
    bool crossing = true;
    if (a > neutralAmount && h <= neutralAmount)
    {
        h = std::min(h + deadZone, neutralAmount);
        rebase = h < neutralAmount - kStickMargin;
    }
    else if (a < neutralAmount && h >= neutralAmount)
    {
        h = std::max(h - deadZone, neutralAmount);
        rebase = h > neutralAmount + kStickMargin;
    }
    else if (a == neutralAmount)
        rebase = std::abs(delta) > kStickMargin;
    else
        crossing = false;
    if (crossing && (b < kBaseMargin || b > 1.0f - kBaseMargin))
        return {h, rebase};

    // The span of amount x ends at b + 2x - 1: at 0 for x0, at 1 for x1.
    auto end = [b](float x) { return b + 2.0f * x - 1.0f; };
    const float x0 = (1.0f - b) / 2.0f;
    const float x1 = 1.0f - b / 2.0f;
    const bool oldBelow = end(a) < 0.0f;
    const bool oldAbove = end(a) > 1.0f;
    bool newBelow = end(h) < 0.0f;
    bool newAbove = end(h) > 1.0f;
    if (newBelow && !oldBelow)
    {
        h = std::min(x0, h + deadZone);
        newBelow = end(h) < -kEndMargin;
    }
    else if (oldBelow && !newBelow)
    {
        h = std::max(h - deadZone, x0);
        newBelow = end(h) < kEndMargin;
    }
    else if (newAbove && !oldAbove)
    {
        h = std::max(x1, h - deadZone);
        newAbove = end(h) > 1.0f + kEndMargin;
    }
    else if (oldAbove && !newAbove)
    {
        h = std::min(x1, h + deadZone);
        newAbove = end(h) > 1.0f - kEndMargin;
    }
    return {h, rebase || newBelow != oldBelow || newAbove != oldAbove};
}

void WithModulationDisplay::UpdateViewFromModel(int paramId)
{
    WithFeedback::UpdateViewFromModel(paramId);
    ISlider& slider = GetSlider();
    if (assignedIndex != -1)
    {
        UpdateMainValueDisplayState();
        if (showSliderWhenAssigning)
        {
            if (!active)
                return;
            if (!slider.isVisible())
                slider.setVisible(true);
        }
    }
    if (!active)
        return;
    const int amountId = AmountId();
    const int activatedId = ActivatedId();
    if (paramId != amountId && (activatedId == -1 || paramId != activatedId))
        return;
    const float amount = GetAmount();
    const bool activated = IsActivated();
    if ((paramId == amountId && amount != lastAmount) ||
        (paramId == activatedId && activated != lastActivated))
        slider.repaint();
    lastAmount = amount;
    lastActivated = activated;
    EmitHasModulation(true);
}

void WithModulationDisplay::PaintBackground(juce::Graphics& g)
{
    if (active)
    {
        const float e = GetSignedAmount();
        if (e == 0.0f && !showEmptyAmount)
            return;
        ISlider& slider = GetSlider();
        juce::Colour colour = e != 0.0f ? modColour : noAmountColour;
        if (!IsActivated())
            colour = inactiveColour;
        else if (hoverColour.getAlpha() != 0 && slider.IsHovered())
            colour = hoverColour;
        // The span is the amount's drawing: it shows the amount's learn state.
        slider.PaintSpan(g, GetModulationBase(), GetModulationSpan(e * rangeMultiplier), colour,
                         slider.GetLearnOverlayColour(AmountId()), bipolar);
        if (!overModulation)
            return;
    }
    WithFeedback::PaintBackground(g);
}

void WithModulationDisplay::CollectParamEntries(
    std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const
{
    if (!active)
        return;
    const ISlider& slider = GetSlider();
    const int id = AmountId();
    DeclarativeUI::IViewControlled::ParamEntry entry;
    entry.paramId = id;
    entry.displayName = slider.GetParameterController(id).GetName();
    entry.valueText = slider.GetParamValueText(id);
    entry.colour = modColour.getARGB();
    if (modReverse)
    {
        // The amount is shown with its sign turned.
        std::string& text = entry.valueText;
        if (!text.empty() && text.front() == '-')
            text.erase(0, 1);
        else if (StrToDouble(text.c_str()) > 0.0)
            text.insert(0, "-");
    }
    entries.push_back(entry);
}

} // namespace Quenmar::JuceQuenmarLib

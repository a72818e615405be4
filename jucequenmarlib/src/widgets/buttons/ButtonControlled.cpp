#include "widgets/buttons/ButtonControlled.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/buttons/BoundButtonSupport.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kIconButtonControlledTag = "icon-buttoncontrolled";
constexpr float kStepsPerMs = 0.1f;
constexpr float kFadeOffBelow = 0.5f;

int IndexOf(float value, int count)
{
    if (count < 1)
        return 0;
    return std::max(0, std::min(static_cast<int>(static_cast<float>(count) * value), count - 1));
}
} // namespace

// ---- Fade
// --------------------------------------------------------------------------------------------------

void ButtonTimerReset::timerCallback()
{
    if (owner == nullptr)
        return;
    stopTimer();
    const float totalSteps = std::ceil(static_cast<float>(mResetMs) * kStepsPerMs);
    const float fraction = static_cast<float>(mRemainingSteps - 1) * mFadeStart / totalSteps;
    owner->setAlpha(std::clamp(fraction, 0.0f, 1.0f));
    if (mRemainingSteps > 1)
    {
        const int interval = std::min(mResetMs - ButtonControlled::kFadeStepMs * mRemainingSteps,
                                      ButtonControlled::kFadeStepMs);
        startTimer(std::max(1, interval));
        --mRemainingSteps;
    }
    if (fraction < kFadeOffBelow)
    {
        stopTimer();
        owner->ResetFromTimer();
        owner->setAlpha(1.0f);
    }
}

// ---- Construction
// ------------------------------------------------------------------------------------------

ButtonControlled::ButtonControlled(const std::string& name, bool isToggle,
                                   DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    // An element without parameter makes a button bound to nothing.
    : ButtonControlled(name, isToggle, generator,
                       paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId})
{
}

ButtonControlled::ButtonControlled(const std::string& name, bool isToggle,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds)
    : Button(name, isToggle), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramIds, this), ButtonControlledAttributes(this)
{
}

ButtonControlled::~ButtonControlled()
{
    mResetTimer.stopTimer();
}

std::unique_ptr<ButtonControlled> ButtonControlled::Create(const Node& node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    auto button = std::make_unique<ButtonControlled>(name, toggle.bistable,
                                                     shared.GetParamControllerGenerator(), binding.id);
    button->InitFromXML(node, name, shared, toggle, binding);
    return button;
}

void ButtonControlled::InitFromXML(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                                   const ToggleAttributes& toggle,
                                   const DeclarativeUI::ParametersAttributes& binding)
{
    SetToggleAttributes(toggle);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    if (std::string(node.name(), node.name_size()) == kIconButtonControlledTag ||
        HasIconFlag(node, style, shared))
        SetIconAttributes(GetIconAttribute(node, shared));
    if (HasSwitchFlag(node, style, shared))
    {
        SwitchAttributes record;
        GetSwitchAttributes(shared, node, record);
        SetSwitch(record);
    }
    SetButtonControlledAttributes(node, name, shared);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *this, *this, *this, nullptr, false);
}

float ButtonControlled::ReadStateValue(const Node& node, const Node* style,
                                       const DeclarativeUI::SShared& shared, const char* valueName,
                                       const char* discreteName, float current) const
{
    const bool hasValue = XMLUtils::FindAttribute(valueName, &node, style) != nullptr;
    const bool hasDiscrete = XMLUtils::FindAttribute(discreteName, &node, style) != nullptr;
    const std::string prefix = "buttoncontrolled " + getName().toStdString() + ": ";
    if (hasValue && hasDiscrete)
        QUENMAR_THROW(prefix + valueName + " and " + discreteName + " are exclusive.");
    if (hasValue)
        return static_cast<float>(XMLUtils::GetAttributeWithMax<double>(
            valueName, &node, style, shared.GetDoubleConstants(), 0.0, DBL_MAX));
    if (!hasDiscrete)
        return current;
    const int index = static_cast<int>(XMLUtils::GetAttributeWithMax<double>(
        discreteName, &node, style, shared.GetDoubleConstants(), 0.0, DBL_MAX));
    const DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(*this);
    const int paramId = controller != nullptr ? controller->GetParamId() : -1;
    if (controller == nullptr || !controller->IsDiscrete())
    {
        const std::string identifier = controller != nullptr ? controller->GetName() : std::string();
        if (std::string(discreteName) == "state-on-discrete-value")
            QUENMAR_THROW(prefix + "can't use " + discreteName + " with non-discrete parameter." +
                          identifier);
        QUENMAR_THROW(prefix + "can't use " + discreteName + " with non-discrete parameter " + identifier);
    }
    const int count = GetParamNbValues(paramId);
    // A negative index would write a value below 0: refused like one past the end.
    if (index >= count || index < 0)
        QUENMAR_THROW(prefix + "using " + discreteName + "=\"" + std::to_string(index) + "\" but param has " +
                      std::to_string(count) + " discrete values.");
    return count - 1 == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
}

void ButtonControlled::SetButtonControlledAttributes(const Node& node, const std::string& /*name*/,
                                                     const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const std::string element(node.name(), node.name_size());
    if (const auto* invert = XMLUtils::FindAttribute("invert", &node, style))
    {
        mInvert = xml_tools::AttributeToBool(invert, element);
        UpdateViewFromModel(-1);
    }
    if (const auto* reset = XMLUtils::FindAttribute("automatic-reset-ms", &node, style))
        mResetTimer.mResetMs = std::stoi(std::string(reset->value(), reset->value_size()), nullptr, 10);
    mOnValue = ReadStateValue(node, style, shared, "state-on-value", "state-on-discrete-value", mOnValue);
    mOffValue = ReadStateValue(node, style, shared, "state-off-value", "state-off-discrete-value", mOffValue);
    if (const auto* midiOnly = XMLUtils::FindAttribute("midi-only", &node, style))
        mMidiOnly = xml_tools::AttributeToBool(midiOnly, element);
}

// ---- State and parameter -------------------------------------------------------------------------------

void ButtonControlled::SetToggleState(bool on)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    Button::SetToggleState(on);
    if (self != nullptr)
        WriteParameter();
}

void ButtonControlled::WriteParameter()
{
    DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(*this);
    if (controller == nullptr)
        return;
    const bool on = GetToggleState();
    float value = on ? mOnValue : mOffValue;
    if (mInvert)
        value = on ? mOffValue : mOnValue;
    if (BoundButtonSupport::MainValue(*this) == value)
        return;
    if (!mMidiOnly)
        BoundButtonSupport::WriteMainValue(*this, value);
    EmitParameterValueChangedWithParamId(controller->GetParamId(), on ? mOnValue : mOffValue);
}

void ButtonControlled::UpdateViewFromModel(int /*paramId*/)
{
    const DeclarativeUI::IParameterController* controller = BoundButtonSupport::MainController(*this);
    if (controller == nullptr)
        return;
    const float value = BoundButtonSupport::MainValue(*this);
    bool on = value > 0.0f;
    if (controller->IsDiscrete())
    {
        const int count = controller->GetNbValues();
        on = IndexOf(mOnValue, count) == IndexOf(value, count);
    }
    if (on != GetToggleState())
        EmitParameterValueChanged(value);
    const bool state = mInvert ? !on : on;
    if (state)
    {
        SetToggleStateBase(true);
        mResetTimer.stopTimer();
        return;
    }
    if (mResetTimer.mResetMs < 1)
    {
        SetToggleStateBase(false);
        return;
    }
    // The button stays on and fades before it goes off.
    mResetTimer.stopTimer();
    mResetTimer.mRemainingSteps =
        static_cast<int>(std::ceil(static_cast<float>(mResetTimer.mResetMs) * kStepsPerMs));
    mResetTimer.mFadeStart = GetToggleState() ? 1.0f : 0.0f;
    setAlpha(1.0f);
    mResetTimer.startTimer(std::min(mResetTimer.mResetMs, kFadeStepMs));
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    UpdateViewFromModel(-1);
}

// ---- Mouse and painting --------------------------------------------------------------------------------

void ButtonControlled::mouseDown(const juce::MouseEvent& event)
{
    if (!IsActiveForMouse())
        return;
    mMouseDownTaken = BoundButtonSupport::MainTakesMouseDown(*this, event);
    if (mMouseDownTaken)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    const bool trigger = GetClickOnMouseDown();
    if (trigger && AcceptsButton(event))
    {
        SetToggleState(!GetToggleState());
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseDown(event);
    if (self != nullptr && trigger)
        WriteParameter();
}

void ButtonControlled::mouseUp(const juce::MouseEvent& event)
{
    if (!IsActiveForMouse() || mMouseDownTaken)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    Button::mouseUp(event);
    if (self == nullptr)
        return;
    if ((IsToggle() && GetClickOnMouseDown()) || IsDebugSelectingClick(event))
        return;
    WriteParameter();
}

void ButtonControlled::PaintBackground(juce::Graphics& g)
{
    const juce::Image image = GetStateImage(GetToggleState());
    PaintStateImage(g, image);
    if (IsActiveForMouse())
        BoundButtonSupport::PaintLearnOverlay(*this, *this, g, image, GetCurrentDrawable());
}

} // namespace Quenmar::JuceQuenmarLib

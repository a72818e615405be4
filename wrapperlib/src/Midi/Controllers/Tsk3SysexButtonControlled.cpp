#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButtonControlled.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "error/CException.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr float kOnAbove = 0.5f;
} // namespace

Tsk3SysexButtonControlled::Tsk3SysexButtonControlled(std::string name, int32_t paramId,
                                                     OutputHWManager& manager)
    : Tsk3SysexButton(std::move(name)), mManager(manager), mParamId(paramId)
{
    if (mParamId == kNoParam)
        QUENMAR_THROW("Tsk3SysexButtonControlled - Unknown parameter for comp " + mName);
    RegisterSignal("SendParamValueAndIndex", &mSendParamValueAndIndex);
    RegisterSignal("ResetControl", &mResetControl);
    mManager.ListenToParam(mParamId, *this);
    GetShownSignal().connect(
        [this]
        {
            if (!mParamControlsState && mToggled)
                SendValueAndIndex();
        });
}

std::unique_ptr<Tsk3SysexButtonControlled> Tsk3SysexButtonControlled::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             SysexShared& builder)
{
    const std::string param = builder.GetRequiredAttributeValue("param", &node, "");
    bool internal = false;
    const int32_t id = builder.ResolveParamName(name, param, internal);
    auto button = std::make_unique<Tsk3SysexButtonControlled>(name, id, *builder.GetManager());
    button->SetAttributes(node, builder);
    return button;
}

void Tsk3SysexButtonControlled::SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    Tsk3SysexButton::SetAttributes(node, builder);
    const auto& numbers = builder.GetDoubleConstants();
    mShowUnit = XMLUtils::GetBoolAttribute("unit", &node, nullptr, mShowUnit, numbers);
    mParamControlsState =
        XMLUtils::GetBoolAttribute("param-control-state", &node, nullptr, mParamControlsState, numbers);
}

void Tsk3SysexButtonControlled::SendValueAndIndex()
{
    if (mIndex && !mValueText.empty())
        mSendParamValueAndIndex(mValueText, *mIndex);
}

void Tsk3SysexButtonControlled::OnAllBuilt(SysexShared& builder)
{
    Tsk3SysexButton::OnAllBuilt(builder);
    const float value = mManager.GetParamFloat(mParamId);
    mValueText = mManager.FormatValueText(mParamId, value, mShowUnit);
    // A button that mirrors its parameter shows the parameter's state from the
    // start: otherwise its first press would only catch up with the parameter.
    // Nothing is told or written while the screens are built.
    if (mParamControlsState)
        SetToggle(value > kOnAbove, false);
}

void Tsk3SysexButtonControlled::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    (void)origin;
    if (static_cast<int32_t>(id) != mParamId || !value.IsFloat())
        return;
    if (mParamControlsState)
    {
        SetToggle(value.GetFloat() > kOnAbove, true);
        return;
    }
    const std::string text = mManager.FormatValueText(mParamId, value.GetFloat(), mShowUnit);
    if (text == mValueText)
        return;
    mValueText = text;
    if (mIndex)
        mSendParamValueAndIndex(mValueText, *mIndex);
    Display(false);
}

void Tsk3SysexButtonControlled::SetToggle(bool on, bool notify)
{
    Tsk3SysexButton::SetToggle(on, notify);
    if (mParamControlsState)
    {
        if ((mManager.GetParamFloat(mParamId) > kOnAbove) != on)
            mManager.SetParamFloat(mParamId, on ? 1.0f : 0.0f);
        return;
    }
    if (on)
        SendValueAndIndex();
}

void Tsk3SysexButtonControlled::OnLongPress()
{
    Tsk3SysexButton::OnLongPress();
    mManager.SetParamFloat(mParamId, mManager.GetDefaultValue(mParamId));
}

std::string Tsk3SysexButtonControlled::GetText(bool full) const
{
    if (full)
        return Tsk3SysexButton::GetText(true);
    // The parameter's value beside the label, unless the button mirrors the parameter.
    return mParamControlsState ? std::string() : mValueText;
}

bool Tsk3SysexButtonControlled::HandleControllerEvent(const ControllerEvent& event)
{
    if (IsShowing() && mToggled && !mParamControlsState)
    {
        if (event.mKind == ControllerEvent::Kind::EncoderTurn)
        {
            mManager.ApplyRelativeChange(mParamId, event.mValue, event.mFraction);
            return true;
        }
        if (event.mKind == ControllerEvent::Kind::EncoderClick)
        {
            mResetControl();
            return true;
        }
    }
    return Tsk3SysexButton::HandleControllerEvent(event);
}

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/Midi/Controllers/SysexButton.h"

#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "graphics/AColour.h"
#include "log/CLog.h"
#include "Utils/XMLUtils.h"

#include <limits>

namespace Quenmar::WrapperLib
{

SysexButton::SysexButton(std::string name, std::optional<int> index)
    : SysexComponent(std::move(name)), mIndex(index)
{
    mPropagatesDisplay = false;
    RegisterSignal("ToggleOn", &mToggleOn);
    RegisterSignal("ToggleOff", &mToggleOff);
    RegisterSignal("ToggleStatus", &mToggleStatus);
    RegisterSignal("ButtonPressed", &mButtonPressed);
    RegisterSignal("ButtonLongPressed", &mButtonLongPressed);
    RegisterSlot<int, int>("Press", std::function<void(int, int)>([this](int on, int notify)
                                                                  { SetToggle(on > 0, notify > 0); }));
    RegisterSlot<const std::string&>("SetTextActive", std::function<void(const std::string&)>(
                                                          [this](const std::string& text)
                                                          {
                                                              mTextActive = text;
                                                              Display(true);
                                                          }));
    RegisterSlot<const std::string&>("SetColorActive",
                                     std::function<void(const std::string&)>([this](const std::string& text)
                                                                             { SetColourActiveText(text); }));
}

void SysexButton::SetColourActiveText(const std::string& text)
{
    if (text.empty())
    {
        mHasColourActive = false;
        return;
    }
    mColourActive = JuceQuenmarLib::AColour::ParseHexOrNamedColourOrThrow(text).getARGB();
    mHasColourActive = true;
}

void SysexButton::SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    const auto& numbers = builder.GetDoubleConstants();
    if (node.first_attribute("index") != nullptr)
        mIndex = XMLUtils::GetAttributeWithMax<int>("index", &node, nullptr, numbers, 0,
                                                    std::numeric_limits<int>::max());
    if (const rapidxml::xml_attribute<>* text = node.first_attribute("text-active"))
        mTextActive = builder.ResolveConstants(text->value());
    else
        mTextActive = mText;
    if (const rapidxml::xml_attribute<>* colour = node.first_attribute("color-active"))
    {
        mColourActive = JuceQuenmarLib::AColour::ParseColour(builder, colour->value()).getARGB();
        mHasColourActive = true;
    }
    else
    {
        mHasColourActive = mHasColour;
        if (mHasColour)
            mColourActive = mColour;
    }
    mMonostable = XMLUtils::GetBoolAttribute("monostable", &node, nullptr, mMonostable, numbers);
    mActionOnLongPress =
        XMLUtils::GetBoolAttribute("action-on-long-press", &node, nullptr, mActionOnLongPress, numbers);
}

bool SysexButton::HandleControllerEvent(const ControllerEvent& event)
{
    if (event.mKind != ControllerEvent::Kind::ScreenButton || !mIndex || event.mIndex != *mIndex)
        return false;
    const bool pressed = event.mFlag;
    const bool skip = mLongPressed && mActionOnLongPress;
    if (!pressed && !skip)
    {
        if (mMonostable)
        {
            SetToggle(true, true);
            SetToggle(false, true);
        }
        else
        {
            SetToggle(!mToggled, true);
        }
    }
    mButtonPressed(pressed ? 1 : 0);
    mLongPressed = false;
    if (pressed)
        startTimer(kLongPressTimer, kLongPressMs);
    else if (isTimerRunning(kLongPressTimer))
        stopTimer(kLongPressTimer);
    return true;
}

void SysexButton::timerCallback(int id)
{
    if (id == kLongPressTimer)
    {
        stopTimer(kLongPressTimer);
        OnLongPress();
        mButtonLongPressed();
    }
    SysexComponent::timerCallback(id);
}

void SysexButton::SetToggle(bool on, bool notify)
{
    if (on == mToggled)
        return;
    mToggled = on;
    if (notify)
    {
        mToggleStatus(on ? 1 : 0);
        if (on)
            mToggleOn();
        else
            mToggleOff();
    }
    CLog::GetInstance().Log("controllers", LogLevel::Info, "SysexButton ", mName, on ? " on" : " off");
    Display(true);
}

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/CLog.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
} // namespace

SysexComponent::SysexComponent(std::string name) : mName(std::move(name))
{
    RegisterSignal("Shown", &mShown);
    RegisterSignal("Hidden", &mHidden);
    RegisterSignal("VisibilityChanged", &mVisibilityChanged);
    RegisterSlot<const std::string&>("SetText", std::function<void(const std::string&)>(
                                                    [this](const std::string& text) { SetText(text); }));
    RegisterSlot<const std::string&>(
        "SetColor",
        std::function<void(const std::string&)>([this](const std::string& text) { SetColourText(text); }));
    RegisterSlot<>("ResetColor", std::function<void()>([this] { mHasColour = false; }));
    RegisterSlot<int>("ShowComponent", std::function<void(int)>([this](int show) { SetVisible(show != 0); }));
    RegisterSlot<int>("HideComponent", std::function<void(int)>([this](int hide) { SetVisible(hide == 0); }));
}

SysexComponent::~SysexComponent()
{
    // The slots use this object's members: no signal reaches them from here on.
    EndConnections();
    stopTimer(kRefreshTimer);
}

void SysexComponent::OnAllBuilt(SysexShared& builder)
{
    (void)builder;
}

bool SysexComponent::HandleControllerEvent(const ControllerEvent& event)
{
    (void)event;
    return false;
}

void SysexComponent::SendToRoot(const std::string& message)
{
    if (mParent != nullptr)
        mParent->SendToRoot(message);
}

SysexComponent* SysexComponent::AddChild(std::unique_ptr<SysexComponent> child)
{
    child->mParent = this;
    mChildren.push_back(std::move(child));
    return mChildren.back().get();
}

void SysexComponent::SetText(const std::string& text)
{
    mText = text;
    Display(true);
}

void SysexComponent::SetColourText(const std::string& text)
{
    if (text.empty())
    {
        mHasColour = false;
        return;
    }
    mColour = JuceQuenmarLib::AColour::ParseHexOrNamedColourOrThrow(text).getARGB();
    mHasColour = true;
    Display(true);
}

void SysexComponent::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    OnVisibilityChanged();
}

void SysexComponent::SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    const rapidxml::xml_attribute<>* text = node.first_attribute("text");
    mText = text != nullptr ? builder.ResolveConstants(text->value()) : std::string();
    Display(true);
    if (const rapidxml::xml_attribute<>* colour = node.first_attribute("color"))
    {
        mColour = JuceQuenmarLib::AColour::ParseColour(builder, colour->value()).getARGB();
        mHasColour = true;
    }
    else
    {
        mHasColour = false;
    }
    Display(true);
    SetVisible(!XMLUtils::GetBoolAttribute("hide", &node, nullptr, false, builder.GetDoubleConstants()));
}

void SysexComponent::Display(bool recursive)
{
    CLog::GetInstance().Log(kControllers, LogLevel::Info, "Display component ", mName);
    const bool propagates = PropagatesDisplay();
    if (mActive && IsShowing())
    {
        // A display inside the period only marks the trailing one: restarting
        // the timer here would hold every send back for as long as the
        // displays keep coming (a knob being turned).
        if (isTimerRunning(kRefreshTimer))
        {
            mRefreshPending = true;
        }
        else
        {
            if (mDisplayOnRequest && !mDisplayRequested)
                return;
            DisplayImpl();
            mRefreshPending = false;
            if (mDisplayOnRequest)
            {
                mDisplayRequested = false;
            }
            else
            {
                CLog::GetInstance().Log(kControllers, LogLevel::Debug, "startTimer(Refresh) in ", mName);
                startTimer(kRefreshTimer, kRefreshPeriodMs);
            }
        }
    }
    if (propagates && recursive)
        for (const auto& child : mChildren)
            child->Display(true);
}

void SysexComponent::timerCallback(int id)
{
    if (id != kRefreshTimer)
        return;
    if (mRefreshPending)
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Debug, mName, " DisplayImpl() in timerCallback()");
        DisplayImpl();
        mRefreshPending = false;
    }
    stopTimer(kRefreshTimer);
}

bool SysexComponent::IsShowing() const
{
    return mVisible && (mParent == nullptr || mParent->IsShowing());
}

void SysexComponent::OnVisibilityChanged()
{
    if (!mActive)
        return;
    const bool showing = IsShowing();
    mVisibilityChanged(showing ? 1 : 0);
    if (showing)
    {
        mShown();
    }
    else
    {
        mHidden();
        stopTimer(kRefreshTimer);
    }
    for (const auto& child : mChildren)
        child->OnVisibilityChanged();
    Display(true);
}

bool SysexComponent::DispatchControllerEvent(const ControllerEvent& event)
{
    if (!IsShowing())
        return false;
    if (mActive && HandleControllerEvent(event))
        return true;
    for (const auto& child : mChildren)
        if (child->DispatchControllerEvent(event))
            return true;
    return false;
}

} // namespace Quenmar::WrapperLib

#include "widgets/displays2/XYPad.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "widgets/XYValueText.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr std::size_t kX = 0;
constexpr std::size_t kY = 1;
constexpr std::size_t kLock = 2;
constexpr std::size_t kWithLock = 3;
constexpr std::int64_t kNanosPerMilli = 1000000;

/// A quotient clamped to 0..1; NaN (a zero span) clamps to 0.
float Clamp01(float value)
{
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<int> BoundIds(const DeclarativeUI::ParametersAttributes& binding)
{
    return binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
}

} // namespace

XYPad::XYPad(const std::string& name, const DeclarativeUI::IViewControlledWithParamList::ParamListArgs& args)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(args, this)
{
}

const std::vector<std::string>& XYPad::RoleNames()
{
    static const std::vector<std::string> sNames{"XYPad X", "XYPad Y", "XYPad Lock"};
    return sNames;
}

std::unique_ptr<SmartComponent> XYPad::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                              DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    if (binding.ids.size() < 2)
        QUENMAR_THROW("XYPad " + name + ": needs to have at least X and Y params.");
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = RoleNames();
    args.titles = binding.titles;
    args.ids = binding.ids;
    args.generator = shared.GetParamControllerGenerator();
    auto pad = std::make_unique<XYPad>(name, args);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (const auto* force = XMLUtils::FindAttribute("force-lock", &node, style))
        pad->SetForceLock(std::stoi(shared.ResolveConstants(force->value())) != 0);
    pad->SetJumpToMouse(
        XMLUtils::GetBoolAttribute("jump-to-mouse", &node, style, true, shared.GetDoubleConstants()));
    return pad;
}

bool XYPad::HasLock() const
{
    return GetParamList().size() >= kWithLock && GetParamList()[kLock] >= 0;
}

bool XYPad::IsLockOn() const
{
    const float lock = GetParameterController(GetParamList()[kLock]).GetValue();
    return lock != 0.0f && !std::isnan(lock);
}

juce::Rectangle<int> XYPad::PinBounds() const
{
    if (mPin == nullptr)
        return {};
    return mPin->isTransformed() ? mPin->getBoundsInParent() : mPin->getBounds();
}

void XYPad::PositionToValues(int px, int py, float& vx, float& vy) const
{
    if (mPin == nullptr)
        return;
    const float w = static_cast<float>(mPin->getWidth());
    const float h = static_cast<float>(mPin->getHeight());
    vx = Clamp01((static_cast<float>(px) - w * 0.5f) / (static_cast<float>(getWidth()) - w));
    vy = 1.0f - Clamp01((static_cast<float>(py) - h * 0.5f) / (static_cast<float>(getHeight()) - h));
}

void XYPad::SetValuesFromPosition(int px, int py)
{
    float vx = mX;
    float vy = mY;
    PositionToValues(px, py, vx, vy);
    GetParameterController(GetParamList()[kX]).SetValue(vx, false);
    GetParameterController(GetParamList()[kY]).SetValue(vy, false);
    PlacePin();
}

void XYPad::PlacePin()
{
    if (mPin == nullptr)
        return;
    mX = GetParameterController(GetParamList()[kX]).GetValue();
    mY = GetParameterController(GetParamList()[kY]).GetValue();
    const float w = static_cast<float>(mPin->getWidth());
    const float h = static_cast<float>(mPin->getHeight());
    const int left = static_cast<int>((static_cast<float>(getWidth()) - w) * mX);
    const int top =
        getHeight() - static_cast<int>((static_cast<float>(getHeight()) - h) * mY) - mPin->getHeight();
    mPin->setTopLeftPosition(left, top);
}

bool XYPad::IsOverPin(int px, int py) const
{
    return mPin != nullptr && PinBounds().contains(px, py);
}

void XYPad::SetPinHovered(bool hovered)
{
    mPinHovered = hovered;
    if (mHoverOverlay != nullptr)
        mHoverOverlay->setVisible(hovered);
    if (mPin != nullptr)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = mPin;
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
        if (hovered)
            mPin->mouseEnter(event);
        else
            mPin->mouseExit(event);
    }
    repaint();
}

void XYPad::RetestHover(const juce::MouseEvent* event)
{
    const bool over = IsOverPin(event->x, event->y);
    if (over != mPinHovered)
        SetPinHovered(over);
}

void XYPad::HidePinIfUnlocked()
{
    if (mForceLock || !HasLock() || mPin == nullptr)
        return;
    if (!IsLockOn())
        mPin->setVisible(false);
}

void XYPad::SetForceLock(bool force)
{
    mForceLock = force;
    if (mPin == nullptr)
        return;
    mPin->setVisible(force || !HasLock() || IsLockOn());
}

void XYPad::mouseDown(const juce::MouseEvent& event)
{
    if (mPin != nullptr)
        mPin->setVisible(true);
    if (mJumpToMouse)
        SetValuesFromPosition(event.x, event.y);
    SmartComponent::mouseDown(event);
    RetestHover(&event);
    mPinPressed = mPinHovered;
}

void XYPad::mouseDrag(const juce::MouseEvent& event)
{
    if (mJumpToMouse || mPinPressed)
        SetValuesFromPosition(event.x, event.y);
    SmartComponent::mouseDrag(event);
}

void XYPad::mouseUp(const juce::MouseEvent& event)
{
    HidePinIfUnlocked();
    SmartComponent::mouseUp(event);
    RetestHover(&event);
    mPinPressed = false;
}

void XYPad::mouseMove(const juce::MouseEvent& event)
{
    RetestHover(&event);
}

void XYPad::mouseEnter(const juce::MouseEvent& event)
{
    RetestHover(&event);
    SmartComponent::mouseEnter(event);
}

void XYPad::mouseExit(const juce::MouseEvent& event)
{
    if (mPinHovered && !mPinPressed)
        SetPinHovered(false);
    SmartComponent::mouseExit(event);
}

void XYPad::UpdateAfterChildrenLoading()
{
    const std::string pinName = GetTitle() + kPinSuffix;
    mPin = FindChild(pinName, false);
    if (mPin == nullptr)
        QUENMAR_THROW("XYPad " + GetTitle() + ": needs to have a Pin smartcomponent called \"" + pinName +
                      "\" inside it.");
    const std::string hoverName = GetTitle() + kHoverSuffix;
    mHoverOverlay = mPin->FindChild(hoverName, true);
    if (mHoverOverlay == nullptr)
        CLog::GetInstance().Log("gui", LogLevel::Warning, "XYPad ", GetTitle(),
                                " has no hovered pin overlay, if you want to add one, put a smartcomponent "
                                "called \"",
                                hoverName, "\"");
    mPin->setInterceptsMouseClicks(false, false);
    if (!mForceLock)
        mPin->setVisible(false);
}

void XYPad::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    PlacePin();
}

juce::Point<int> XYPad::GetPopupPosition() const
{
    const juce::Rectangle<int> pin = PinBounds();
    return {pin.getX() + pin.getWidth(), pin.getY() + pin.getHeight() / 2};
}

bool XYPad::CreateSlot(const std::string& name)
{
    if (name == "ForceLock")
    {
        RegisterSlot<int>(name, std::function<void(int)>([this](int on) { SetForceLock(on != 0); }));
        return true;
    }
    if (name == "OpenOrClosePin")
    {
        RegisterSlot<int>(name, std::function<void(int)>(
                                    [this](int open)
                                    {
                                        if (open != 0 && mPin != nullptr)
                                            mPin->setVisible(true);
                                        else if (open == 0)
                                            HidePinIfUnlocked();
                                    }));
        return true;
    }
    return SmartComponent::CreateSlot(name);
}

void XYPad::UpdateViewFromModel(int paramId)
{
    const auto& list = GetParamList();
    if (paramId == list[kX] || paramId == list[kY])
        PlacePin();
    else if (HasLock() && paramId == list[kLock] && mPin != nullptr && !mForceLock)
        mPin->setVisible(IsLockOn());
}

void XYParameterPinTimer::timerCallback()
{
    mPin.GlideStep();
}

XYParameterPin::ParentListener::ParentListener(XYParameterPin& pin)
    : ISmartComponentListener(pin.GetTitle() + "_Listener"), mPin(pin)
{
}

void XYParameterPin::ParentListener::onSmartComponentDoubleClicked(SmartComponent* /*component*/,
                                                                   const juce::MouseEvent& event)
{
    mPin.HandleDoubleClick(event);
}

XYParameterPin::XYParameterPin(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids), mListener(*this)
{
}

XYParameterPin::~XYParameterPin()
{
    if (mListenedParent != nullptr)
        mListenedParent->RemoveListener(&mListener);
}

std::unique_ptr<SmartComponent> XYParameterPin::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = BoundIds(binding);
    // Both axes are read on every move: a pin with one parameter has nothing to place.
    if (ids.size() < 2)
        QUENMAR_THROW("XYParameterPin " + name + ": needs to have X and Y params.");
    auto pin = std::make_unique<XYParameterPin>(name, shared.GetParamControllerGenerator(), ids);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (const auto* time = XMLUtils::FindAttribute("time-ms", &node, style))
        pin->SetGlideMs(std::stoi(shared.ResolveConstants(time->value())));
    pin->SetResetFromParent(
        XMLUtils::GetBoolAttribute("reset-from-parent", &node, style, false, shared.GetDoubleConstants()));
    return pin;
}

void XYParameterPin::SetGlideMs(int ms)
{
    mGlideMs = ms;
    mTimer = std::make_unique<XYParameterPinTimer>(*this);
}

SmartComponent* XYParameterPin::ResolveParent()
{
    if (mParent == nullptr)
        mParent = dynamic_cast<SmartComponent*>(getParentComponent());
    return mParent;
}

void XYParameterPin::MoveToValues(bool animate)
{
    const SmartComponent* parent = ResolveParent();
    mX = GetParameterController(mIds[0]).GetValue();
    mY = GetParameterController(mIds[1]).GetValue();
    juce::Point<int> target;
    if (parent != nullptr)
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        target.x = static_cast<int>((static_cast<float>(parent->getWidth()) - w) * mX);
        target.y = parent->getHeight() -
                   static_cast<int>((static_cast<float>(parent->getHeight()) - h) * mY) - getHeight();
    }
    if (mGlideMs <= 0 || !animate || !mPlaced || mTimer == nullptr)
    {
        if (mTimer != nullptr)
            mTimer->stopTimer();
        setTopLeftPosition(target);
        mGlideTo = target;
        mPlaced = true;
        return;
    }
    mGlideFrom = getPosition();
    mGlideTo = target;
    mGlideStart = NowNanos();
    mTimer->stopTimer();
    mTimer->startTimer(kGlidePeriodMs);
}

void XYParameterPin::GlideStep()
{
    const float t =
        static_cast<float>((NowNanos() - mGlideStart) / kNanosPerMilli) / static_cast<float>(mGlideMs);
    if (t >= 1.0f)
    {
        setTopLeftPosition(mGlideTo);
        if (mTimer != nullptr)
            mTimer->stopTimer();
        return;
    }
    const auto mix = [t](int from, int to)
    { return static_cast<int>(static_cast<float>(from) * (1.0f - t) + static_cast<float>(to) * t); };
    setTopLeftPosition(mix(mGlideFrom.x, mGlideTo.x), mix(mGlideFrom.y, mGlideTo.y));
}

void XYParameterPin::UpdateViewFromModel(int /*paramId*/)
{
    MoveToValues(true);
}

void XYParameterPin::mouseDown(const juce::MouseEvent& event)
{
    mDragOrigin = getPosition();
    SmartComponent::mouseDown(event);
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& event)
{
    const juce::Point<float> offset = event.position - event.mouseDownPosition;
    const int nx = mDragOrigin.x + juce::roundToInt(offset.x);
    const int ny = mDragOrigin.y + juce::roundToInt(offset.y);
    if (const SmartComponent* parent = ResolveParent())
    {
        mX = Clamp01(static_cast<float>(nx) / static_cast<float>(parent->getWidth() - getWidth()));
        mY = 1.0f - Clamp01(static_cast<float>(ny) / static_cast<float>(parent->getHeight() - getHeight()));
    }
    GetParameterController(mIds[0]).SetValue(mX, false);
    GetParameterController(mIds[1]).SetValue(mY, false);
    MoveToValues(false);
    SmartComponent::mouseDrag(event);
}

void XYParameterPin::HandleDoubleClick(const juce::MouseEvent& event)
{
    if (GetMidiAssignable(mIds[0]).IsAnyModeActive())
        return;
    DeclarativeUI::IParameterController& x = GetParameterController(mIds[0]);
    DeclarativeUI::IParameterController& y = GetParameterController(mIds[1]);
    if (x.IsResettable())
    {
        const float dx = x.GetDefaultValue();
        const float dy = y.GetDefaultValue();
        x.SetValue(dx, false);
        y.SetValue(dy, false);
        MoveToValues(false);
    }
    SmartComponent::mouseDoubleClick(event);
}

void XYParameterPin::mouseDoubleClick(const juce::MouseEvent& event)
{
    HandleDoubleClick(event);
}

void XYParameterPin::parentSizeChanged()
{
    MoveToValues(false);
}

void XYParameterPin::InitAfterAllGUILoaded()
{
    mParent = nullptr;
    SmartComponent* parent = ResolveParent();
    if (mResetFromParent && parent != nullptr && mListenedParent == nullptr)
    {
        parent->AddListener(&mListener);
        mListenedParent = parent;
    }
}

void XYParameterPin::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    MoveToValues(false);
}

juce::Point<int> XYParameterPin::GetPopupPosition() const
{
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return getPosition();
    const juce::Component* top = getTopLevelComponent();
    const float s = GetComponentScale() > 0.0f ? GetComponentScale() : 1.0f;
    const juce::Point<int> inTop = top->getLocalPoint(parent, getPosition());
    return {static_cast<int>(static_cast<float>(inTop.x + getWidth()) / s),
            static_cast<int>(static_cast<float>(inTop.y - getY()) / s)};
}

std::string XYParameterPin::ValueText() const
{
    return XYValueText(mX, mY);
}

void XYParameterPin::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    ParamEntry entry;
    entry.paramId = mIds[0];
    entry.displayName = GetTooltipName(mIds[0]);
    entry.paramName = GetParamName(mIds[0]);
    entry.valueText = ValueText();
    entries.push_back(entry);
}

void XYParameterPin::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib

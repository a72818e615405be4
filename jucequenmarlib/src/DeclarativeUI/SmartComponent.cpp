#include "DeclarativeUI/SmartComponent.h"

#include <algorithm>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeUI/AccessibilityLayer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
/// Where GetRequiredChild reports a missing child, as callers and tools know it.
constexpr const char* kRequiredChildLocation =
    "Quenmar::JuceQuenmarLib::DeclarativeUI::SmartComponent::GetRequiredChild";
constexpr int kRequiredChildLine = 991;
constexpr int kReturnKeyCode = 13;

std::string ToUtf8(const juce::String& text)
{
    return text.toStdString();
}

} // namespace

// ---- Accessibility --------------------------------------------------------------------------

SmartComponent::SmartComponentAH::SmartComponentAH(SmartComponent& component)
    : SmartComponentAH(component, juce::AccessibilityRole::unspecified)
{
}

SmartComponent::SmartComponentAH::SmartComponentAH(SmartComponent& component, juce::AccessibilityRole role)
    : juce::AccessibilityHandler(
          component, role,
          juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [&component]
                                                 { component.keyPressed(juce::KeyPress(kReturnKeyCode)); })),
      mComponent(component)
{
}

std::unique_ptr<juce::AccessibilityHandler> SmartComponent::createAccessibilityHandler()
{
    return std::make_unique<SmartComponentAH>(*this);
}

void SmartComponent::SetAccessibilityTexts(const std::string& title, const std::string& description,
                                           const std::string& help, bool notify)
{
    setTitle(juce::String::fromUTF8(title.c_str()));
    setDescription(juce::String::fromUTF8(description.c_str()));
    setHelpText(juce::String::fromUTF8(help.c_str()));
    if (!notify)
        return;
    if (juce::AccessibilityHandler* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

// ---- Construction and destruction -------------------------------------------------------------

SmartComponent::SmartComponent(const std::string& name)
    : juce::Component(juce::String::fromUTF8(name.c_str())), ADrawable(name)
{
    setRepaintsOnMouseActivity(false);
    ADrawable::SetRepaintHandler(this);
    mHoverDrawable.SetParentDrawable(this);
    mDisabledDrawable.SetParentDrawable(this);
}

SmartComponent::~SmartComponent()
{
    // No signal may reach a slot of this component from here on.
    EndConnections();
    if (mAccessibilityLayer != nullptr)
        mAccessibilityLayer->Remove(*this);

    const std::vector<ISmartComponentListener*> listeners(mListeners.begin(), mListeners.end());
    mListeners.clear();
    for (ISmartComponentListener* listener : listeners)
    {
        GuardCallback("onSmartComponentDeleted", [&] { listener->onSmartComponentDeleted(this); });
        listener->ForgetComponent(this);
    }

    if (mLookAndFeel && &getLookAndFeel() == mLookAndFeel.get())
    {
        setLookAndFeel(nullptr);
        sendLookAndFeelChange();
    }
    mLookAndFeel.reset();
    mViewControlled = nullptr;
    mViewRegistrar = nullptr;

    mNewTooltipMessage.reset();
    mTextChangedVoid.reset();
    mTextChanged.reset();
    mComponentDraggedY.reset();
    mWidthChanged.reset();
    mHeightChanged.reset();
    mEnablementChanged.reset();
    mIsShown.reset();
    mSwitchToNotVisible.reset();
    mSwitchToVisible.reset();
    mVisibilityChanged.reset();
    mIsNotVisible.reset();
    mIsVisible.reset();
    mMouseHover.reset();
    mMouseDoubleClickVoid.reset();
    mMouseClick.reset();
    mMouseUpVoid.reset();
    mMouseDownVoid.reset();
    mMouseDown.reset();
    mComponentChanged.reset();

    DeleteAllSmartChildren();
}

void SmartComponent::LogCallbackFailure(const char* where, const std::string& component, const char* what)
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Component ", component, ": ", where,
                " raised an exception: ", what);
}

void SmartComponent::SetOwnLookAndFeel(std::unique_ptr<juce::LookAndFeel> lookAndFeel)
{
    if (mLookAndFeel && &getLookAndFeel() == mLookAndFeel.get())
        setLookAndFeel(nullptr);
    mLookAndFeel = std::move(lookAndFeel);
    if (mLookAndFeel)
        setLookAndFeel(mLookAndFeel.get());
}

void SmartComponent::SetViewControlled(IViewControlled* view, IRegisterSignalSlotListener* registrar)
{
    mViewControlled = view;
    mViewRegistrar = registrar;
}

// ---- Smart children ---------------------------------------------------------------------------

SmartComponent* SmartComponent::AddSmartChild(std::unique_ptr<SmartComponent> child)
{
    if (!child)
        return nullptr;
    // The reciprocals in single precision, as the recorded layouts always were.
    const float inverseWidth = 1.0f / static_cast<float>(getWidth());
    const float inverseHeight = 1.0f / static_cast<float>(getHeight());
    const juce::Rectangle<int> bounds = child->getBounds();
    SmartChildRecord record;
    record.mName = ToUtf8(child->getName());
    record.mRelative = {static_cast<double>(static_cast<float>(bounds.getX()) * inverseWidth),
                        static_cast<double>(static_cast<float>(bounds.getY()) * inverseHeight),
                        static_cast<double>(static_cast<float>(bounds.getWidth()) * inverseWidth),
                        static_cast<double>(static_cast<float>(bounds.getHeight()) * inverseHeight)};
    record.mUnscaled = {static_cast<double>(bounds.getX()), static_cast<double>(bounds.getY()),
                        static_cast<double>(bounds.getWidth()), static_cast<double>(bounds.getHeight())};
    record.mChild = std::move(child);
    mLastAddedChildName = record.mName;
    SmartComponent* added = record.mChild.get();
    mSmartChildren.push_back(std::move(record));
    return added;
}

void SmartComponent::RemoveSmartChild(SmartComponent* child)
{
    const auto found =
        std::find_if(mSmartChildren.begin(), mSmartChildren.end(),
                     [child](const SmartChildRecord& record) { return record.mChild.get() == child; });
    if (found == mSmartChildren.end())
        return;
    // The caller keeps the child alive: the record lets go of it.
    (void)found->mChild.release();
    mSmartChildren.erase(found);
}

std::unique_ptr<SmartComponent> SmartComponent::ReleaseSmartChild(const std::string& name)
{
    const auto found = std::find_if(mSmartChildren.begin(), mSmartChildren.end(),
                                    [&name](const SmartChildRecord& record) { return record.mName == name; });
    if (found == mSmartChildren.end())
        return nullptr;
    std::unique_ptr<SmartComponent> child = std::move(found->mChild);
    mSmartChildren.erase(found);
    return child;
}

void SmartComponent::DeleteSmartChild(SmartComponent* child)
{
    const auto found =
        std::find_if(mSmartChildren.begin(), mSmartChildren.end(),
                     [child](const SmartChildRecord& record) { return record.mChild.get() == child; });
    if (found == mSmartChildren.end())
        return;
    std::unique_ptr<SmartComponent> owned = std::move(found->mChild);
    mSmartChildren.erase(found);
    owned.reset();
}

void SmartComponent::DeleteAllSmartChildren()
{
    std::vector<SmartChildRecord> records = std::move(mSmartChildren);
    mSmartChildren.clear();
    records.clear();
}

SmartComponent* SmartComponent::GetSmartChildAt(std::size_t index) const
{
    return index < mSmartChildren.size() ? mSmartChildren[index].mChild.get() : nullptr;
}

const SmartComponent::SmartChildRecord* SmartComponent::GetSmartChildRecord(const SmartComponent* child) const
{
    for (const SmartChildRecord& record : mSmartChildren)
        if (record.mChild.get() == child)
            return &record;
    return nullptr;
}

std::pair<SmartComponent*, SmartComponent*> SmartComponent::FindChildSilently(const std::string& name,
                                                                              bool recursive)
{
    for (const SmartChildRecord& record : mSmartChildren)
        if (record.mName == name)
            return {this, record.mChild.get()};
    if (recursive)
    {
        for (const SmartChildRecord& record : mSmartChildren)
        {
            const auto found = record.mChild->FindChildSilently(name, true);
            if (found.second != nullptr)
                return found;
        }
    }
    return {nullptr, nullptr};
}

void SmartComponent::LogChildNotFound(const std::string& name, bool recursive) const
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Info, "Child ", name, " not found for component ", ToUtf8(getName()),
                " - recursive search : ", recursive ? "1" : "0");
}

SmartComponent* SmartComponent::FindChild(const std::string& name, bool recursive)
{
    SmartComponent* child = FindChildSilently(name, recursive).second;
    if (child == nullptr)
        LogChildNotFound(name, recursive);
    return child;
}

std::unique_ptr<SmartComponent> SmartComponent::TakeChild(const std::string& name, bool recursive)
{
    const auto [owner, child] = FindChildSilently(name, recursive);
    if (child == nullptr)
    {
        LogChildNotFound(name, recursive);
        return nullptr;
    }
    owner->RemoveSmartChild(child);
    if (juce::Component* parent = child->getParentComponent())
        parent->removeChildComponent(child);
    return std::unique_ptr<SmartComponent>(child);
}

SmartComponent& SmartComponent::GetRequiredChild(const std::string& name, bool recursive,
                                                 const std::string& message)
{
    if (SmartComponent* child = FindChild(name, recursive))
        return *child;
    throw CException(message.empty() ? "[SmartComponent] Mandatory child " + name + " not found" : message,
                     kRequiredChildLocation, kRequiredChildLine);
}

// ---- Text and repaint requests -------------------------------------------------------------------

void SmartComponent::SetText(const std::string& text)
{
    if (text == ADrawable::GetText())
        return;
    GetTextPart().SetText(text);
    if (!Emit(mTextChanged, "TextChanged", text) || !Emit(mTextChangedVoid, "TextChangedVoid"))
        return;
    FitToTextIfAsked();
    repaint();
}

void SmartComponent::FitToTextIfAsked()
{
    // Only word-wrapped text grows in height; a single line fits its width.
    if (GetTextPart().GetLayoutMode() == TextDrawable::kMultiLine && mFitHeightToText)
        FitHeightToText(GetTextPart().GetText(), 0);
    else if (mFitWidthToText)
        FitWidthToText();
}

bool SmartComponent::IsPartOfCurrentLook(const IDrawable& drawable)
{
    ADrawable& look = GetCurrentDrawable();
    if (&drawable == &look || &drawable == &look.GetBackground() || &drawable == &look.GetBorderPart() ||
        &drawable == &look.GetTextPart() || &drawable == &look.GetOverlay())
        return true;
    return std::any_of(mExtraDrawables.begin(), mExtraDrawables.end(),
                       [&drawable](const std::unique_ptr<IDrawable>& extra)
                       { return extra.get() == &drawable; });
}

void SmartComponent::RepaintRequested(IDrawable& drawable)
{
    if (!IsPartOfCurrentLook(drawable))
        return;
    repaint(drawable.GetBounds().getSmallestIntegerContainer());
}

void SmartComponent::AddExtraDrawable(std::unique_ptr<IDrawable> drawable)
{
    if (!drawable)
        return;
    drawable->SetParentBounds(getLocalBounds().toFloat());
    drawable->SetRepaintHandler(this);
    mExtraDrawables.push_back(std::move(drawable));
    repaint();
}

// ---- Descriptions ---------------------------------------------------------------------------------

std::string SmartComponent::GetDescription(int x, int y) const
{
    std::string text = "Component " + ToUtf8(getName()) + " (x:" + std::to_string(x) +
                       ",y:" + std::to_string(y) + ")" + "(w:" + std::to_string(getWidth()) +
                       ",h:" + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + ToUtf8(parent->getName()) + " (w:" + std::to_string(parent->getWidth()) +
                ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

// ---- Signal emitters for widgets ------------------------------------------------------------------

void SmartComponent::EmitComponentChanged(const std::string& text)
{
    Emit(mComponentChanged, "ComponentChanged", text);
}

void SmartComponent::EmitTextChanged(const std::string& text)
{
    if (Emit(mTextChanged, "TextChanged", text))
        Emit(mTextChangedVoid, "TextChangedVoid");
}

void SmartComponent::EmitNewTooltipMessage(const std::string& text)
{
    Emit(mNewTooltipMessage, "NewTooltipMessage", text);
}

bool SmartComponent::EmitComponentDraggedY(int y)
{
    return Emit(mComponentDraggedY, "ComponentDraggedY", y);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#include "widgets/panels/MessageManager.h"
#include "stlutils/NumberText.h"

#include <cstdio>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kPopupHeightPerFont = 1.5f;

std::string FloatText(float value)
{
    return FormatFixed(static_cast<double>(value), kFixedDecimals);
}
} // namespace

// ---- MessageManager ------------------------------------------------------------------------------

MessageManager::MessageManager(const std::string& name, Overlay overlay)
    : SmartComponent(name), ISmartComponentListener(name), mPopup(name + "_Popup"),
      mOverlay(std::move(overlay))
{
    setInterceptsMouseClicks(false, true);
    RegisterSlot<const std::string&>("show-msg-window",
                                     std::function<void(const std::string&)>([](const std::string&) {}));
    RegisterSlot<const std::string&>("show-msg-notif", std::function<void(const std::string&)>(
                                                           [this](const std::string& t) { ShowMessage(t); }));
    RegisterSlot<int>("ShowDescription", std::function<void(int)>([this](int v) { mShowDescription = v; }));
    mShowing = std::make_shared<boost::signals2::signal<void(int)>>();
    RegisterSignal<int>(kShowingSignal, mShowing.get());
    mPopup.setInterceptsMouseClicks(false, true);
    // The tooltip managers place the pop-up in its parent: it starts in the manager.
    addChildComponent(mPopup);
    // The overlay has no parent until it is shown in the tooltip root: placed
    // in the manager it would find no room and flip to the left for good.
}

MessageManager::~MessageManager()
{
    stopTimer(kDescribeTimer);
    stopTimer(kMessageTimer);
    stopTimer(kPopupDelayTimer);
    if (mDescriptionLabel != nullptr)
        mDescriptionLabel->RemoveListener(this);
    if (juce::Component* parent = mPopup.getParentComponent())
        parent->removeChildComponent(&mPopup);
    if (mOverlay != nullptr)
        if (juce::Component* parent = mOverlay->GetOverlayComponent().getParentComponent())
            parent->removeChildComponent(&mOverlay->GetOverlayComponent());
}

std::unique_ptr<MessageManager> MessageManager::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared, Overlay overlay)
{
    std::unique_ptr<MessageManager> manager;
    if (XMLUtils::FindAttribute("multiple_params", &node, nullptr) != nullptr)
    {
        const DeclarativeUI::ParametersAttributes binding =
            DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
        manager = std::make_unique<MessageManagerControlled>(name, shared.GetParamControllerGenerator(),
                                                             binding.ListWithMainId(), std::move(overlay));
    }
    else
        manager = std::make_unique<MessageManager>(name, std::move(overlay));
    manager->SetSharedRegistry(&shared);
    // A bare "messagemanager" element is common: it only shows in the description label.
    if (XMLUtils::FindAttribute("x", &node, shared.GetPredefinedStyleNode(&node)) != nullptr)
        SmartComponent::GetSmartComponentAttribute(&node, *manager, shared);
    manager->ReadManagerAttributes(node, shared);
    return manager;
}

void MessageManager::ReadManagerAttributes(const Node& node, DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const Node* style = shared.GetPredefinedStyleNode(&node);
    mShowDescription = XMLUtils::GetIntAttributeWithMax("show-description", &node, nullptr, 0, numbers,
                                                        std::numeric_limits<int>::max());
    mPopupActive = XMLUtils::GetBoolAttribute("popup-active", &node, nullptr, true, numbers);
    mTextPopupActive = XMLUtils::GetBoolAttribute("text-popup-active", &node, nullptr, false, numbers);
    if (const auto* colour = XMLUtils::FindAttribute("popup-bg-color", &node, style))
        mPopupBackground = AColour::ColourFromXmlAttribute(colour, shared);
    if (const auto* colour = XMLUtils::FindAttribute("popup-text-color", &node, style))
        mPopupText = AColour::ColourFromXmlAttribute(colour, shared);
    if (XMLUtils::FindAttribute("tooltip-root", &node, style) != nullptr)
        mTooltipRootName =
            XMLUtils::GetRequiredAttribute(shared, "tooltip-root", &node, style, getName().toStdString());
}

std::uint32_t MessageManager::GetPopupTextColour() const
{
    return mPopupText.value_or(GetTextPart().GetColour()).getARGB();
}

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
        mParent = parent;
}

void MessageManager::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mParent == nullptr)
        QUENMAR_THROW("The parent component of toplevel " + getName().toStdString() +
                      " should be a smartcomponent");
    if (mOverlay != nullptr)
        PrepareOverlay();
}

void MessageManager::PrepareOverlay()
{
    SmartComponent& overlay = mOverlay->GetOverlayComponent();
    overlay.setInterceptsMouseClicks(false, true);
    overlay.SetParentDrawable(this);
    mOverlay->SetColours(mPopupBackground, mPopupText.value_or(GetTextPart().GetColour()));
    overlay.GetTextPart().SetJustification(GetTextPart().GetJustification());
    overlay.SetFont(GetTextPart().GetScaledFont(), true);
}

juce::Component& MessageManager::GetPopupComponent()
{
    if (mOverlay != nullptr)
        return mOverlay->GetOverlayComponent();
    return mPopup;
}

bool MessageManager::IsPopupVisible() const
{
    return mOverlay != nullptr ? mOverlay->GetOverlayComponent().isVisible() : mPopup.isVisible();
}

void MessageManager::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (!mTooltipRootName.empty())
    {
        if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
            mTooltipRoot =
                shared->GetRequiredComponentAs<SmartComponent>(mTooltipRootName, "MessageManager", "");
    }
    if (mTooltipRoot == nullptr)
    {
        juce::Component* root = this;
        while (auto* up = dynamic_cast<SmartComponent*>(root->getParentComponent()))
            root = up;
        mTooltipRoot = root;
    }
    if (mDescriptionLabel == nullptr)
    {
        SmartComponent* root = dynamic_cast<SmartComponent*>(mTooltipRoot);
        if (root != nullptr)
            SetDescriptionLabel(root->FindChild(kDescriptionLabelName, true));
    }
    if (mDescriptionLabel != nullptr)
        mDescriptionLabel->AddListener(this);
}

void MessageManager::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mDescriptionLabel)
        mDescriptionLabel = nullptr;
}

void MessageManager::EmitShowing(bool showing)
{
    const auto emitting = mShowing;
    GuardCallback(kShowingSignal, [&] { (*emitting)(showing ? 1 : 0); });
}

void MessageManager::SetDescription(const std::string& text)
{
    if (mDescriptionLabel == nullptr || mDescriptionLabel->GetText() == text)
        return;
    mDescriptionLabel->SetText(text);
    mDescriptionLabel->repaint();
}

void MessageManager::ShowMessage(const std::string& text)
{
    if (mParent == nullptr || MessageTimerRunning())
        return;
    SetDescription(text);
    EmitShowing(true);
}

void MessageManager::ShowMessageFor(const std::string& text, int ms)
{
    stopTimer(kMessageTimer);
    ShowMessage(text);
    startTimer(kMessageTimer, ms);
}

void MessageManager::ShowTooltip(const Entries& entries, SmartComponent* component)
{
    if (mParent == nullptr || !(mPopupActive || mTextPopupActive) || !mTooltipArmed || entries.empty() ||
        IsPopupDelayRunning())
        return;
    if (mOverlay != nullptr)
        ShowInOverlay(entries, component);
    else
        ShowInLines(entries, component);
}

void MessageManager::RaisePopup(juce::Component& popup)
{
    if (popup.isVisible() || mTooltipRoot == nullptr)
        return;
    mTooltipRoot->addChildComponent(popup, -1);
    popup.setVisible(true);
    popup.setAlwaysOnTop(true);
    popup.toFront(false);
}

void MessageManager::ShowInOverlay(const Entries& entries, SmartComponent* component)
{
    SmartComponent& overlay = mOverlay->GetOverlayComponent();
    // The bubble is as high as the overlay; one never sized would not show.
    if (component == nullptr || overlay.getHeight() == 0)
        overlay.setSize(overlay.getWidth(),
                        static_cast<int>(kPopupHeightPerFont * overlay.GetTextPart().GetScaledFontSize()));
    const bool raising = !overlay.isVisible();
    RaisePopup(overlay);
    if (raising)
        AimPopupAt(component);
    mOverlay->SetTemplate(nullptr);
    mOverlay->Show(entries);
}

void MessageManager::ShowInLines(const Entries& entries, SmartComponent* component)
{
    std::vector<TooltipLinesPopup::Line> lines;
    for (const auto& entry : entries)
    {
        std::string text = entry.displayName;
        if (!entry.valueText.empty())
            text += text.empty() ? entry.valueText : ": " + entry.valueText;
        lines.push_back({text, entry.colour});
    }
    RaisePopup(mPopup);
    mPopup.ShowLines(std::move(lines));
    const juce::Rectangle<int> size = mPopup.GetFittingBounds();
    int height = size.getHeight();
    if (component == nullptr)
        height = static_cast<int>(kPopupHeightPerFont * GetTextPart().GetScaledFontSize());
    mPopup.setSize(size.getWidth(), height);
    AimPopupAt(component);
}

void MessageManager::AimPopupAt(SmartComponent* component)
{
    if (mOverlay != nullptr && component != nullptr)
    {
        const float scale = mOverlay->GetOverlayComponent().GetComponentScale();
        mOverlay->AimAt(component, static_cast<float>(component->mTooltipOffsetXLeft) * scale,
                        static_cast<float>(component->mTooltipOffsetX) * scale,
                        static_cast<float>(component->mTooltipOffsetY) * scale);
        return;
    }
    if (mOverlay != nullptr || component == nullptr || mTooltipRoot == nullptr ||
        mPopup.getParentComponent() != mTooltipRoot)
        return;
    const juce::Rectangle<int> area = mTooltipRoot->getLocalArea(component, component->getLocalBounds());
    const float scale = GetComponentScale();
    const int x =
        component->mTooltipOnLeft
            ? area.getX() - mPopup.getWidth() + static_cast<int>(component->mTooltipOffsetXLeft * scale)
            : area.getX() + static_cast<int>(component->mTooltipOffsetX * scale);
    mPopup.setTopLeftPosition(x, area.getBottom() + static_cast<int>(component->mTooltipOffsetY * scale));
}

void MessageManager::ClearDescription()
{
    if (MessageTimerRunning())
        return;
    EmitShowing(false);
    if (mDescriptionLabel != nullptr)
        mDescriptionLabel->SetText("");
    stopTimer(kPopupDelayTimer);
    mPopup.Hide();
    mPopup.setVisible(false);
    if (mOverlay != nullptr)
        mOverlay->GetOverlayComponent().setVisible(false);
}

void MessageManager::OnMessageTimer()
{
    // The chain is acyclic (SetLinkedManager refuses loops), so this ends.
    for (MessageManager* manager = this; manager != nullptr; manager = manager->mLinkedManager)
    {
        manager->stopTimer(kMessageTimer);
        manager->EmitShowing(false);
        if (manager->mDescriptionLabel != nullptr)
            manager->mDescriptionLabel->SetText("");
    }
}

bool MessageManager::SetLinkedManager(MessageManager* linked)
{
    for (const MessageManager* m = linked; m != nullptr; m = m->mLinkedManager)
        if (m == this)
            return false;
    mLinkedManager = linked;
    return true;
}

void MessageManager::timerCallback(int timerId)
{
    if (timerId == kMessageTimer)
        OnMessageTimer();
    else if (timerId == kPopupDelayTimer)
        stopTimer(kPopupDelayTimer); // the next refresh shows the pop-up
}

// ---- MessageManagerControlled --------------------------------------------------------------------

MessageManagerControlled::MessageManagerControlled(const std::string& name,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const std::vector<int>& ids, Overlay overlay)
    : MessageManager(name, std::move(overlay)),
      DeclarativeUI::SmartViewOwner(static_cast<SmartComponent&>(*this)), DeclarativeUI::IViewControlled(
                                                                              generator, ids, this)
{
}

SmartComponent* MessageManagerControlled::HoveredComponent() const
{
    if (mView == nullptr || mViewLifetime.expired())
        return nullptr;
    return dynamic_cast<SmartComponent*>(mView);
}

void MessageManagerControlled::SetHoveredView(DeclarativeUI::IViewControlled* view)
{
    if (view != nullptr)
    {
        const int index = view->GetCurrentIndex() >= 0 ? view->GetCurrentIndex() : 0;
        const int id = view->GetParamIdFromIdx(index);
        if (id == mParamId && !mViewLifetime.expired())
            return;
        mView = view;
        mViewLifetime = view->GetLifetimeToken();
        mParamId = id;
        mStateText = kWaiting;
        mTooltipName = view->GetTooltipName(id);
        const DeclarativeUI::IParameterController& controller = view->GetParameterController(id);
        mParamName = controller.GetName();
        mValueText = FloatText(controller.GetValue());
        startTimer(kDescribeTimer, kDescribePeriodMs);
        return;
    }
    mView = nullptr;
    mViewLifetime.reset();
    mParamId = -1;
    mStateText.clear();
    mValueText.clear();
    mParamName.clear();
    if (!mPopupActive && !mTextPopupActive)
        ShowMessage("");
    if ((GetDescriptionLabel() != nullptr && GetDescriptionLabel()->isVisible()) || IsPopupVisible())
        ClearDescription();
    stopTimer(kDescribeTimer);
}

void MessageManagerControlled::timerCallback(int timerId)
{
    if (timerId != kDescribeTimer)
    {
        MessageManager::timerCallback(timerId);
        return;
    }
    // The hovered view may have gone meanwhile: stop asking about it.
    if (mView == nullptr || mViewLifetime.expired() || GetEntryCount() == 0)
    {
        stopTimer(kDescribeTimer);
        return;
    }
    mValueText = FloatText(mView->GetParameterController(mParamId).GetValue());
    DeclarativeUI::IParameterController& request = GetParamControllerAtIdx(0);
    request.BeginEdit();
    request.SetValue(static_cast<float>(mParamId), false);
    request.EndEdit();
}

void MessageManagerControlled::UpdateViewFromModel(int paramId)
{
    if (GetEntryCount() < 2 || mParamId == -1 || paramId != GetParamIdFromIdx(1))
        return;
    mStateText = GetParamControllerAtIdx(1).GetDataValueAsString();
    if (mStateText.empty() || EndsWithAt(mStateText))
        return;
    if (mPopupActive || mTextPopupActive)
    {
        DeclarativeUI::IViewControlled::ParamEntry entry;
        entry.paramId = mParamId;
        entry.displayName = mTooltipName;
        entry.valueText = mStateText;
        entry.valueString = mValueText;
        entry.paramName = mParamName;
        MessageManager::ShowTooltip({entry}, HoveredComponent());
        if (mShowDescription == 0 && HasParent())
        {
            SetDescription(mTooltipName);
            EmitShowing(true);
        }
        return;
    }
    if (mShowDescription == 0 && HasParent())
    {
        SetDescription(mTooltipName + ": " + mStateText);
        EmitShowing(true);
    }
}

void MessageManagerControlled::ShowMessage(const std::string& text)
{
    if (mShowDescription == 0 && EndsWithAt(mStateText))
    {
        mStateText.back() = text.empty() ? ' ' : ',';
        mStateText += " " + text;
        if (HasParent() && !MessageTimerRunning())
        {
            SetDescription(mStateText);
            EmitShowing(true);
        }
        return;
    }
    if (mShowDescription == 2 && !mStateText.empty() && mStateText != kWaiting)
    {
        std::string description = mTooltipName + ": " + mStateText;
        if (!text.empty())
            description += " [" + text + "]";
        if (HasParent())
        {
            SetDescription(description);
            EmitShowing(true);
        }
        return;
    }
    if (mShowDescription == 1 || mParamId == -1 || mStateText.empty())
        MessageManager::ShowMessage(text);
}

void MessageManagerControlled::ShowTooltip(const Entries& entries, SmartComponent* component)
{
    if (EndsWithAt(mStateText))
    {
        DeclarativeUI::IViewControlled::ParamEntry first;
        first.paramId = mParamId;
        first.displayName = mTooltipName;
        first.valueText = mStateText.substr(0, mStateText.size() - 1);
        Entries all{first};
        all.insert(all.end(), entries.begin(), entries.end());
        MessageManager::ShowTooltip(all, component);
        return;
    }
    if (mParamId == -1 || mStateText.empty())
        MessageManager::ShowTooltip(entries, component);
}

} // namespace Quenmar::JuceQuenmarLib

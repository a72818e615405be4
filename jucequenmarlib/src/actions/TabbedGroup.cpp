#include "actions/TabbedGroup.h"

#include <algorithm>
#include <cstdlib>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kBringToFront = "bring-to-front";
constexpr const char* kCloseInsteadOfOpen = "close-instead-of-open";
/// The per-page slot of a one-page group's off state.
constexpr int kToggleOffPage = 1;

} // namespace

TabbedGroup::TabbedGroup(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSignal<int>(kSwitchVisibleSignal, &mSwitchVisible);
    RegisterSignal<int>(kSwitchVisibleByClickSignal, &mSwitchVisibleByClick);
    RegisterSignal<>(kChangeFinishedSignal, &mChangeFinished);
    RegisterSignal<int>(kChangeFinishedForComponentSignal, &mChangeFinishedForComponent);
    RegisterSlot<>("AllVisible", std::function<void()>([this] { AllVisible(); }));
    RegisterSlot<int>("SetActive",
                      std::function<void(int)>([this](int index) { SetActivePage(index, false); }));
    RegisterSlot<int>("ShowPage", std::function<void(int)>([this](int index) { ShowPage(index); }));
    RegisterSlot<int>("HidePage", std::function<void(int)>([this](int index) { HidePage(index); }));
    RegisterSlot<>("SetPrevious", std::function<void()>(
                                      [this]
                                      {
                                          if (mPreviousIndex == -1)
                                              return;
                                          SetActivePage(mPreviousIndex, false);
                                          mPreviousIndex = -1;
                                      }));
    RegisterSlot<>("ResetActive", std::function<void()>([this] { SetActivePage(0, false); }));
}

TabbedGroup::~TabbedGroup()
{
    StopListening();
}

void TabbedGroup::StopListening()
{
    for (const Page& page : mPages)
    {
        if (page.tabButton != nullptr)
            page.tabButton->RemoveListener(this);
        for (SmartComponent* component : page.components)
            component->RemoveListener(this);
    }
    if (mToggleOffComponent != nullptr)
        mToggleOffComponent->RemoveListener(this);
}

void TabbedGroup::ReadAttributes(const Node& element, DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&element);
    const auto& constants = registry.GetDoubleConstants();
    mSelectOnMouseEntry = XMLUtils::GetPlainBoolAttribute("select-on-mouse-entry", &element, nullptr, false);
    mSetActiveOnShow = XMLUtils::GetPlainBoolAttribute("set-active-on-show", &element, nullptr, true);
    mAllOffIndex = std::atoi(XMLUtils::GetStringAttribute("all-off-idx", &element, nullptr, "-1").c_str());
    mBringToFront = XMLUtils::GetBoolAttribute(kBringToFront, &element, style, false, constants);
    mBringControlsToFront =
        XMLUtils::GetBoolAttribute("bring-controls-to-front", &element, style, false, constants);
    mCloseInsteadOfOpen = XMLUtils::GetBoolAttribute(kCloseInsteadOfOpen, &element, style, false, constants);
    if (mBringToFront && mCloseInsteadOfOpen)
        QUENMAR_THROW(std::string("Attributes ") + kBringToFront + " and " + kCloseInsteadOfOpen +
                      " are exclusives");
}

void TabbedGroup::Open(SmartComponent* component) const
{
    SetOpen(component, true);
}

void TabbedGroup::Close(SmartComponent* component) const
{
    SetOpen(component, false);
}

void TabbedGroup::SetOpen(SmartComponent* component, bool open) const
{
    if (component == nullptr)
        return;
    if (open != mCloseInsteadOfOpen)
        component->Show();
    else
        component->Hide();
}

bool TabbedGroup::PageHolds(int index, const SmartComponent* component) const
{
    const auto& components = mPages[static_cast<std::size_t>(index)].components;
    return std::find(components.begin(), components.end(), component) != components.end();
}

int TabbedGroup::GetActiveTab() const
{
    for (std::size_t index = 0; index < mPages.size(); ++index)
        if (mPages[index].tabButton != nullptr && mPages[index].tabButton->GetToggleState())
            return static_cast<int>(index);
    return -1;
}

void TabbedGroup::SetActivePage(int index, bool byClick)
{
    if (mPages.size() == 1)
    {
        SetToggleOpen(index > 0);
        return;
    }
    if (index < 0 || index >= static_cast<int>(mPages.size()))
        QUENMAR_THROW("Idx " + std::to_string(index) + " not valid for tabbed button group " +
                      GetListenerName());
    bool otherWasActive = false;
    for (int other = 0; other < static_cast<int>(mPages.size()); ++other)
    {
        if (other == index)
            continue;
        const Page& page = mPages[static_cast<std::size_t>(other)];
        if (page.tabButton != nullptr)
        {
            if (page.tabButton->GetToggleState())
            {
                mPreviousIndex = other;
                otherWasActive = true;
            }
            page.tabButton->SetToggleState(false);
        }
        if (mBringToFront)
            continue;
        for (SmartComponent* component : page.components)
            if (!PageHolds(index, component))
                Close(component);
    }
    if (!otherWasActive && mAllOffIndex != -1)
        mPreviousIndex = mAllOffIndex;
    const Page& page = mPages[static_cast<std::size_t>(index)];
    if (page.tabButton != nullptr)
    {
        page.tabButton->SetToggleState(true);
        if (mBringControlsToFront)
            page.tabButton->toFront(false);
    }
    for (SmartComponent* component : page.components)
    {
        if (mBringToFront)
            component->toFront(false);
        else
            Open(component);
    }
    if (byClick)
        mSwitchVisibleByClick(index);
    mSwitchVisible(index);
    mChangeFinishedForComponent(index);
    mChangeFinished();
}

void TabbedGroup::SetToggleOpen(bool open)
{
    const bool shown = open != mCloseInsteadOfOpen;
    if (mToggleOffComponent != nullptr)
        mToggleOffComponent->setVisible(!shown);
    if (!mPages.empty())
    {
        const Page& page = mPages.front();
        if (page.tabButton != nullptr)
        {
            page.tabButton->SetToggleState(open);
            if (mBringControlsToFront && open)
                page.tabButton->toFront(false);
        }
        for (SmartComponent* component : page.components)
        {
            if (!mBringToFront)
                component->setVisible(shown);
            else if (shown)
                component->toFront(false);
        }
    }
    mChangeFinished();
}

void TabbedGroup::OnTabTriggered(SmartComponent* component)
{
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    if (mPages.size() == 1)
    {
        SetToggleOpen(button->GetToggleState());
        return;
    }
    for (int index = 0; index < static_cast<int>(mPages.size()); ++index)
    {
        if (mPages[static_cast<std::size_t>(index)].tabButton != button)
            continue;
        const int target = (mAllOffIndex == -1 || button->GetToggleState()) ? index : mAllOffIndex;
        TabbedGroup::SetActivePage(target, true);
    }
}

void TabbedGroup::ShowPage(int index)
{
    if (index < 0 || index >= static_cast<int>(mPages.size()))
    {
        QUENMAR_LOG_LOCATED(kGuiCategory, LogLevel::Error, "Inavlid index for TabbedGroup::ShowPage ",
                            ::Quenmar::MakeNamedValue("inIdx", index),
                            ::Quenmar::MakeNamedValue("mName", GetListenerName()));
        return;
    }
    const Page& page = mPages[static_cast<std::size_t>(index)];
    Open(page.tabButton);
    for (SmartComponent* component : page.components)
    {
        if (mBringToFront)
            component->toFront(false);
        else
            Open(component);
    }
}

void TabbedGroup::HidePage(int index)
{
    if (index < 0 || index >= static_cast<int>(mPages.size()))
    {
        QUENMAR_LOG_LOCATED(kGuiCategory, LogLevel::Error, "Inavlid index for TabbedGroup::HidePage ",
                            ::Quenmar::MakeNamedValue("inIdx", index),
                            ::Quenmar::MakeNamedValue("mName", GetListenerName()));
        return;
    }
    const Page& page = mPages[static_cast<std::size_t>(index)];
    Close(page.tabButton);
    if (mBringToFront)
        return;
    for (SmartComponent* component : page.components)
        Close(component);
}

void TabbedGroup::AllVisible()
{
    for (const Page& page : mPages)
    {
        Open(page.tabButton);
        for (SmartComponent* component : page.components)
            Open(component);
    }
}

void TabbedGroup::AddPage(ButtonBase* tabButton, std::vector<SmartComponent*> components,
                          SmartComponent* toggleOffComponent)
{
    mPages.push_back({tabButton, std::move(components)});
    const int index = static_cast<int>(mPages.size()) - 1;
    RegisterSlot<>("HidePage_" + std::to_string(index),
                   std::function<void()>([this, index] { HidePage(index); }));
    const std::function<void()> activate([this, index] { SetActivePage(index, false); });
    RegisterSlot<>("SetActivePage_" + std::to_string(index), activate);
    const Page& page = mPages.back();
    if (tabButton != nullptr)
    {
        RegisterSlot<>("SetActivePage_" + tabButton->getName().toStdString(), activate);
        tabButton->AddListener(this);
        tabButton->SetToggleState(index == 0);
    }
    for (SmartComponent* component : page.components)
    {
        component->AddListener(this);
        if (!mBringToFront)
            component->setVisible((index == 0) != mCloseInsteadOfOpen);
        else if (index == 0)
            component->toFront(false);
    }
    if (mToggleOffComponent != nullptr)
        QUENMAR_THROW("Cannot add another connection when using a tabbed group controlled by one toggle for "
                      "component " +
                      GetListenerName());
    if (toggleOffComponent == nullptr)
        return;
    mToggleOffComponent = toggleOffComponent;
    toggleOffComponent->AddListener(this);
    RegisterSlot<>("HidePage_" + std::to_string(kToggleOffPage),
                   std::function<void()>([this] { HidePage(kToggleOffPage); }));
    RegisterSlot<>("SetActivePage_" + std::to_string(kToggleOffPage),
                   std::function<void()>([this] { SetActivePage(kToggleOffPage, false); }));
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mSelectOnMouseEntry)
        return;
    for (const Page& page : mPages)
        if (page.tabButton != nullptr && page.tabButton == component)
        {
            OnTabTriggered(component);
            return;
        }
}

void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mSelectOnMouseEntry)
        OnTabTriggered(component);
}

void TabbedGroup::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    mToggleOffComponent = nullptr;
    mPages.clear();
}

} // namespace Quenmar::JuceQuenmarLib

#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"

#include "wrapperlib/src/Midi/Controllers/SysexButton.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "error/CException.h"
#include "log/CLog.h"
#include "Utils/XMLUtils.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";

std::string Unsigned(int64_t value)
{
    return std::to_string(static_cast<uint64_t>(value));
}
} // namespace

SysexTabGroup::SysexTabGroup(std::string name) : ISysexAction(std::move(name))
{
    using Void = std::function<void()>;
    RegisterSignal("StateChanged", &mStateChanged);
    RegisterSlot<>("Prev", Void(
                               [this]
                               {
                                   if (mCurrent != 0)
                                       SetState(mCurrent - 1, false, true);
                               }));
    RegisterSlot<>("Next", Void(
                               [this]
                               {
                                   if (mCurrent + 1 < static_cast<int64_t>(mTabs.size()))
                                       SetState(mCurrent + 1, false, true);
                               }));
    RegisterSlot<int>("SetActive",
                      std::function<void(int)>([this](int index) { SetState(index, false, true); }));
    RegisterSlot<>("Reset", Void([this] { SetState(mDefault, false, true); }));
}

SysexTabGroup::~SysexTabGroup()
{
    EndConnections();
}

void SysexTabGroup::SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    const auto& numbers = builder.GetDoubleConstants();
    if (node.first_attribute("all-off-idx") != nullptr)
        mAllOffIndex = XMLUtils::GetAttributeWithMax<int64_t>("all-off-idx", &node, nullptr, numbers, 0,
                                                              std::numeric_limits<int64_t>::max());
    for (const rapidxml::xml_node<>* child = node.first_node(); child != nullptr;
         child = child->next_sibling())
    {
        const std::string tag = child->name();
        if (tag == "default")
            mDefault = XMLUtils::GetRequiredAttributeWithMax<int>("index", child, nullptr, numbers, "",
                                                                  std::numeric_limits<int>::max());
        else if (tag == "controller")
            ParseControllerChild(*child, builder);
        else
            CLog::GetInstance().Log(kControllers, LogLevel::Error, ": Unknown tag ", tag, " in tab_group ",
                                    mName);
    }
}

void SysexTabGroup::ParseControllerChild(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    const std::string control = builder.GetRequiredAttributeValue("control", &node, "");
    const int64_t index = static_cast<int64_t>(mTabs.size());
    std::string slotName = control;
    std::replace(slotName.begin(), slotName.end(), ' ', '_');
    const auto activate = std::function<void()>([this, index] { SetState(index, false, true); });
    RegisterSlot<>("SetActive_" + slotName, activate);
    if (const rapidxml::xml_attribute<>* title = node.first_attribute("title"))
        RegisterSlot<>("SetActive_" + builder.ResolveConstants(title->value()), activate);

    SysexComponent* component = builder.FindComponent(control);
    if (component == nullptr)
        QUENMAR_THROW("[SYXML] Cannot find reference to component named " + control + " in XML");
    auto* button = dynamic_cast<SysexButton*>(component);
    if (button == nullptr)
        QUENMAR_THROW("[SYXML] Cannot point non-button component '" + control + "' to tab group '" + mName +
                      "'");
    button->SetToggle(false, true);
    mButtonConnections.emplace_back(button->GetToggleOnSignal().connect(
        [this, index]
        {
            CLog::GetInstance().Log(kControllers, LogLevel::Notice,
                                    ": controller button pressed => index=", index);
            SetState(index, false, true);
        }));
    mButtonConnections.emplace_back(button->GetToggleOffSignal().connect(
        [this, index, button]
        {
            if (mCurrent != index)
                return;
            if (mAllOffIndex != kNone)
                SetState(mAllOffIndex, false, true);
            else
                button->SetToggle(true, false);
        }));
    mTabs.push_back(button);

    TabInfo info;
    for (const rapidxml::xml_node<>* child = node.first_node("component"); child != nullptr;
         child = child->next_sibling("component"))
    {
        const std::string name = builder.GetRequiredAttributeValue("name", child, "");
        SysexComponent* member = builder.FindComponent(name);
        if (member == nullptr)
            QUENMAR_THROW("[SYXML] Cannot find component named " + name + " in tab_group " + mName);
        info.mComponents.insert(member);
    }
    info.mActivated = std::make_unique<boost::signals2::signal<void(int)>>();
    RegisterSignal("Activated_" + std::to_string(index), info.mActivated.get());
    mTabInfo[button] = std::move(info);
}

void SysexTabGroup::SetComponentVisible(SysexComponent& component, bool visible)
{
    if (component.IsVisible() != visible)
        component.SetVisible(visible);
}

void SysexTabGroup::SetState(int64_t index, bool exclusive, bool notify)
{
    if (index == mCurrent)
        return;
    if (static_cast<uint64_t>(index) >= mTabs.size())
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, mName,
                                " - Trying to set a state that doesn't exists : ", Unsigned(index));
        return;
    }
    const int64_t previous = mCurrent;
    mCurrent = index;
    CLog::GetInstance().Log(kControllers, LogLevel::Debug, ": Set state [", Unsigned(previous), " => ",
                            Unsigned(index), "]");
    TabInfo& current = mTabInfo.at(mTabs[static_cast<size_t>(index)]);
    std::vector<SysexComponent*> show;
    if (exclusive)
    {
        for (size_t tab = 0; tab < mTabs.size(); ++tab)
        {
            if (static_cast<int64_t>(tab) == index)
                continue;
            mTabs[tab]->SetToggle(false, true);
            TabInfo& other = mTabInfo.at(mTabs[tab]);
            // A component the new tab shares stays as it is: hiding it would leave the active
            // tab without it.
            for (SysexComponent* component : other.mComponents)
                if (current.mComponents.count(component) == 0)
                    SetComponentVisible(*component, false);
            (*other.mActivated)(0);
        }
    }
    else if (previous != kNone)
    {
        TabInfo& before = mTabInfo.at(mTabs[static_cast<size_t>(previous)]);
        std::vector<SysexComponent*> hide;
        std::set_difference(before.mComponents.begin(), before.mComponents.end(), current.mComponents.begin(),
                            current.mComponents.end(), std::back_inserter(hide));
        std::set_difference(current.mComponents.begin(), current.mComponents.end(),
                            before.mComponents.begin(), before.mComponents.end(), std::back_inserter(show));
        mTabs[static_cast<size_t>(previous)]->SetToggle(false, true);
        for (SysexComponent* component : hide)
        {
            CLog::GetInstance().Log(kControllers, LogLevel::Notice, ": Deactivating ", component->GetName());
            SetComponentVisible(*component, false);
        }
        (*before.mActivated)(0);
    }
    mTabs[static_cast<size_t>(index)]->SetToggle(true, notify);
    for (SysexComponent* component : show)
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Notice, ": Activating ", component->GetName());
        SetComponentVisible(*component, true);
    }
    (*current.mActivated)(1);
    mStateChanged(static_cast<int>(mCurrent));
}

void SysexTabGroup::OnAllBuilt(SysexShared& builder)
{
    (void)builder;
    SetState(mDefault, true, false);
}

} // namespace Quenmar::WrapperLib

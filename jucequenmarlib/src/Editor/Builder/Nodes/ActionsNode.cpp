// The actions element of a GUI description: actions made by the action tag
// factory and registered under their titles, and the connections between
// named signals and slots.

#include <array>
#include <chrono>
#include <vector>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/Nodes/OwnedAction.h"
#include "Editor/Builder/Nodes/TagHash.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kActionsTag = "actions";
constexpr const char* kConnectTag = "connect";
constexpr const char* kMultiConnectTag = "multi_connect";
constexpr const char* kTutorialActionTag = "tuto_action";
constexpr std::uint64_t kAccessibilityLayerHash = TagHash("accessibilitylayer");
constexpr std::uint64_t kTutorialActionHash = TagHash(kTutorialActionTag);
constexpr const char* kSlidingTabbedGroupTag = "sliding_tabbed_group";
constexpr const char* kTabbedGroupTag = "tabbed_group";
constexpr const char* kLayoutTag = "layout";
constexpr const char* kAnimatedLayoutTag = "animated-layout";
/// In its secondary slots this product keeps plain tabbed groups.
constexpr const char* kLegacySlotProduct = "Tinelle V";
/// Every component and every action that has the slot.
constexpr const char* kAnyDestination = "*";

constexpr std::array<const char*, 5> kFirstSlotOnlyComponents = {"Smart_preset_browser", "Toolbar_Preset_Lib",
                                                                 "Toolbar_MidiConfig_AssignOn", "Tutorial",
                                                                 "ProjectSavePopup"};

std::string TagOf(const rapidxml::xml_node<>& element)
{
    return std::string(element.name(), element.name_size());
}

std::int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ConnectFailure(const std::string& signal, const std::string& source, const std::string& slot,
                           const std::string& destination)
{
    return "Cannot connect signal " + signal + " from component  (" + source + ") to slot " + slot +
           " for component (" + destination + ")";
}

bool Connect(Signals& source, Slots& destination, const std::string& signal, const std::string& slot)
{
    SignalConnector connector(source, destination);
    return connector.Connect(signal, slot);
}

} // namespace

namespace
{

/// The parts of an action that is no ISignalSlotHolder itself: its signal
/// and slot tables when it has them.
class ActionParts : public ISignalSlotHolder
{
public:
    explicit ActionParts(ISmartComponentListener& action)
        : mSignals(dynamic_cast<Signals*>(&action)), mSlots(dynamic_cast<Slots*>(&action))
    {
    }
    Signals* GetSignalsPart() override { return mSignals; }
    Slots* GetSlotsPart() override { return mSlots; }

private:
    Signals* mSignals;
    Slots* mSlots;
};

} // namespace

bool NodeBuilder::IsFirstSlotOnlyComponent(const std::string& name)
{
    for (const char* only : kFirstSlotOnlyComponents)
        if (name == only)
            return true;
    return false;
}

void NodeBuilder::NotifyActionsAllGuiLoaded()
{
    // By index: an action may not add actions, but the list is not assumed fixed.
    for (std::size_t index = 0; index < mActions.size(); ++index)
        mActions[index]->mAction->onAllGUILoaded();
}

void NodeBuilder::ClearActions()
{
    mLayouts.clear();
    // Newest first: a later action may point at an earlier one.
    while (!mActions.empty())
    {
        const std::string& title = mActions.back()->mTitle;
        mRegistry.GetActions().erase(title);
        if (mTutorialAction == mActions.back()->mAction.get())
            mTutorialAction = nullptr;
        mActions.pop_back();
    }
}

void NodeBuilder::AddAccessibilityLayer(const Node& element, const std::string& title)
{
    if (mAccessibilityLayers == nullptr)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[XML] accessibilitylayer ", title,
                    ": keyboard layers not available in this build");
        return;
    }
    mAccessibilityLayers->ParseLayer(element, title, "", 0);
}

void NodeBuilder::BuildAccessibilityLayers()
{
    if (mAccessibilityLayers != nullptr)
        mAccessibilityLayers->BuildLayers();
}

std::unique_ptr<ISmartComponentListener> NodeBuilder::CreateCustomAction(const Node& /*element*/,
                                                                         const std::string& /*title*/)
{
    return nullptr;
}

std::unique_ptr<ISmartComponentListener>
NodeBuilder::CreateAction(const Node& element, const std::string& tag, const std::string& title)
{
    const ActionTagRow* row = mTags.FindActionRow(tag);
    if (row == nullptr)
        return CreateCustomAction(element, title);
    std::unique_ptr<ISmartComponentListener> action =
        CreateActionFromRow(ActionCreation{*this, element, tag, title, *row});
    if (TagHash(tag) == kTutorialActionHash && action != nullptr)
        mTutorialAction = action.get();
    return action;
}

void NodeBuilder::RegisterAction(const std::string& title, std::unique_ptr<ISmartComponentListener> action)
{
    // On either refusal the new action goes and the registry stays as it was.
    if (const auto component = mRegistry.GetComponents().find(title);
        component != mRegistry.GetComponents().end() && component->second != nullptr)
    {
        if (mTutorialAction == action.get())
            mTutorialAction = nullptr;
        QUENMAR_THROW("Name already used for component " + title + ".");
    }
    if (mRegistry.GetActions().find(title) != mRegistry.GetActions().end())
    {
        if (mTutorialAction == action.get())
            mTutorialAction = nullptr;
        QUENMAR_THROW("ComponentListener " + title + " already found.");
    }
    auto owned = std::make_unique<OwnedAction>();
    owned->mTitle = title;
    ISignalSlotHolder* holder = dynamic_cast<ISignalSlotHolder*>(action.get());
    if (holder == nullptr)
    {
        owned->mParts = std::make_unique<ActionParts>(*action);
        holder = owned->mParts.get();
    }
    owned->mAction = std::move(action);
    mActions.push_back(std::move(owned));
    mRegistry.GetActions()[title] = holder;
}

bool NodeBuilder::BuildActionsNode(const Node& element)
{
    mLayouts.clear();
    UIBuilderUtils::ForEachChild(
        element, mRegistry, [this](Node& child) { BuildActionChild(child); },
        UIBuilderUtils::kExpandNumericAliases);
    return true;
}

void NodeBuilder::BuildActionChild(const Node& child)
{
    std::string tag = TagOf(child);
    if (tag == kActionsTag)
    {
        BuildActionsNode(child);
        return;
    }
    RecordUsedTag(tag);
    const std::int64_t start = NowMicroseconds();
    if (GetSlotIndex() != 0 && mProductName == kLegacySlotProduct && tag == kSlidingTabbedGroupTag)
        tag = kTabbedGroupTag;

    if (tag == kConnectTag)
        BuildConnectNode(child);
    else if (tag == kMultiConnectTag)
        BuildMultiConnectNode(child);
    else
    {
        const std::string title = XMLUtils::GetRequiredAttribute(mRegistry, "title", &child, nullptr, "");
        QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "[XML] Add actions ", tag, " (", title, ")");
        if (TagHash(tag) == kAccessibilityLayerHash)
        {
            AddAccessibilityLayer(child, title);
            return;
        }
        std::unique_ptr<ISmartComponentListener> action = CreateAction(child, tag, title);
        if (action == nullptr)
        {
            if (tag != kTutorialActionTag)
                QUENMAR_THROW("Actions - Node not existing " + tag + " title = " + title);
        }
        else
        {
            ISmartComponentListener* made = action.get();
            RegisterAction(title, std::move(action));
            if (tag == kLayoutTag || tag == kAnimatedLayoutTag)
                mLayouts.push_back(made);
        }
    }
    AddBuildTime(mActionBuildTimes, tag, NowMicroseconds() - start);
}

bool NodeBuilder::BuildConnectNode(const Node& element)
{
    if (GetSlotIndex() != 0)
    {
        const rapidxml::xml_attribute<>* rawSource = XMLUtils::FindAttribute("src", &element, nullptr);
        if (rawSource != nullptr &&
            IsFirstSlotOnlyComponent(std::string(rawSource->value(), rawSource->value_size())))
            return true;
    }
    std::string signalName;
    std::string sourceName;
    Signals* source = mRegistry.GetConnectorSource(&element, signalName, sourceName);
    const std::string slot = XMLUtils::GetRequiredAttribute(mRegistry, "slot", &element, nullptr, "");
    const std::string dest = XMLUtils::GetRequiredAttribute(mRegistry, "dest", &element, nullptr, "");
    const bool subname = XMLUtils::GetPlainBoolAttribute("subname", &element, nullptr, false);
    // A connection needs a sender: an element without one is a description error.
    if (source == nullptr)
        QUENMAR_THROW(TagOf(element) + ": Connector to " + dest + " (" + slot +
                      ") needs the attributes src and signal.");

    if (dest != kAnyDestination && !subname)
    {
        Slots* destination = mRegistry.GetSlotsOf(dest);
        if (!Connect(*source, *destination, signalName, slot))
            QUENMAR_THROW(ConnectFailure(signalName, sourceName, slot, dest));
        return true;
    }

    const bool any = dest == kAnyDestination;
    // Collected first: a slot may register components while it is connected.
    std::vector<std::pair<std::string, ISignalSlotHolder*>> components(mRegistry.GetComponents().begin(),
                                                                       mRegistry.GetComponents().end());
    for (const auto& [name, holder] : components)
    {
        if (holder == nullptr || holder->GetSlotsPart() == nullptr)
            continue;
        if (!any && name.find(dest) == std::string::npos)
            continue;
        if (!Connect(*source, *holder->GetSlotsPart(), signalName, slot))
            QUENMAR_THROW(ConnectFailure(signalName, sourceName, slot, name));
    }
    std::vector<std::pair<std::string, ISignalSlotHolder*>> actions(mRegistry.GetActions().begin(),
                                                                    mRegistry.GetActions().end());
    for (const auto& [name, holder] : actions)
    {
        Slots* slots = holder != nullptr ? holder->GetSlotsPart() : nullptr;
        if (slots == nullptr || (!any && name.find(dest) == std::string::npos))
            continue;
        // Only actions that have a slot of exactly that text: an adapted slot
        // text ("Name(arguments)") therefore reaches components only.
        SignalSlotEntry entry;
        if (!slots->GetSlot(slot, entry))
            continue;
        // An action that refuses the connection is passed over.
        (void)Connect(*source, *slots, signalName, slot);
    }
    return true;
}

bool NodeBuilder::BuildMultiConnectNode(const Node& element)
{
    const std::string signal = XMLUtils::GetRequiredAttribute(mRegistry, "signal", &element, nullptr, "");
    const std::string slot = XMLUtils::GetRequiredAttribute(mRegistry, "slot", &element, nullptr, "");
    const bool selfConnection = XMLUtils::GetPlainBoolAttribute("self_connection", &element, nullptr, true);

    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string childName = TagOf(*child);
        const rapidxml::xml_attribute<>* name = XMLUtils::FindAttribute("name", child, nullptr);
        const bool isSource = childName == "src";
        if ((!isSource && childName != "dest") || name == nullptr)
            QUENMAR_THROW("[multi_connect] Unknown node " + childName + ", or missing name attribute");
        const std::string resolved =
            mRegistry.SSharedConstants::ResolveConstants(std::string(name->value(), name->value_size()));
        (isSource ? sources : destinations).push_back(resolved);
    }
    if (sources.empty() || destinations.empty())
        QUENMAR_THROW("[multi_connect] Missing sources or destinations");

    for (const std::string& sourceName : sources)
    {
        for (const std::string& destinationName : destinations)
        {
            if (!selfConnection && sourceName == destinationName)
                continue;
            Signals* source = nullptr;
            if (const auto component = mRegistry.GetComponents().find(sourceName);
                component != mRegistry.GetComponents().end() && component->second != nullptr)
                source = component->second->GetSignalsPart();
            else if (const auto action = mRegistry.GetActions().find(sourceName);
                     action != mRegistry.GetActions().end() && action->second != nullptr)
                source = action->second->GetSignalsPart();
            if (GetSlotIndex() != 0 && IsFirstSlotOnlyComponent(sourceName))
                return true;
            if (source == nullptr)
                QUENMAR_THROW("[multi_connect] Connector src (" + sourceName +
                              ") not found on component or listener");
            Slots* destination = mRegistry.GetSlotsOf(destinationName);
            if (!Connect(*source, *destination, signal, slot))
                QUENMAR_THROW("[multi_connect] " + ConnectFailure(signal, sourceName, slot, destinationName));
        }
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

// The dispatcher as a GUI description declares it.

#include "DeclarativeUI/Layout/SignalDispatcher.h"

#include <cmath>
#include <limits>

#include "error/CException.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kModeAttribute = "slot_transfered";
constexpr const char* kGeneratedSlotsAttribute = "nb-generated-slots";
constexpr const char* kArgumentsAttribute = "arguments";
constexpr const char* kAlwaysEvaluateAttribute = "always-evaluate-and-signal";
constexpr const char* kTargetTag = "target";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kSlotAttribute = "slot";
constexpr const char* kArgumentSeparator = ",";

/// The mode: the text before the adapter argument list, when there is one.
std::string ModeOf(const std::string& slotText)
{
    if (slotText.empty() || slotText.back() != ')')
        return slotText;
    return slotText.substr(0, slotText.find('('));
}

std::int32_t GeneratedSlotsOf(const Node& element, DeclarativeUI::SShared& registry)
{
    const double count = XMLUtils::GetAttributeWithMax<double>(kGeneratedSlotsAttribute, &element, nullptr,
                                                               registry.GetDoubleConstants(), 0.0,
                                                               std::numeric_limits<std::int32_t>::max());
    const double lowest = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(std::max(count, lowest)));
}

std::vector<std::string> ArgumentsOf(const Node& element)
{
    std::vector<std::string> arguments;
    if (XMLUtils::FindAttribute(kArgumentsAttribute, &element, nullptr) == nullptr)
        return arguments;
    const std::string text = XMLUtils::GetStringAttribute(kArgumentsAttribute, &element, nullptr, "");
    stlutils::Split(text, arguments, kArgumentSeparator, true);
    return arguments;
}

/// The slot table that a target's title names: a component's, else an action's.
DeclarativeUI::Slots* FindTargetSlots(const std::string& title, DeclarativeUI::SShared& registry)
{
    const auto component = registry.GetComponents().find(title);
    if (component != registry.GetComponents().end() && component->second != nullptr)
        return component->second->GetSlotsPart();
    const auto action = registry.GetActions().find(title);
    if (action == registry.GetActions().end() || action->second == nullptr)
        QUENMAR_THROW("The SignalDispatcher target component \"" + title + "\" has not been found.");
    DeclarativeUI::Slots* slots = action->second->GetSlotsPart();
    if (slots == nullptr)
        QUENMAR_THROW("The SignalDispatcher target component \"" + title + "\" has no slots.");
    return slots;
}

void AddTargetFrom(SignalDispatcher& dispatcher, const Node& child, DeclarativeUI::SShared& registry)
{
    const std::string tag(child.name(), child.name_size());
    if (tag != kTargetTag)
        QUENMAR_THROW("[SIGNAL DISPATCHER] Unknown node " + tag);
    if (XMLUtils::FindAttribute(kTitleAttribute, &child, nullptr) == nullptr)
    {
        if (child.first_attribute() != nullptr)
            QUENMAR_THROW("SignalDispatcher : a child with no title can't have any attributes");
        dispatcher.AddTarget(nullptr, std::string(), std::string());
        return;
    }
    const std::string title = XMLUtils::GetRequiredAttribute(registry, kTitleAttribute, &child, nullptr, "");
    DeclarativeUI::Slots* slots = FindTargetSlots(title, registry);
    const std::string slot = XMLUtils::GetRequiredAttribute(registry, kSlotAttribute, &child, nullptr, "");
    dispatcher.AddTarget(slots, title, slot);
}

} // namespace

std::unique_ptr<SignalDispatcher> SignalDispatcher::Create(const Node& element, const std::string& title,
                                                           DeclarativeUI::SShared& registry)
{
    const std::string slotText =
        XMLUtils::GetRequiredAttribute(registry, kModeAttribute, &element, nullptr, "");
    const std::int32_t generatedSlots = GeneratedSlotsOf(element, registry);
    std::vector<std::string> arguments = ArgumentsOf(element);

    const std::string name = XMLUtils::ResolveConstants(registry, title);
    const std::string mode = ModeOf(slotText);
    auto dispatcher = std::make_unique<SignalDispatcher>(name, mode, generatedSlots, std::move(arguments));
    dispatcher->SetAlwaysEvaluate(XMLUtils::GetBoolAttribute(kAlwaysEvaluateAttribute, &element, nullptr,
                                                             false, registry.GetDoubleConstants()));
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, "", [&](Node& child) { AddTargetFrom(*dispatcher, child, registry); }, 0);
    dispatcher->CheckDescribedReindexArguments();
    dispatcher->GenerateSlots();

    std::string signalName;
    std::string sourceName;
    if (DeclarativeUI::Signals* source = registry.GetConnectorSource(&element, signalName, sourceName))
        DeclarativeUI::SignalConnector(*source, *dispatcher).Connect(signalName, slotText);
    return dispatcher;
}

} // namespace Quenmar::JuceQuenmarLib

#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"

#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "Utils/XMLUtils.h"
#include "xml/xml_tools.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace Quenmar::WrapperLib::SysexUIBuilder
{

namespace
{
constexpr const char* kControllers = "controllers";
/// The constant that tells descriptions which product builds them.
constexpr const char* kProductConstant = "IS_CORVANE";

std::string Required(SysexShared& builder, const Node& element, const char* name)
{
    return builder.GetRequiredAttributeValue(name, &element, "");
}

void BuildChildren(SysexShared& builder, const Node& element, SysexComponent& parent, int level)
{
    ForEachSysexChild(element, builder,
                      [&builder, &parent, level](const Node& child)
                      { BuildSysexComponentNode(builder, child, parent, level); });
}

std::unique_ptr<SysexComponent> CreateComponent(SysexShared& builder, const std::string& tag,
                                                const Node& element, const std::string& title)
{
    const SysexShared::Creator* creator = builder.FindCreator(tag);
    if (creator == nullptr)
        QUENMAR_THROW("[SYXML] Cannot create component with tag " + tag + ": tag not recognized");
    return (*creator)(builder, element, title);
}

SysexComponent& AttachComponent(SysexShared& builder, SysexComponent& parent,
                                std::unique_ptr<SysexComponent> component, const Node& element)
{
    SysexComponent& attached = *parent.AddChild(std::move(component));
    attached.SetAttributes(element, builder);
    if (builder.FindComponent(attached.GetName()) != nullptr)
        QUENMAR_THROW("[SYXML] Component " + attached.GetName() + " already found.");
    builder.RegisterComponent(attached);
    return attached;
}

void RunIf(const Node& condition, SysexShared& builder, const std::function<void(const Node&)>& callback)
{
    const std::string expression = builder.ResolveConstants(Required(builder, condition, "constant"));
    const double value = ArithmeticExpression::Evaluate(expression, builder.GetDoubleConstants());
    const long long whole = std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0;
    const bool either = XMLUtils::GetBoolAttribute("positive_or_negative", &condition, nullptr, false,
                                                   builder.GetDoubleConstants());
    if (either ? whole > 0 : whole == 1)
        ForEachSysexChild(condition, builder, callback);
}

void RunFor(const Node& loop, SysexShared& builder, const std::function<void(const Node&)>& callback)
{
    namespace Utils = JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;
    std::vector<Utils::ForVariable> variables = Utils::BuildForVariables(loop, builder);
    for (;;)
    {
        bool ended = false;
        for (Utils::ForVariable& variable : variables)
            if (!variable.Next(builder, true))
                ended = true;
        if (ended)
            return;
        builder.GetExpansionBudget().Spend("for");
        ForEachSysexChild(loop, builder, callback);
    }
}

std::string ConnectFailure(const std::string& signal, const std::string& source, const std::string& slot,
                           const std::string& destination)
{
    return "Cannot connect signal " + signal + " from component  (" + source + ") to slot " + slot +
           " for component (" + destination + ")";
}

void ConnectNode(SysexShared& builder, const Node& element)
{
    std::string signal;
    std::string source;
    std::string slot;
    std::string destination;
    JuceQuenmarLib::DeclarativeUI::Signals* signals = builder.GetConnectorSource(&element, signal, source);
    JuceQuenmarLib::DeclarativeUI::Slots* slots =
        builder.GetConnectorDestination(&element, slot, destination);
    if (signals == nullptr || slots == nullptr ||
        !JuceQuenmarLib::DeclarativeUI::SignalConnector(*signals, *slots).Connect(signal, slot))
        QUENMAR_THROW("[SYXML] " + ConnectFailure(signal, source, slot, destination));
}

void MultiConnectNode(SysexShared& builder, const Node& element)
{
    const std::string signal = Required(builder, element, "signal");
    const std::string slot = Required(builder, element, "slot");
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag = child->name();
        const rapidxml::xml_attribute<>* name = child->first_attribute("name");
        if (name == nullptr || (tag != "src" && tag != "dest"))
            QUENMAR_THROW("[SYXML][multi_connect] Unknown node " + tag + ", or missing name attribute");
        (tag == "src" ? sources : destinations).push_back(builder.ResolveConstants(name->value()));
    }
    if (sources.empty() || destinations.empty())
        QUENMAR_THROW("[SYXML][multi_connect] Missing sources or destinations");
    for (const std::string& source : sources)
        for (const std::string& destination : destinations)
        {
            if (source == destination)
                continue;
            JuceQuenmarLib::DeclarativeUI::SignalConnector connector(*builder.GetSignalsOf(source),
                                                                     *builder.GetSlotsOf(destination));
            if (!connector.Connect(signal, slot))
                QUENMAR_THROW("[SYXML][multi_connect] " + ConnectFailure(signal, source, slot, destination));
        }
}

void BuildTabGroup(SysexShared& builder, const Node& element)
{
    const std::string title = XMLUtils::GetRequiredStringAttribute("title", &element, nullptr, "");
    auto group = std::make_unique<SysexTabGroup>(title);
    group->SetAttributes(element, builder);
    // A title taken before stays with its first owner; this group is still built and owned.
    builder.RegisterAction(builder.AddOwnedAction(std::move(group)));
}
} // namespace

bool BuildSysexBrowserFromFile(SysexShared& builder, const std::string& path)
{
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf()))
    {
        // The system's reason when it gave one (a missing file, a folder, no permission).
        const int reason = errno;
        if (reason != 0)
            CLog::GetInstance().Log(kControllers, LogLevel::Error,
                                    ": [SYXML] File error: ", std::strerror(reason));
        else
            CLog::GetInstance().Log(kControllers, LogLevel::Error, ": [SYXML] Unknown error");
        return false;
    }
    return BuildSysexBrowserFromXML(builder, text.str(), path);
}

bool BuildSysexBrowserFromXML(SysexShared& builder, const std::string& text, const std::string& name)
{
    try
    {
        std::string buffer = text;
        xml_tools::Document document;
        xml_tools::ParseText(document, buffer, false, name);
        const Node* root = document.first_node("rootnode");
        if (root == nullptr)
        {
            CLog::GetInstance().Log(kControllers, LogLevel::Error, " Error on opening XML document ", name);
            return false;
        }
        BuildConstantsNode(builder, root->first_node("constants"));
        const Node* components = root->first_node("syxcomponents");
        if (components == nullptr)
            QUENMAR_THROW("Node (syxcomponents) required not defined ");
        builder.GetRoot().SetAttributes(*components, builder);
        BuildChildren(builder, *components, builder.GetRoot(), 0);
        if (const Node* actions = root->first_node("actions"))
            BuildActionsNode(builder, *actions);
        for (const auto& [componentName, component] : builder.GetNamedComponents())
            component->OnAllBuilt(builder);
        for (const auto& [actionName, action] : builder.GetNamedActions())
            action->OnAllBuilt(builder);
        return true;
    }
    catch (const std::exception& error)
    {
        const std::string what = error.what();
        CLog::GetInstance().Log(kControllers, LogLevel::Error, ": [SYXML] Error on parse file ", name,
                                what.empty() ? std::string() : " : " + what);
        return false;
    }
}

void BuildConstantsNode(SysexShared& builder, const Node* constants)
{
    builder.SetDoubleConstant(kProductConstant, 0.0);
    if (constants == nullptr)
        return;
    for (const Node* child = constants->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag = child->name();
        if (tag == "xmlfile")
            QUENMAR_THROW("[SYXML] No support for xmlfile in constants node.");
        const std::string name = Required(builder, *child, "name");
        const bool ignoreIfExists =
            XMLUtils::GetPlainBoolAttribute("ignore-if-exists", child, nullptr, false);
        if (tag == "double")
            builder.AddDoubleConstant(name,
                                      XMLUtils::GetRequiredAttributeWithMax<double>(
                                          "value", child, nullptr, builder.GetDoubleConstants(), "",
                                          std::numeric_limits<double>::max()),
                                      ignoreIfExists);
        else if (tag == "color")
            builder.AddColourConstant(
                name,
                JuceQuenmarLib::AColour::ParseColour(
                    builder, XMLUtils::GetRequiredStringAttribute("value", child, nullptr, ""))
                    .getARGB(),
                ignoreIfExists);
        else if (tag == "string")
            builder.AddStringConstant(name, Required(builder, *child, "value"), ignoreIfExists);
    }
}

void ForEachSysexChild(const Node& element, SysexShared& builder,
                       const std::function<void(const Node&)>& callback)
{
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag = child->name();
        if (tag == "for")
            RunFor(*child, builder, callback);
        else if (tag == "if")
            RunIf(*child, builder, callback);
        else
            callback(*child);
    }
}

void BuildSysexComponentNode(SysexShared& builder, const Node& element, SysexComponent& parent, int level)
{
    const std::string tag = element.name();
    const std::string title = Required(builder, element, "title");
    std::unique_ptr<SysexComponent> created = CreateComponent(builder, tag, element, title);
    if (created == nullptr)
        QUENMAR_THROW("[SYXML] Node does not exist " + tag + " title = '" + title + "' at level " +
                      std::to_string(level) + " ");
    SysexComponent& component = AttachComponent(builder, parent, std::move(created), element);
    BuildChildren(builder, element, component, level + 1);
    component.Activate();
}

void BuildActionsNode(SysexShared& builder, const Node& actions)
{
    ForEachSysexChild(actions, builder,
                      [&builder](const Node& action)
                      {
                          const std::string tag = action.name();
                          if (tag == "actions")
                              BuildActionsNode(builder, action);
                          else if (tag == "connect")
                              ConnectNode(builder, action);
                          else if (tag == "tab_group")
                              BuildTabGroup(builder, action);
                          else if (tag == "multi_connect")
                              MultiConnectNode(builder, action);
                          else
                              QUENMAR_THROW("[SYXML] Unsupported action " + tag +
                                            " title = " + Required(builder, action, "title"));
                      });
}

} // namespace Quenmar::WrapperLib::SysexUIBuilder

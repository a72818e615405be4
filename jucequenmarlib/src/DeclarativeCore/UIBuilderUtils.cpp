#include "DeclarativeCore/UIBuilderUtils.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "timing/CTiming.h"
#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils
{

namespace
{

using Attribute = rapidxml::xml_attribute<>;

/// Deepest nesting of template instances; far beyond any real GUI.
constexpr int kMaxTemplateDepth = 32;

const std::string kNoArraysMessage =
    "<array> and <replace> nodes are not supported in this context. Use <for> instead.";

std::string_view NameOf(const Node& node)
{
    return {node.name(), node.name_size()};
}

std::string ValueOf(const Attribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

const Attribute* FindAttribute(const Node& node, std::string_view name)
{
    for (const Attribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
        if (std::string_view(a->name(), a->name_size()) == name)
            return a;
    return nullptr;
}

bool HasChildNamed(const Node& node, std::string_view name)
{
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NameOf(*child) == name)
            return true;
    return false;
}

/// The text with the registry's constants substituted; unknown braced names stay.
std::string SubstituteTolerant(const SShared& registry, const std::string& text)
{
    if (registry.IsBracedSyntax())
        return ExpandVariables(text, registry.GetStringConstants());
    return stlutils::ReplaceConstants(text, registry.GetStringConstants());
}

/// Truncated toward zero into a 32-bit integer (saturating; NaN gives 0).
int32_t TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

bool IsSingleLetter(const std::string& text)
{
    return text.size() == 1 && stlutils::IsAsciiLetter(text[0]);
}

int64_t CountOf(const ForVariable& variable)
{
    if (variable.mIsList)
        return static_cast<int64_t>(variable.mValues.size());
    int64_t from;
    int64_t to;
    if (variable.mIsLetters)
    {
        from = variable.mFrom[0];
        to = variable.mTo[0];
    }
    else
    {
        from = std::strtoll(variable.mFrom.c_str(), nullptr, 10);
        to = std::strtoll(variable.mTo.c_str(), nullptr, 10);
    }
    return std::llabs(to - from) / variable.mStep + 1;
}

} // namespace

bool ForVariable::Next(SShared& registry, bool defineDoubles)
{
    if (mIsList ? (!mCurrent.empty() && mIndex + 1 >= mValues.size()) || mValues.empty()
                : (!mCurrent.empty() && mCurrent == mTo))
        return Finish(registry, defineDoubles);

    if (mCurrent.empty())
    {
        mCurrent = mFrom;
        registry.AddStringConstant(mName, mCurrent, false);
        if (defineDoubles && mNumeric)
            registry.AddDoubleConstant(mName, ParseLeadingDouble(mCurrent), false);
    }
    else if (mIsList)
    {
        ++mIndex;
        mCurrent = mValues[mIndex];
        registry.SetStringConstant(mName, mCurrent);
        if (defineDoubles && mNumeric)
            registry.SetDoubleConstant(mName, ParseLeadingDouble(mCurrent));
    }
    else if (mIsLetters)
    {
        const int current = mCurrent[0];
        const int next = mDescending ? current - mStep : current + mStep;
        // A step that does not land on the last value ends the loop there.
        if (mDescending ? next < mTo[0] : next > mTo[0])
            return Finish(registry, defineDoubles);
        mCurrent = std::string(1, static_cast<char>(next));
        registry.SetStringConstant(mName, mCurrent);
    }
    else
    {
        const int64_t current = std::strtoll(mCurrent.c_str(), nullptr, 10);
        const int64_t last = std::strtoll(mTo.c_str(), nullptr, 10);
        const int64_t next = mDescending ? current - mStep : current + mStep;
        if (mDescending ? next < last : next > last)
            return Finish(registry, defineDoubles);
        mCurrent = std::to_string(next);
        registry.SetStringConstant(mName, mCurrent);
        if (defineDoubles)
            registry.SetDoubleConstant(mName, static_cast<double>(next));
    }

    if (mInclusive)
        return true;
    if (mCurrent == mTo)
        return Finish(registry, defineDoubles);
    return true;
}

bool ForVariable::Finish(SShared& registry, bool defineDoubles)
{
    registry.RemoveStringConstant(mName);
    if (defineDoubles && mNumeric)
        registry.RemoveDoubleConstant(mName);
    return false;
}

std::vector<ForVariable> BuildForVariables(const Node& loop, SShared& registry)
{
    std::vector<ForVariable> variables;
    const Attribute* inclusiveAttribute = FindAttribute(loop, "inclusive");
    const bool inclusive =
        inclusiveAttribute == nullptr
            ? true
            : xml_tools::GetAttributeValue<bool>(inclusiveAttribute, "for", registry.GetDoubleConstants());
    int64_t previousCount = -1;
    for (int n = 1;; ++n)
    {
        const std::string suffix = n == 1 ? std::string() : std::to_string(n);
        const Attribute* src = FindAttribute(loop, "src" + suffix);
        if (src == nullptr)
            break;
        ForVariable variable;
        variable.mName = ValueOf(*src);
        variable.mInclusive = inclusive;
        const Attribute* in = FindAttribute(loop, "in" + suffix);
        const Attribute* from = FindAttribute(loop, "from" + suffix);
        const Attribute* to = FindAttribute(loop, "to" + suffix);
        if (in != nullptr)
        {
            if (from != nullptr || to != nullptr)
                QUENMAR_THROW("<for>: src" + suffix + " can't have both 'in" + suffix + "' and 'from" +
                              suffix + "'/'to" + suffix + "' for the same src.");
            const std::string text = XMLUtils::ResolveConstants(
                registry, XMLUtils::GetRequiredAttribute(registry, "in" + suffix, &loop, nullptr, {}));
            stlutils::Split(text, variable.mValues, ",");
            if (variable.mValues.empty())
                QUENMAR_THROW("<for>: src" + suffix + " has an empty 'in" + suffix + "' list.");
            variable.mIsList = true;
            variable.mInclusive = true;
            variable.mFrom = variable.mValues.front();
            variable.mTo = variable.mValues.back();
            for (const std::string& value : variable.mValues)
                for (char c : value)
                    if (!(std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.'))
                        variable.mNumeric = false;
        }
        else
        {
            if (from == nullptr || to == nullptr)
                QUENMAR_THROW("<for>: src" + suffix + " needs 'from" + suffix + "' and 'to" + suffix +
                              "', or 'in" + suffix + "'.");
            variable.mStep = XMLUtils::GetAttributeWithMax<int>("inc" + suffix, &loop, nullptr,
                                                                registry.GetDoubleConstants(), 1,
                                                                std::numeric_limits<int>::max());
            if (variable.mStep <= 0)
            {
                // A step of 0 would never reach the last value and a negative
                // one would run away from it.
                const std::string message = "<for>: inc" + suffix + " must be 1 or more (got " +
                                            std::to_string(variable.mStep) + ").";
                CLog::GetInstance().Log("gui", LogLevel::Error, message);
                QUENMAR_THROW(message);
            }
            std::string fromText = ValueOf(*from);
            std::string toText = ValueOf(*to);
            if (IsSingleLetter(fromText) && IsSingleLetter(toText))
            {
                const bool lower = stlutils::IsAsciiLower(fromText[0]);
                toText[0] = lower ? stlutils::ToLowerAscii(toText[0]) : stlutils::ToUpperAscii(toText[0]);
                variable.mIsLetters = true;
                variable.mNumeric = false;
                variable.mFrom = fromText;
                variable.mTo = toText;
                variable.mDescending = toText[0] < fromText[0];
            }
            else
            {
                const int32_t first =
                    TruncateToInt(ArithmeticExpression::Evaluate(fromText, registry.GetDoubleConstants()));
                const int32_t last =
                    TruncateToInt(ArithmeticExpression::Evaluate(toText, registry.GetDoubleConstants()));
                variable.mFrom = std::to_string(first);
                variable.mTo = std::to_string(last);
                variable.mDescending = last < first;
            }
        }
        const int64_t count = CountOf(variable);
        if (count > kMaxExpansionCount)
        {
            const std::string message = "<for>: src" + suffix + " (" + variable.mName + ") would repeat " +
                                        std::to_string(count) + " times, more than the limit of " +
                                        std::to_string(kMaxExpansionCount) + ".";
            CLog::GetInstance().Log("gui", LogLevel::Error, message);
            QUENMAR_THROW(message);
        }
        if (previousCount >= 0 && count != previousCount)
            QUENMAR_THROW("<for>: All src must have the same number of values (" + std::to_string(count) +
                          " values for " + variable.mName + " conflicts with " +
                          std::to_string(previousCount) + " for previous srcs.");
        previousCount = count;
        variables.push_back(std::move(variable));
    }
    if (variables.empty())
        QUENMAR_THROW("<for>: requires at least one src.");
    if (const Attribute* index = FindAttribute(loop, "index"))
    {
        ForVariable counter;
        counter.mName = XMLUtils::ResolveConstants(registry, ValueOf(*index));
        counter.mFrom = "1";
        counter.mTo = std::to_string(previousCount);
        variables.push_back(std::move(counter));
    }
    return variables;
}

namespace
{

std::unique_ptr<CTiming> StartTiming(const Node& directive, const Node& parent, int flags)
{
    if ((flags & kExpandTiming) == 0)
        return nullptr;
    const Attribute* title = FindAttribute(directive, "title");
    if (title == nullptr)
        return nullptr;
    const Attribute* parentTitle = FindAttribute(parent, "title");
    return std::make_unique<CTiming>("Build Array " + ValueOf(*title) + " - parent : " +
                                         (parentTitle != nullptr ? ValueOf(*parentTitle) : std::string()),
                                     LogLevel::Info, "timing");
}

void RunLoop(const Node& loop, const Node& parent, SShared& registry, std::string_view filter,
             const ChildCallback& callback, int flags)
{
    const std::unique_ptr<CTiming> timing = StartTiming(loop, parent, flags);
    std::vector<ForVariable> variables = BuildForVariables(loop, registry);
    const bool defineDoubles = (flags & kExpandNumericAliases) != 0;
    for (;;)
    {
        bool ended = false;
        for (ForVariable& variable : variables)
            if (!variable.Next(registry, defineDoubles))
                ended = true;
        if (ended)
            break;
        registry.GetExpansionBudget().Spend("for");
        ForEachChildExpanded(loop, registry, filter, callback, flags);
    }
}

void RunIf(const Node& condition, SShared& registry, std::string_view filter, const ChildCallback& callback,
           int flags)
{
    const Attribute* constant = FindAttribute(condition, "constant");
    if (constant == nullptr)
        QUENMAR_THROW("if: Attribute (constant) required not defined");
    const std::string expression = SubstituteTolerant(registry, ValueOf(*constant));
    const int32_t n =
        TruncateToInt(ArithmeticExpression::Evaluate(expression, registry.GetDoubleConstants()));
    const bool walk = FindAttribute(condition, "positive_or_negative") != nullptr ? n > 0 : n == 1;
    if (walk)
        ForEachChildExpanded(condition, registry, filter, callback, flags);
}

void RunWith(const Node& with, SShared& registry, std::string_view filter, const ChildCallback& callback,
             int flags)
{
    const WithValues values = ReadWithNode(with, registry);
    for (const auto& [name, text] : values.mStrings)
        registry.AddStringConstant(name, text, false);
    for (const auto& [name, value] : values.mDoubles)
    {
        registry.AddDoubleConstant(name, value, false);
        registry.AddStringConstant(name, std::to_string(TruncateToInt(value)), false);
    }
    for (const auto& [name, colour] : values.mColours)
        registry.AddColourConstant(name, colour, false);
    ForEachChildExpanded(with, registry, filter, callback, flags);
    for (const auto& binding : values.mStrings)
        registry.RemoveStringConstant(binding.first);
    for (const auto& binding : values.mDoubles)
    {
        registry.RemoveDoubleConstant(binding.first);
        registry.RemoveStringConstant(binding.first);
    }
    for (const auto& binding : values.mColours)
        registry.RemoveColourConstant(binding.first);
}

void RunMessage(const Node& message, SShared& registry)
{
    CLog& log = CLog::GetInstance();
    if (!log.IsEnabled("gui", LogLevel::Notice))
        return;
    const std::string title = XMLUtils::GetRequiredAttribute(registry, "title", &message, nullptr, {});
    const Attribute* textAttribute = FindAttribute(message, "text");
    if (textAttribute == nullptr)
        QUENMAR_THROW("Attribute (text) required not defined");
    const std::string raw = ValueOf(*textAttribute);
    // The description's own notation, without the builder's item lists.
    const std::string text = registry.SSharedConstants::ResolveConstants(raw);
    std::string line = "[XML][DEBUG] Message node " + title + ": " + text;
    if (FindAttribute(message, "eval") != nullptr)
        line += ". Evaluated to: " + std::to_string(TruncateToInt(ArithmeticExpression::Evaluate(
                                         text, registry.GetDoubleConstants())));
    log.Log("gui", LogLevel::Notice, line);
}

/// Expands a template instance in place: its attribute values are bound as
/// constants for the body only, and what an inner binding shadowed is put
/// back afterwards. A body that (directly or not) instantiates itself would
/// never end, so the nesting is capped.
void RunTemplate(const Node& instance, SShared& registry, std::string_view filter,
                 const ChildCallback& callback, int flags)
{
    const std::string id(NameOf(instance).substr(9));
    const auto found = registry.GetComponentTemplates().find(id);
    if (found == registry.GetComponentTemplates().end())
        QUENMAR_THROW("template: invalid id: '" + id + "' not found in the component template map");
    if (registry.GetTemplateDepth() >= kMaxTemplateDepth)
        QUENMAR_THROW("template: instance of '" + id + "' nested more than " +
                      std::to_string(kMaxTemplateDepth) +
                      " templates deep: a template's body probably instantiates itself");
    registry.GetExpansionBudget().Spend(NameOf(instance));
    const ComponentTemplateDefinition& definition = found->second;

    TemplateInstanceContext context;
    if (const Node* style = registry.GetPredefinedStyleNode(&instance))
        ComponentTemplate::CollectInstanceAttributes(context, *style);
    ComponentTemplate::CollectInstanceAttributes(context, instance);
    ComponentTemplate::BindTemplateAttributes(context, registry, definition);

    const bool wasInside = registry.IsInsideTemplate();
    const int depth = registry.GetTemplateDepth();
    registry.SetInsideTemplate(true);
    registry.SetTemplateDepth(depth + 1);
    try
    {
        ForEachChildExpanded(*definition.GetNode(), registry, filter, callback, flags);
    }
    catch (...)
    {
        registry.SetInsideTemplate(wasInside);
        registry.SetTemplateDepth(depth);
        throw;
    }
    registry.SetInsideTemplate(wasInside);
    registry.SetTemplateDepth(depth);

    ComponentTemplate::UnbindTemplateAttributes(registry, definition);
    ComponentTemplate::RestoreShadowedConstants(registry, context);
}

/// Arrays are expanded by the expander the GUI builder installs in the
/// registry; a registry without one (the parameter actions) refuses them.
void RunArray(const Node& array, SShared& registry, std::string_view filter, const ChildCallback& callback,
              int flags)
{
    const SShared::ArrayExpander& expander = registry.GetArrayExpander();
    if (!expander)
        QUENMAR_THROW(kNoArraysMessage);
    expander(array, filter, callback, (flags & kExpandNumericAliases) != 0);
}

} // namespace

WithValues ReadWithNode(const Node& with, SShared& registry)
{
    WithValues values;
    for (int i = 1;; ++i)
    {
        const std::string s = i == 1 ? std::string() : std::to_string(i);
        const std::string srcName = "src" + s;
        const Attribute* src = FindAttribute(with, srcName);
        if (src == nullptr)
            break;
        const Attribute* text = FindAttribute(with, "string" + s);
        const Attribute* number = FindAttribute(with, "double" + s);
        const Attribute* colour = FindAttribute(with, "color" + s);
        if (text != nullptr && number != nullptr)
            QUENMAR_THROW("<with>: " + srcName + " can't have both string" + s + " and double" + s + ".");
        if (text != nullptr && colour != nullptr)
            QUENMAR_THROW("<with>: " + srcName + " can't have both string" + s + " and color" + s + ".");
        if (number != nullptr && colour != nullptr)
            QUENMAR_THROW("<with>: " + srcName + " can't have both double" + s + " and color" + s + ".");
        if (text == nullptr && number == nullptr && colour == nullptr)
            QUENMAR_THROW("<with>: " + srcName + " needs string" + s + " or double" + s + " or color" + s +
                          ".");
        std::string name = ValueOf(*src);
        if (text != nullptr)
            values.mStrings.emplace_back(std::move(name),
                                         XMLUtils::ResolveConstants(registry, ValueOf(*text)));
        else if (number != nullptr)
            values.mDoubles.emplace_back(std::move(name), ArithmeticExpression::Evaluate(
                                                              SubstituteTolerant(registry, ValueOf(*number)),
                                                              registry.GetDoubleConstants()));
        else
            values.mColours.emplace_back(std::move(name), registry.ReadColour(ValueOf(*colour)));
    }
    return values;
}

void ForEachChildExpanded(const Node& element, SShared& registry, std::string_view filter,
                          const ChildCallback& callback, int flags)
{
    if (HasChildNamed(element, "replace") || HasChildNamed(element, "group"))
    {
        if ((flags & kExpandNoArrays) != 0)
            QUENMAR_THROW(kNoArraysMessage);
        if (HasChildNamed(element, "for"))
            QUENMAR_THROW("Can't mix <for> and <replace> inside the same node");
        RunArray(element, registry, filter, callback, flags);
        return;
    }
    for (Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
        {
            if ((flags & kExpandWithText) != 0 && filter.empty())
                callback(*child);
            continue;
        }
        const std::string_view name = NameOf(*child);
        if (name == "for")
            RunLoop(*child, element, registry, filter, callback, flags);
        else if (name.size() >= 10 && name.substr(0, 9) == "template:")
            RunTemplate(*child, registry, filter, callback, flags);
        else if (name == "attribute")
            continue;
        else if (name == "if")
            RunIf(*child, registry, filter, callback, flags);
        else if (name == "with")
            RunWith(*child, registry, filter, callback, flags);
        else if (name == "array")
        {
            if ((flags & kExpandNoArrays) != 0)
                QUENMAR_THROW(kNoArraysMessage);
            const std::unique_ptr<CTiming> timing = StartTiming(*child, element, flags);
            RunArray(*child, registry, filter, callback, flags);
        }
        else if (name == "message")
            RunMessage(*child, registry);
        else if (filter.empty() || filter == name)
        {
            registry.GetExpansionBudget().Spend(name);
            callback(*child);
        }
    }
}

void ForEachChild(const Node& element, SShared& registry, const ChildCallback& callback, int flags)
{
    ForEachChildExpanded(element, registry, {}, callback, flags);
}

Node* CopyElementWithConstants(xml_tools::Document& document, const std::string& name, Node* parent,
                               const Node& source, const StringConstants& constants, bool braced)
{
    Node* copy = xml_tools::AddChildNode(document, name, parent);
    for (const rapidxml::xml_attribute<>* a = source.first_attribute(); a != nullptr; a = a->next_attribute())
    {
        const std::string value(a->value(), a->value_size());
        const std::string substituted =
            braced ? ExpandVariables(value, constants) : stlutils::ReplaceConstants(value, constants);
        xml_tools::AddAttribute(document, copy, {a->name(), a->name_size()}, substituted);
    }
    for (const Node* child = source.first_node(); child != nullptr; child = child->next_sibling())
        CopyElementWithConstants(document, std::string(child->name(), child->name_size()), copy, *child,
                                 constants, braced);
    return copy;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils

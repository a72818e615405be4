#include "Editor/Builder/ArrayExpansion.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;
using DeclarativeUI::SShared;

constexpr int kLettersInAlphabet = 26;
const std::string kGroupTag = "group";
const std::string kReplaceTag = "replace";
const std::string kItemTag = "item";

std::string_view NameOf(const Node& node)
{
    return {node.name(), node.name_size()};
}

const Attribute* FindAttribute(const Node& node, const std::string& name)
{
    for (const Attribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
        if (std::string_view(a->name(), a->name_size()) == name)
            return a;
    return nullptr;
}

std::string ValueOf(const Attribute* attribute)
{
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

std::string RequiredValue(const Node& node, const std::string& name)
{
    const Attribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr)
        QUENMAR_THROW("Attribute (" + name + ") required not defined");
    return ValueOf(attribute);
}

bool IsSingleLetter(const std::string& text)
{
    return text.size() == 1 && stlutils::IsAsciiLetter(text[0]);
}

int LetterIndex(char letter)
{
    return stlutils::ToLowerAscii(letter) - 'a';
}

/// An expression's value truncated toward zero into a 32-bit integer (an
/// absent text counts as 0).
int32_t EvaluateTruncated(const Attribute* attribute, const SShared& registry)
{
    if (attribute == nullptr)
        return 0;
    const double value = ArithmeticExpression::Evaluate(ValueOf(attribute), registry.GetDoubleConstants());
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(whole, kLowest, kHighest));
}

std::vector<const Node*> ElementChildren(const Node& node, const std::string& name)
{
    std::vector<const Node*> children;
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NameOf(*child) == name)
            children.push_back(child);
    return children;
}

/// The array element first, then its "group" children; anything but a group
/// after the first group is refused.
std::vector<const Node*> ArrayElements(const Node& array)
{
    std::vector<const Node*> elements{&array};
    bool groupSeen = false;
    for (const Node* child = array.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (NameOf(*child) == kGroupTag)
        {
            groupSeen = true;
            elements.push_back(child);
        }
        else if (groupSeen)
        {
            QUENMAR_THROW(
                "Group failed in " + std::string(NameOf(array)) +
                ": as soon as there is a group, we cant have different children - move it to a group "
                "wihtout replace");
        }
    }
    return elements;
}

/// A further alias of a "replace" element: "src<N>" counted from "from<N>".
struct FurtherAlias
{
    std::string key;
    int32_t start = 0;
    bool letters = false;
    bool lowerCase = true;
};

std::string Written(int32_t value, bool letters, bool lowerCase)
{
    if (!letters)
        return std::to_string(value);
    return std::string(1, static_cast<char>((lowerCase ? 'a' : 'A') + value));
}

class CopyCollector
{
public:
    explicit CopyCollector(SShared& registry) : mRegistry(registry) {}

    void AddReplace(const Node& element, const Node& replace)
    {
        const std::string src = ValueOf(FindAttribute(replace, "src"));
        const Attribute* fromAttribute = FindAttribute(replace, "from");
        const Attribute* toAttribute = FindAttribute(replace, "to");
        const std::string fromText = ValueOf(fromAttribute);
        const std::string toText = ValueOf(toAttribute);

        bool letters = false;
        bool lowerCase = true;
        int32_t from = 0;
        int32_t to = 0;
        if (fromAttribute != nullptr && toAttribute != nullptr && IsSingleLetter(fromText) &&
            IsSingleLetter(toText))
        {
            letters = true;
            lowerCase = stlutils::IsAsciiLower(fromText[0]);
            from = LetterIndex(fromText[0]);
            to = LetterIndex(toText[0]);
        }
        else
        {
            from = EvaluateTruncated(fromAttribute, mRegistry);
            to = EvaluateTruncated(toAttribute, mRegistry);
        }
        const int64_t low = std::min(from, to);
        const int64_t high = std::max(from, to);
        const bool descending = to < from;

        std::vector<FurtherAlias> further;
        for (int n = 2;; ++n)
        {
            const Attribute* key = FindAttribute(replace, "src" + std::to_string(n));
            if (key == nullptr)
                break;
            FurtherAlias alias;
            alias.key = ValueOf(key);
            const Attribute* start = FindAttribute(replace, "from" + std::to_string(n));
            const std::string startText = ValueOf(start);
            if (IsSingleLetter(startText))
            {
                alias.letters = true;
                alias.lowerCase = stlutils::IsAsciiLower(startText[0]);
                alias.start = LetterIndex(startText[0]);
                if ((high - low) + alias.start >= kLettersInAlphabet)
                    QUENMAR_THROW("Can't use letters in array node because it would go after Z.");
            }
            else
            {
                alias.start = EvaluateTruncated(start, mRegistry);
            }
            further.push_back(std::move(alias));
        }
        std::sort(further.begin(), further.end(),
                  [](const FurtherAlias& a, const FurtherAlias& b) { return a.key < b.key; });

        const std::vector<const Node*> items = ElementChildren(replace, kItemTag);
        const int64_t copiesPerPosition = std::max<int64_t>(1, static_cast<int64_t>(items.size()));
        CheckCount((high - low + 1) * copiesPerPosition);

        for (int64_t p = low; p <= high; ++p)
        {
            DeclarativeUI::AliasMap aliases;
            if (!src.empty())
            {
                const int64_t v = descending ? from + to - p : p;
                aliases.GetAliases()[src] = Written(static_cast<int32_t>(v), letters, lowerCase);
            }
            for (const FurtherAlias& alias : further)
                aliases.GetAliases()[alias.key] =
                    Written(static_cast<int32_t>(alias.start + (p - low)), alias.letters, alias.lowerCase);

            if (items.empty())
            {
                CLog::GetInstance().Log(
                    "gui", LogLevel::Notice,
                    "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ", src, " Dest = ", p);
                Add({aliases, &element});
                continue;
            }
            for (const Node* item : items)
            {
                const std::string itemSrc = RequiredValue(*item, "src");
                const std::string dest = Resolve(RequiredValue(*item, "dest"), aliases);
                aliases.GetAliases()[itemSrc] = dest;
                for (int n = 2;; ++n)
                {
                    const Attribute* key = FindAttribute(*item, "src" + std::to_string(n));
                    if (key == nullptr)
                        break;
                    aliases.GetAliases()[ValueOf(key)] =
                        Resolve(RequiredValue(*item, "dest" + std::to_string(n)), aliases);
                }
                CLog::GetInstance().Log("gui", LogLevel::Notice,
                                        "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ",
                                        itemSrc, " Dest = ", dest);
                Add({aliases, &element});
            }
        }
    }

    void AddPlain(const Node& element)
    {
        CheckCount(1);
        Add({DeclarativeUI::AliasMap(), &element});
    }

    std::vector<ArrayCopy> Take() { return std::move(mCopies); }

private:
    void Add(ArrayCopy copy)
    {
        mRegistry.GetExpansionBudget().Spend("array");
        mCopies.push_back(std::move(copy));
    }

    /// An item's text with this copy's aliases as the only constants.
    std::string Resolve(const std::string& text, const DeclarativeUI::AliasMap& aliases) const
    {
        return mRegistry.IsBracedSyntax() ? stlutils::ReplaceBracedConstants(text, aliases.GetAliases())
                                          : stlutils::ReplaceConstants(text, aliases.GetAliases());
    }

    /// A range like from="0" to="1e9" would exhaust memory: refused.
    void CheckCount(int64_t more) const
    {
        const int64_t total = static_cast<int64_t>(mCopies.size()) + more;
        if (total > DeclarativeUI::UIBuilderUtils::kMaxExpansionCount)
        {
            const std::string message =
                "[XML] Array - would make " + std::to_string(total) + " copies, more than the limit of " +
                std::to_string(DeclarativeUI::UIBuilderUtils::kMaxExpansionCount) + ".";
            CLog::GetInstance().Log("gui", LogLevel::Error, message);
            QUENMAR_THROW(message);
        }
    }

    SShared& mRegistry;
    std::vector<ArrayCopy> mCopies;
};

/// The whole text reads as a number (strtod consumes every character).
bool ReadWholeNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* end = nullptr;
    value = StrToDouble(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

} // namespace

std::vector<ArrayCopy> ReplaceNodeGetListOfAliasMap(const rapidxml::xml_node<>& array, SShared& registry)
{
    CopyCollector collector(registry);
    for (const Node* element : ArrayElements(array))
    {
        const std::vector<const Node*> replaces = ElementChildren(*element, kReplaceTag);
        if (replaces.empty())
        {
            collector.AddPlain(*element);
            continue;
        }
        for (const Node* replace : replaces)
            collector.AddReplace(*element, *replace);
    }
    std::vector<ArrayCopy> copies = collector.Take();
    CLog::GetInstance().Log("gui", LogLevel::Notice, "[XML] Array - Duplicate node ", copies.size(),
                            " times.");
    return copies;
}

void ExpandArrayNode(const rapidxml::xml_node<>& array, SShared& registry, std::string_view filter,
                     const DeclarativeUI::UIBuilderUtils::ChildCallback& callback, bool defineDoubles)
{
    const std::vector<ArrayCopy> copies = ReplaceNodeGetListOfAliasMap(array, registry);
    for (const ArrayCopy& copy : copies)
    {
        copy.mAliases.ApplyAliasMap(registry.GetStringConstants(), registry.IsBracedSyntax());
        if (defineDoubles)
        {
            for (const auto& [key, unused] : copy.mAliases.GetAliases())
            {
                const auto applied = registry.GetStringConstants().find(key);
                double value = 0.0;
                if (applied != registry.GetStringConstants().end() && ReadWholeNumber(applied->second, value))
                    registry.SetDoubleConstant(key, value);
            }
        }
        for (Node* child = copy.mElement->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string_view name = NameOf(*child);
            if (name == kReplaceTag || (!filter.empty() && name != filter))
                continue;
            registry.GetExpansionBudget().Spend(name);
            callback(*child);
        }
    }
}

void InstallArrayExpansion(SShared& registry)
{
    registry.SetArrayExpander(
        [&registry](const rapidxml::xml_node<>& array, std::string_view filter,
                    const DeclarativeUI::UIBuilderUtils::ChildCallback& callback, bool defineDoubles)
        { ExpandArrayNode(array, registry, filter, callback, defineDoubles); });
}

} // namespace Quenmar::JuceQuenmarLib

#include "DeclarativeCore/SShared.h"

#include <charconv>
#include <cmath>

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SShared::AddDoubleConstant(const std::string& name, double value, bool ignoreIfExists)
{
    if (mDoubleConstants.find(name) != mDoubleConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("Double constant " + name + "already exists !");
    }
    mDoubleConstants.emplace(name, value);
}

void SShared::AddStringConstant(const std::string& name, const std::string& value, bool ignoreIfExists)
{
    if (!mBracedSyntax)
    {
        // Bare names are replaced wherever they occur: a name inside another
        // would corrupt every use of the longer one.
        for (const auto& [other, otherValue] : mStringConstants)
        {
            if (other.find(name) == std::string::npos && name.find(other) == std::string::npos)
                continue;
            if (other != name)
                QUENMAR_THROW("Conflict in constant names (one is a substring of the other): " + name +
                              " vs " + other + " ");
            break;
        }
    }
    if (mStringConstants.find(name) != mStringConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("String constant " + name + " already exists !");
    }
    mStringConstants.emplace(name, value);
}

void SShared::AddColourConstant(const std::string& name, std::uint32_t argb, bool ignoreIfExists)
{
    if (mColourConstants.find(name) != mColourConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("Color constant " + name + " already exists !");
    }
    mColourConstants.emplace(name, argb);
}

namespace
{
constexpr const char* kUsingPlaylistsConstant = "IS_USING_PLAYLISTS";
constexpr const char* kPredefinedStyleAttribute = "predefined-style";
constexpr const char* kRequiredComponentLocation =
    "Quenmar::JuceQuenmarLib::DeclarativeUI::SShared::GetRequiredComponent";

std::string NotFoundMessage(const std::string& name)
{
    return "'" + name + "' not found in components and actions.";
}

} // namespace

ISamplesManager* SShared::RequireSamplesManager()
{
    if (mSamplesManager == nullptr && mSamplesManagerProvider)
        mSamplesManager = mSamplesManagerProvider();
    return mSamplesManager;
}

Signals* SShared::GetSignalsOf(const std::string& name)
{
    if (auto component = mComponents.find(name);
        component != mComponents.end() && component->second != nullptr)
        return component->second->GetSignalsPart();
    if (auto action = mActions.find(name); action != mActions.end() && action->second != nullptr)
    {
        if (Signals* signals = action->second->GetSignalsPart())
            return signals;
        QUENMAR_THROW("Action '" + name + "' can't send signals.");
    }
    for (const auto& [objectName, signals] : mNamedObjects)
    {
        if (objectName == name)
            return signals;
    }
    if (mParent != nullptr)
        return mParent->GetSignalsOf(name);
    QUENMAR_THROW(NotFoundMessage(name));
}

Slots* SShared::GetSlotsOf(const std::string& name)
{
    if (auto component = mComponents.find(name);
        component != mComponents.end() && component->second != nullptr)
        return component->second->GetSlotsPart();
    if (auto action = mActions.find(name); action != mActions.end() && action->second != nullptr)
    {
        if (Slots* slots = action->second->GetSlotsPart())
            return slots;
        QUENMAR_THROW("Action '" + name + "' can't receive signals.");
    }
    if (mParent != nullptr)
        return mParent->GetSlotsOf(name);
    QUENMAR_THROW(NotFoundMessage(name));
}

std::string SShared::RequiredComponentMessage(const std::string& name, const std::string& body,
                                              const std::string& context, const std::string& detail)
{
    std::string message;
    if (!context.empty())
        message = "[" + context + "] ";
    message += "Mandatory component " + name + body;
    if (!detail.empty())
        message += " " + detail;
    return message;
}

ISignalSlotHolder* SShared::GetRequiredComponent(const std::string& name, const std::string& context,
                                                 const std::string& detail) const
{
    ISignalSlotHolder* found = FindComponent(name);
    // Named by the function, not the file: the lookup is called from every
    // reader, and the function says which lookup failed.
    if (found == nullptr)
        throw CException(RequiredComponentMessage(name, " not found.", context, detail),
                         kRequiredComponentLocation, __LINE__);
    return found;
}

ISignalSlotHolder* SShared::FindComponent(const std::string& name) const
{
    if (const auto found = mComponents.find(name); found != mComponents.end() && found->second != nullptr)
        return found->second;
    return mParent != nullptr ? mParent->FindComponent(name) : nullptr;
}

bool SShared::IsUsingPlaylists() const
{
    const auto found = mDoubleConstants.find(kUsingPlaylistsConstant);
    return found == mDoubleConstants.end() || found->second == 1.0 || std::isnan(found->second);
}

rapidxml::xml_node<>* SShared::GetPredefinedStyleNode(const rapidxml::xml_node<>* element) const
{
    if (element == nullptr)
        return nullptr;
    return GetStyleNodeFromAttribute(XMLUtils::FindAttribute(kPredefinedStyleAttribute, element, nullptr));
}

std::string SShared::GetStyledAttribute(const rapidxml::xml_node<>& element, const char* name) const
{
    const rapidxml::xml_attribute<>* attribute = element.first_attribute(name);
    if (attribute == nullptr)
        if (const rapidxml::xml_node<>* style = GetPredefinedStyleNode(&element))
            attribute = style->first_attribute(name);
    return attribute == nullptr ? std::string() : ResolveConstants(attribute->value());
}

rapidxml::xml_node<>* SShared::GetStyleNodeFromAttribute(const rapidxml::xml_attribute<>* attribute) const
{
    if (attribute == nullptr)
        return nullptr;
    const std::string name = ResolveConstants(std::string(attribute->value(), attribute->value_size()));
    const auto found = mStyles.find(name);
    if (found == mStyles.end())
        QUENMAR_THROW("Style " + name + " not existing");
    return found->second;
}

std::vector<std::string> SShared::GetAttributeAsList(const rapidxml::xml_node<>* element,
                                                     const rapidxml::xml_node<>* style,
                                                     const std::string& name,
                                                     const std::string& separators) const
{
    std::vector<std::string> items;
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, element, style);
    if (attribute == nullptr)
        return items;
    stlutils::Split(ResolveConstants(std::string(attribute->value(), attribute->value_size())), items,
                    separators);
    return items;
}

std::uint32_t SShared::ReadColour(const std::string& text) const
{
    if (mColourReader)
        return mColourReader(*this, text);
    if (auto constant = mColourConstants.find(text); constant != mColourConstants.end())
        return constant->second;
    std::string_view digits = text;
    if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X")
        digits.remove_prefix(2);
    else if (digits.substr(0, 1) == "#")
        digits.remove_prefix(1);
    std::uint32_t argb = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), argb, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        QUENMAR_THROW("Invalid color " + text);
    return argb;
}

int SShared::ResolveParamName(const std::string& componentName, const std::string& paramName,
                              bool& internal) const
{
    if (!mParamIdResolver)
        return ParametersAttributes::kNoParam;
    return mParamIdResolver(componentName, paramName, internal);
}

std::string SShared::ResolveConstants(const std::string& text) const
{
    static constexpr std::string_view kItemListOpen = "item_list(";
    std::string resolved = SSharedConstants::ResolveConstants(text);
    if (resolved.size() <= kItemListOpen.size() ||
        resolved.compare(0, kItemListOpen.size(), kItemListOpen) != 0 || resolved.back() != ')')
        return resolved;
    // Without a controller generator no parameter can be asked for its items.
    if (mParamControllerGenerator == nullptr)
        return resolved;
    const std::string name =
        resolved.substr(kItemListOpen.size(), resolved.size() - kItemListOpen.size() - 1);
    bool internal = false;
    const int id = ResolveParamName("with", name, internal);
    std::vector<std::string> items;
    if (const std::unique_ptr<IParameterController> controller =
            mParamControllerGenerator->CreateParamController(id, nullptr, nullptr))
        items = controller->GetTextArray();
    if (items.empty())
        QUENMAR_THROW("item_list(param) needs a discrete parameter. " + name + " is not discrete.");
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : ",") + item;
    return joined;
}

std::string SShared::GetRequiredAttributeValue(const std::string& name, const rapidxml::xml_node<>* element,
                                               const std::string& context) const
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, element, nullptr);
    if (attribute == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined(name, context);
    const std::string text(attribute->value(), attribute->value_size());
    if (mBracedSyntax)
        return ExpandVariables(text, mStringConstants);
    return stlutils::ReplaceConstants(text, mStringConstants);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

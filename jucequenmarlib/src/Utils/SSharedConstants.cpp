#include "Utils/SSharedConstants.h"

#include <limits>

#include "error/CException.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// The attribute's text from the element alone, constants substituted; empty
/// when absent.
std::string ReadConnectorAttribute(const SSharedConstants& registry, const rapidxml::xml_node<>* element,
                                   const char* name)
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, element, nullptr);
    if (attribute == nullptr)
        return {};
    return registry.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
}

std::string TagOf(const rapidxml::xml_node<>* element)
{
    return std::string(element->name(), element->name_size());
}

} // namespace

std::string SSharedConstants::ResolveConstants(const std::string& text) const
{
    if (mBracedSyntax)
        return stlutils::ReplaceBracedConstants(text, mStringConstants);
    return stlutils::ReplaceConstants(text, mStringConstants);
}

int SSharedConstants::ReadSyntaxVersion(const rapidxml::xml_node<>* root)
{
    return XMLUtils::GetAttributeWithMax<int>("syntax_version", root, nullptr, 1,
                                              std::numeric_limits<int>::max());
}

Signals* SSharedConstants::GetConnectorSource(const rapidxml::xml_node<>* element, std::string& signalName,
                                              std::string& sourceName)
{
    signalName = ReadConnectorAttribute(*this, element, "signal");
    sourceName = ReadConnectorAttribute(*this, element, "src");
    if (!signalName.empty() && sourceName.empty())
        QUENMAR_THROW(TagOf(element) + ": can't have attribute signal without attribute src.");
    if (signalName.empty() && sourceName.empty())
        return nullptr;
    if (signalName.empty())
        QUENMAR_THROW(TagOf(element) + ": can't have attribute src without attribute signal.");
    Signals* signals = GetSignalsOf(sourceName);
    if (signals == nullptr)
        QUENMAR_THROW(TagOf(element) + ": Connector src (" + sourceName +
                      ") not found on component or listener");
    return signals;
}

Slots* SSharedConstants::GetConnectorDestination(const rapidxml::xml_node<>* element, std::string& slotName,
                                                 std::string& destinationName)
{
    destinationName = ReadConnectorAttribute(*this, element, "dest");
    slotName = ReadConnectorAttribute(*this, element, "slot");
    if (!destinationName.empty() && slotName.empty())
        QUENMAR_THROW(TagOf(element) + ": can't have attribute dest without attribute slot.");
    if (destinationName.empty() && slotName.empty())
        return nullptr;
    if (destinationName.empty())
        QUENMAR_THROW(TagOf(element) + ": can't have attribute slot without attribute dest.");
    Slots* slots = GetSlotsOf(destinationName);
    if (slots == nullptr)
        QUENMAR_THROW(TagOf(element) + ": Connector dest (" + destinationName +
                      ") not found on component or listener");
    return slots;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#include "DeclarativeUI/Builder/Nodes/ConnectorEnds.h"

#include "error/CException.h"
#include "DeclarativeUI/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

struct AttributePair
{
    const rapidxml::xml_attribute<>* mObject;
    const rapidxml::xml_attribute<>* mMember;
};

/// Both attributes or neither; the element's name starts every message.
bool ReadPair(const rapidxml::xml_node<>& element, const char* objectName, const char* memberName,
              AttributePair& pair)
{
    pair.mObject = XMLUtils::FindAttribute(objectName, &element, nullptr);
    pair.mMember = XMLUtils::FindAttribute(memberName, &element, nullptr);
    const std::string elementName(element.name(), element.name_size());
    if (pair.mObject == nullptr && pair.mMember == nullptr)
        return false;
    if (pair.mObject == nullptr)
        QUENMAR_THROW(elementName + ": can't have attribute " + memberName + " without attribute " +
                      objectName + ".");
    if (pair.mMember == nullptr)
        QUENMAR_THROW(elementName + ": can't have attribute " + objectName + " without attribute " +
                      memberName + ".");
    return true;
}

std::string Resolved(const SShared& registry, const rapidxml::xml_attribute<>& attribute)
{
    return registry.SSharedConstants::ResolveConstants(
        std::string(attribute.value(), attribute.value_size()));
}

std::string NotFound(const rapidxml::xml_node<>& element, const char* end, const std::string& name)
{
    return std::string(element.name(), element.name_size()) + ": Connector " + end + " (" + name +
           ") not found on component or listener";
}

} // namespace

ConnectorSource GetConnectorSource(SShared& registry, const rapidxml::xml_node<>& element)
{
    ConnectorSource source;
    AttributePair pair{};
    if (!ReadPair(element, "src", "signal", pair))
        return source;
    source.mSignalName = Resolved(registry, *pair.mMember);
    source.mSourceName = Resolved(registry, *pair.mObject);
    try
    {
        source.mSignals = registry.GetSignalsOf(source.mSourceName);
    }
    catch (const CException&)
    {
        QUENMAR_THROW(NotFound(element, "src", source.mSourceName));
    }
    return source;
}

ConnectorDestination GetConnectorDestination(SShared& registry, const rapidxml::xml_node<>& element)
{
    ConnectorDestination destination;
    AttributePair pair{};
    if (!ReadPair(element, "dest", "slot", pair))
        return destination;
    destination.mSlotName = Resolved(registry, *pair.mMember);
    destination.mDestinationName = Resolved(registry, *pair.mObject);
    try
    {
        destination.mSlots = registry.GetSlotsOf(destination.mDestinationName);
    }
    catch (const CException&)
    {
        QUENMAR_THROW(NotFound(element, "dest", destination.mDestinationName));
    }
    return destination;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

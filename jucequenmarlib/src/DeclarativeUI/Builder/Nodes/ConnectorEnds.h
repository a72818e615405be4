#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;
class Signals;
class Slots;

/// One end of a connection declared on an element: the object's name, the
/// signal or slot name, and the object's table (null when the element
/// declares no such end).
struct ConnectorSource
{
    Signals* mSignals = nullptr;
    std::string mSignalName;
    std::string mSourceName;
};

struct ConnectorDestination
{
    Slots* mSlots = nullptr;
    std::string mSlotName;
    std::string mDestinationName;
};

/// Reads "signal" and "src" (constants resolved). Neither: no source. One
/// without the other: CException "<element>: can't have attribute signal
/// without attribute src." (or the reverse). An unknown source: "<element>:
/// Connector src (<name>) not found on component or listener".
ConnectorSource GetConnectorSource(SShared& registry, const rapidxml::xml_node<>& element);
/// The same for "dest" and "slot" ("... Connector dest (<name>) not found
/// on component or listener").
ConnectorDestination GetConnectorDestination(SShared& registry, const rapidxml::xml_node<>& element);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

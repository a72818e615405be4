#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;

namespace DeclarativeUI
{
class IViewControlled;
class SShared;
class SmartComponent;
struct ParametersAttributes;
} // namespace DeclarativeUI

/// The end of every parameter-bound widget's creation, once its view holds
/// its ids: the element's macro parameter and tooltip look, the MIDI-learn
/// handles, and the registration with the build's parameter tooltip manager,
/// in that order.
namespace ParameterWidgetBinding
{
void Bind(const rapidxml::xml_node<>& node, const std::string& componentName,
          DeclarativeUI::SShared& registry, const DeclarativeUI::ParametersAttributes& record,
          DeclarativeUI::SmartComponent& widget, DeclarativeUI::IViewControlled& view,
          MidiAssignable::IParent& parent, IMidiAssignmentManager* midiManager, bool rebind);
} // namespace ParameterWidgetBinding

} // namespace Quenmar::JuceQuenmarLib

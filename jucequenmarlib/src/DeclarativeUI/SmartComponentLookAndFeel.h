#pragma once

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;
class SmartComponent;

/// When the element, else its style element, has a "lookandfeel" child: gives
/// the component a private look-and-feel copied from the one it would
/// otherwise use (its parent's, else JUCE's default), customised by that
/// child and following the component's scale. Replaces an earlier private
/// one. Throws the look-and-feel's CException for a bad child.
void ReadComponentLookAndFeel(SmartComponent& component, const rapidxml::xml_node<>* element,
                              const rapidxml::xml_node<>* style, const SShared& shared);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

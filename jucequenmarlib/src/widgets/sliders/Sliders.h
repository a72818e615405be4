#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;
class ISlider;

namespace DeclarativeUI
{
class SShared;
}

/// Builds the slider of an element: its tag (or, for "slider", its "view"
/// attribute) names the view, its "type" attribute the feature set. Throws
/// CException for an unknown view or view and type pair and for errors in
/// the element. When usedNames is given, "ISlider" and the kind name are
/// added to it.
std::unique_ptr<ISlider> CreateSlider(const rapidxml::xml_node<>& element, const std::string& name,
                                      IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared,
                                      std::set<std::string>* usedNames = nullptr);

/// True for the view tags the builder hands to CreateSlider besides
/// "slider" and "softbar".
bool IsSliderViewTag(std::string_view tag);

} // namespace Quenmar::JuceQuenmarLib

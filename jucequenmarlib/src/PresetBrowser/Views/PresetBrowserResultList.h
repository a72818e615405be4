#pragma once

#include <memory>
#include <string>

#include "PresetBrowser/Views/PresetsResultList.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The preset list the browser's description creates
/// ("presetbrowserresultlist"): the preset result list read from its node
/// and bound to the build's preset browser controller. Message thread only.
class PresetBrowserResultList : public PresetsResultList
{
public:
    using PresetsResultList::PresetsResultList;

    /// Reads the list's attributes from its node (and its predefined style);
    /// the browser controller comes from the build's preset manager (none:
    /// the list shows rows but offers no menu).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Makes the list visible and gives it the keyboard focus.
    virtual void FocusList();
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// The creator of "ibutton": a plain IButton, or the composed kind its
/// "type" names ("mousegroup", "toggle-switch", "icon", "increment").
namespace IButtonFactory
{
std::unique_ptr<DeclarativeUI::SmartComponent>
Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
} // namespace IButtonFactory

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <memory>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;
struct ComponentCreation;

/// The creators of the button family's tags.
namespace ButtonTags
{
/// "button" and "icon-button".
std::unique_ptr<SmartComponent> CreateButton(const ComponentCreation& creation);
/// "buttoncontrolled" and "icon-buttoncontrolled".
std::unique_ptr<SmartComponent> CreateButtonControlled(const ComponentCreation& creation);
/// "circularbutton".
std::unique_ptr<SmartComponent> CreateCircularButton(const ComponentCreation& creation);
/// "ibutton".
std::unique_ptr<SmartComponent> CreateIButton(const ComponentCreation& creation);
} // namespace ButtonTags

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

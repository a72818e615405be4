#pragma once

#include <memory>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISmartComponentListener;
class SmartComponent;
struct ActionCreation;
struct ComponentCreation;

/// The creators of the panels' tags that need more than the element, name
/// and registry (top-level panels, bars, the resizable corner, dialogs) and of
/// the "expression" action.
namespace PanelTags
{
std::unique_ptr<SmartComponent> CreateTopLevel(const ComponentCreation& creation);
/// "statusbar", "progressbar" and "circularstatusbar".
std::unique_ptr<SmartComponent> CreateStatusBar(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateResizableCorner(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateDialog(const ComponentCreation& creation);
std::unique_ptr<ISmartComponentListener> CreateExpression(const ActionCreation& creation);
} // namespace PanelTags

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

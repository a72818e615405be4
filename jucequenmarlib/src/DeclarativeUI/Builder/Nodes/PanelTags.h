#pragma once

#include <memory>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISmartComponentListener;
class SmartComponent;
struct ActionCreation;
struct ComponentCreation;

/// The creators of the panels' tags (top-level panels, windows, pop-ups,
/// bars, corner resizers, dialogs) and of the "expression" action.
namespace PanelTags
{
std::unique_ptr<SmartComponent> CreateTopLevel(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateWindow(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateMessagePopup(const ComponentCreation& creation);
/// "statusbar", "progressbar" and "circularstatusbar".
std::unique_ptr<SmartComponent> CreateStatusBar(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateScaleCorner(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateResizableCorner(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateDialog(const ComponentCreation& creation);
std::unique_ptr<SmartComponent> CreateOkCancelDialog(const ComponentCreation& creation);
std::unique_ptr<ISmartComponentListener> CreateExpression(const ActionCreation& creation);
} // namespace PanelTags

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

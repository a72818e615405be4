#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/StandIns.h"
#include "DeclarativeCore/TagRows.h"

/// The creator forms that the widget folders' tag rows share.
namespace Quenmar::JuceQuenmarLib::DeclarativeUI::TagCreators
{

/// Products whose secondary-slot GUIs keep older widgets.
constexpr const char* kLegacySlotProduct = "Tinelle V";
constexpr const char* kCompactToolbarProduct = "Drovan V";

/// The row's stand-in: a plain component with the warning that names the missing class.
inline std::unique_ptr<SmartComponent> StandIn(const ComponentCreation& creation)
{
    return MakeStandInComponent(creation.mTag, creation.mRow.mClassName, creation.mName);
}

inline std::unique_ptr<ISmartComponentListener> ActionStandIn(const ActionCreation& creation)
{
    return MakeStandInAction(creation.mTag, creation.mRow.mClassName, creation.mTitle);
}

/// A plain SmartComponent: the tag's class is the widget base itself.
inline std::unique_ptr<SmartComponent> Plain(const ComponentCreation& creation)
{
    return std::make_unique<SmartComponent>(creation.mName);
}

/// An empty placeholder whose children are not built: what a secondary
/// slot's GUI has where the main GUI has a widget of its own.
inline std::unique_ptr<SmartComponent> Placeholder(const ComponentCreation& creation)
{
    creation.mBuildChildren = 0;
    return std::make_unique<SmartComponent>(creation.mName);
}

inline bool IsSecondarySlot(const ComponentCreation& creation)
{
    return creation.mContext.GetSlotIndex() != 0;
}

inline bool IsLegacySecondarySlot(const ComponentCreation& creation)
{
    return IsSecondarySlot(creation) && creation.mContext.GetProductName() == kLegacySlotProduct;
}

/// The deprecated form of a widget in the legacy product's secondary slots.
inline std::unique_ptr<SmartComponent> DeprecatedStandIn(const ComponentCreation& creation)
{
    const std::string deprecated = std::string("Deprecated") + creation.mRow.mClassName;
    return MakeStandInComponent(creation.mTag, deprecated, creation.mName);
}

/// Widgets made from their name alone.
template <class Widget> std::unique_ptr<SmartComponent> Named(const ComponentCreation& creation)
{
    return std::make_unique<Widget>(creation.mName);
}

/// Widgets whose creator reads the element with the build's registry.
template <class Widget> std::unique_ptr<SmartComponent> FromRegistry(const ComponentCreation& creation)
{
    return Widget::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// Likewise, with a stand-in where the creator makes nothing (a view whose
/// controller is missing, say a database that could not be opened), so that
/// the rest of the GUI still builds.
template <class Widget>
std::unique_ptr<SmartComponent> FromRegistryOrStandIn(const ComponentCreation& creation)
{
    if (std::unique_ptr<SmartComponent> widget = FromRegistry<Widget>(creation))
        return widget;
    return StandIn(creation);
}

/// Actions whose creator reads the element with the build's registry.
template <class Action>
std::unique_ptr<ISmartComponentListener> ActionFromRegistry(const ActionCreation& creation)
{
    return Action::Create(creation.mElement, creation.mTitle, creation.mContext.GetRegistry());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::TagCreators

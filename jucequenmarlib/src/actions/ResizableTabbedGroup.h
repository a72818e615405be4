#pragma once

#include <string>

#include "actions/TabbedGroup.h"
#include "actions/TabbedGroupControlled.h"

namespace Quenmar::JuceQuenmarLib
{

/// The part of a resizable tabbed group that resizes a base component to
/// the page component shown (plus a base width and height).
class ResizableTabbedGroupBase
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    /// Bit 0: the width follows the page; bit 1: the height.
    static constexpr int kFollowWidth = 1;
    static constexpr int kFollowHeight = 2;

    virtual ~ResizableTabbedGroupBase() = default;
    /// Stores the base component; a base size of 0 or less becomes the
    /// component's own. The resizable groups also listen to it.
    virtual void SetBaseComponent(SmartComponent* component, int baseWidth, int baseHeight);
    /// "base-component" (raw name), "base-w", "base-h" and "resize-flags".
    void ReadBaseAttributes(const rapidxml::xml_node<>& element, DeclarativeUI::SShared& registry);
    void ResizeBase(SmartComponent* component);

    SmartComponent* GetBaseComponent() const { return mBaseComponent; }
    SmartComponent* GetCurrentComponent() const { return mCurrentComponent; }

protected:
    /// The page component shown: the visible off component, else the first
    /// component of the first page whose first component is visible.
    static SmartComponent* ShownComponent(const TabbedGroup& group);
    static SmartComponent* FirstComponentOf(const TabbedGroup& group, int page);
    /// After a resize of a watched component: follow it when it is the one shown.
    void FollowResized(const TabbedGroup& group, SmartComponent* resized);

    SmartComponent* mBaseComponent = nullptr;
    int mBaseWidth = 0;
    int mBaseHeight = 0;
    int mResizeFlags = kFollowHeight;
    SmartComponent* mCurrentComponent = nullptr;
};

/// A tabbed group that resizes its base component to the page shown.
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    using TabbedGroup::TabbedGroup;

    void SetBaseComponent(SmartComponent* component, int baseWidth, int baseHeight) override;
    void SetActivePage(int index, bool byClick) override;
    void SetToggleOpen(bool open) override;
    void onSmartComponentResized(SmartComponent* component) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    /// A page of more than one component raises CException.
    void onAllGUILoaded() override;
};

/// The parameter-controlled form.
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    using TabbedGroupControlled::TabbedGroupControlled;

    void SetBaseComponent(SmartComponent* component, int baseWidth, int baseHeight) override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentResized(SmartComponent* component) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
};

} // namespace Quenmar::JuceQuenmarLib

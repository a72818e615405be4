#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class TabbedGroup;

/// One arranged child of a layout.
struct LayoutItem
{
    DeclarativeUI::SmartComponent* component = nullptr;
    /// The length is the component's declared size, not computed.
    bool fixed = false;
    /// The length follows the cross size proportionally.
    bool keepRatio = false;
    /// A fixed item takes its current size when any watched component is resized.
    bool forceUpdate = false;
    /// A fixed item always takes its current size.
    bool neverResize = false;
    /// Bounds of a flexible length, unscaled pixels.
    int minLength = 0;
    int maxLength = INT_MAX;
    /// Current length along the main axis.
    float length = 0.0f;
};

/// What a "layout" element says.
struct LayoutAttributes
{
    DeclarativeUI::SmartComponent* layoutComponent = nullptr;
    std::vector<LayoutItem> items;
    TabbedGroup* tabbedGroup = nullptr;
    bool horizontal = false;
    bool listenComps = true;
    int fixedHeight = -1;
    int fixedWidth = -1;
};

/// Packs named children of one component in a row or a column: fixed,
/// bounded, flexible or ratio-keeping lengths, stretched to the layout's
/// cross size; resizes the layout component to its items and follows size
/// and visibility changes and the pages of a tabbed group. Message thread only.
class Layout : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    using Node = rapidxml::xml_node<>;
    using SmartComponent = DeclarativeUI::SmartComponent;

    static constexpr const char* kResizeLayoutSlot = "resizelayout";
    static constexpr const char* kResizeEndSlot = "resize-end";

    Layout(const std::string& title, const LayoutAttributes& attributes);
    ~Layout() override;

    /// Reads a "layout" element (also the first reading of the animated
    /// forms). Faults raise CException.
    static LayoutAttributes GetLayoutAttribute(const Node& element, const std::string& title,
                                               DeclarativeUI::SShared& registry);

    void onSmartComponentResized(SmartComponent* component) override;
    bool canSmartComponentChangeVisibility(SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void onAllGUILoaded() override;

    /// Computes the lengths and places the items; stretch: the items take the
    /// layout's cross size.
    virtual void ArrangeItems(bool stretch);
    /// Packs the items at their current sizes.
    virtual void ResizeLayout(SmartComponent* changed);
    virtual void PlaceItem(SmartComponent* component, int x, int y, int width, int height);
    virtual void SetLayoutSize(int width, int height);
    virtual int GetLayoutHeight() const;
    virtual int GetLayoutWidth() const;

    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    SmartComponent* GetLayoutComponent() const { return mLayoutComponent; }

protected:
    int MainSize(const SmartComponent& component) const;
    int CrossSize(const SmartComponent& component) const;
    /// Width (horizontal) or height (vertical) given in the component's description, unscaled.
    int DeclaredMainSize(const SmartComponent& component) const;
    float ShownLengthSum() const;
    void ResetFixedLength(LayoutItem& item) const;
    /// Sets the component's bounds as the layout's own placement of it.
    void RecordAndPlace(SmartComponent* component, int x, int y, int width, int height);
    int FixedMainSize() const { return mHorizontal ? mFixedWidth : mFixedHeight; }
    /// The index of the first item whose component bears that component's name; -1 when none.
    int IndexOfItemNamed(const SmartComponent& component) const;
    void ResizeChangedItem(LayoutItem& item, SmartComponent& component);

    bool mInitialising = false;
    bool mHorizontal = false;
    int mFixedHeight = -1;
    int mFixedWidth = -1;
    bool mListenComps = true;
    bool mArranging = false;
    bool mResizing = false;
    SmartComponent* mLayoutComponent = nullptr;
    std::vector<LayoutItem> mItems;
    TabbedGroup* mTabbedGroup = nullptr;

private:
    void StopListening();
};

} // namespace Quenmar::JuceQuenmarLib

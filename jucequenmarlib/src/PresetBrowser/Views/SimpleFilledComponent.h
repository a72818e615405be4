#pragma once

#include <boost/signals2.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "DeclarativeCore/IFilterListAccessibility.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/FilterListKeyboard.h"
#include "PresetBrowser/Views/SmartFilledAttributes.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A filter list of the preset browser ("simplefilledcomponent"; the lists
/// bound to a filter category are SmartFilledComponents): names as a grid of
/// items, "elem-by-row" to a row. A click toggles the name (Ctrl adds to the
/// selection); selected items take the active colour, the
/// cursor of stepping is outlined, and names that find no preset are shown,
/// obscured or hidden by "not-matching". With "max-rows" it shows that many
/// rows at a time and pages through the rest; "last-element" adds an item
/// after the names that only signals its click. The keyboard-navigation
/// layers set its accessibility settings. Each name is an item button, a
/// child of the list made when more names come and kept (hidden) when fewer
/// do; the list gives each its look and hears its clicks. Message thread only.
class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::IFilterListAccessibility
{
public:
    /// How items whose name finds no preset are shown.
    using NotMatching = SmartFilledAttributes::NotMatching;

    /// The look of the items, from the description.
    struct Style
    {
        /// The description's record as read; the fields below are what the
        /// list draws with, the record's unset colours left at their looks.
        SmartFilledAttributes mAttributes;
        /// Items per grid row; 0 or less flows the items in rows of their own widths.
        int mItemsPerRow = 1;
        int mItemHeight = 24;
        int mPadding = 4;
        juce::Colour mItemColour{0xFF303036};
        juce::Colour mActiveColour{0xFF3A7BD5};
        juce::Colour mDisabledColour{0xFF24242A};
        juce::Colour mTextColour{0xFFE0E0E0};
        juce::Colour mActiveTextColour{0xFFFFFFFF};
        /// "item-hover-color" as given: the fill of an item under the pointer
        /// while off; unset, the item keeps its fill under the pointer and the
        /// item chosen by keyboard or hardware browsing is filled with
        /// translucent white.
        std::optional<juce::Colour> mGivenHoverColour;
        /// The text of a hovered item (the plain text colour unless "text-color-hover" says).
        juce::Colour mHoverTextColour{0xFFE0E0E0};
        NotMatching mNotMatching = NotMatching::kObscure;
        std::string mImageFolder;
        /// Rows shown at a time (0: all); the rest is paged through.
        int mMaxRows = 0;
        /// An extra item after the names ("See all", "+ New"), clicked for its signal.
        bool mLastElement = false;
        std::string mLastElementName;
        /// Names longer than this are drawn shortened in the middle (0: never).
        int mMaxDisplayChars = 0;
        /// Lines between the rows, in their colour.
        bool mSeparator = false;
        juce::Colour mSeparatorColour{0xFF505058};
        /// A disabled item's background (over the disabled colour) and border, when given.
        std::optional<juce::Colour> mDisabledBackground;
        std::optional<juce::Colour> mDisabledBorder;
        /// The active-filters strip marks each filter with a delete cross.
        bool mCross = false;
        /// The extension of the per-name images.
        std::string mImageType = "png";
        /// Ctrl adds a clicked name to the selection.
        bool mCommandAdds = true;
        /// A click asks the category for the item's description instead of choosing it.
        bool mPreviewPanel = false;
        /// The items are resized to their content: a description pop-up keeps a fixed offset.
        bool mElementResize = false;
        /// "element-bounds" and "title-bounds" as x, y, width and height
        /// before the zoom; empty unless the text holds four integers.
        juce::Rectangle<int> mElementBounds;
        juce::Rectangle<int> mTitleBounds;
    };

    /// With arrow-keys navigation the list is one stop for screen readers, a button.
    class SimpleFilledComponentDefaultAH : public SmartComponentAH
    {
    public:
        explicit SimpleFilledComponentDefaultAH(SimpleFilledComponent& list)
            : SmartComponentAH(list, juce::AccessibilityRole::button)
        {
        }
    };
    /// Without it the list is left out: its items are the stops.
    class SimpleFilledComponentIgnoredAH : public SmartComponentAH
    {
    public:
        explicit SimpleFilledComponentIgnoredAH(SimpleFilledComponent& list)
            : SmartComponentAH(list, juce::AccessibilityRole::ignored)
        {
        }
    };

    /// The text of the item that adds a name (editable lists).
    static constexpr const char* kAddItemName = " + ";
    static constexpr const char* kIndexOutOfRange = "SmartFilledComponent: index out of range";

    explicit SimpleFilledComponent(const std::string& name);
    SimpleFilledComponent(const std::string& name, Style style);
    ~SimpleFilledComponent() override;

    /// Reads the list's attributes from its node (and its predefined style).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// A name as an item draws it: longer than `maxChars` (above 0), its first
    /// maxChars - 4 characters, "..." and its last 4; whole when maxChars is
    /// below 4 (no shorter form keeps both ends).
    static std::string ShortenedName(const std::string& name, int maxChars);
    /// Every filter-list attribute of the node (or of its predefined style),
    /// read by its own rule; "item-h" is required.
    static SmartFilledAttributes ParseAttributes(const rapidxml::xml_node<>& node,
                                                 const DeclarativeUI::SShared& shared);
    /// Four comma-separated decimal integers (empty parts skipped) as x, y,
    /// width and height; any other text gives the empty rectangle.
    static juce::Rectangle<int> ParseBounds(const std::string& text);
    /// The look a record gives a list.
    static Style StyleFrom(const SmartFilledAttributes& attributes);
    /// The look a list's node (and its predefined style) gives it.
    static Style ReadStyle(const rapidxml::xml_node<>& node, const std::string& name,
                           DeclarativeUI::SShared& shared);

    // ---- What a filter category asks of its views (SmartFilledComponent) ---------------------
    virtual void SetNames(const std::vector<std::string>& names, int value, bool clearSelection);
    virtual void RefreshItem(int index);
    void SetHighlightedIndex(int index, float position);
    void ScrollToIndex(int index);
    std::string GetImagePathForName(const std::string& name) const;
    /// The next lookup of the name's picture asks the disk again (its file was replaced or removed).
    void ForgetImagePath(const std::string& name) { mImagePathCache.erase(name); }
    std::string GetResolvedImageFolder() const;
    void SetOnlySelectedEnabled(bool onlySelected);
    void UpdateSelectionSummary();
    bool IsViewEnabled() const { return isEnabled(); }
    bool UpdatesWhileDisabled() const { return mUpdateWhileDisabled; }
    void ShowOrHideView(bool show, bool visible);
    std::string GetViewName() const { return getName().toStdString(); }
    void RemoveFromParentView();

    // ---- Items -------------------------------------------------------------------------------
    /// Makes, shows or hides item buttons so that exactly `count` are in use
    /// (the names, then the extra last item); buttons are never destroyed.
    void SetItemCount(std::size_t count);
    std::size_t GetItemCount() const { return mItemCount; }
    /// The item button at the index (in use or not), null beyond them.
    EditableButton* GetItem(int index) const;
    std::size_t GetItemButtonCount() const { return mItems.size(); }
    /// The line above each row but the first, with "separator"; never destroyed.
    std::size_t GetSeparatorCount() const { return mSeparators.size(); }
    const DeclarativeUI::SmartComponent* GetSeparator(std::size_t index) const
    {
        return index < mSeparators.size() ? mSeparators[index].get() : nullptr;
    }
    /// Gives the item button its text and screen-reader title, then refreshes it;
    /// throws std::out_of_range beyond the item buttons.
    void SetItemName(int index, const std::string& name);
    /// The selection: the names whose items are on.
    virtual std::vector<std::string> GetSelectedNames() const;
    virtual bool IsNameSelected(const std::string& name) const;
    /// Whether the name still finds presets under the other filters (always here).
    virtual bool IsNameMatching(const std::string& name) const;
    /// The names of the shown items (not the add item or the extra last item), sorted.
    std::set<std::string> GetShownNames() const;
    /// The chosen names among the shown ones, sorted and joined with "," ("ComponentChanged").
    std::string ChosenShownNames() const;
    virtual std::string GetAddItemName() const { return kAddItemName; }
    /// A click turned a name on or off: the signals follow.
    virtual void SetNameSelected(bool selected, const std::string& name, bool additive, bool notify);
    /// A name typed into the add item joins the names (once), turned on, before the add item.
    virtual void AddName(const std::string& name);
    /// The names become the selection (the items' own states).
    virtual void SetSelectedNames(const std::vector<std::string>& names, bool notify);
    /// Turns every name off; `notify` is for the lists bound to a category (refilter).
    virtual void ClearSelection(bool notify);
    /// Shows the item as under the pointer (and the one shown before no
    /// more), then scrolls towards it; an index beyond the items does nothing.
    virtual void HighlightItem(int index);
    /// The item shown as under the pointer goes back to its own hover state.
    void ClearHighlight();
    /// Asks the zoomable container the list lies in to scroll towards the item.
    virtual void ScrollToItem(int index);

    // ---- IFilterListAccessibility -------------------------------------------------------------
    void SetArrowKeysNavigation(bool on) override;
    bool GetArrowKeysNavigation() const { return mKeyboard.IsKeyboardNavigation(); }
    void SetAccessibilityTitleEnd(const std::string& ending) override;
    const std::string& GetAccessibilityTitleEnd() const { return mKeyboard.GetCurrentHint(); }
    /// An item's screen-reader title: its name followed by the title ending.
    std::string GetItemAccessibilityTitle(const std::string& itemName) const;

    // ---- Keyboard ------------------------------------------------------------------------------
    /// With keyboard navigation the list walks its items (Home, End, arrows, Tab back to the list).
    bool keyPressed(const juce::KeyPress& key) override;
    /// The first (or last) shown item takes the keyboard focus.
    virtual void FocusEdgeItem(bool first) { mKeyboard.FocusEdgeItem(first); }
    /// The list itself takes the keyboard focus.
    virtual void GrabListFocus() { mKeyboard.GrabListFocus(); }
    /// What keyPressed answers for the Tab that takes the focus back to the
    /// list (false: the list around a nested one hears the Tab too).
    void SetTabResult(bool result) { mKeyboard.SetTabResult(result); }
    bool GetTabResult() const { return mKeyboard.GetTabResult(); }

    void SetUpdateWhileDisabled(bool update) { mUpdateWhileDisabled = update; }
    const std::vector<std::string>& GetNames() const { return mNames; }
    /// The browsed item, shown as under the pointer by HighlightItem (-1: none).
    int GetHighlightedIndex() const { return mHighlightActive ? mHighlightedIndex : -1; }
    /// The item under the pointer (-1: none).
    int GetHoveredIndex() const { return mHovered; }
    /// Tells "UpdateListenersColor" the colour of the list's title: the
    /// selected title colour while something is selected, else the plain one.
    void SendListenersColor();
    /// The selected names joined by "," (empty when none is selected).
    const std::string& GetSelectionSummary() const { return mSummary; }
    /// The item's place in the list, empty for a hidden or unknown item.
    juce::Rectangle<int> GetItemBounds(int index) const;
    /// The extra last item's place, empty when the list has none or it is paged out.
    juce::Rectangle<int> GetLastElementBounds() const { return mLastElementBounds; }
    /// The first row shown (paging by "max-rows").
    /// The first item of the shown page, -1 when the list does not page.
    int GetFirstShownIndex() const { return mFirstShownIndex; }
    /// Moves the page by the columns less one item, forward or back, and
    /// tells whether the first or the last page shows.
    void Scroll(bool forward);
    bool IsShowingAll() const { return mShowAll; }
    const Style& GetStyle() const { return mStyle; }
    /// The border thickness of what the list draws in and beside its items
    /// (resized items, titles, nested lists): its own scaled stroke, never
    /// thinner than a trace, 0 when it draws no border.
    float NestedBorderThickness() const;
    /// Shows or takes away the extra last item (laid out again when it changes).
    void SetLastElementShown(bool shown);
    bool IsLastElementShown() const { return mStyle.mLastElement; }

    /// The drawables declared inside the list's element become the items' decorations.
    void UpdateAfterChildrenLoading() override;
    /// From now on the list takes the size of its items.
    void InitAfterAllGUILoaded() override;
    /// Once the GUI is loaded: the item buttons take the items' size at the
    /// current zoom, then the items are laid out again.
    void LayoutChildren() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

protected:
    /// An event of the pointer at the middle of a component, as a synthetic enter or exit gives it.
    static juce::MouseEvent EventAtMiddle(juce::Component& component);
    /// The item under a point of this component (-1: none).
    int ItemAt(juce::Point<int> position) const;
    /// The index of an item button (-1: not one of the list's).
    int IndexOfItem(const juce::Component* component) const;
    /// A click on an item (the event relative to the list): the extra last
    /// item signals, a name is toggled through SetNameSelected and the click signals.
    virtual void OnElementClicked(int index, const juce::MouseEvent& event);
    /// An item's toggle state changed (a click, the list's refresh, the end of its edit): nothing here.
    virtual void OnItemStateChanged(int index) { (void)index; }
    /// An item took (or lost) the keyboard focus, after the walk heard it: nothing here.
    virtual void OnItemFocusGained(int index) { (void)index; }
    virtual void OnItemFocusLost(int index) { (void)index; }
    /// The item the keyboard walk last focused.
    int GetFocusedIndex() const { return static_cast<int>(mKeyboard.GetFocusedIndex()); }
    /// Tells "AddOrRemoveNames" that the name is now on or off.
    void EmitNameAddedOrRemoved(const std::string& name, bool on);
    /// Tells "IsEmpty" whether the list shows no item.
    void EmitEmptiness();
    /// The extra last item's index, when the list shows one.
    bool IsLastElementIndex(int index) const;
    /// What a click on the item asks of its category with "preview-panel":
    /// the item's centre on screen, its text, the pop-up's offset and whether
    /// it starts or ends its row.
    FilterItemDescription DescriptionRequest(int index) const;
    /// An item's fill at rest (and while browsed): with "not-matching" obscure
    /// "item-active-color" when selected, else "item-bg-color".
    virtual juce::Colour GetItemBackgroundColour(int index, bool selected) const;
    /// The fill of the item browsed to: "item-hover-color", else translucent white.
    juce::Colour BrowsedItemColour() const;
    /// Last step of RefreshItem: what a list adds to its items' look (nothing here).
    virtual void StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching);
    /// Whether the item button draws its name itself; a list that draws the
    /// item's content over it (pictures, an icon) says no.
    virtual bool ItemShowsItsText(int index) const;
    /// Whether the list paints its items' looks and contents under its other
    /// children (cells with copied buttons over them); the buttons then only take the clicks.
    virtual bool PaintsItemsItself() const { return false; }
    /// Draws over an item what the button does not, in the text colour (nothing here).
    virtual void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text);
    /// The name as the list drew it before the buttons drew their own, for the
    /// lists that paint their items' content.
    void PaintItemName(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text) const;
    /// The extra last item was clicked: its signal here.
    virtual void OnLastElementClicked();
    /// The extra last item's box inside the place the grid gives it (all of it here).
    virtual juce::Rectangle<int> ShapeLastElement(juce::Rectangle<int> place) const { return place; }
    /// An item's box from the place the grid gives it (all of it here).
    virtual juce::Rectangle<int> ShapeItem(int index, juce::Rectangle<int> place) const
    {
        (void)index;
        return place;
    }
    /// What an item takes once the layout placed its button: with
    /// "element-resize" its box inside the place and its resized shape.
    virtual void LayoutItem(int index);
    /// The extra last item's text.
    virtual std::string GetLastElementText() const { return mStyle.mLastElementName; }
    /// Whether the list takes the size of its rows once the GUI is loaded.
    virtual bool SizesToItems() const { return true; }
    /// Whether Ctrl adds a clicked name to the selection instead of replacing it.
    virtual bool AllowsAdditiveSelection() const { return mStyle.mCommandAdds; }
    Style& GetMutableStyle() { return mStyle; }
    /// A declared length (item height, padding) at the editor's zoom, as the boxes are laid out.
    int Zoomed(int length) const;
    /// The items have new places (resized, paged, new names): for widgets
    /// placed over the items.
    virtual void OnItemsLaidOut() {}
    /// The text of the item in use at the index: its name, or the extra last item's.
    std::string ItemText(int index) const;
    /// With "display-title-out-of-element": the name of an item's zoomable,
    /// the smart child beside its title that the item keeps.
    std::string ZoomableName(const std::string& text) const;
    /// The item's title (a smart child of the item, a child component of the list), null when none.
    DeclarativeUI::SmartComponent* TitleOf(const EditableButton& item, const std::string& text) const;
    /// Lays the items out again (after the extra item changed its shape).
    void RelayOutItems()
    {
        LayOutItems();
        repaint();
    }

private:
    /// Hears the items' clicks and the pointer over them ("<list name>_Listener").
    class ItemListener : public DeclarativeUI::ISmartComponentListener
    {
    public:
        explicit ItemListener(SimpleFilledComponent& list);
        void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                     const juce::MouseEvent& event) override;
        void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                           const juce::MouseEvent& event) override;
        void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                        const juce::MouseEvent& event) override;
        void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
        void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
        void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;
        void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;

    private:
        SimpleFilledComponent& mList;
    };

    bool IsShown(const std::string& name) const;
    /// A new item button, set up as the list's items are.
    std::unique_ptr<EditableButton> MakeItem(std::size_t index);
    /// The items take the places the layout found and show exactly there.
    void PlaceItemButtons();
    /// The state of the item at the index as the category and the list say.
    struct ItemState;
    ItemState StateOfItem(int index) const;
    /// Gives an item button the look of its state (off the pointer and under it).
    void ApplyLook(DeclarativeUI::SmartComponent& item, const ItemState& state);
    /// The items' on states become the names given (without a category).
    void ApplyItemSelection(const std::vector<std::string>& names, bool notify);
    /// The selection summary recomputed from the items, without telling it.
    void RefreshSelectionSummary();
    void RefreshItems();
    /// The forced hover taken off an item, with the synthetic exit a pointer would give.
    void UnhighlightItem(int index);
    void PaintItemsUnder(juce::Graphics& g);
    /// Places the items, then sizes the list to them.
    void LayOutItems();
    /// A flowing item with a delete cross centres its name in the room left of the cross.
    void PlaceTextBesideCross(EditableButton& item, bool withCross) const;
    void PlaceItems();
    /// The list's height follows its shown rows ("bottom-padding" adds room
    /// under them); with "adapt-to-children-width" its width follows its one
    /// row.
    void SizeToItems();
    /// Rows the shown page takes (all rows unless paged).
    int ShownRowCount() const;
    /// Where the flow layout puts the item buttons in use that show: each as
    /// wide as its text, a row wrapping when the next item does not fit.
    struct Place
    {
        /// The item button placed.
        int mIndex = 0;
        int mRow = 0;
        int mX = 0;
        int mWidth = 0;
    };
    std::vector<Place> FlowPlaces() const;
    bool Flows() const { return mStyle.mItemsPerRow <= 0 || mStyle.mAttributes.adaptToChildrenWidth; }
    /// Rows the shown items and the extra item take.
    int RowCount() const;
    bool IsPaged() const { return mStyle.mMaxRows > 0 && !mShowAll && mFirstShownIndex != -1 && !Flows(); }
    void SetActiveTextColour(const std::string& text);
    /// Makes the separators `count` items need (one per full row of columns), keeping the old ones.
    void AddSeparators(std::size_t count);
    /// Puts each separator above the first shown item of its row, hides the ones without a row.
    void PlaceSeparators();
    /// What an item shows in its state, from the description's record.
    struct ItemLook
    {
        juce::Colour mFill;
        juce::Colour mText;
        /// The border's colour, when the item draws one.
        std::optional<juce::Colour> mBorder;
        float mBorderThickness = 0.0f;
        /// The state's picture ("item-bg-img-..."), empty when none.
        std::string mImage;
    };
    struct ItemState
    {
        int mIndex = -1;
        bool mSelected = false;
        bool mEnabled = true;
        bool mHovered = false;
        bool mHighlighted = false;
        /// Neither chosen nor finding a preset under the other filters.
        bool mObscured = false;
    };
    ItemLook LookOfItem(const ItemState& state) const;
    /// The border colours of the items while on and under the pointer.
    juce::Colour ActiveBorderColour() const;
    juce::Colour HoverBorderColour() const;
    /// The outline of an item's box: the list's rounded corners at the items' corner size.
    juce::Path ItemOutline(juce::Rectangle<float> box) const;
    void PaintItem(juce::Graphics& g, juce::Rectangle<int> box, const ItemLook& look) const;
    /// A state picture of the items, loaded once per list.
    juce::Image ItemImage(const std::string& path) const;
    std::string TitleName(const std::string& text) const;
    /// The item's title takes its text, state and look; made when missing,
    /// the left-overs of an earlier text removed.
    void RefreshTitle(EditableButton& item, const std::string& text, const ItemState& state, bool matching);
    void RemoveLeftOverChildren(EditableButton& item, const std::string& text);
    std::unique_ptr<DeclarativeUI::SmartComponent> MakeTitle(const EditableButton& item,
                                                             const std::string& name);
    /// Places the item's title from "title-bounds", beside the item as it lies.
    void PlaceTitle(EditableButton& item, DeclarativeUI::SmartComponent& title) const;
    /// The index of the item whose title button this is (-1: none).
    int IndexOfTitleButton(const juce::Component* component) const;
    /// Shows or hides an item with its smart children (a title shows only while its name matches).
    void ShowItem(int index, bool shown);
    /// The item takes the description's icon ("icon-text", "icon-fontsize" at
    /// the zoom) with the text given; an empty text takes it away.
    void GiveItemIcon(EditableButton& item, const std::string& text) const;
    /// The room the item's icon takes at its left (0 without one).
    int IconRoomOf(const EditableButton& item) const;
    /// The width of an item's text as it is drawn.
    int ItemTextWidth(const std::string& text, int itemHeight) const;

    Style mStyle;
    ItemListener mItemListener;
    std::vector<std::unique_ptr<EditableButton>> mItems;
    std::size_t mItemCount = 0;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mSeparators;
    std::vector<std::string> mNames;
    std::vector<juce::Rectangle<int>> mItemBounds;
    juce::Rectangle<int> mLastElementBounds;
    int mFirstShownIndex = -1;
    bool mShowAll = false;
    /// The browsed item (keyboard or hardware browsing, the strip's cursor): one state, shown by forced
    /// hover.
    int mHighlightedIndex = 0;
    bool mHighlightActive = false;
    int mHovered = -1;
    bool mOnlySelectedEnabled = false;
    std::vector<std::unique_ptr<IDrawable>> mDecorations;
    /// Image paths found per name: each picture is looked up on disk once per list.
    mutable std::unordered_map<std::string, std::string> mImagePathCache;
    mutable std::unordered_map<std::string, juce::Image> mItemImages;
    bool mSizing = false;
    /// While the items are laid out: the resizes this gives do not lay them out again.
    bool mLayingOut = false;
    bool mGuiLoaded = false;
    bool mUpdateWhileDisabled = false;
    std::string mSummary;
    /// The items in use, as the keyboard walks them.
    class KeyboardItems : public FilterListKeyboard::Items
    {
    public:
        explicit KeyboardItems(const SimpleFilledComponent& list) : mList(list) {}
        std::size_t GetItemCount() const override { return mList.mItemCount; }
        DeclarativeUI::SmartComponent* GetItem(std::size_t index) const override
        {
            return mList.mItems[index].get();
        }

    private:
        const SimpleFilledComponent& mList;
    };
    KeyboardItems mKeyboardItems{*this};
    FilterListKeyboard mKeyboard{*this, mKeyboardItems};
    /// Out of the keyboard walk each item is a stop of the list's layer: the
    /// item not yet in its order goes there, after the list.
    void InsertItemIntoLayer(EditableButton& item);
    /// Where the next item goes in the layer's order, from the list's place.
    int mAccessibilityInsertionOffset = 1;
    std::shared_ptr<boost::signals2::signal<void(const std::string&)>> mSelectedNamesSignal;
    std::shared_ptr<boost::signals2::signal<void()>> mElementClickedSignal;
    std::shared_ptr<boost::signals2::signal<void(const std::string&)>> mElementClickedStringSignal;
    std::shared_ptr<boost::signals2::signal<void(int)>> mIsEmptySignal;
    std::shared_ptr<boost::signals2::signal<void(const std::string&, int)>> mAddOrRemoveNamesSignal;
    std::shared_ptr<boost::signals2::signal<void()>> mLastAdditionalElementClickedSignal;
    std::shared_ptr<boost::signals2::signal<void(const std::string&)>> mUpdateListenersColorSignal;
    std::shared_ptr<boost::signals2::signal<void()>> mReorganizedSignal;
    std::shared_ptr<boost::signals2::signal<void(const std::string&)>> mComponentChangedSignal;
    std::shared_ptr<boost::signals2::signal<void(int)>> mDisablePreviousSignal;
    std::shared_ptr<boost::signals2::signal<void(int)>> mDisableNextSignal;
    std::shared_ptr<boost::signals2::signal<void(int)>> mHideSeeAllSignal;
};

} // namespace Quenmar::JuceQuenmarLib

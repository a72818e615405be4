#pragma once

#include <boost/signals2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DeclarativeCore/IFilterListAccessibility.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/Views/SmartFilledAttributes.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A filter list of the preset browser ("simplefilledcomponent",
/// "smartfilledcomponent"): the names of one filter category as a grid of
/// items, "elem-by-row" to a row. A click toggles the name in the category
/// (Ctrl adds to the selection); selected items take the active colour, the
/// cursor of stepping is outlined, and names that find no preset are shown,
/// obscured or hidden by "not-matching". With "max-rows" it shows that many
/// rows at a time and pages through the rest; "last-element" adds an item
/// after the names that only signals its click. The keyboard-navigation
/// layers set its accessibility settings. Message thread only.
class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public ISmartFilledView,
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

    // ---- ISmartFilledView -------------------------------------------------------------------
    void SetNames(const std::vector<std::string>& names, int value, bool clearSelection) override;
    void RefreshItem(int index) override;
    void SetHighlightedIndex(int index, float position) override;
    void ScrollToIndex(int index) override;
    std::string GetImagePathForName(const std::string& name) const override;
    /// The next lookup of the name's picture asks the disk again (its file was replaced or removed).
    void ForgetImagePath(const std::string& name) { mImagePathCache.erase(name); }
    std::string GetResolvedImageFolder() const override;
    void SetOnlySelectedEnabled(bool onlySelected) override;
    void UpdateSelectionSummary() override;
    bool IsViewEnabled() const override { return isEnabled(); }
    bool UpdatesWhileDisabled() const override { return mUpdateWhileDisabled; }
    void ShowOrHideView(bool show, bool visible) override;
    std::string GetViewName() const override { return getName().toStdString(); }
    void RemoveFromParentView() override;
    void SetFilterController(SmartFilledController* controller) override { mController = controller; }

    // ---- IFilterListAccessibility -------------------------------------------------------------
    void SetArrowKeysNavigation(bool on) override { mArrowKeysNavigation = on; }
    bool GetArrowKeysNavigation() const { return mArrowKeysNavigation; }
    void SetAccessibilityTitleEnd(const std::string& ending) override { mAccessibilityTitleEnd = ending; }
    const std::string& GetAccessibilityTitleEnd() const { return mAccessibilityTitleEnd; }
    /// An item's screen-reader title: its name followed by the title ending.
    std::string GetItemAccessibilityTitle(const std::string& itemName) const;

    SmartFilledController* GetFilterController() const { return mController; }
    void SetUpdateWhileDisabled(bool update) { mUpdateWhileDisabled = update; }
    /// After a click on an item, the browser's result list takes the keyboard
    /// (the lists a user leaves for the presets at once: types, pictures).
    void SetFocusResultListAfterClick(bool focus) { mFocusResultListAfterClick = focus; }
    bool FocusesResultListAfterClick() const { return mFocusResultListAfterClick; }
    const std::vector<std::string>& GetNames() const { return mNames; }
    int GetHighlightedIndex() const { return mHighlighted; }
    /// The item under the pointer (-1: none).
    int GetHoveredIndex() const { return mHovered; }
    /// Tells "UpdateListenersColor" the colour of the list's title: the
    /// selected title colour while something is selected, else the plain one.
    void SendListenersColor();
    /// The selected names joined by ", " (empty when none is selected).
    const std::string& GetSelectionSummary() const { return mSummary; }
    /// The item's place in the list, empty for a hidden or unknown item.
    juce::Rectangle<int> GetItemBounds(int index) const;
    /// The extra last item's place, empty when the list has none or it is paged out.
    juce::Rectangle<int> GetLastElementBounds() const { return mLastElementBounds; }
    /// The first row shown (paging by "max-rows").
    int GetFirstRow() const { return mFirstRow; }
    bool IsShowingAll() const { return mShowAll; }
    const Style& GetStyle() const { return mStyle; }
    /// Shows or takes away the extra last item (laid out again when it changes).
    void SetLastElementShown(bool shown);
    bool IsLastElementShown() const { return mStyle.mLastElement; }

    /// From now on the list takes the size of its items.
    void InitAfterAllGUILoaded() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

protected:
    /// The item under a point of this component (-1: none).
    int ItemAt(juce::Point<int> position) const;
    /// Draws what an item shows inside its box (its name here), in the text colour.
    virtual void PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box, juce::Colour text);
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
    /// Lays the items out again (after the extra item changed its shape).
    void RelayOutItems()
    {
        LayOutItems();
        repaint();
    }

private:
    bool IsSelected(const std::string& name) const;
    bool IsMatching(const std::string& name) const;
    bool IsShown(const std::string& name) const;
    /// Places the items, then sizes the list to them.
    void LayOutItems();
    void PlaceItems();
    /// The list's height follows its shown rows ("bottom-padding" adds room
    /// under them); with "adapt-to-children-width" its width follows its one
    /// row.
    void SizeToItems();
    /// Rows the shown page takes (all rows unless paged).
    int ShownRowCount() const;
    /// Where the flow layout puts the shown items, then the extra item: each
    /// as wide as its text, a row wrapping when the next item does not fit.
    struct Place
    {
        int mRow = 0;
        int mX = 0;
        int mWidth = 0;
    };
    std::vector<Place> FlowPlaces() const;
    bool Flows() const { return mStyle.mItemsPerRow <= 0 || mStyle.mAttributes.adaptToChildrenWidth; }
    /// Rows the shown items and the extra item take.
    int RowCount() const;
    bool IsPaged() const { return mStyle.mMaxRows > 0 && !mShowAll; }
    /// What a click on the item asks of its category with "preview-panel":
    /// the item's centre on screen, its text, the pop-up's offset and whether
    /// it starts or ends its row.
    FilterItemDescription DescriptionRequest(int index) const;
    void RequestDescription(int index);
    /// Moves the first row by `rows` (kept in range), lays out and tells the paging signals.
    void ScrollRows(int rows);
    void EmitPagingState();
    void SetActiveTextColour(const std::string& text);
    void PaintSeparators(juce::Graphics& g) const;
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
    /// With "display-title-out-of-element", the item's name beside it in its title box.
    void PaintTitle(juce::Graphics& g, int index, bool selected) const;
    /// Whether the items show the text icon of their description ("icon-text", "icon-fontsize").
    bool ShowsIcon() const;
    juce::Font IconFont() const;
    /// The room the icon takes at the left of an item (0 without one).
    int IconRoom() const;
    /// The width of an item's text as it is drawn.
    int ItemTextWidth(const std::string& text, int itemHeight) const;

    Style mStyle;
    SmartFilledController* mController = nullptr;
    std::vector<std::string> mNames;
    std::vector<juce::Rectangle<int>> mItemBounds;
    juce::Rectangle<int> mLastElementBounds;
    int mFirstRow = 0;
    bool mShowAll = false;
    int mHighlighted = -1;
    int mHovered = -1;
    bool mOnlySelectedEnabled = false;
    /// Image paths found per name: each picture is looked up on disk once per list.
    mutable std::unordered_map<std::string, std::string> mImagePathCache;
    mutable std::unordered_map<std::string, juce::Image> mItemImages;
    bool mSizing = false;
    bool mGuiLoaded = false;
    bool mUpdateWhileDisabled = false;
    bool mFocusResultListAfterClick = false;
    std::string mSummary;
    bool mArrowKeysNavigation = false;
    std::string mAccessibilityTitleEnd;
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

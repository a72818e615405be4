#pragma once

#include <optional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "UserPresets/IPresetDragSource.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetBrowserController;
class ZoomableComponent;
class PresetBrowserModel;

/// One row of the preset result list as it is drawn.
struct SBrowserRow
{
    std::string mName;
    std::string mType;
    /// The third column: the sound designer or the bank.
    std::string mThird;
    bool mFavorite = false;
    bool mFeatured = false;
};

/// How a result list reaches the browser controller and its model (neither owned).
struct PresetsResultListController
{
    PresetBrowserController* mController = nullptr;
    PresetBrowserModel* mModel = nullptr;
};

/// The list of the presets that match the browser's search and filters
/// ("presetbrowserresultlist"): one row per preset with its name, its type
/// and a third column, a heart on liked rows (a click on it likes or
/// unlikes the row, or the whole selection when the row is selected) and a
/// star on featured ones. A click on a row asks its listener to load it; a
/// right click selects the row (unless it is already selected) and opens the
/// row menu (delete, tags, copy to a bank) without loading anything. The
/// listener also hears selection changes made by the user (never those made
/// through SetSelectedRow). The selected rows drag as presets
/// ("ROW_PRESET_DRAG") to a playlist, a tag or a preset slot. Message thread only.
class PresetBrowserResultList : public DeclarativeUI::SmartComponent,
                                public IPresetDragSource,
                                private juce::ListBoxModel
{
public:
    /// Row notices: kinds as the list reports them.
    enum RowKind : int
    {
        kDoubleClick = 0,
        kClick = 1,
        /// A right click: the row is selected and its menu opens.
        kContextClick = 2,
    };
    /// What the list shows: the name only, name and type, or a third column too.
    enum ColumnsMode : int
    {
        kNameOnly = 0,
        kNameAndType = 1,
        kThreeColumns = 2,
    };
    static constexpr int kDefaultFixedButtonWidth = 40;
    static constexpr const char* kDragDescription = "ROW_PRESET_DRAG";
    /// How far (pixels) the pointer moves from the press before the rows drag.
    static constexpr int kDragThreshold = 7;

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnRowActivated(int row, int kind) = 0;
        virtual void OnSelectionChanged() = 0;
        /// The rows whose heart was switched, each after the change.
        virtual void OnRowsFavoriteChanged(const std::map<int, SBrowserRow>& rows) { (void)rows; }
    };

    struct Style
    {
        int mRowHeight = 22;
        juce::Colour mBackground{0xFF18181C};
        juce::Colour mRowColour{0xFF202026};
        juce::Colour mAlternateColour{0xFF1C1C22};
        juce::Colour mSelectedColour{0xFF3A7BD5};
        juce::Colour mTextColour{0xFFE0E0E0};
        juce::Colour mTypeColour{0xFFA0A0A8};
        juce::Colour mHoverColour{0xFFFFFFFF};
        std::string mFont;
        float mFontSize = 13.0f;
        int mColumnsMode = kThreeColumns;
        /// Distance (unscaled) between the featured star and the name column's end.
        int mFixedButtonWidth = kDefaultFixedButtonWidth;
    };

    PresetBrowserResultList(const std::string& name, Style style,
                            PresetsResultListController controller = {});
    ~PresetBrowserResultList() override;

    /// Reads the list's look from its node (and its predefined style); the
    /// browser controller comes from the build's preset manager (none: the
    /// list shows rows but offers no menu).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// The columns mode the two attributes ask for: the name only wins.
    static int ColumnsModeOf(bool onlyName, bool onlyTwoColumns);
    /// "0 preset", "1 preset", "2 presets".
    static std::string RowCountText(std::size_t rows);

    void SetListener(IListener* listener) { mListener = listener; }
    /// Replaces every row; the selection is cleared and "NbPresetsChanged" emitted.
    void SetRows(std::vector<SBrowserRow> rows);
    const std::vector<SBrowserRow>& GetRows() const { return mRows; }
    /// Selects one row (-1: none) without telling the listener; with scroll
    /// the row is brought into view.
    void SetSelectedRow(int row, bool scroll);
    /// Makes the row visible; the selection stays as it is.
    void ScrollToRow(int row) { mList.scrollToEnsureRowIsOnscreen(row); }
    std::vector<int> GetSelectedRows() const;
    /// Sets the hearts of these rows (out of range skipped) and tells the listener.
    void SetFavorite(const std::vector<int>& rows, bool favorite);
    /// Shows a mark the controller has already stored; the listener is not told.
    void ShowFavoriteMark(int row, bool favorite);
    int GetColumnsMode() const { return mStyle.mColumnsMode; }
    /// The declared row height and text size at the editor's zoom.
    int GetRowHeight() const;
    juce::Font GetRowFont() const;
    /// The row's place in this component (empty when out of range or scrolled away).
    juce::Rectangle<int> GetRowBounds(int row) const;
    /// The heart's centre in a row's local x (the same for every row).
    int GetHeartCentreX() const;
    /// Whether a row-local x lies on the heart.
    bool IsOnHeart(int x) const;
    /// The code points of the liked, under-the-mouse and featured marks.
    struct MarkGlyphs
    {
        juce::juce_wchar mFilledHeart;
        juce::juce_wchar mOutlineHeart;
        juce::juce_wchar mFeatured;
    };
    /// The font the marks are drawn in, at their size, and their glyphs in it.
    struct Marks
    {
        juce::Font mFont;
        MarkGlyphs mGlyphs;
    };
    Marks GetMarks() const;
    /// Shows the first row at the top; the selection stays.
    void ScrollToTop() { mList.setVerticalPosition(0.0); }
    /// The first row shown at the top.
    int GetFirstShownRow() const { return mList.getRowContainingPosition(0, 0); }
    /// Makes the list visible and gives it the keyboard focus.
    void FocusList();
    /// What a screen reader reads: without a selection the number of presets
    /// found (after "<prefix> presets, " for a prefix), else the last chosen
    /// preset's name (", liked" when liked), applied when it changed or when
    /// forced. The reader hears it only while the list has the keyboard.
    void UpdateAccessibilityText(const std::string& prefix, bool force);
    /// With rows: row 0 selected (scrolled to, the listener told) and, when
    /// asked, reported clicked as a click on it would (which loads it); then,
    /// rows or not, the keyboard focus.
    void SelectFirstRowAndFocus(bool reportClick = true);
    /// The menu a right click opens for these rows (also for tests: no window needed).
    juce::PopupMenu BuildRowMenu(const std::vector<int>& rows);
    /// Toggles the tag on the rows' presets (added when one of them lacks it
    /// is not enough: removed only when the rows carry it).
    void ToggleTagOnRows(const std::string& tag, const std::vector<int>& rows);
    /// What a screen reader hears when a tag is set on or taken off presets.
    static std::string TagToggleAnnouncement(const std::vector<std::string>& paths, const std::string& tag,
                                             bool added);
    /// The digit of Ctrl+1...9 (main keys or number pad) that toggles a tag.
    static std::optional<int> TagShortcutDigit(const juce::KeyPress& key);

    // ---- IPresetDragSource: the rows of the drag under way ----------------------------------------
    std::string GetFirstDraggedPresetPath() const override;
    std::vector<DraggedPreset> GetDraggedPresets() const override;
    int GetDraggedPresetCount() const override { return static_cast<int>(mDraggedRows.size()); }
    bool IsDraggingRows() const { return mDragging; }
    /// Playlists offered in the row menu (off when the GUI does not use them).
    void SetPlaylistsEnabled(bool enabled) { mPlaylistsEnabled = enabled; }

    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    /// The keyboard coming to the rows: the screen reader's texts, then the count.
    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;
    /// Finds the GUI's shared message and text-input pop-ups.
    void InitAfterAllGUILoaded() override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& event) override;
    /// Below the last row a right click opens the menu of a selection of several rows.
    void backgroundClicked(const juce::MouseEvent& event) override;
    void selectedRowsChanged(int lastRowSelected) override;
    /// A column's share of the list's width, the share its text starts after
    /// and how its text is placed.
    struct ColumnShare
    {
        float mWidth;
        float mIconZone;
        juce::Justification mJustification;
    };
    /// The columns of the columns mode: {name, type, third}.
    std::vector<ColumnShare> ColumnShares() const;
    /// The rows a menu or a heart acts on: the selection when it holds the row (or two rows), else the row.
    std::vector<int> RowsActedOn(int row, bool needsRowInSelection) const;
    std::vector<std::string> PathsOf(const std::vector<int>& rows) const;
    void ShowRowMenu(int row);
    /// Starts dragging the selected rows (the first must name a preset).
    void StartDrag(const juce::MouseEvent& event);
    void OpenRecommendation();
    /// The menu's playlist entries: one per playlist, then "+ New Playlist".
    void AddPlaylistMenu(juce::PopupMenu& menu, const std::vector<std::string>& paths);
    std::vector<std::string> PlaylistNames() const;
    void ConfirmDelete(std::size_t count);
    void EmitRowCount();
    bool IsValidRow(int row) const { return row >= 0 && row < static_cast<int>(mRows.size()); }
    /// The row under the mouse from a mouse event of the rows: the rows it leaves and enters repaint.
    void FollowHoverRow(const juce::MouseEvent& event);

    Style mStyle;
    PresetsResultListController mBrowser;
    juce::ListBox mList;
    std::vector<SBrowserRow> mRows;
    int mHoverRow = -1; ///< the row under the mouse, -1 for none
    IListener* mListener = nullptr;
    bool mSelectingQuietly = false;
    /// The build's shared state, until the pop-ups are found in it.
    DeclarativeUI::SShared* mShared = nullptr;
    juce::Component::SafePointer<juce::Component> mMessagePopup;
    juce::Component::SafePointer<juce::Component> mTextInputPopup;
    /// The scrolling container the list is attached to, when there is one.
    juce::Component::SafePointer<ZoomableComponent> mScrollOwner;
    /// Whether the rows held the keyboard at the last focus change.
    bool mHadFocus = false;
    std::string mRowCountText;
    bool mPlaylistsEnabled = true;
    bool mDragging = false;
    std::vector<int> mDraggedRows;
    VoidSignal mStartDraggingPreset;
    VoidSignal mStartDraggingPresetRestricted;
    IntSignal mStartDraggingPresetList;
    VoidSignal mPresetDropped;
    VoidSignal mOpenRecommendation;
    VoidSignal mEscapePressed;
    VoidSignal mCreateNewPlaylist;
    StringSignal mRowCountChanged;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "UserPresets/IPresetDragSource.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/ISRows.h"
#include "widgets/ResultList.h"

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;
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

/// How a result list reaches the browser controller and its model (neither
/// owned; the list owns this adapter).
class PresetsResultListController
{
public:
    PresetsResultListController(PresetBrowserController* controller, PresetBrowserModel* model)
        : mController(controller), mModel(model)
    {
    }
    virtual ~PresetsResultListController() = default;
    virtual PresetBrowserModel* GetModel() const { return mModel; }
    PresetBrowserController* GetController() const { return mController; }

private:
    PresetBrowserController* mController = nullptr;
    PresetBrowserModel* mModel = nullptr;
};

/// The list of the presets that match the browser's search and filters: one
/// row per preset with its name, its type and a third column, a heart on
/// liked rows (a click on it likes or unlikes the row, or the whole
/// selection when the row is selected) and a star on featured ones. Rows,
/// selection, keys, hover and the drag of the selected rows are the result
/// list's; this list adds the preset texts and marks, the like and tag
/// shortcuts, the row menu (delete, tags, playlists, banks) and drags the
/// rows as presets ("ROW_PRESET_DRAG") to a playlist, a tag or a preset
/// slot. Message thread only.
class PresetsResultList : public ResultList,
                          public SRows<SBrowserRow>,
                          public IPresetDragSource,
                          public PopupsHelper
{
public:
    /// What the list shows: the name only, name and type, or a third column too.
    enum ColumnsMode : int
    {
        kNameOnly = 0,
        kNameAndType = 1,
        kThreeColumns = 2,
    };
    /// A click on a row (the result list's kinds; a right click selects the row and opens its menu).
    static constexpr int kClick = kLeftClick;
    static constexpr int kDefaultFixedButtonWidth = 40;
    static constexpr const char* kDragDescription = "ROW_PRESET_DRAG";

    class IListener : public ResultList::IListener
    {
    public:
        /// The rows whose heart was switched, each after the change.
        virtual void OnRowsFavoriteChanged(const std::map<int, SBrowserRow>& rows) = 0;
    };

    /// The list takes the controller adapter over (null: rows without a menu).
    PresetsResultList(const std::string& name, std::unique_ptr<PresetsResultListController> controller,
                      const ResultListParams& params, int columnsMode);
    ~PresetsResultList() override;

    /// The columns mode the two attributes ask for: the name only wins.
    static int ColumnsModeOf(bool onlyName, bool onlyTwoColumns);
    /// "0 preset", "1 preset", "2 presets".
    static std::string RowCountText(std::size_t rows);
    /// The question asked before the chosen presets are deleted:
    /// "Are you sure you want to delete 2 presets?", no "s" for one.
    static std::string DeleteQuestion(std::size_t count);
    /// What a screen reader hears when a tag is set on or taken off presets.
    static std::string TagToggleAnnouncement(const std::vector<std::string>& paths, const std::string& tag,
                                             bool added);

    /// Replaces every row; the selection is cleared without telling the
    /// listeners, then the rows-replaced notice.
    void SetRows(std::vector<SBrowserRow> rows);
    const std::vector<SBrowserRow>& GetRows() const { return Rows(); }
    /// Selects one row (-1: none) without telling the listeners; with scroll
    /// the row is brought into view.
    void SetSelectedRow(int row, bool scroll);
    /// Sets the hearts of these rows (out of range skipped) and tells the listeners.
    void SetFavorite(const std::vector<int>& rows, bool favorite);
    /// Shows a mark the controller has already stored; the listeners are not told.
    void ShowFavoriteMark(int row, bool favorite);
    void SetFixedButtonWidth(int width) { mFixedButtonWidth = width; }
    /// Playlists offered in the row menu (off when the GUI does not use them).
    void SetPlaylistsEnabled(bool enabled) { mPlaylistsEnabled = enabled; }
    /// The row's place in this component (empty when out of range or scrolled away).
    juce::Rectangle<int> GetRowBounds(int row) const;
    /// The heart's centre in the list's x (the same for every row).
    int GetHeartCentreX() const;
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
    void ScrollToTop();
    /// With rows: row 0 selected (scrolled to, the listeners told) and, when
    /// asked, reported clicked as a click on it would (which loads it); then,
    /// rows or not, the keyboard focus.
    void SelectFirstRowAndFocus(bool reportClick = true);
    /// What a screen reader reads: without a selection the number of presets
    /// found (after "<prefix> presets, " for a prefix), else the last chosen
    /// preset's name (", liked" when liked), applied when it changed or when
    /// forced. The reader hears it only while the list has the keyboard.
    void UpdateAccessibilityText(const std::string& prefix, bool force);
    /// The menu a right click opens for these rows (also for tests: no window needed).
    juce::PopupMenu BuildRowMenu(const std::vector<int>& rows);
    /// Toggles the tag on the rows' presets: removed when the rows carry it, else added.
    void ToggleTagOnRows(const std::string& tag, const std::vector<int>& rows);
    /// Where InitAfterAllGUILoaded finds the shared pop-ups.
    void SetShared(DeclarativeUI::SShared* shared) { mShared = shared; }

    // ---- The list's own operations -----------------------------------------------------------------
    virtual std::string GetDragDescription() const { return kDragDescription; }
    /// The tags the rows' presets carry, and the rows' preset files.
    struct RowsTags
    {
        std::set<std::string> mTags;
        std::vector<std::string> mPaths;
    };
    virtual RowsTags GetTagsOfRows(const std::vector<int>& rows) const;
    virtual void ShowContextMenu(const juce::MouseEvent& event);

    // ---- IPresetDragSource: the rows of the drag under way ----------------------------------------
    std::string GetFirstDraggedPresetPath() const override;
    std::vector<DraggedPreset> GetDraggedPresets() const override;
    int GetDraggedPresetCount() const override { return static_cast<int>(mDraggedRows.size()); }

    // ---- Overrides of the result list ------------------------------------------------------------
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void RowClicked(int kind, int row, int x, const juce::ModifierKeys& mods) override;
    void UpdateAccessibilityTitle(const std::string& text, int flag) override;
    int GetColumnTextWidth(int column) const override;
    void StartRowDrag(juce::DragAndDropContainer& container, const juce::Image& image,
                      juce::Point<int> offset) override;
    void NotifySelectionChanged(const std::vector<int>& rows) override;
    /// The rows-replaced notice.
    void Changed() override;

protected:
    PresetBrowserController* GetController() const
    {
        return mController != nullptr ? mController->GetController() : nullptr;
    }
    PresetBrowserModel* GetModel() const
    {
        return mController != nullptr ? mController->GetModel() : nullptr;
    }

private:
    bool IsValidRow(int row) const { return row >= 0 && row < GetRowCount(); }
    /// Whether an x lies on the heart.
    bool IsOnHeart(int x) const;
    /// The digit of Ctrl+1...9 (main keys or number pad) that toggles a tag.
    static std::optional<int> TagShortcutDigit(const juce::KeyPress& key);
    /// The preset files of the rows that name a preset.
    std::vector<std::string> PathsOf(const std::vector<int>& rows) const;
    void OpenRecommendation();
    /// The menu's playlist entries: one per playlist, then "+ New Playlist".
    void AddPlaylistMenu(juce::PopupMenu& menu, const std::vector<std::string>& paths);
    void ConfirmDelete(std::size_t count);
    void EmitRowCount();
    /// Each row cell as it is drawn: name, type, then the third text.
    static std::string CellText(const SBrowserRow& row, int column);

    std::unique_ptr<PresetsResultListController> mController;
    DeclarativeUI::SShared* mShared = nullptr;
    int mColumnsMode = kThreeColumns;
    /// Distance (unscaled) between the featured star and the name column's end.
    int mFixedButtonWidth = kDefaultFixedButtonWidth;
    bool mPlaylistsEnabled = true;
    /// Set while the selection changes without the listeners hearing it.
    bool mSelectingQuietly = false;
    std::string mRowCountText;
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

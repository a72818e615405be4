#pragma once

#include <algorithm>

#include "PresetBrowser/Database.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/SqlListBuilders.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

/// How a category's fixed extra condition compares.
enum FilterComparison : std::int32_t
{
    eFilterEqual = 0,
    eFilterNotEqual = 1,
};

/// The set-up of one filter category of the browser.
struct FilterSetup
{
    FilterSetup() = default;
    FilterSetup(std::string table, std::string column, std::string title, std::string alias)
        : mTable(std::move(table)), mColumn(std::move(column)), mTitle(std::move(title)),
          mAlias(std::move(alias))
    {
    }

    std::string mTable;  ///< category table, e.g. "Types_V2"
    std::string mColumn; ///< column of Preset_Id holding its key, e.g. "type_v2"
    std::string mTitle;  ///< display title; also the usage events' action
    std::string mAlias;  ///< the table's alias in the list queries
    std::string mExtraColumn;
    std::string mExtraValue; ///< a number: bound as an integer
    FilterComparison mExtraComparison = eFilterEqual;
    bool mSortNames = true;
    bool mMultiSelect = false;
};

/// The name "All" of categories that show an all entry.
extern const std::string kAllFilterEntry;

/// Texts appended in order, separated by `separator`.
std::string JoinTexts(const std::string& separator, const std::vector<std::string>& texts);

/// Appends the text and the bound values of `part`.
void AppendSql(SqlStatement& to, const SqlStatement& part);
void AppendSql(SqlStatement& to, const std::string& text);
/// Nothing for an empty condition; else " WHERE " for the first condition
/// and " AND " for the others, then the condition with its values.
void AppendWhereOrAnd(SqlStatement& where, const SqlStatement& condition);

/// One filter category of the preset browser: its names (from the database),
/// the user's selection, the names that still find presets, and the
/// condition its selection puts on the preset list. The filter-list views of
/// the browser bind to it from above through ISmartFilledView; it pushes its
/// names to them and receives their clicks. It owns none of them.
///
/// Every name reaches SQL as a bound value; the conditions it hands the
/// owner hold only keys read from the database (integers).
///
/// Threads: the message thread.
class SmartFilledController
{
public:
    SmartFilledController() = default;
    /// Bound views forget the category (they may outlive it).
    virtual ~SmartFilledController();
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;

    /// Copies the set-up, keeps the owner and loads the category's descriptions.
    virtual void Init(const FilterSetup& setup, PresetBrowserController* owner);
    /// Reads the category's descriptions again, in place of those read before
    /// (for an owner whose database was not yet filled when it set the category up).
    void ReloadDescriptions();

    /// The SQL of the category's name list: `prefix` (a WITH clause), the
    /// names of the category table under `joins` and `where` (whose values
    /// come with it), then the extra condition.
    virtual SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraSelect,
                                         const std::string& prefix) const;
    /// Runs the name-list SQL; with `pruneSelection` selected names that are
    /// gone from the list are dropped.
    virtual void RefreshNames(const SqlStatement& sql, bool pruneSelection);
    virtual void SortNames(std::vector<std::string>& names) const;
    /// Empties the selection (no usage event).
    virtual void ClearSelection(bool notify) { SetSelectedNames({}, notify); }
    /// The category's condition for the preset list; `joins` may receive joins.
    virtual void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins);
    /// Asks the owner to re-run the preset list.
    virtual void NotifySelectionChanged();
    virtual void SetCurrentIndex(int index, float position);
    virtual void ToggleCurrent();
    virtual std::vector<int> GetAvailableIndices() const;
    virtual std::vector<std::string> GetAvailableNames() const;
    virtual std::vector<int> GetMatchingIndices() const;
    virtual int StepAvailableIndex(int index, int step, bool singleStep) const;
    virtual std::string GetNameAt(int index) const;
    /// Called before a replacing click empties the selection.
    virtual void OnSelectionReplaced() {}
    virtual int IndexOfName(const std::string& name) const;

    // ---- Bound views ----------------------------------------------------------------------
    /// Binds a view (null and views bound already are ignored) and gives it the names.
    void AddView(ISmartFilledView* view);
    /// Forgets every bound view and the home view; they forget the category.
    virtual void ClearViews();
    /// A bound view is going away: it leaves every list that holds it.
    virtual void OnViewDeleted(ISmartFilledView* view);
    /// Gives every bound view, then the home view, the names.
    virtual void RefreshViews();
    /// One further view that gets the names only (no highlight, scrolling or images).
    virtual void SetHomeView(ISmartFilledView* view);
    ISmartFilledView* GetHomeView() const { return mHomeView; }
    const std::vector<ISmartFilledView*>& GetViews() const { return mViews; }
    /// The image of an item: the first bound view's non-empty answer.
    virtual std::string GetImageForName(const std::string& name) const;
    /// A view's item was clicked (after its ToggleName): a replacing click on a
    /// view that closes on click closes the filter panels; the result button
    /// follows the click's additive flag. `commandDown`: the Ctrl modifier.
    void OnItemClicked(bool closePanels, bool commandDown);
    /// The owner's browser panel gives its result list the keyboard (nothing without a panel).
    void FocusResultList() const;
    /// Asks the owner's browser panel to show the item with its stored
    /// description and image (nothing for a null item or without a panel).
    /// The view fills the item's place, text, value and row flags.
    void ShowItemDescription(const FilterItemDescription* item) const;

    /// Key look-up of `names` (bound) into "(column=k1<separator>column=k2)".
    void BuildWhereFromNames(const std::string& separator, SqlStatement& out,
                             const std::vector<std::string>& names);

    /// Stores the flag and shows, hides and enables the bound views by it.
    void SetChoosable(bool choosable);
    bool IsChoosable() const { return mChoosable; }
    bool HasAllEntry() const { return mShowAllEntry; }
    void SetAllEntry(bool show, bool hidden);
    /// A click on a name: a replacing click unless multi-select or `additive`.
    void ToggleName(const std::string& name, bool additive, bool notify);
    void SetSelectedNames(const std::vector<std::string>& names, bool notify);
    std::vector<std::string> GetSelectedNames() const { return {mSelected.begin(), mSelected.end()}; }
    bool IsMatchingName(const std::string& name) const { return mMatching.count(name) != 0; }
    void SetMatchingNames(const std::set<std::string>& names);
    void SetMatchingNamesFromList(const std::vector<std::string>& names);
    /// A name the user made in a list: listed last, selected and matching
    /// (every listed name then counts as matching), and the views refreshed.
    /// An empty name or one listed already changes nothing.
    void AddName(const std::string& name);
    bool IsNameAvailable(const std::string& name, bool allowEmpty) const;
    /// Whether a listed name can no longer be chosen. The views never dim or
    /// hide a selected name, so only a disabled filter makes its names so.
    bool IsNameUnavailable(const std::string& name) const
    {
        return !mEnabled && std::find(mNames.begin(), mNames.end(), name) != mNames.end();
    }

    const std::vector<std::string>& GetNames() const { return mNames; }
    const std::set<std::string>& GetMatchingNames() const { return mMatching; }
    const std::map<std::string, std::string>& GetDescriptions() const { return mDescriptions; }
    const std::string& GetTitle() const { return mTitle; }
    const std::string& GetAlias() const { return mAlias; }
    /// The browser controller the category belongs to (null before Init).
    PresetBrowserController* GetOwner() const { return mOwner; }
    int GetCurrentIndex() const { return mCurrentIndex; }

    bool mEnabled = true;
    bool mWantsMatchingNames = false;
    bool mAllowEmptyNames = true;
    bool mUseDisplayName = false;

protected:
    std::string NameColumn() const { return mUseDisplayName ? "display_name" : "name"; }
    Database* GetDatabase() const;

    PresetBrowserController* mOwner = nullptr;
    std::string mTable;
    std::string mColumn;
    std::string mTitle;
    std::string mAlias;
    std::string mExtraColumn;
    std::string mExtraValue;
    FilterComparison mExtraComparison = eFilterEqual;
    bool mSortNames = true;
    bool mMultiSelect = false;
    bool mChoosable = true;
    bool mShowAllEntry = false;
    bool mAllEntryHidden = false;
    int mCurrentIndex = -1;
    std::vector<std::string> mNames;
    std::set<std::string> mSelected;
    std::set<std::string> mMatching;
    std::map<std::string, std::string> mDescriptions;
    std::vector<ISmartFilledView*> mViews;
    ISmartFilledView* mHomeView = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib

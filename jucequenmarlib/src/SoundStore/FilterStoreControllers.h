#pragma once

#include "PresetBrowser/SmartFilledController.h"

namespace Quenmar::JuceQuenmarLib
{

class SoundStoreController;

/// A filter category of the store's genre tree: it knows the store
/// controller it belongs to (null when its owner is a plain browser), and a
/// changed selection rebuilds the store's lists.
///
/// Threads: the message thread.
class FilterStoreController : public SmartFilledController
{
public:
    void Init(const FilterSetup& setup, PresetBrowserController* owner) override;
    void NotifySelectionChanged() override;
    SoundStoreController* GetStore() const { return mStore; }

protected:
    /// The names of the genre tree below the listed packs: `alias` is the
    /// table the names come from, the packs are those of `where`.
    SqlStatement BuildTreeQuery(const std::string& joins, const SqlStatement& where, const std::string& alias,
                                const SqlStatement& extraSelect, const std::string& prefix,
                                const std::string& treeJoins) const;

    SoundStoreController* mStore = nullptr;
};

/// The sub-genres of the listed packs; its views show the sub-genres of the
/// chosen genres (and of the genres of chosen sub-genres), genre after genre.
class FilterSubgenresController : public FilterStoreController
{
public:
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    void RefreshViews() override;
    /// The items the views show (empty without a store or a choice).
    std::vector<std::string> GetShownNames() const;
};

/// The genres of the listed packs (in query order). Its condition carries
/// the sub-genre choice: a genre one of whose own sub-genres is chosen is
/// narrowed to that sub-genre.
class FilterGenresController : public FilterStoreController
{
public:
    explicit FilterGenresController(FilterSubgenresController& subgenres) : mSubgenres(subgenres) {}

    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    /// Genres keep the query's order.
    void SortNames(std::vector<std::string>& names) const override { (void)names; }
    /// Also empties the sub-genre choice.
    void ClearSelection(bool notify) override;
    void RefreshViews() override;
    /// A new genre starts with no sub-genre chosen.
    void OnSelectionReplaced() override;
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;

private:
    FilterSubgenresController& mSubgenres;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include "PresetBrowser/SmartFilledController.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Preset types, in the catalogue's display order; a selected type whose
/// subtype is selected too is represented by the subtype alone.
class FilterTypesController : public SmartFilledController
{
public:
    void SortNames(std::vector<std::string>& names) const override;
    void OnSelectionReplaced() override;
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;
    /// Its own views, then the subtypes filter's.
    void RefreshViews() override;
};

/// A view bound to the names of one group of a category (a type's subtypes,
/// a characteristic type's names); the view may be gone (null).
struct FilterTypeView
{
    std::string mName;
    ISmartFilledView* mView = nullptr;
};

/// Subtypes, grouped by their type; with a type selected, navigation runs
/// over that type's subtypes.
class FilterSubtypesController : public SmartFilledController
{
public:
    ~FilterSubtypesController() override;
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    std::vector<std::string> GetSubtypesOfType(const std::string& type) const;
    std::vector<int> GetAvailableIndices() const override;
    int StepAvailableIndex(int index, int step, bool singleStep) const override;
    std::string GetNameAt(int index) const override;
    /// Main views: the subtypes of the selected types (and of the types of
    /// the selected subtypes); type views: the subtypes of their type.
    void RefreshViews() override;
    void SetCurrentIndex(int index, float position) override;
    void OnViewDeleted(ISmartFilledView* view) override;
    void ClearViews() override;
    /// Binds a view showing the subtypes of `type`, replacing one bound to that type.
    void AddTypeView(const std::string& type, ISmartFilledView* view);
    const std::vector<FilterTypeView>& GetTypeViews() const { return mTypeViews; }

private:
    /// The subtypes of the selected type when one is selected (else none).
    std::optional<std::vector<std::string>> SelectedTypeSubtypes() const;
    std::vector<FilterTypeView> mTypeViews;
    std::vector<std::pair<std::string, std::vector<std::string>>> mSubtypeGroups;
};

/// Characteristics (multi-select), listed per characteristic type; the
/// selection combines with AND in the preset list.
class FilterCharacteristicsController : public SmartFilledController
{
public:
    ~FilterCharacteristicsController() override;
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;
    const std::map<std::string, std::vector<std::string>>& GetNamesByType() const { return mNamesByType; }
    std::size_t GetSelectedCount() const { return mSelected.size(); }

    /// Type views get the names of the type their binding name ends with.
    void RefreshViews() override;
    void ClearViews() override;
    void OnViewDeleted(ISmartFilledView* view) override;
    /// Binds a view to a characteristic type ("List Characteristics Styles
    /// Filter" shows the names of "Styles").
    void AddTypeView(const std::string& name, ISmartFilledView* view);
    void SetCurrentIndex(int index, float position) override;
    /// Navigation runs over the current type's names when it has any.
    void SetCurrentType(const std::string& type) { mCurrentType = type; }
    const std::string& GetCurrentType() const { return mCurrentType; }
    std::vector<int> GetAvailableIndices() const override;
    std::vector<std::string> GetAvailableNames() const override;
    int StepAvailableIndex(int index, int step, bool singleStep) const override;
    std::string GetNameAt(int index) const override;
    int IndexOfName(const std::string& name) const override;
    const std::vector<FilterTypeView>& GetTypeViews() const { return mTypeViews; }

private:
    /// The names of the current type (empty when it has none).
    const std::vector<std::string>& CurrentTypeNames() const;
    std::vector<FilterTypeView> mTypeViews;
    std::map<std::string, std::vector<std::string>> mNamesByType;
    std::string mCurrentType;
};

/// Sound designers, the prolific ones first (by their number of presets).
class FilterDesignersController : public SmartFilledController
{
public:
    /// Designers with fewer presets than this are not listed.
    static constexpr std::int64_t kMinListedPresets = 15;

    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    void SortNames(std::vector<std::string>& names) const override;

private:
    std::vector<std::pair<std::string, std::int64_t>> mDesignerCounts;
};

/// The instrument variations ("Instruments"), by display name.
class FilterVariationsController : public SmartFilledController
{
public:
    FilterVariationsController() { mUseDisplayName = true; }
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;
    /// The image of the instrument's canonical name.
    std::string GetImageForName(const std::string& name) const override;
};

/// Banks: the "Factory" bank last, then factory banks before user banks.
/// Banks of the sound store bring their icon into the views' image folder.
class PacksController : public SmartFilledController
{
public:
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    std::string GetImageForName(const std::string& name) const override;
    /// The home view shows no banks while the only one is "Factory".
    void RefreshViews() override;
    void SetHomeView(ISmartFilledView* view) override;
    const std::map<std::string, int>& GetStorePacks() const { return mStorePacks; }
    const std::string& GetStoreIconsFolder() const { return mStoreIconsFolder; }

protected:
    std::map<std::string, int> mStorePacks;
    std::string mStoreIconsFolder;

private:
    std::vector<std::string> HomeNames() const;
};

} // namespace Quenmar::JuceQuenmarLib

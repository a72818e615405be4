#pragma once

#include "PresetBrowser/SmartFilledController.h"

#include <map>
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
};

/// Subtypes, grouped by their type; with a type selected, navigation runs
/// over that type's subtypes.
class FilterSubtypesController : public SmartFilledController
{
public:
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    std::vector<std::string> GetSubtypesOfType(const std::string& type) const;
    std::vector<int> GetAvailableIndices() const override;
    int StepAvailableIndex(int index, int step, bool singleStep) const override;
    std::string GetNameAt(int index) const override;

private:
    /// The subtypes of the selected type when one is selected (else none).
    const std::vector<std::string>* SelectedTypeSubtypes() const;
    std::vector<std::pair<std::string, std::vector<std::string>>> mSubtypeGroups;
};

/// Characteristics (multi-select), listed per characteristic type; the
/// selection combines with AND in the preset list.
class FilterCharacteristicsController : public SmartFilledController
{
public:
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;
    const std::map<std::string, std::vector<std::string>>& GetNamesByType() const { return mNamesByType; }
    std::size_t GetSelectedCount() const { return mSelected.size(); }

private:
    std::map<std::string, std::vector<std::string>> mNamesByType;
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
};

/// Banks: the "Factory" bank last, then factory banks before user banks.
class PacksController : public SmartFilledController
{
public:
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
};

} // namespace Quenmar::JuceQuenmarLib

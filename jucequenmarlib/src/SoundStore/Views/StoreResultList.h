#pragma once

// The store's preset list and its column header: the presets that the
// store's filters and search select, with their name, designer, instrument
// and type. Drawing, scrolling, selection and keys are the general list's;
// the store controller's query replaces the rows. Message thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "widgets/ISRows.h"
#include "widgets/ResultList.h"
#include "widgets/ResultListHeader.h"

namespace Quenmar::JuceQuenmarLib
{

class SoundStoreController;

namespace DeclarativeUI
{
class SShared;
}

/// One preset of the store's list.
struct StoreResultListRow
{
    std::string mName;
    std::string mPack;
    std::string mType;
    std::string mSoundDesigner;
    std::string mInstrument;
    std::string mFilePath;
    std::int32_t mPresetKey = 0;
};

/// The columns: 0 name, 1 designer, 2 instrument, 3 type; 4, never shown, the pack.
namespace StoreResultColumns
{
constexpr int kName = 0;
constexpr int kDesigner = 1;
constexpr int kInstrument = 2;
constexpr int kType = 3;
constexpr int kPack = 4;
constexpr int kShown = 4;
} // namespace StoreResultColumns

/// A cell's text; empty for a column outside 0..4.
std::string StoreResultCellText(const StoreResultListRow& row, int column);

/// The store controller's current result rows in the list's form.
std::vector<StoreResultListRow> StoreRowsOf(const SoundStoreController& controller);

/// "storeresultlistheader": the titles of the store's four columns.
class StoreResultListHeader : public ResultListHeader
{
public:
    StoreResultListHeader(const std::string& name, const ResultListParams& params);
    static std::unique_ptr<StoreResultListHeader>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
};

/// "storeresultlist": the store's preset rows.
class StoreResultList : public ResultList
{
public:
    StoreResultList(const std::string& name, const ResultListParams& params);
    ~StoreResultList() override;
    static std::unique_ptr<StoreResultList> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    /// Replaces every row: no row is selected afterwards (also when the
    /// selected preset is still listed), the list is laid out again and
    /// "ListChanged" is emitted.
    void SetRows(std::vector<StoreResultListRow> rows);
    const std::vector<StoreResultListRow>& GetRowRecords() const { return mRowSource.Rows(); }
    bool IsUpdating() const { return mUpdating; }

private:
    SRows<StoreResultListRow> mRowSource;
    bool mUpdating = false;
};

} // namespace Quenmar::JuceQuenmarLib

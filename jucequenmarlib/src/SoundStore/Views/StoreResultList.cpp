#include "SoundStore/Views/StoreResultList.h"

#include "SoundStore/SoundStoreController.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

struct StoreColumn
{
    const char* mTitle;
    float mWidth;
    float mInset;
};

/// Fractions of the width inside the side margins; the widths fill it.
constexpr StoreColumn kColumns[StoreResultColumns::kShown] = {
    {"Name", 0.28f, 0.005f},
    {"Designer", 0.24f, 0.0f},
    {"Instrument", 0.24f, 0.0f},
    {"Type", 0.24f, 0.0f},
};

std::vector<ColumnDescription> MakeColumns(bool header)
{
    std::vector<ColumnDescription> columns(StoreResultColumns::kShown);
    for (int i = 0; i < StoreResultColumns::kShown; ++i)
    {
        ColumnDescription& column = columns[static_cast<std::size_t>(i)];
        column.widthRatio = kColumns[i].mWidth;
        column.insetRatio = kColumns[i].mInset;
        column.justification = juce::Justification::centredLeft;
        if (header)
            column.SetTitles({kColumns[i].mTitle});
    }
    return columns;
}

} // namespace

std::string StoreResultCellText(const StoreResultListRow& row, int column)
{
    switch (column)
    {
    case StoreResultColumns::kName:
        return row.mName;
    case StoreResultColumns::kDesigner:
        return row.mSoundDesigner;
    case StoreResultColumns::kInstrument:
        return row.mInstrument;
    case StoreResultColumns::kType:
        return row.mType;
    case StoreResultColumns::kPack:
        return row.mPack;
    default:
        return {};
    }
}

std::vector<StoreResultListRow> StoreRowsOf(const SoundStoreController& controller)
{
    std::vector<StoreResultListRow> rows;
    for (const PresetResultRow& result : controller.GetModel().GetResultRows())
    {
        StoreResultListRow row;
        row.mName = result.mId.mName;
        row.mPack = result.mId.mPack;
        row.mType = result.mId.mType.empty() ? result.mId.mLegacyType : result.mId.mType;
        row.mSoundDesigner = result.mId.mSoundDesigner;
        row.mInstrument = controller.GetInstrumentDisplayName(result.mId);
        row.mFilePath = result.mFilePath;
        row.mPresetKey = static_cast<std::int32_t>(result.mKey);
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- Header ---------------------------------------------------------------------------------

StoreResultListHeader::StoreResultListHeader(const std::string& name, const ResultListParams& params)
    : ResultListHeader(name, params)
{
    mTitle.clear();
    mColumns = MakeColumns(true);
}

std::unique_ptr<StoreResultListHeader> StoreResultListHeader::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    return std::make_unique<StoreResultListHeader>(name, ResultListParams::FromXML(node, shared, name));
}

// ---- List -----------------------------------------------------------------------------------

StoreResultList::StoreResultList(const std::string& name, const ResultListParams& params)
    : ResultList(name, params, mRowSource), mRowSource(StoreResultCellText)
{
    mRowSource.SetChangedHandler([this] { repaint(); });
    mColumns = MakeColumns(false);
}

StoreResultList::~StoreResultList()
{
    mRowSource.Rows().clear();
}

std::unique_ptr<StoreResultList> StoreResultList::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    return std::make_unique<StoreResultList>(name, ResultListParams::FromXML(node, shared, name));
}

void StoreResultList::SetRows(std::vector<StoreResultListRow> rows)
{
    mRowSource.Rows() = std::move(rows);
    ClearSelection();
    SetHoveredRow(-1);
    mUpdating = true;
    LayoutChildren();
    ResizeToContent();
    mUpdating = false;
    mRowSource.Changed();
    EmitListChanged();
}

} // namespace Quenmar::JuceQuenmarLib

// The comparison sheet of the presets selected in the browser's result list:
// one column a preset, the rows in which they differ in compare mode.
#include "PresetBrowser/SoundDesign/CsvTable.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "stlutils/PathUtils.h"
#include "stlutils/Version.h"

#include <boost/filesystem.hpp>

#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{

constexpr std::int32_t kOlderHostInstrumentId = 1;
const std::string kSectionRule = "\n----------------\n";

std::string VariationName(const PresetDataId& id)
{
    const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(id.mInstrumentId);
    if (variation == nullptr || id.mVariationIdx < 0 ||
        static_cast<std::size_t>(id.mVariationIdx) >= variation->mNames.size())
    {
        return {};
    }
    return variation->mNames[static_cast<std::size_t>(id.mVariationIdx)];
}

std::string JoinedProductIds(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return text;
}

void AddInfoRows(CsvTable& table, const PresetDataId& id, std::size_t column)
{
    AddTableRow(table.mInfo, "Bank", column, id.mPack);
    // The short name where the catalogue has one, else the table name (no display suffix).
    AddTableRow(table.mInfo, "Instrument", column,
                GetInstrumentAlias(static_cast<unsigned>(id.mInstrumentId)));
    AddTableRow(table.mInfo, "Version", column, id.mInstrumentVersion);
    AddTableRow(table.mInfo, "Variation", column, VariationName(id));
    AddTableRow(table.mInfo, "Sound Designer", column, id.mSoundDesigner);
    AddTableRow(table.mInfo, "Factory", column, id.mIsFactory ? "Yes" : "No");
    AddTableRow(table.mInfo, "Favorite", column, id.mIsFavorite ? "Yes" : "No");
    AddTableRow(table.mInfo, "Mode", column, id.mMode != 0 ? "Multi" : "Single");
    AddTableRow(table.mInfo, "Comment", column, id.mComment);
    AddTableRow(table.mInfo, "Timestamp", column, std::to_string(id.mSaveTime));
    AddTableRow(table.mInfo, "Store Product Id", column, JoinedProductIds(id.mProductIds));
}

void AddMetadataRows(CsvTable& table, const PresetDataId& id, std::size_t column)
{
    for (const auto& [key, value] : id.mMetadata)
    {
        if (key != "Characteristics")
        {
            AddTableRow(table.mMetadata, key, column, value);
            continue;
        }
        std::size_t start = 0;
        while (start <= value.size())
        {
            const std::size_t end = std::min(value.find(';', start), value.size());
            const std::string item = value.substr(start, end - start);
            start = end + 1;
            if (item.empty())
            {
                continue;
            }
            const std::size_t comma = item.find(',');
            AddTableRow(table.mMetadata, item.substr(0, comma), column,
                        comma == std::string::npos ? std::string() : item.substr(comma + 1));
        }
    }
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

bool SoundDesignerModeController::TakesComparedEntry(const std::string& name, unsigned slot, bool host,
                                                     std::string& shownName) const
{
    const std::string& prefix1 = SlotPrefix(1);
    const std::string& prefix2 = SlotPrefix(2);
    shownName = name;
    if (slot == 0)
    {
        return !host || (!StartsWith(name, prefix1) && !StartsWith(name, prefix2));
    }
    const std::string& prefix = slot == 1 ? prefix1 : prefix2;
    if (!StartsWith(name, prefix))
    {
        return false;
    }
    shownName = name.substr(prefix.size());
    return true;
}

const std::string& SoundDesignerModeController::SlotPrefix(unsigned slot)
{
    static const std::string prefix1 = GetSlotParamPrefix(1, kMultiHostInstrumentId).first;
    static const std::string prefix2 = GetSlotParamPrefix(2, kMultiHostInstrumentId).first;
    return slot == 1 ? prefix1 : prefix2;
}

void SoundDesignerModeController::AddPresetColumn(CsvTable& table, const PresetData& record,
                                                  const PresetDataId& id, unsigned slot, std::size_t column)
{
    AddTableName(table, column, id.mName);
    AddInfoRows(table, id, column);
    AddMetadataRows(table, id, column);

    const bool host = IsHostPreset(record.mId);
    const Version version = ParseVersion(id.mInstrumentVersion);
    const ParamVersion paramVersion{version.mMajor, version.mMinor, version.mPatch};
    std::string name;
    for (const auto& [key, value] : record.mParams)
    {
        if (TakesComparedEntry(key, slot, host, name))
        {
            const auto [title, text] =
                mPresetManager->GetParamDisplayText(id.mInstrumentId, name, value, paramVersion);
            AddTableRow(table.mParameters, {title, name}, column, text);
        }
    }
    IPresetParamWrapper* wrapper = mPresetManager->GetPresetParamWrapper();
    const ParameterNameAt nameAt = [wrapper](std::uint32_t index)
    { return wrapper != nullptr ? wrapper->GetParamKey(index) : std::string(); };
    for (const auto& [key, value] : record.mData)
    {
        if (TakesComparedEntry(key, slot, host, name))
        {
            AddTableRow(table.mDataParameters,
                        {mPresetManager->GetParamDisplayName(id.mInstrumentId, name), name}, column,
                        FormatDataValue(name, value, nameAt));
        }
    }
}

bool SoundDesignerModeController::IsHostPreset(const PresetDataId& id)
{
    return id.mInstrumentId == kMultiHostInstrumentId || id.mInstrumentId == kOlderHostInstrumentId;
}

SoundDesignerModeController::ResultSelection SoundDesignerModeController::TakeResultListSelection() const
{
    const PresetBrowserController* browser =
        mPresetManager != nullptr ? mPresetManager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr || !browser->IsListActivated())
    {
        return std::nullopt;
    }
    const PresetBrowserModel& model = browser->GetModel();
    return model.GetFilePathsAt(model.mSelectedRows);
}

void SoundDesignerModeController::ExportSelectionToCsv(const boost::filesystem::path& path, bool compare,
                                                       const ResultSelection& selection)
{
    SetStatus(eStatusBusy, "Exporting to CSV...");
    RequireBrowserController();
    if (!selection)
    {
        SetStatus(eStatusError, "Unable to get presets from the result list selection");
        return;
    }
    const std::vector<std::string>& paths = *selection;
    if (compare && paths.size() < 2)
    {
        SetStatus(eStatusError, "Need to select at least 2 presets in the result list.");
        return;
    }
    if (paths.empty())
    {
        SetStatus(eStatusError, "Need to select at least 1 preset in the result list.");
        return;
    }

    CsvTable hostTable;
    CsvTable part1Table;
    CsvTable part2Table;
    std::vector<std::string> names;
    std::vector<std::string> failures;
    bool hostSeen = false;
    for (std::size_t column = 0; column < paths.size(); ++column)
    {
        PresetData preset;
        if (!PresetData::ReadPresetFile(paths[column], preset, PresetData::eReadConvert))
        {
            failures.push_back(GetFileNameFromPath(paths[column]));
            continue;
        }
        names.push_back(preset.mId.mName);
        if (!IsHostPreset(preset.mId))
        {
            AddPresetColumn(part1Table, preset, preset.mId, 0, column);
            continue;
        }
        hostSeen = true;
        AddPresetColumn(hostTable, preset, preset.mId, 0, column);
        CsvTable* partTables[] = {&part1Table, &part2Table};
        for (std::size_t part = 0; part < preset.mChildren.size() && part < 2; ++part)
        {
            if (preset.mChildren[part].mInstrumentId != 0)
            {
                AddPresetColumn(*partTables[part], preset, preset.mChildren[part],
                                static_cast<unsigned>(part + 1), column);
            }
        }
    }
    if (!failures.empty())
    {
        std::string list;
        for (std::size_t i = 0; i < failures.size(); ++i)
        {
            list += (i == 0 ? "" : ", ") + failures[i];
        }
        SetStatus(eStatusError, "Failed to read " + list);
        return;
    }

    const bool twoWay = compare && names.size() == 2;
    if (compare)
    {
        for (CsvTable* table : {&hostTable, &part1Table, &part2Table})
        {
            if (table == &part1Table || hostSeen)
            {
                CompareTable(*table, names.size(), twoWay);
            }
        }
    }
    std::ofstream file(path.string(), std::ios::trunc);
    if (!file.is_open())
    {
        SetStatus(eStatusError, "Error when trying to open file");
        return;
    }
    if (hostSeen)
    {
        file << "Preset";
        for (const std::string& name : names)
        {
            file << ',' << QuoteCsvCell(name);
        }
        file << '\n' << kSectionRule;
        WriteCsvSection(file, "Corvane Preset", hostTable, twoWay);
        const std::pair<const char*, const CsvTable*> parts[] = {{"Part 1 Preset", &part1Table},
                                                                 {"Part 2 Preset", &part2Table}};
        for (const auto& [title, table] : parts)
        {
            const bool named = std::any_of(table->mNames.begin(), table->mNames.end(),
                                           [](const CsvCell& name) { return name && !name->empty(); });
            if (named)
            {
                file << kSectionRule;
                WriteCsvSection(file, title, *table, twoWay);
            }
        }
    }
    else
    {
        WriteCsvSection(file, "Preset", part1Table, twoWay);
    }
    file.close();
    if (!file)
    {
        SetStatus(eStatusError, "Error when trying to write file");
        return;
    }
    SetStatus(eStatusSuccess, "Export done");
}

void SoundDesignerModeController::CompareTable(CsvTable& table, std::size_t count, bool twoWay)
{
    RemoveUniformRows(table.mInfo, count);
    RemoveUniformRows(table.mMetadata, count);
    RemoveUniformRows(table.mParameters, count);
    RemoveUniformRows(table.mDataParameters, count);
    if (twoWay)
    {
        MoveIncompleteRows(table.mParameters, table.mAddedParameters, count);
        MoveIncompleteRows(table.mDataParameters, table.mAddedDataParameters, count);
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

// Preset filters that fill the browser's result list with presets the normal
// filters cannot find.
#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/ParameterComparison.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "stlutils/NumberText.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr int kAnyMode = 2;
constexpr int kFactoryOnly = 0;
/// The part of a host preset whose parameters the parameter filter reads.
constexpr std::int32_t kFilteredHostPart = 1;
const std::string kAllDesigners = "ALL";
} // namespace

std::vector<PresetDataId> SoundDesignerModeController::GetAllPresets()
{
    SetStatus(eStatusProgress, "Getting all presets... ");
    PresetBrowserController& browser = RequireBrowserController();
    const int instrument = BrowserInstrumentFilter();
    std::vector<PresetDataId> presets;
    for (const std::string& bank : GetPackNames())
    {
        std::vector<PresetDataId> factory =
            browser.GetPresetsByTypesAndPacks(kAnyMode, bank, kFactoryOnly, "", instrument, "", {}, false);
        presets.insert(presets.end(), factory.begin(), factory.end());
    }
    return presets;
}

bool SoundDesignerModeController::MakeResultRow(const PresetDataId& id, PresetResultRow& row)
{
    row.mId = id;
    row.mFilePath = GetPresetPathOf(id);
    row.mKey =
        row.mFilePath.empty() ? 0 : RequireBrowserController().GetModel().GetPresetKeyFromPath(row.mFilePath);
    if (row.mKey == 0)
    {
        PresetLog::Log("preset", LogLevel::Error, "No database entry for the matching preset ", id.mName,
                       " of bank ", id.mPack);
        return false;
    }
    return true;
}

void SoundDesignerModeController::PublishResultRows(std::vector<PresetResultRow> rows,
                                                    const std::function<void()>& before)
{
    PresetBrowserController& browser = RequireBrowserController();
    const std::string status = std::to_string(rows.size()) + " presets match. See the result list";
    RunWithMessageManagerLock(
        [&]
        {
            if (before)
            {
                before();
            }
            PresetBrowserModel& model = browser.GetModel();
            model.ClearResults();
            browser.ClearResultSelection();
            std::vector<PresetResultRow>& shown = model.GetResultRowsForUpdate();
            shown.insert(shown.end(), std::make_move_iterator(rows.begin()),
                         std::make_move_iterator(rows.end()));
            SetStatus(eStatusSuccess, status);
            browser.RefreshPresetList(false, false);
            // The browser's selection handler brings the selection, the count and
            // the selection signals in line with the new rows.
            if (IPresetBrowserPanel* panel = browser.GetBrowserPanel())
            {
                panel->OnResultSelectionChanged();
            }
        });
}

void SoundDesignerModeController::FilterBySoundDesigner(const std::string& designer)
{
    SetStatus(eStatusProgress, "Filtering all the presets with sound designer " + designer);
    std::vector<PresetResultRow> rows;
    for (const PresetDataId& id : GetAllPresets())
    {
        PresetResultRow row;
        if ((designer == kAllDesigners || id.mSoundDesigner == designer) && MakeResultRow(id, row))
        {
            rows.push_back(std::move(row));
        }
    }
    if (rows.empty())
    {
        SetStatus(eStatusProgress, "No preset match");
        return;
    }
    PublishResultRows(std::move(rows), nullptr);
}

std::string SoundDesignerModeController::FilterParameterKey(const std::string& name) const
{
    if (!IsHostInstrument())
    {
        return name;
    }
    return GetSlotParamPrefix(kFilteredHostPart, kMultiHostInstrumentId).first + name;
}

void SoundDesignerModeController::FilterByParameter(const std::string& name, int code, float number)
{
    SetStatus(eStatusProgress, "Filtering all the presets for the parameter " + name);
    const std::string key = FilterParameterKey(name);
    RequireBrowserController();
    std::vector<PresetResultRow> rows;
    std::vector<float> values;
    for (const PresetDataId& id : GetSelectedPresets())
    {
        PresetData preset;
        std::string path;
        if (!ReadSelectedPreset(id, preset, path))
        {
            continue;
        }
        const auto value = preset.mParams.find(key);
        PresetResultRow row;
        if (value != preset.mParams.end() && MatchesComparison(code, value->second, number) &&
            MakeResultRow(id, row))
        {
            rows.push_back(std::move(row));
            values.push_back(value->second);
        }
    }
    if (rows.empty())
    {
        SetStatus(eStatusProgress, "No preset match");
        return;
    }
    std::vector<std::string> names;
    for (const PresetResultRow& row : rows)
    {
        names.push_back(row.mId.mName);
    }
    PublishResultRows(std::move(rows),
                      [this, &key, &names, &values] { WriteParameterFile(key, names, values); });
}

void SoundDesignerModeController::WriteParameterFile(const std::string& key,
                                                     const std::vector<std::string>& names,
                                                     const std::vector<float>& values)
{
    // The key is typed by the user and names the file: it must stay a plain
    // file name inside the export folder.
    if (key.empty() || key == "." || key == ".." || key.find_first_of("/\\") != std::string::npos)
    {
        PresetLog::Log("preset", LogLevel::Error, "The parameter name ", key,
                       " cannot name a file: the list of matches is not written");
        return;
    }
    std::ofstream file(GetExportFolder() + "/" + key + ".csv", std::ios::trunc);
    if (!file.is_open())
    {
        return;
    }
    file << "Preset,Value\n";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        file << PackExportTexts::QuoteField(names[i], ',') << ',' << FormatGeneral(values[i]) << '\n';
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

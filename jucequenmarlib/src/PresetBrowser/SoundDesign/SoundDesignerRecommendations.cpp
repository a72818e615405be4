// The recommendation lists: the presets a sound-recommendation data set must cover.
#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr int kJsonIndent = 4;
} // namespace

std::vector<PresetDataId> SoundDesignerModeController::GetRecommendationPresets(bool all)
{
    if (all)
    {
        const bool effect = mInstrumentId >= 0 && static_cast<unsigned>(mInstrumentId) < kInstrumentCount &&
                            InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(mInstrumentId));
        return effect ? std::vector<PresetDataId>() : GetAllPresets();
    }
    if (IsUsingResultList() || GetPackName().empty())
    {
        return {};
    }
    return GetSelectedPresets();
}

bool SoundDesignerModeController::GenerateRecommendationLists(const boost::filesystem::path& folder, bool all,
                                                              bool check, bool dataSet, bool forceFalse)
{
    const std::vector<PresetDataId> presets = GetRecommendationPresets(all);
    const std::string bank = GetPackName();
    const std::string total = std::to_string(presets.size());
    std::vector<std::string> lines;
    bool cancelled = false;
    std::size_t processed = 0;
    for (const PresetDataId& id : presets)
    {
        if (IsCancelRequested())
        {
            SetProgress(1.0);
            SetStatus(eStatusProgress,
                      "Generation cancelled, done " + std::to_string(processed) + "/" + total);
            cancelled = true;
            break;
        }
        ++processed;
        SetProgress(static_cast<double>(processed) / static_cast<double>(presets.size()));
        SetStatus(eStatusProgress,
                  "Generating " + bank + "/" + id.mName + " - " + std::to_string(processed) + " / " + total);
        lines.push_back(PackExportTexts::RecommendationLine(bank, id));
    }

    const boost::filesystem::path listFolder = folder / "recommendation";
    if (dataSet)
    {
        // No audio analysis runs here: the data set stays an empty document.
        const nlohmann::json document;
        std::ofstream out((listFolder / "dataset_mfcc.json").generic_string(), std::ios::trunc);
        out << document.dump(kJsonIndent);
    }
    bool listWritten = true;
    // The bank name comes from the presets' files and names the list: it may not lead out of its folder.
    const bool nameable = bank.empty() || IsSafePathElement(bank);
    if (processed > 0 && !nameable)
    {
        PresetLog::Log("preset", LogLevel::Error, "The bank name ", bank,
                       " cannot name a recommendation list: the list is not written");
        listWritten = false;
    }
    else if (processed > 0)
    {
        std::ofstream out((listFolder / (bank + (check ? "_CHECKED" : "_GENERATED") + ".txt")).string(),
                          std::ios::trunc);
        for (const std::string& line : lines)
        {
            out << line << '\n';
        }
        out.close();
        listWritten = static_cast<bool>(out);
    }

    if (!cancelled)
    {
        if (check && lines.empty())
        {
            SetStatus(eStatusSuccess, "OK");
        }
        else if (check)
        {
            SetStatus(eStatusProgress, "Failed to generate " + std::to_string(lines.size()) + " files");
        }
        else
        {
            SetStatus(eStatusSuccess, "Generated " + std::to_string(processed) + " / " + total + " files");
        }
    }
    if (forceFalse)
    {
        return false;
    }
    // A check run succeeds when nothing is left to generate; a generation run
    // when it went through and its list is on disk.
    return check ? processed == 0 : !cancelled && listWritten;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

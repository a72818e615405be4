#include "Samples/PresetSampleAdapter.h"

#include "Samples/SamplesLog.h"

namespace Quenmar::JuceQuenmarLib
{

void AdaptPresetSamplesForExport(ISampleExportInfoSource& source, PresetData& preset,
                                 std::vector<FileToExport>& files, bool inApp)
{
    SampleExportInfo info;
    if (!source.GetSampleExportInfo(preset.mId.mInstrumentId, info))
        return;
    std::vector<SampleFileEntry> entries;
    CollectSamplesForExport(preset, entries, info, std::string(), inApp);
    for (const SampleFileEntry& entry : entries)
        files.push_back({entry.mSource, entry.mDestination.generic_string(), entry.mBase});
}

void AdaptPresetSamplesForImport(ISampleExportInfoSource& source, PresetData& preset,
                                 std::vector<FileToImport>& files)
{
    SampleExportInfo info;
    if (!source.GetSampleExportInfo(preset.mId.mInstrumentId, info))
    {
        if (!files.empty())
            SamplesLog::Log("preset", LogLevel::Warning,
                            "The preset's instrument takes no samples: ", files.size(),
                            " carried files dropped");
        files.clear();
        return;
    }
    ImportPresetSamples(preset, files, info, std::string());
}

PresetFilesCollector MakeSampleExportCollector(ISampleExportInfoSource& source)
{
    return [&source](PresetData& preset, std::vector<FileToExport>& files, bool inApp)
    { AdaptPresetSamplesForExport(source, preset, files, inApp); };
}

ImportAdjuster MakeSampleImportAdjuster(ISampleExportInfoSource& source)
{
    return [&source](PresetData& preset, std::vector<FileToImport>& files)
    { AdaptPresetSamplesForImport(source, preset, files); };
}

} // namespace Quenmar::JuceQuenmarLib

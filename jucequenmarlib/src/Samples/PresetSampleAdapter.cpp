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
    // The files already listed keep their places: another file of one of
    // their names is numbered.
    std::vector<SampleFileEntry> entries;
    for (const FileToExport& file : files)
        entries.push_back({file.mSource, file.mArchivePath, file.mUnused});
    const std::size_t listed = entries.size();
    CollectSamplesForExport(preset, entries, info, std::string(), inApp);
    for (std::size_t i = listed; i < entries.size(); ++i)
        files.push_back({entries[i].mSource, entries[i].mDestination.generic_string(), entries[i].mBase});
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

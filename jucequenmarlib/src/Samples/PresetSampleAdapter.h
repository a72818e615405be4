#pragma once

#include "Preset/Export/PresetExport.h"
#include "Samples/SampleExport.h"

#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

/// Where the sample-export description of an instrument comes from: the
/// samples manager of slot 0 for this instrument, the instrument's actions
/// description for the others. The plug-in front end implements it.
class ISampleExportInfoSource
{
public:
    virtual ~ISampleExportInfoSource() = default;
    /// False when the instrument has no description (nothing is exported then).
    virtual bool GetSampleExportInfo(std::int32_t instrumentId, SampleExportInfo& info) = 0;
};

/// Prepares a preset's sample references for an export with its samples:
/// rewrites the records and adds the files, relative to the samples folder.
/// A place a file already in `files` has is not given to another file.
/// The in-app export also carries the samples the description leaves out.
void AdaptPresetSamplesForExport(ISampleExportInfoSource& source, PresetData& preset,
                                 std::vector<FileToExport>& files, bool inApp);
/// The import side: matches the carried files to the preset's records.
void AdaptPresetSamplesForImport(ISampleExportInfoSource& source, PresetData& preset,
                                 std::vector<FileToImport>& files);

/// The collector and the adjuster that the preset export and import take.
PresetFilesCollector MakeSampleExportCollector(ISampleExportInfoSource& source);
ImportAdjuster MakeSampleImportAdjuster(ISampleExportInfoSource& source);

} // namespace Quenmar::JuceQuenmarLib

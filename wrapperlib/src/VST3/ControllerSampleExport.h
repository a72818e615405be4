#pragma once

#include "wrapperlib/src/VST3/ControllerTypes.h"

#include "Samples/PresetSampleAdapter.h"

#include <cstdint>
#include <string>

namespace Quenmar::WrapperLib
{

/// Where the preset export finds an instrument's sample description: the
/// samples manager of slot 0 when it plays that instrument, otherwise the
/// "samplesmanager" element of the instrument's actions file, read without
/// building a manager.
///
/// Threads: the message thread (the export runs there).
class ControllerSampleExport : private ControllerPart, public JuceQuenmarLib::ISampleExportInfoSource
{
public:
    explicit ControllerSampleExport(BaseController& owner);

    /// The preset manager's export collects each preset's sample files through this.
    void Attach();
    void Detach();

    bool GetSampleExportInfo(std::int32_t instrumentId, JuceQuenmarLib::SampleExportInfo& info) override;

    /// The reading of an actions file (empty: the instrument has none, or no sample description).
    static bool ReadActionsFile(const std::string& path, const std::string& instrumentName,
                                JuceQuenmarLib::SampleExportInfo& info);
};

} // namespace Quenmar::WrapperLib

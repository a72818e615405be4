#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

#include "Samples/PresetSampleAdapter.h"
#include "Samples/SampleExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// Where the preset export finds an instrument's sample description: the
/// samples manager of the slot that plays that instrument, otherwise the
/// "samplesmanager" element of the instrument's actions file, read without
/// building a manager.
///
/// Threads: the message thread (the export runs there).
class ControllerSampleExport : public JuceQuenmarLib::ISampleExportInfoSource, public ILifecycleSampleExport
{
public:
    struct Ports
    {
        /// The owning pointer, not the manager: initialize after a terminate makes a new one.
        const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
        /// The instruments' names, which find their actions files.
        const IInstrumentDescriptions& mDescriptions;
        /// The instance's processor slots, read (never changed) when a preset is exported.
        const EngineSwapControl::SlotBank& mSlots;
    };

    explicit ControllerSampleExport(Ports ports);

    /// The preset manager's export collects each preset's sample files through this.
    void Attach() override;
    void Detach() override;

    /// The preset manager's export and import read the description through LoadActionsXml.
    bool GetSampleExportInfo(std::int32_t instrumentId, JuceQuenmarLib::SampleExportInfo& info) override;

    /// The sample description of an instrument: the one of the processor slot that plays it (the
    /// main instrument: slot 0's alone), false when that slot has no samples manager; for an
    /// instrument no slot plays, the one of its actions file, false when it has none or the file
    /// cannot be read (logged under "description").
    bool LoadActionsXml(std::uint32_t instrumentId, JuceQuenmarLib::SampleExportInfo& description);

    /// What a step over an instrument's sample description is given: the preset, the caller's
    /// file list, the description, the key prefix of the preset's sample records and the flag.
    using SampleDescriptionStep =
        std::function<void(JuceQuenmarLib::PresetData&, std::vector<JuceQuenmarLib::SampleFileEntry>&,
                           const JuceQuenmarLib::SampleExportInfo&, const std::string&, bool)>;
    /// Runs the step once with the sample description of the preset's instrument: a processor
    /// slot's that plays it (the main instrument: slot 0's alone), else its actions file's.
    /// Nothing when there is none.
    void ForEachInstrumentSampleDescription(JuceQuenmarLib::PresetData& preset,
                                            std::vector<JuceQuenmarLib::SampleFileEntry>& files, bool flag,
                                            const SampleDescriptionStep& step);
    /// Before a preset goes to a hardware instrument: converts it when asked, then lists the
    /// sample files it references (only files inside the sample folders).
    void PrepareToSendToHardware(JuceQuenmarLib::PresetData& preset,
                                 std::vector<JuceQuenmarLib::SampleFileEntry>& files, bool needsConversion);

    /// The reading of an actions file: false when it is empty, has no "rootnode" root or describes
    /// no samples; throws when it cannot be parsed.
    static bool ReadActionsFile(const std::string& path, const std::string& instrumentName,
                                JuceQuenmarLib::SampleExportInfo& info);

private:
    /// A processor slot's samples manager's description of the instrument; nullopt when no slot
    /// plays it, false inside when the playing slot has none.
    std::optional<bool> SlotSampleInfo(std::int32_t instrumentId,
                                       JuceQuenmarLib::SampleExportInfo& info) const;

    Ports mPorts;
};

} // namespace Quenmar::WrapperLib

#pragma once

#include "basictools/xml/xml_tools.h"
#include "jucequenmarlib/src/Midi/IMidiAssignmentManager.h"
#include "jucequenmarlib/src/Midi/MidiHostMapping.h"
#include "jucequenmarlib/src/debug/PerformanceManagerImpl.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"
#include "wrapperlib/src/actions/ParamDescriptorOverrides.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "jucequenmarlib/src/Preset/PresetData.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IParamManager.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"
#include "wrapperlib/src/VST3/IUndoSystemGetter.h"
#include "wrapperlib/src/VST3/MidiFrontEnd.h"
#include "wrapperlib/src/VST3/MixContext.h"
#include "wrapperlib/src/VST3/ParameterSections.h"
#include "wrapperlib/src/VST3/ProcessBlockSlicer.h"
#include "wrapperlib/src/VST3/SingleComponentEffect.h"
#include "wrapperlib/src/VST3/Slot.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

/// The host application code that names FL Studio.
inline constexpr int kFlStudioApplication = 15;

class BaseController;
class ControllerPresetHost;
class OutputHWManager;
class ParamMappingMgr;
struct SamplesDescription;
class PresetManager;
class BaseControllerMessageListener;
class ParamMappingMgr;
class ContentLoader;
class OutputMidiManager;
class IEngineHost;
class InstrumentParamDesc;

/// The front end's services: the preset manager and its host, the default
/// and mono/stereo presets, mono routing, the accessibility state, the output
/// managers and the instruments' actions files.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerServices
{
public:
    explicit ControllerServices(BaseController& owner);
    ~ControllerServices();
    ControllerServices(const ControllerServices&) = delete;
    ControllerServices& operator=(const ControllerServices&) = delete;

    void CreateFrontEndServices();
    void StartFrontEndServices();
    void StopFrontEndServices();
    bool InitDefaultPreset(const std::string& pack);
    bool SetMonoIO(bool monoIn, bool monoOut);
    void WriteAccessibilityState(bool on);
    std::pair<bool, bool> ReadAccessibilityState() const;
    static bool GetProcessAccessibilityFlag();
    bool IsEffect() const;
    void CreateOutputHWManager();
    /// Loads the default preset that fits the host's bus layout (1.0 mono, 0.5
    /// mono to stereo, 0.0 stereo under Reaper) unless a state was delivered.
    void LoadMonoStereoDefault(const ParamValue& value);
    /// Sets slot 0's "Variations" parameters and the current preset's variation.
    void ApplyMonoStereoVariation(float value);
    /// The sample-manager description of an instrument's actions file; false when it has none.
    bool LoadActionsXml(uint32_t instrumentId, SamplesDescription& description);
    /// Fills the MIDI-controller parameters of a part that hosts an instrument inside the base one.
    void LoadHostedMidiControllerIds(uint32_t baseInstrument, uint32_t hostedInstrument,
                                     IParametersModifier::ReservedIdTableSet& set, uint32_t slot,
                                     const std::string& hostedName);

    friend class BaseController;
    friend class ControllerEdits;
    friend class ControllerMidiSettings;
    friend class ControllerState;

private:
    BaseController& mOwner;
    std::unique_ptr<ControllerPresetHost> mPresetHost;
    /// The output MIDI manager's current controller name.
    std::string mCurrentControllerName;
    /// The host application recognised from its executable (0 none, 15 FL Studio...).
    int mHostApplication = 0;
    bool mHostIsBitwig = false;
    std::unique_ptr<OutputHWManager> mOutputHWManager;
};

} // namespace Quenmar::WrapperLib

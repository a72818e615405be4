#pragma once

#include "jucequenmarlib/src/Preset/PresetData.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

class ControllerPresetHost;
class OutputHWManager;
class ParamMappingMgr;

/// The host application code that names FL Studio.
inline constexpr int kFlStudioApplication = 15;

/// The members of a plug-in instance that its state, undo history, preset
/// manager and output managers use (see BaseControllerState.cpp,
/// BaseControllerServices.cpp).
///
/// Threads: the message thread (or a host thread holding its lock), except
/// the state records, which setState and the state application share under
/// mStateMutex.
struct FrontEndServices
{
    FrontEndServices();
    ~FrontEndServices();
    FrontEndServices(const FrontEndServices&) = delete;
    FrontEndServices& operator=(const FrontEndServices&) = delete;

    // ---- The instance as the preset manager's host ------------------------------------
    std::unique_ptr<ControllerPresetHost> mPresetHost;

    // ---- Plug-in state ------------------------------------------------------------------
    /// The record setState reads into; it keeps the last state read.
    JuceQuenmarLib::PresetData mStateRecord;
    /// Filled only by setComponentState in one wrapper host; merged into the next state.
    JuceQuenmarLib::PresetData mComponentStateRecord;
    /// The default preset read by InitDefaultPreset.
    JuceQuenmarLib::PresetData mDefaultPresetData;
    /// Numbers the debug dumps of setState.
    int32_t mStateReadCounter = 0;
    /// Parameters a load changed; their values go to the engines once the load is applied.
    std::vector<ParamId> mLoadChangedIds;
    /// Serialises the host's state calls (component and controller) and the state application.
    std::recursive_mutex mStateMutex;

    // ---- Hardware controller steps (per instance) ------------------------------------------
    std::map<ParamId, float> mLastControllerValues;
    std::map<ParamId, bool> mButtonStates;
    float mStepAccumulator = 0.0f;
    /// The output MIDI manager's current controller name.
    std::string mCurrentControllerName;
    /// The host application recognised from its executable (0 none, 15 FL Studio...).
    int mHostApplication = 0;
    bool mHostIsBitwig = false;

    // ---- Output managers: from initialize to the destructor ---------------------------------
    std::unique_ptr<OutputHWManager> mOutputHWManager;

    /// Set while initialize loads the macro mappings of slot 0.
    bool mInitialMappingLoad = false;

    // ---- Macro mappings: from the first use to the destructor ------------------------------
    std::unique_ptr<ParamMappingMgr> mMappings;
    /// The controller names of the controllers file, for the mapping manager.
    std::vector<std::string> mControllerNames;
};

} // namespace Quenmar::WrapperLib

#pragma once

// The audio path's tests and its benchmark drive the engine host through
// this one object: the processor-slot manager, the per-block exchange and the
// slot mixer, made and set up in the order the front end's InitProcessing
// uses (the front end itself holds them in PlugInsEngineHost).
//
// Threads: as its parts; Process on the host's audio thread, Drain on the
// message thread every 20 ms, the rest on the host thread while no block runs.

#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsMixer.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/QuenmarProcessor/SlotTransitionState.h"

#include <functional>
#include <memory>
#include <optional>

namespace Quenmar::WrapperLib
{

class EngineHost
{
public:
    EngineHost();
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    /// Init of the slot manager, the engine factories (slot 0 gets the main
    /// processor), the engine cache, and the exchange's set-up. False when any
    /// step failed (each is logged).
    bool Init(IEngineHostOwner& owner, IPerformanceManager* performance = nullptr);
    /// Binds slot's instrument parameters to its current instance, sends the
    /// initial values and prepares the exchange's tables for the slot.
    bool SetUpSlot(uint32_t slot, uint32_t instrumentId, bool presetVariant = false);
    void SetSampleRate(float rate, std::optional<uint32_t> blockSize);
    void SetActive(bool active);
    bool Process(Steinberg::Vst::ProcessData& data, SlotTransitionState& transition);
    /// Message thread, every 20 ms: the exchange's drain, then the polled
    /// engine output values handed to the callback.
    void Drain(const std::function<void(const OutputParamElement&)>& outputs = {});

    PlugInsManager& GetManager() { return *mManager; }
    ProcessDataManager& GetProcessData() { return *mProcessData; }
    PlugInsMixer& GetMixer() { return *mMixer; }

private:
    std::unique_ptr<PlugInsManager> mManager;
    std::unique_ptr<ProcessDataManager> mProcessData;
    std::unique_ptr<PlugInsMixer> mMixer;
};

} // namespace Quenmar::WrapperLib

#pragma once

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/actions/SlotActionSet.h"

#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg::Vst
{
class ParameterContainer;
}

namespace Quenmar::WrapperLib
{

class ParameterNotifier;

/// One processor slot of a plug-in instance: the instrument it holds, its
/// parameter objects, its settings and its engine-switch states. The
/// controller keeps two banks of three: the live one and the one a preset is
/// loaded into. Parameter objects keep their addresses while the slot holds
/// the same instrument (listeners find them by address).
///
/// Threads: the message thread (or the preset loader for the loading bank)
/// owns everything except the engine-switch states, which the audio thread
/// changes with atomic exchanges.
struct Slot
{
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    /// 0 = empty slot.
    uint32_t mInstrumentId = 0;
    std::string mInstrumentUI;
    std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
    /// Host-visible parameters of slots 1 and 2 (slot 0's live in the bank's container).
    std::vector<Steinberg::IPtr<VstParam>> mSlotVstParameters;
    /// The actions of the slot's actions file (with its engine cache and polyphony limiter).
    SlotActionSet mActionSet;
    /// The slot's preference file.
    Preferences mPreferences;
    /// Named settings of the slot's processor, such as "MidiController".
    std::map<std::string, std::string> mSettings;
    /// Named number settings of the slot's processor.
    std::map<std::string, float> mValueSettings;
    /// The slot's parameters must be told their values again.
    uint8_t mRenotifyPending = 0;
    /// The slot is being loaded or its GUI rebuilt.
    uint8_t mLoading = 0;
    /// The preset path changed the slot's instrument.
    uint8_t mInstrumentChanged = 0;
    /// The slot's mapping table was rebuilt for a new instrument and waits for the exchange.
    uint8_t mMappingsPending = 0;

    // ---- Engine switches (see EngineSwapControl) ----------------------------------
    /// 0 idle, 1 fade-out requested, 2 fading out, 3 silent.
    std::atomic<int32_t> mMuteState{0};
    /// 0 idle, 1 swap requested, 2 swap accepted, 3 swap done.
    std::atomic<int32_t> mSwapState{0};
    int32_t mPreviousEngineInstrument = 0;
    int32_t mEngineInstrument = 0;
    int32_t mRequestedEngineInstrument = 0;
};

/// The context through which a parameter id reaches its slot: the slot of the
/// chosen bank, that bank's host-side parameter container, the instance's
/// notifier, the slot index and the bank (0 live, 1 loading).
struct SlotData
{
    Slot* mSlot = nullptr;
    Steinberg::Vst::ParameterContainer* mVstParameters = nullptr;
    ParameterNotifier* mNotifier = nullptr;
    uint32_t mSlotId = 0;
    uint32_t mBank = 0;
};

} // namespace Quenmar::WrapperLib

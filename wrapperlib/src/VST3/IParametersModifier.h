#pragma once

#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

struct SlotData;

/// A base of the plug-in instance through which the preset code, the
/// hardware-controller code and the engine binding reach parameter values,
/// slot state and the default preset. Besides its operations it holds the
/// instance's life flags, the descriptor proxy and, for each bank of
/// processor slots and each slot, the ids of the reserved parameters.
///
/// Threads: the message thread, and the preset loader for the loading bank.
/// The tables take no lock.
class IParametersModifier
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr size_t kControllerEntries =
        ReservedParams::kControllerKindCount * ReservedParams::kControllerVariantCount;

    /// The reserved ids of one bank: one row per slot in each table; -1 (or
    /// absent) where the slot's instrument has no parameter of that name.
    struct ReservedIdTableSet
    {
        std::array<std::array<int32_t, ReservedParams::kReservedCount>, kSlotCount> mReservedIds;
        std::array<std::array<int32_t, ReservedParams::kReservedVstCount>, kSlotCount> mReservedVstIds;
        std::array<std::array<int32_t, ReservedParams::kReservedInternalCount>, kSlotCount>
            mReservedInternalIds;
        /// kind x 17 + channel variant.
        std::array<std::array<std::optional<int32_t>, kControllerEntries>, kSlotCount> mControllerIds;
        int32_t mNumber = 0;
    };

    IParametersModifier();
    virtual ~IParametersModifier();
    IParametersModifier(const IParametersModifier&) = delete;
    IParametersModifier& operator=(const IParametersModifier&) = delete;

    // ---- Operations, in slot order --------------------------------------------------
    virtual std::optional<float> GetParamFloatValueIn(ParamId id, const SlotData& slotData) const = 0;
    /// -1 and the flag untouched for an id without parameter.
    virtual float GetParamFloatValueAndFlag(ParamId id, bool& changed) const = 0;
    /// -1 for kInvalidParamId, an id without parameter or a data value.
    virtual float GetParamFloatValue(ParamId id) const = 0;
    virtual void GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data, bool& changed) const = 0;
    virtual int GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const = 0;
    /// Reads the default preset of a pack; false when there is none.
    virtual bool InitDefaultPreset(const std::string& pack) = 0;
    virtual bool IsSlotGuiVisible(uint32_t slot) const = 0;
    virtual bool HasSlotInstrument(uint32_t slot) const = 0;
    virtual uint32_t GetSlotInstrument(uint32_t slot) const = 0;
    /// The table set reserved look-ups read: 1 selects set 1, anything else set 0.
    virtual int GetPendingSetState() const = 0;

    // ---- Reserved-id tables ------------------------------------------------------
    static void ConstructReservedIdTables(ReservedIdTableSet& set, int32_t number);
    /// Fills one slot's rows from an instrument's parameter names (all -1 for
    /// instrument 0; controller rows only for slot 0).
    static void FillReservedIds(uint32_t instrumentId, ReservedIdTableSet& set, uint32_t slot);
    /// Exchanges the slot's rows of both table sets when swap is true.
    void ExchangeReservedIdTables(uint32_t slot, bool swap);
    /// The reserved id (69-entry table) of the set GetPendingSetState names.
    std::optional<ParamId> GetSharedReservedId(size_t index, uint32_t slot) const;
    std::optional<ParamId> GetSharedReservedVstId(size_t index, uint32_t slot) const;
    std::optional<ParamId> GetSharedReservedInternalId(size_t index, uint32_t slot) const;
    std::optional<ParamId> GetSharedControllerId(size_t kind, size_t variant, uint32_t slot) const;

    ReservedIdTableSet& GetReservedIdTableSet(int bank)
    {
        return bank == 1 ? mReservedIdSet1 : mReservedIdSet0;
    }
    const ReservedIdTableSet& GetReservedIdTableSet(int bank) const
    {
        return bank == 1 ? mReservedIdSet1 : mReservedIdSet0;
    }
    const InstrumentParamDescProxy& GetParamDescProxy() const { return mParamDescProxy; }

    bool IsInitialized() const { return mInitialized.load(std::memory_order_acquire); }
    bool IsTerminating() const { return mTerminating.load(); }
    /// Raised (release) by initialize once it is done, lowered by terminate.
    void SetInitialized(bool initialized)
    {
        if (initialized)
            mInitialized.store(true, std::memory_order_release);
        else
            mInitialized = false;
    }
    void SetTerminating(bool terminating) { mTerminating = terminating; }

protected:
    const ReservedIdTableSet& SelectedSet() const;

    /// Raised with release at the end of initialize, lowered by terminate; process() reads it with
    /// acquire, so an audio thread that sees it raised also sees what initialize set up.
    std::atomic<bool> mInitialized{false};
    std::atomic<bool> mTerminating{false};
    ReservedIdTableSet mReservedIdSet0;
    ReservedIdTableSet mReservedIdSet1;
    InstrumentParamDescProxy mParamDescProxy{kSlotCount};
    /// The host has delivered a state (set by a host thread, read by the message thread).
    std::atomic<bool> mStateReceived{false};
};

} // namespace Quenmar::WrapperLib

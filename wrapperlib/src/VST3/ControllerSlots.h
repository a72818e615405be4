#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

class ContentLoader;

/// The processor slots of the instance and their two banks: loading an
/// instrument into a slot, exchanging the live and loading banks, and
/// carrying parameters and sample listeners over.
///
/// Threads: the message thread or the preset loader (one at a time).
class ControllerSlots : public ILifecycleSlots, public IPresetSlotLoading
{
public:
    explicit ControllerSlots(const SlotsPorts& ports);

    std::unique_ptr<ContentLoader> CreateContentLoader(uint32_t instrumentId, int32_t value,
                                                       const std::vector<std::string>& entries);
    std::pair<bool, std::string> ParseParamXml(uint32_t instrumentId) override;
    void LoadInstrumentInSlot(uint32_t slot, uint32_t instrumentId) override;
    void SwapSlotWithLoadingBank(uint32_t slot);
    void SetSlotActive(uint32_t slot, bool active) override;
    void ExchangeBanks(uint32_t slot, bool swap);
    /// Hands the listeners of a live slot's samples manager to the loading slot's.
    void MoveSamplesManagerListeners(Slot& from, Slot& to);
    void CarryOverParameters(uint32_t slot);
    /// Step 2 of a preset load: the part's loaded slot (part 0: slot 0 and the
    /// parts that this load prepared) becomes current. With swap, the values
    /// presets do not carry follow into the loading bank, whatever the
    /// exchange changes is marked for the engine, and the banks are exchanged.
    void ApplyLoadedSlot(uint32_t part, bool swap) override;

private:
    /// Marks for the engine every parameter of the slot whose value the exchange changes.
    void NoteExchangedValues(uint32_t slot);

    SlotsPorts mPorts;
    /// The slots LoadInstrumentInSlot prepared in the loading bank since their last exchange.
    std::array<bool, IParametersModifier::kSlotCount> mPreparedInLoadingBank{};
};

} // namespace Quenmar::WrapperLib

#pragma once

#include "singleton/CSingleton.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

/// The descriptions of every instrument of the loaded library, by instrument
/// id (0 stands for no instrument). Instruments are added, never removed, so
/// look-ups take no lock and may run on the audio thread; adding is
/// serialised by a mutex.
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
public:
    ~InstrumentParamDescArray() override;

    /// Creates an empty description under the id when there is none; returns it.
    InstrumentParamDesc& AddInstrument(uint32_t instrumentId);
    /// The description of the id; std::out_of_range for an unknown id.
    InstrumentParamDesc& Find(uint32_t instrumentId) const;
    InstrumentParamDesc* FindOrNull(uint32_t instrumentId) const;
    bool Contains(uint32_t instrumentId) const { return FindOrNull(instrumentId) != nullptr; }

private:
    friend class CSingleton<InstrumentParamDescArray>;
    InstrumentParamDescArray() = default;

    struct Node
    {
        uint32_t mId;
        InstrumentParamDesc mDesc;
        Node* mNext;
    };
    std::atomic<Node*> mHead{nullptr};
    std::mutex mAddMutex;
};

/// Names an instrument in log lines. The preset subsystem installs the
/// catalogue's names; until then the id is written in decimal.
void SetInstrumentNameResolver(std::function<std::string(uint32_t)> resolver);
std::string GetInstrumentNameForLog(uint32_t instrumentId);

// Look-ups by instrument id; an unknown id never throws to the caller.
void AddInstrument(uint32_t instrumentId);
bool Contains(uint32_t instrumentId);
InstrumentParamDesc* GetInstrumentParamDesc(uint32_t instrumentId);
size_t GetVstParamDescriptorCount(uint32_t instrumentId);
size_t GetInternalParamDescriptorCount(uint32_t instrumentId);
int64_t GetFirstMIDICCHelperIndexOfInstrument(uint32_t instrumentId);
bool IsParamIndexOutOfRange(uint32_t instrumentId, uint32_t position, bool isVst);
std::optional<uint32_t> GetParamIdFromName(uint32_t instrumentId, const std::string& name);
std::optional<ParamId> GetSlotParamIdFromName(uint32_t instrumentId, uint32_t slot, const std::string& name);
std::optional<ParamId> GetParamIdFromSlotPrefixedName(uint32_t instrumentId, const std::string& name);
bool GetParamIdFromProcessorParamId(uint32_t instrumentId, uint32_t slot, int32_t processorParamId,
                                    ParamId& outId);
/// Unknown instrument: none.
std::optional<uint32_t> GetMidiControllerParam(uint32_t instrumentId, uint32_t controller, uint32_t channel);
/// 0 and the index when found, 1 when not (an unknown instrument answers 1).
int GetChannelControllerParam(uint32_t instrumentId, int channel, uint32_t controller, uint32_t& outIndex);
bool DumpParamsToFile(const std::string& path, uint32_t instrumentId);
/// The text DumpParamsToFile writes.
std::string DumpParams(const InstrumentParamDesc& desc);

} // namespace Quenmar::WrapperLib

#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Quenmar::Vst3Host
{

/// One thing a stress thread did to the plug-in, kept for the report of a fault.
struct StressEvent
{
    enum class Kind
    {
        Parameter,  ///< mNumber: index among the automated parameters, mValue: normalised value
        Controller, ///< mNumber: controller number, mValue: 0..127, on mChannel
        PitchWheel, ///< mValue: 0..16383, on mChannel
        Pressure,   ///< channel pressure; mValue: 0..127, on mChannel
        NoteOn,     ///< mNumber: pitch, mValue: velocity
        NoteOff,    ///< mNumber: pitch
        Rate,       ///< deactivate, new rate (mValue), activate
        StateSave,  ///< mValue: bytes
        StateLoad,  ///< mValue: bytes
    };

    Kind mKind = Kind::Parameter;
    std::uint64_t mBlock = 0; ///< the audio block rendered (or next) when it happened
    int mNumber = 0;
    double mValue = 0.0;
    int mChannel = 1;
};

/// The last events of one kind of activity, written by one thread and read
/// by another for a report. Any thread.
class StressEventLog
{
public:
    static constexpr std::size_t kCapacity = 12;

    void Add(const StressEvent& event);

    /// The events kept, oldest first.
    std::vector<StressEvent> GetRecent() const;

private:
    mutable std::mutex mMutex;
    std::array<StressEvent, kCapacity> mEvents{};
    std::uint64_t mCount = 0;
};

} // namespace Quenmar::Vst3Host

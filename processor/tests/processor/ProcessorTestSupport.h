#pragma once
// Helpers of the processor tests: a processor set up as a host sets it up,
// an event trace through the engine's observer, and block rendering.

#include "engine/EngineEvent.h"
#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Quenmar::Processor::Test
{

/// Constructed, initialised (default patch loaded) and set to 44100 Hz, as a host does.
inline std::unique_ptr<TarvexProcessor> MakeProcessor(float rate = 44100.0f)
{
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    processor->SetSampleRate(&rate);
    return processor;
}

/// The default patch applied to the engine (every group posted once).
inline std::unique_ptr<TarvexProcessor> MakeConfiguredProcessor()
{
    auto processor = MakeProcessor();
    processor->ReapplyAllParameters();
    return processor;
}

/// The default patch with the voices kept out of the mix (the default patch
/// triggers its envelopes from the sample-and-hold clock, so it plays by itself)
/// and the master volume at 0 dB.
inline std::unique_ptr<TarvexProcessor> MakeQuietProcessor()
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(AMOUNT_AUDIO2_MIXER, 0.0f);
    processor->SetParameter(VOLUME_GENERAL, 0.7f);
    return processor;
}

/// Every event posted to a processor's engine while it is attached.
class EventTrace
{
public:
    explicit EventTrace(TarvexProcessor& processor) : mEngine(processor.GetEngine())
    {
        mEvents.reserve(4096);
        mEngine.SetEventObserver(&EventTrace::Record, this);
    }
    ~EventTrace() { mEngine.SetEventObserver(nullptr, nullptr); }
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    void Clear() { mEvents.clear(); }
    const std::vector<std::pair<int, EngineEvent>>& Events() const { return mEvents; }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& entry : mEvents)
            codes.push_back(entry.first);
        return codes;
    }
    /// The last event of a code (fails the test when there is none).
    const EngineEvent& Last(int code) const
    {
        for (auto it = mEvents.rbegin(); it != mEvents.rend(); ++it)
            if (it->first == code)
                return it->second;
        static EngineEvent none{};
        ADD_FAILURE() << "no event " << code;
        return none;
    }
    int Count(int code) const
    {
        int count = 0;
        for (const auto& entry : mEvents)
            count += entry.first == code ? 1 : 0;
        return count;
    }

private:
    static void Record(void* context, const EngineEvent& event, int code)
    {
        static_cast<EventTrace*>(context)->mEvents.emplace_back(code, event);
    }

    SynthEngine& mEngine;
    std::vector<std::pair<int, EngineEvent>> mEvents;
};

/// A stereo render of `frames` samples through Process.
struct Stereo
{
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

inline Stereo Render(TarvexProcessor& processor, int frames, float tempo = 120.0f)
{
    Stereo out;
    out.mLeft.assign(static_cast<size_t>(frames), 0.0f);
    out.mRight.assign(static_cast<size_t>(frames), 0.0f);
    TimingInfo timing;
    timing.mTempo = tempo;
    for (int done = 0; done < frames; done += 44)
    {
        float* outputs[2] = {out.mLeft.data() + done, out.mRight.data() + done};
        processor.Process(nullptr, outputs, std::min(44, frames - done), &timing);
    }
    return out;
}

inline float Peak(const std::vector<float>& samples, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

/// The frequency of a periodic signal from its rising zero crossings, interpolated.
inline double ZeroCrossingFrequency(const std::vector<float>& samples, size_t from, double rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const double t = (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

inline float RecordFloat(const TarvexProcessor& processor, size_t offset)
{
    float value;
    std::memcpy(&value, processor.GetPatchRecordBytes() + offset, sizeof(value));
    return value;
}

} // namespace Quenmar::Processor::Test

#pragma once

// A performance manager for tests of code that reports named data points
// (timers, engine loads): it keeps every point it is given, in order, and
// ignores the rest of the interface.

#include "perf/IPerformanceManager.h"

#include <string>
#include <vector>

namespace Quenmar::Testing
{

class NamedDataPointRecorder : public JuceQuenmarLib::Performance::IPerformanceManager
{
public:
    struct Point
    {
        std::string mName;
        std::string mUnit;
        float mValue = 0.0f;
    };

    void SetNamedDataPoint(const char* name, const char* unit, float value) override
    {
        mPoints.push_back({name ? name : "", unit ? unit : "", value});
    }
    std::vector<Point> mPoints;

    using AudioFrame = JuceQuenmarLib::Performance::AudioFrame;
    using RenderFrame = JuceQuenmarLib::Performance::RenderFrame;
    using StatisticsSummary = JuceQuenmarLib::Performance::StatisticsSummary;
    using DataPointUnit = JuceQuenmarLib::Performance::DataPointUnit;
    using MemoryUsage = JuceQuenmarLib::Performance::MemoryUsage;
    using DumpOptions = JuceQuenmarLib::Performance::DumpOptions;

    void SetStatisticsEnabled(bool) override {}
    bool IsCollecting() const override { return false; }
    bool PushAudioFrame(const AudioFrame&) override { return false; }
    StatisticsSummary GetAudioStatistics() const override { return {}; }
    std::size_t GetAudioWindowSize() const override { return 0; }
    std::size_t GetLatestAudioFrames(AudioFrame*, std::size_t) const override { return 0; }
    bool IsThreadRunning() const override { return false; }
    bool PushRenderFrame(const RenderFrame&) override { return false; }
    StatisticsSummary GetRenderStatistics() const override { return {}; }
    std::size_t GetRenderFrames(RenderFrame*) const override { return 0; }
    bool GetNamedDataPoint(const char*, DataPointUnit&, float&) const override { return false; }
    void ClearNamedDataPoints() override { mPoints.clear(); }
    bool GetMemoryUsage(MemoryUsage& usage) const override
    {
        usage = {};
        return false;
    }
    void StartRecording(const std::string&) override {}
    void StopRecording() override {}
    bool DumpStatistics(const char*, const DumpOptions&) override { return false; }
    void DrainQueues() override {}
    void UpdateStatistics() override {}
};

} // namespace Quenmar::Testing

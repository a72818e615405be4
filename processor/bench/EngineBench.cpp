// The whole engine through its processor: one 44-sample block in the patches
// that cost the most, and the set-up calls a host makes between blocks.
// "realtime" is seconds of audio rendered per second of CPU (above 1 keeps up).

#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

using namespace Quenmar::Processor;

std::unique_ptr<TarvexProcessor> MakeProcessor(const std::vector<std::pair<int32_t, float>>& patch)
{
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    const float rate = 44100.0f;
    processor->SetSampleRate(&rate);
    processor->ReapplyAllParameters();
    for (const auto& [id, value] : patch)
        processor->SetParameter(id, value);
    return processor;
}

void RenderBlocks(benchmark::State& state, TarvexProcessor& processor, int notes)
{
    float left[44];
    float right[44];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    for (int n = 0; n < notes; ++n)
        processor.NoteOn(36 + 3 * n, 100, 0, 1);
    for (int i = 0; i < 100; ++i)
        processor.Process(nullptr, outputs, 44, &timing);
    for (auto _ : state)
    {
        processor.Process(nullptr, outputs, 44, &timing);
        benchmark::DoNotOptimize(left[0]);
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * 44.0 / 44100.0,
                                                    benchmark::Counter::kIsRate);
}

const std::vector<std::pair<int32_t, float>> kKeyboardPatch = {{CHOIX_TRIGG_ENVELOPPES, 1.0f},
                                                               {MONO_UNI_POLY, 0.0f},
                                                               {SUSTAIN_ENVELOPPE1, 0.8f},
                                                               {VOLUME_GENERAL, 0.7f}};

void BM_DefaultPatch(benchmark::State& state)
{
    auto processor = MakeProcessor({});
    RenderBlocks(state, *processor, 0);
}
BENCHMARK(BM_DefaultPatch);

void BM_PolyphonicVoices(benchmark::State& state)
{
    auto patch = kKeyboardPatch;
    patch.emplace_back(NBR_VOICES, 1.0f); // 32 voices
    auto processor = MakeProcessor(patch);
    RenderBlocks(state, *processor, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PolyphonicVoices)->Arg(1)->Arg(8)->Arg(32);

void BM_ThirtyTwoVoicesWithEffects(benchmark::State& state)
{
    auto patch = kKeyboardPatch;
    const std::vector<std::pair<int32_t, float>> more = {
        {NBR_VOICES, 1.0f},      {TRAPPE_EFFETS, 1.0f},        {DRY_WET_DELAY, 0.5f},
        {DRY_WET_CHORUS, 0.5f},  {AMOUNT_LEFT_REVERB, 0.5f},   {AMOUNT_RIGHT_REVERB, 0.5f},
        {LEVEL_NOISE, 0.5f},     {AMOUNT_AUDIO5_FILTER, 0.5f}, {AMOUNT_FM2_OSC1, 0.5f},
        {AMOUNT_FM1_OSC2, 0.5f}, {AMOUNT_FM1_OSC3, 0.5f},      {TYPE_FILTER, 0.9f}};
    patch.insert(patch.end(), more.begin(), more.end());
    auto processor = MakeProcessor(patch);
    RenderBlocks(state, *processor, 32);
}
BENCHMARK(BM_ThirtyTwoVoicesWithEffects);

// What the plug-in asks of the engine after every block: the parameter values it reports.
void BM_OutputParameterChanges(benchmark::State& state)
{
    auto processor = MakeProcessor(kKeyboardPatch);
    OutputParameterChange* list = nullptr;
    int32_t count = 0;
    for (auto _ : state)
    {
        processor->GetOutputParameterChanges(&list, &count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_OutputParameterChanges);

void BM_SetParameterOfAGroup(benchmark::State& state)
{
    auto processor = MakeProcessor(kKeyboardPatch);
    float value = 0.0f;
    for (auto _ : state)
    {
        processor->SetParameter(COARSE_TUNE_FILTER, value);
        value = value > 1.0f ? 0.0f : value + 0.01f;
    }
}
BENCHMARK(BM_SetParameterOfAGroup);

void BM_SetState(benchmark::State& state)
{
    auto processor = MakeProcessor(kKeyboardPatch);
    std::vector<uint8_t> chunk(5288);
    size_t size = chunk.size();
    processor->GetState(chunk.data(), &size);
    for (auto _ : state)
        processor->SetState(chunk.data(), chunk.size());
}
BENCHMARK(BM_SetState);

} // namespace

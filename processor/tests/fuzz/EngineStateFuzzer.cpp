// Fuzz driver of the engine's state chunk: a host hands SetState whatever a
// project file holds. Every chunk loads (SetState answers true), the state
// read back is a fixed point (loading it again changes nothing), and the
// loaded patch plays notes into finite samples.

#include "basictools/tests/fuzz/FuzzCheck.h"
#include "params/PatchRecord.h"
#include "processor/TarvexProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Quenmar::Processor::kPatchRecordSize;
using Quenmar::Processor::TarvexProcessor;

constexpr float kSampleRate = 44100.0f;
constexpr int32_t kBlockFrames = 64;
constexpr int kBlocks = 6;
constexpr uint32_t kNoteOn = 0x90;
constexpr uint32_t kNotes[] = {36, 60, 96};
constexpr uint32_t kVelocity = 100;

std::vector<uint8_t> State(TarvexProcessor& processor)
{
    std::vector<uint8_t> state(kPatchRecordSize);
    size_t size = state.size();
    TARVEX_FUZZ_CHECK(processor.GetState(state.data(), &size), "GetState answers a whole chunk");
    TARVEX_FUZZ_CHECK(size == kPatchRecordSize, "the chunk has the record's size");
    return state;
}

void PlayAndCheckFinite(TarvexProcessor& processor)
{
    for (const uint32_t note : kNotes)
    {
        const uint32_t word = kNoteOn | note << 8 | kVelocity << 16;
        processor.HandleShortMidi(&word);
    }
    float left[kBlockFrames];
    float right[kBlockFrames];
    float* outputs[2] = {left, right};
    Quenmar::Processor::TimingInfo timing;
    for (int block = 0; block < kBlocks; ++block)
    {
        processor.Process(nullptr, outputs, kBlockFrames, &timing);
        for (int32_t i = 0; i < kBlockFrames; ++i)
            TARVEX_FUZZ_CHECK(std::isfinite(left[i]) && std::isfinite(right[i]),
                              "a loaded patch renders finite samples");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TarvexProcessor processor;
    processor.Initialize(nullptr);
    const float rate = kSampleRate;
    processor.SetSampleRate(&rate);

    TARVEX_FUZZ_CHECK(processor.SetState(data, size), "every chunk loads");
    const std::vector<uint8_t> loaded = State(processor);
    TARVEX_FUZZ_CHECK(processor.SetState(loaded.data(), loaded.size()), "the state read back loads");
    const std::vector<uint8_t> again = State(processor);
    TARVEX_FUZZ_CHECK(std::memcmp(loaded.data(), again.data(), kPatchRecordSize) == 0,
                      "the state read back is what loading it keeps");

    PlayAndCheckFinite(processor);
    return 0;
}

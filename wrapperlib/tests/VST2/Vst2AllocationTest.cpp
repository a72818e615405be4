// The VST2 process path allocates nothing and takes no lock: events in,
// parameter changes from the host and a block, counted on the audio thread.
#include "tests/VST2/Vst2Fixture.h"

#include "basictools/tests/CountingAllocator.h"

using namespace Quenmar::Vst2;
using namespace Quenmar::Vst2::Testing;

RecordingHost* RecordingHost::sCurrent = nullptr;

TEST_F(Vst2WrapperTest, ProcessPathAllocatesNothingAndTakesNoLock)
{
    ASSERT_NE(Open(), nullptr);
    Dispatch(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(kEffSetBlockSize, 0, 1024);
    Dispatch(kEffMainsChanged, 0, 1);
    Controller().mEngine->mRecord = false;
    std::vector<float> left(1024), right(1024);
    float* outputs[2] = {left.data(), right.data()};
    mEffect->processReplacing(mEffect, nullptr, outputs, 1024); // the first block switches processing on

    VstMidiEvent events[3]{};
    const unsigned char data[3][3] = {{0x90, 60, 100}, {0xB0, 1, 64}, {0xE0, 0, 0x40}};
    VstEvent* pointers[3];
    for (int i = 0; i < 3; ++i)
    {
        events[i].type = static_cast<decltype(events[i].type)>(kMidiType);
        events[i].byteSize = sizeof(VstMidiEvent);
        events[i].deltaFrames = i * 10;
        std::memcpy(events[i].midiData, data[i], 3);
        pointers[i] = reinterpret_cast<VstEvent*>(&events[i]);
    }
    struct
    {
        int numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {pointers[0], pointers[1], pointers[2]}};

    for (int block = 0; block < 3; ++block)
    {
        SCOPED_TRACE(block);
        std::thread audio(
            [&]
            {
                mEffect->processReplacing(mEffect, nullptr, outputs,
                                          16); // marks this thread as the audio thread
                const Quenmar::Testing::ThreadAllocationCounter counter;
                const Quenmar::Testing::NoLockScope locks;
                Dispatch(kEffProcessEvents, 0, 0, &list);
                mEffect->setParameter(mEffect, 0, 0.25f + 0.1f * block);
                mEffect->processReplacing(mEffect, nullptr, outputs, 1024);
                EXPECT_EQ(counter.Count(), 0);
                EXPECT_EQ(locks.Locks() + locks.SemaphoreWaits(), 0)
                    << "first lock call: " << locks.FirstCall();
            });
        audio.join();
    }
    Dispatch(kEffMainsChanged, 0, 0);
}

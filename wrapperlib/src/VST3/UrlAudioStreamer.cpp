#include "wrapperlib/src/VST3/UrlAudioStreamer.h"

#include "log/CLog.h"

#define JUCE_USE_MP3AUDIOFORMAT 1
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int kChunkFrames = 1024;
constexpr int kIdleWaitMs = 10;
constexpr int kChannels = 2;
constexpr const char* kCategory = "web";
} // namespace

/// The read-ahead thread of all sources.
class StreamingThread : public juce::TimeSliceThread
{
public:
    StreamingThread() : juce::TimeSliceThread("Streaming Thread") {}
};

/// One opened stream: its reader, the resampler to the host's rate and the
/// ring of decoded frames. The read-ahead thread writes the ring, the audio
/// thread reads it; nothing of it is freed while either may still use it.
class UrlAudioStreamer::Source : public juce::TimeSliceClient
{
public:
    Source(std::unique_ptr<juce::AudioFormatReader> reader, double hostRate)
        : mReaderSource(std::make_unique<juce::AudioFormatReaderSource>(reader.release(), true)),
          mResampler(std::make_unique<juce::ResamplingAudioSource>(mReaderSource.get(), false, kChannels)),
          mRing(kChannels, kReadAheadFrames), mFifo(kReadAheadFrames), mChunk(kChannels, kChunkFrames)
    {
        const double fileRate = mReaderSource->getAudioFormatReader()->sampleRate;
        mResampler->setResamplingRatio(fileRate > 0 && hostRate > 0 ? fileRate / hostRate : 1.0);
        mResampler->prepareToPlay(kChunkFrames, hostRate > 0 ? hostRate : fileRate);
        mChannelsInFile = static_cast<int>(mReaderSource->getAudioFormatReader()->numChannels);
    }

    ~Source() override { mResampler->releaseResources(); }

    int useTimeSlice() override
    {
        if (mEnded.load())
            return -1;
        if (mFifo.getFreeSpace() < kChunkFrames)
            return kIdleWaitMs;
        juce::AudioSourceChannelInfo info(&mChunk, 0, kChunkFrames);
        mResampler->getNextAudioBlock(info);
        if (mChannelsInFile == 1)
            mChunk.copyFrom(1, 0, mChunk, 0, 0, kChunkFrames);
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        mFifo.prepareToWrite(kChunkFrames, start1, size1, start2, size2);
        for (int c = 0; c < kChannels; ++c)
        {
            if (size1 > 0)
                mRing.copyFrom(c, start1, mChunk, c, 0, size1);
            if (size2 > 0)
                mRing.copyFrom(c, start2, mChunk, c, size1, size2);
        }
        mFifo.finishedWrite(size1 + size2);
        if (mReaderSource->getNextReadPosition() >= mReaderSource->getTotalLength())
            mEnded.store(true);
        return 0;
    }

    /// Audio thread: up to frames decoded frames; silence where the read-ahead is behind.
    void Read(float* left, float* right, int frames)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        mFifo.prepareToRead(frames, start1, size1, start2, size2);
        const float* ringLeft = mRing.getReadPointer(0);
        const float* ringRight = mRing.getReadPointer(1);
        std::copy(ringLeft + start1, ringLeft + start1 + size1, left);
        std::copy(ringRight + start1, ringRight + start1 + size1, right);
        std::copy(ringLeft + start2, ringLeft + start2 + size2, left + size1);
        std::copy(ringRight + start2, ringRight + start2 + size2, right + size1);
        mFifo.finishedRead(size1 + size2);
        std::fill(left + size1 + size2, left + frames, 0.0f);
        std::fill(right + size1 + size2, right + frames, 0.0f);
    }

    int GetReady() const { return mFifo.getNumReady(); }
    bool HasEnded() const { return mEnded.load(); }

private:
    std::unique_ptr<juce::AudioFormatReaderSource> mReaderSource;
    std::unique_ptr<juce::ResamplingAudioSource> mResampler;
    juce::AudioBuffer<float> mRing;
    juce::AbstractFifo mFifo;
    juce::AudioBuffer<float> mChunk;
    int mChannelsInFile = 2;
    std::atomic<bool> mEnded{false};
};

/// Opens addresses off the caller's thread, the newest request first.
class UrlAudioStreamer::Loader : public juce::Thread
{
public:
    explicit Loader(UrlAudioStreamer& owner) : juce::Thread("Streaming Temp Thread"), mOwner(owner) {}
    ~Loader() override { stopThread(kConnectionTimeoutMs + 1000); }

    void Request(const std::string& address, double hostRate)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mAddress = address;
            mHostRate = hostRate;
            mRequested = true;
        }
        if (!isThreadRunning())
            startThread();
        notify();
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            std::string address;
            double rate = 0;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mRequested)
                {
                    address = mAddress;
                    rate = mHostRate;
                    mRequested = false;
                }
            }
            if (address.empty())
            {
                wait(-1);
                continue;
            }
            Load(address, rate);
            mOwner.mLoadsPending.fetch_sub(1);
        }
    }

private:
    void Load(const std::string& address, double rate)
    {
        int status = -1;
        const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                 .withConnectionTimeoutMs(kConnectionTimeoutMs)
                                 .withNumRedirectsToFollow(kMaxRedirects)
                                 .withStatusCode(&status);
        std::unique_ptr<juce::InputStream> stream =
            juce::URL(juce::String(address)).createInputStream(options);
        if (!stream)
        {
            mOwner.mStopRequested.store(true);
            return;
        }
        juce::MP3AudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(stream.get(), false));
        if (!reader)
        {
            CLog::GetInstance().Log(kCategory, LogLevel::Error, "Cannot read audio stream from url ", address,
                                    " | Error code: ", status);
            mOwner.mStopRequested.store(true);
            return;
        }
        stream.release(); // the reader owns it now
        mOwner.Publish(std::make_unique<Source>(std::move(reader), rate));
    }

    UrlAudioStreamer& mOwner;
    std::mutex mMutex;
    std::string mAddress;
    double mHostRate = 0;
    bool mRequested = false;
};

UrlAudioStreamer::UrlAudioStreamer()
    : mLoader(std::make_unique<Loader>(*this)), mReadAhead(std::make_unique<StreamingThread>())
{
}

UrlAudioStreamer::~UrlAudioStreamer()
{
    mLoader.reset();
    mReadAhead->stopThread(kConnectionTimeoutMs);
    std::unique_ptr<Source> current(mCurrent);
    std::unique_ptr<Source> next(mNext.exchange(nullptr));
    TidyUp();
}

void UrlAudioStreamer::Prepare(int32_t maxBlockSize, double hostRate)
{
    mBlockSize = std::max<int32_t>(maxBlockSize, 1);
    mHostRate.store(hostRate);
    mScratchLeft.assign(static_cast<size_t>(mBlockSize), 0.0f);
    mScratchRight.assign(static_cast<size_t>(mBlockSize), 0.0f);
    mStepsToTarget = static_cast<int32_t>(std::floor(hostRate * kRampSeconds));
    mGainCurrent = mGainTarget;
    mGainStepsLeft = 0;
}

void UrlAudioStreamer::SetAddress(const std::string& address)
{
    if (address == mAddress)
        return;
    mAddress = address;
    if (mPlaying.load())
        SetPlaying(true);
}

void UrlAudioStreamer::SetPlaying(bool play)
{
    if (!play)
    {
        mStopRequested.store(true);
        return;
    }
    mLoadsPending.fetch_add(1);
    mLoader->Request(mAddress, mHostRate.load());
}

void UrlAudioStreamer::Publish(std::unique_ptr<Source> source)
{
    if (!mReadAhead->isThreadRunning())
        mReadAhead->startThread();
    mReadAhead->addTimeSliceClient(source.get());
    Source* previous = mNext.exchange(source.release());
    mSwapPending.store(true);
    if (previous)
    {
        // Loaded but never played: the audio thread cannot hold it.
        std::lock_guard<std::mutex> lock(mUnusedMutex);
        mUnused.emplace_back(previous);
    }
}

void UrlAudioStreamer::SetGainTarget(float target)
{
    if (target == mGainTarget)
        return;
    mGainTarget = target;
    if (mStepsToTarget > 0)
    {
        mGainStepsLeft = mStepsToTarget;
        mGainStep = (mGainTarget - mGainCurrent) / static_cast<float>(mStepsToTarget);
    }
    else
    {
        mGainCurrent = target;
        mGainStepsLeft = 0;
    }
}

void UrlAudioStreamer::AdvanceGain()
{
    if (mGainStepsLeft <= 0)
        return;
    --mGainStepsLeft;
    mGainCurrent = mGainStepsLeft == 0 ? mGainTarget : mGainCurrent + mGainStep;
}

void UrlAudioStreamer::Retire(Source* source)
{
    const size_t write = mRetireWrite.load(std::memory_order_relaxed);
    mRetired[write % kRetireSlots].store(source, std::memory_order_release);
    mRetireWrite.store(write + 1, std::memory_order_release);
}

void UrlAudioStreamer::MixInto(float** outputs, int32_t channelCount, int32_t frames)
{
    if (mSwapPending.load())
    {
        // Room for the source being replaced: the tidy-up frees the ring's entries.
        const bool room = mRetireWrite.load() - mRetireRead < kRetireSlots || mCurrent == nullptr;
        Source* next = room ? mNext.exchange(nullptr) : nullptr;
        if (next)
        {
            if (mCurrent)
                Retire(mCurrent);
            mCurrent = next;
            SetGainTarget(1.0f);
            mSwapPending.store(false);
        }
    }
    if (mStopRequested.exchange(false))
        SetGainTarget(0.0f);
    if (mCurrent && channelCount > 0 && outputs && !mScratchLeft.empty())
    {
        mPlaying.store(true);
        AdvanceGain();
        const float gain = mGainCurrent;
        for (int32_t done = 0; done < frames;)
        {
            const int32_t part = std::min<int32_t>(frames - done, static_cast<int32_t>(mScratchLeft.size()));
            mCurrent->Read(mScratchLeft.data(), mScratchRight.data(), part);
            for (int32_t i = 0; i < part; ++i)
            {
                if (channelCount >= 2)
                {
                    outputs[0][done + i] += gain * mScratchLeft[static_cast<size_t>(i)];
                    outputs[1][done + i] += gain * mScratchRight[static_cast<size_t>(i)];
                }
                else
                {
                    outputs[0][done + i] +=
                        gain *
                        (mScratchLeft[static_cast<size_t>(i)] + mScratchRight[static_cast<size_t>(i)]) * 0.5f;
                }
            }
            done += part;
        }
    }
    if (mPlaying.load() && mGainCurrent == 0.0f && mGainStepsLeft == 0)
    {
        mFinished.store(true);
        mPlaying.store(false);
        // Faded out: the source goes to the tidy-up, never read again.
        if (mCurrent && mRetireWrite.load() - mRetireRead < kRetireSlots)
        {
            Retire(mCurrent);
            mCurrent = nullptr;
        }
    }
}

int32_t UrlAudioStreamer::GetBufferedFrames() const
{
    return mCurrent ? mCurrent->GetReady() : 0;
}

bool UrlAudioStreamer::HasDecodedAll() const
{
    return mCurrent && mCurrent->HasEnded();
}

bool UrlAudioStreamer::TidyUp()
{
    const size_t write = mRetireWrite.load(std::memory_order_acquire);
    for (size_t read = mRetireRead.load(); read < write; read = mRetireRead.load())
    {
        std::unique_ptr<Source> source(mRetired[read % kRetireSlots].exchange(nullptr));
        if (source)
            mReadAhead->removeTimeSliceClient(source.get());
        mRetireRead.store(read + 1);
    }
    std::vector<std::unique_ptr<Source>> unused;
    {
        std::lock_guard<std::mutex> lock(mUnusedMutex);
        unused.swap(mUnused);
    }
    for (auto& source : unused)
        mReadAhead->removeTimeSliceClient(source.get());
    unused.clear();
    const bool finished = mFinished.exchange(false);
    return (finished || !mPlaying.load()) && !IsLoading();
}

} // namespace Quenmar::WrapperLib

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// Plays an MP3 file from a web address and mixes it into the plug-in's
/// output (the demo song of a sound pack).
///
/// Opening and decoding never happen on the caller's thread: the address is
/// opened on the loader thread ("Streaming Temp Thread") with a connection
/// time-out, and a read-ahead thread ("Streaming Thread") decodes and
/// resamples to the host's rate into a lock-free ring per source. The audio
/// thread only reads those rings. A source is freed by the tidy-up on the
/// message thread, and only after the audio thread has let go of it and its
/// read-ahead has stopped.
///
/// Threads: SetAddress, SetPlaying, TidyUp and Prepare on the message thread
/// (Prepare from the host's set-up, never beside MixInto); MixInto on the
/// audio thread (it allocates nothing and takes no lock).
class UrlAudioStreamer
{
public:
    static constexpr double kRampSeconds = 0.0005;
    static constexpr int kConnectionTimeoutMs = 5000;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kReadAheadFrames = 100000;

    UrlAudioStreamer();
    ~UrlAudioStreamer();
    UrlAudioStreamer(const UrlAudioStreamer&) = delete;
    UrlAudioStreamer& operator=(const UrlAudioStreamer&) = delete;

    /// The host's maximum block and rate: new sources are resampled to this
    /// rate, and a fade takes floor(rate × 0.0005) blocks.
    void Prepare(int32_t maxBlockSize, double hostRate);
    /// Stores the address; when playing, the new address is loaded at once.
    void SetAddress(const std::string& address);
    const std::string& GetAddress() const { return mAddress; }
    /// Starts loading the address (true) or fades playback out (false).
    void SetPlaying(bool play);
    /// Adds the stream into the outputs (audio thread).
    void MixInto(float** outputs, int32_t channelCount, int32_t frames);
    /// Frees the sources the audio thread has let go of; true once nothing
    /// plays, loads or waits to be freed (the caller's timer may stop).
    bool TidyUp();

    bool IsPlaying() const { return mPlaying.load(); }
    /// A load is under way or a loaded source waits for the audio thread.
    bool IsLoading() const { return mLoadsPending.load() > 0 || mSwapPending.load(); }
    double GetGain() const { return mGainCurrent; }
    /// Audio thread: decoded frames waiting in the playing source (0 without one).
    int32_t GetBufferedFrames() const;
    /// Audio thread: the playing source has decoded its whole file.
    bool HasDecodedAll() const;

private:
    class Source;
    class Loader;

    void Publish(std::unique_ptr<Source> source);
    void AdvanceGain();
    void SetGainTarget(float target);
    void Retire(Source* source);

    std::unique_ptr<Loader> mLoader;
    std::unique_ptr<class StreamingThread> mReadAhead;
    Source* mCurrent = nullptr;          ///< audio thread's
    std::atomic<Source*> mNext{nullptr}; ///< loaded, waiting for the audio thread
    std::atomic<bool> mSwapPending{false};
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mFinished{false};
    std::atomic<int> mLoadsPending{0};

    /// Sources the audio thread let go of, for the tidy-up (a fixed ring).
    static constexpr size_t kRetireSlots = 16;
    std::atomic<Source*> mRetired[kRetireSlots] = {};
    std::atomic<size_t> mRetireWrite{0};
    std::atomic<size_t> mRetireRead{0};
    /// Sources replaced before the audio thread saw them (loader and message thread).
    std::mutex mUnusedMutex;
    std::vector<std::unique_ptr<Source>> mUnused;

    std::vector<float> mScratchLeft;
    std::vector<float> mScratchRight;
    std::string mAddress;
    int32_t mBlockSize = 0;
    std::atomic<double> mHostRate{0.0};
    // The gain, advanced once per block.
    float mGainCurrent = 0.0f;
    float mGainTarget = 0.0f;
    float mGainStep = 0.0f;
    int32_t mGainStepsLeft = 0;
    int32_t mStepsToTarget = 0;
};

} // namespace Quenmar::WrapperLib

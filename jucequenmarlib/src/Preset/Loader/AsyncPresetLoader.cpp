#include "Preset/Loader/AsyncPresetLoader.h"

#include "Preset/PresetLog.h"

#include "ThreadName.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
thread_local bool tIsOnLoaderThread = false;
const char* const kThreadName = "AsyncPresetLoader";
const char* const kCategory = "preset";
} // namespace

AsyncPresetLoader::AsyncPresetLoader(IPresetLoadTarget& target)
    : mTarget(target), mAlive(std::make_shared<AsyncPresetLoader*>(this))
{
    mThread = std::thread([this] { Run(); });
}

AsyncPresetLoader::~AsyncPresetLoader()
{
    Stop();
}

bool AsyncPresetLoader::IsOnLoaderThread()
{
    return tIsOnLoaderThread;
}

bool AsyncPresetLoader::IsIdle() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueueCount == 0 && !mWork && !mPassRunning;
}

void AsyncPresetLoader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop.store(true);
        mCondition.notify_all();
    }
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        mThread.join();
}

std::uint64_t AsyncPresetLoader::NumberRequest(unsigned part)
{
    const std::uint64_t number = ++mLastNumber;
    if (part == 0)
        mValidFrom.fill(number);
    else
        mValidFrom[part] = number;
    mCondition.notify_all();
    return number;
}

bool AsyncPresetLoader::IsSuperseded(unsigned part, std::uint64_t number) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStop.load() || number < mValidFrom[part];
}

void AsyncPresetLoader::DropSupersededRequests()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mQueueCount; ++i)
    {
        const Queued& queued = mQueue[(mQueueHead + i) % kMaxWaitingRequests];
        if (queued.mNumber >= mValidFrom[queued.mRequest.mPart])
            mQueue[(mQueueHead + kept++) % kMaxWaitingRequests] = queued;
    }
    mQueueCount = kept;
}

bool AsyncPresetLoader::RequestLoad(const PresetLoadRequest& request)
{
    if (request.mPart >= kPartCount || mStop.load())
    {
        PresetLog::Log(kCategory, LogLevel::Error, "Preset load refused for part ", request.mPart, ": ",
                       request.mPath);
        return false;
    }
    if (request.mAsync != 0)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::uint64_t number = NumberRequest(request.mPart);
        // The newest request is the one the user wants: a full queue makes
        // room by dropping what newer requests superseded, never the new one.
        if (mQueueCount == kMaxWaitingRequests)
            DropSupersededRequests();
        if (mQueueCount == kMaxWaitingRequests)
        {
            PresetLog::Log(kCategory, LogLevel::Warning,
                           "Preset load queue is full, request dropped: ", request.mPath);
            return false;
        }
        mQueue[(mQueueHead + mQueueCount) % kMaxWaitingRequests] = {request, number};
        ++mQueueCount;
        mWork = true;
        mCondition.notify_all();
        return true;
    }

    // A synchronous load supersedes everything queued or running; a worker
    // waiting for its step 2 is released by the new numbers.
    std::uint64_t number = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        number = NumberRequest(0);
    }
    PresetData preset;
    if (PrepareNow(request, preset) != ePresetLoaded)
        return false;
    if (mTarget.IsMessageThread())
        return CompleteOnMessageThread(preset, request);
    auto shared = std::make_shared<PresetData>(std::move(preset));
    std::weak_ptr<AsyncPresetLoader*> alive = mAlive;
    mTarget.PostToMessageThread(
        [alive, shared, request, number]
        {
            const auto owner = alive.lock();
            if (owner != nullptr && !(*owner)->IsSuperseded(request.mPart, number))
                (*owner)->CompleteOnMessageThread(*shared, request);
        });
    return true;
}

void AsyncPresetLoader::Run()
{
    Platform::SetCurrentThreadName(kThreadName);
    tIsOnLoaderThread = true;
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop.load())
    {
        mCondition.wait(lock, [this] { return mWork || mStop.load(); });
        mWork = false;
        mPassRunning = true;
        lock.unlock();
        ExecutePass();
        lock.lock();
        mPassRunning = false;
    }
}

void AsyncPresetLoader::ExecutePass()
{
    // Per pass the newest whole-preset request and the newest request of each
    // part survive; a whole-preset request drops the part requests before it.
    std::array<Queued, kPartCount> cells;
    std::array<bool, kPartCount> filled{};
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (; mQueueCount > 0; --mQueueCount, mQueueHead = (mQueueHead + 1) % kMaxWaitingRequests)
        {
            const Queued& queued = mQueue[mQueueHead];
            if (queued.mNumber < mValidFrom[queued.mRequest.mPart])
                continue;
            if (queued.mRequest.mPart == 0)
                filled.fill(false);
            cells[queued.mRequest.mPart] = queued;
            filled[queued.mRequest.mPart] = true;
        }
    }
    for (unsigned part = 0; part < kPartCount; ++part)
        if (filled[part] && !mStop.load())
            LoadQueued(cells[part]);
}

namespace
{
/// Clears the worker's busy mark however a load ends.
class LoadingMark
{
public:
    explicit LoadingMark(std::atomic<bool>& mark) : mMark(mark) { mMark.store(true); }
    ~LoadingMark() { mMark.store(false); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::atomic<bool>& mMark;
};
} // namespace

bool AsyncPresetLoader::CompleteOnMessageThread(PresetData& preset, const PresetLoadRequest& request)
{
    try
    {
        return mTarget.CompletePresetLoad(preset, request);
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Preset load failed: ", PresetLog::QuotePath(request.mPath), ": ", error.what());
        return false;
    }
}

int AsyncPresetLoader::PrepareNow(const PresetLoadRequest& request, PresetData& preset)
{
    const int code = mTarget.InitPresetToLoad(request, preset);
    if (code != ePresetLoaded)
        return code;
    std::lock_guard<std::mutex> apply(mApplyMutex);
    return mTarget.PreparePreset(preset, request) ? ePresetLoaded : ePresetLoadFailed;
}

int AsyncPresetLoader::LoadOnMessageThread(const PresetLoadRequest& queued)
{
    // This thread's values go into the live bank: the load is a synchronous one.
    PresetLoadRequest request = queued;
    request.mAsync = 0;
    PresetData preset;
    try
    {
        const int code = PrepareNow(request, preset);
        if (code != ePresetLoaded)
            return code;
    }
    catch (const std::exception& error)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Preset load failed: ", PresetLog::QuotePath(request.mPath), ": ", error.what());
        return ePresetLoadFailed;
    }
    return CompleteOnMessageThread(preset, request) ? ePresetLoaded : ePresetLoadFailed;
}

int AsyncPresetLoader::PrepareQueued(const Queued& queued, PresetData& preset)
{
    const PresetLoadRequest& request = queued.mRequest;
    try
    {
        const int code = mTarget.InitPresetToLoad(request, preset);
        if (code != ePresetLoaded)
            return code;
        std::lock_guard<std::mutex> apply(mApplyMutex);
        if (IsSuperseded(request.mPart, queued.mNumber))
            return ePresetLoadSkipped;
        return mTarget.PreparePreset(preset, request) ? ePresetLoaded : ePresetLoadFailed;
    }
    catch (const std::exception& error)
    {
        // The worker outlives a bad file: the load fails, the next one runs.
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Preset load failed: ", PresetLog::QuotePath(request.mPath), ": ", error.what());
        return ePresetLoadFailed;
    }
}

void AsyncPresetLoader::LoadQueued(const Queued& queued)
{
    const PresetLoadRequest& request = queued.mRequest;
    const unsigned part = request.mPart;
    if (IsSuperseded(part, queued.mNumber))
        return;
    const LoadingMark mark(mIsLoading);
    auto preset = std::make_shared<PresetData>();
    const int code = PrepareQueued(queued, *preset);
    if (code == ePresetLoadSkipped || IsSuperseded(part, queued.mNumber))
        return;
    if (code == IPresetLoadTarget::kLoadOnMessageThread)
    {
        preset.reset();
    }
    else if (code != ePresetLoaded)
    {
        PostReport(request, code);
        return;
    }

    // Step 2 on the message thread (or the whole load, without a prepared
    // preset). The worker waits for it so that the next load does not
    // overwrite the preload slots before the switch, but a newer request, a
    // cancel or a stop ends the wait.
    std::weak_ptr<AsyncPresetLoader*> alive = mAlive;
    const std::uint64_t number = queued.mNumber;
    mTarget.PostToMessageThread(
        [alive, preset, request, number]
        {
            const auto owner = alive.lock();
            if (owner == nullptr)
                return;
            AsyncPresetLoader& loader = **owner;
            if (!loader.IsSuperseded(request.mPart, number))
            {
                int result = ePresetLoadFailed;
                if (preset == nullptr)
                    result = loader.LoadOnMessageThread(request);
                else if (loader.CompleteOnMessageThread(*preset, request))
                    result = ePresetLoaded;
                loader.mTarget.ReportLoadResult(request, result);
            }
            std::lock_guard<std::mutex> lock(loader.mMutex);
            loader.mCompletedNumber = std::max(loader.mCompletedNumber, number);
            loader.mCondition.notify_all();
        });
    std::unique_lock<std::mutex> lock(mMutex);
    mCondition.wait(lock, [this, part, number]
                    { return mCompletedNumber >= number || mStop.load() || number < mValidFrom[part]; });
}

void AsyncPresetLoader::PostReport(const PresetLoadRequest& request, int code)
{
    std::weak_ptr<AsyncPresetLoader*> alive = mAlive;
    mTarget.PostToMessageThread(
        [alive, request, code]
        {
            if (const auto owner = alive.lock())
                (*owner)->mTarget.ReportLoadResult(request, code);
        });
}

} // namespace Quenmar::JuceQuenmarLib

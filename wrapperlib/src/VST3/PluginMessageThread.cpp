#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "log/CLog.h"
#include "DynamicLibraryPlatform.h"
#include "ExitGate.h"
#include "ThreadName.h"
#include "XlibThreads.h"
#include "Midi/IMidiAssignmentManager.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/QuenmarImageManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/VST3/ToolkitXErrors.h"

#include <juce_events/juce_events.h>
// The hook JUCE gives plug-ins whose host runs the event loop: the registered
// descriptors and a call that runs the work waiting on one of them.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib
{

namespace
{
/// How long the loop sleeps at most before it looks again for descriptors
/// JUCE registered from another thread.
constexpr int kIdlePollMs = 500;
/// Instances holding the thread. Changed under the state mutex; kept out of
/// the state, so that it can still be read once the state is gone at the
/// process's exit.
std::atomic<int> gUsers{0};

/// One run of the message thread, from the Acquire that starts it to the end
/// of its thread. The thread function holds a reference, so the loop outlives
/// every use by its own thread.
struct Loop
{
    Loop() : mWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mLibraryHold(Platform::HoldOwnLibrary()) {}
    ~Loop()
    {
        if (mWakeFd >= 0)
            ::close(mWakeFd);
    }

    /// Joins the thread, then lets the library go (not on the thread itself).
    void Join()
    {
        mThread.join();
        Platform::CloseLibrary(mLibraryHold);
        mLibraryHold = nullptr;
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    /// Ends the loop's wait in poll (any thread).
    void Wake() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(mWakeFd, &one, sizeof one);
    }
    void ClearWake() const
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(mWakeFd, &count, sizeof count);
    }

    std::thread mThread;
    const int mWakeFd;
    /// The library stays loaded while its thread runs: a host that unloads it
    /// under an instance it never released must not take the code away from
    /// the thread (or from the instance's own threads).
    Platform::LibraryHandle mLibraryHold;
    /// Set by the last Release; cleared only under the state mutex while the
    /// loop has not left (an Acquire let it run on).
    std::atomic<bool> mQuit{false};
    // Under the state mutex:
    bool mLeft = false;     ///< the loop has stopped dispatching: it cannot run on
    bool mFinished = false; ///< JUCE's objects are deleted; the thread only returns
    uint64_t mRunOnCount = 0;
};

/// The current loop (the users are counted in gUsers). Built on first use.
struct State
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    /// An Acquire waits for the previous loop to finish or starts the next one:
    /// the other users wait until it runs.
    bool mStarting = false;
    std::shared_ptr<Loop> mLoop;

    /// The library holds itself while a loop runs, so this meets a running
    /// loop only at the process's exit, under instances the host never
    /// released, which stay as they are. The exit gate is closed (by the main
    /// thread's exit, or at the latest here): the loop runs no more work and
    /// waits at the gate until the process ends, JUCE left as it is, since
    /// the exit is destroying its objects. A loop that has finished is joined.
    ~State()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const std::shared_ptr<Loop> loop = mLoop;
        if (loop == nullptr || !loop->mThread.joinable())
            return;
        if (loop->mThread.get_id() == std::this_thread::get_id())
        {
            loop->mThread.detach();
            return;
        }
        if (loop->mFinished)
        {
            loop->mThread.join();
            return;
        }
        lock.unlock();
        Platform::ExitGate::Close();
        loop->mThread.detach();
    }
};

State& GetState()
{
    static State state;
    return state;
}

/// Held by the message thread while JUCE's work runs, and by host threads in
/// a ScopedMessageThreadAccess.
std::mutex gAccessMutex;
/// The running message thread (a default id when none runs).
std::atomic<std::thread::id> gMessageThread{};
/// How many ScopedMessageThreadAccess scopes of this thread hold gAccessMutex (0 or 1).
thread_local int tAccessDepth = 0;

void JoinFinished(State& state, const std::shared_ptr<Loop>& loop)
{
    if (loop->mThread.joinable())
        loop->Join();
    if (state.mLoop == loop)
        state.mLoop.reset();
}

/// True once the loop must leave; decided under the state mutex so that an
/// Acquire either lets the loop run on before this, or sees it gone after.
bool ShouldLeave(Loop& loop)
{
    if (!loop.mQuit.load())
        return false;
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (!loop.mQuit.load())
        return false;
    loop.mLeft = true;
    return true;
}

/// Runs JUCE's work until the last user leaves. The exit gate is held for
/// the whole turn but the wait in poll: at the process's exit the loop stops
/// at the gate, before it touches anything the exit destroys (JUCE's
/// descriptor list, the state, the work's own objects).
void DispatchUntilQuit(Loop& loop)
{
    std::vector<pollfd> polled;
    const Platform::ExitGate::Scope gate;
    while (!ShouldLeave(loop))
    {
        polled.clear();
        polled.push_back({loop.mWakeFd, POLLIN, 0});
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            polled.push_back({fd, POLLIN, 0});
        Platform::ExitGate::Leave();
        const int ready = ::poll(polled.data(), static_cast<nfds_t>(polled.size()), kIdlePollMs);
        Platform::ExitGate::Enter();
        if (ready <= 0)
            continue;
        if (polled[0].revents != 0)
            loop.ClearWake();
        for (size_t i = 1; i < polled.size() && !loop.mQuit.load(); ++i)
        {
            if (polled[i].revents == 0)
                continue;
            std::lock_guard<std::mutex> access(gAccessMutex);
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(polled[i].fd);
        }
        // Whatever the turn's work opened the toolkit's X connection for (the
        // GUI's windows keep their errors from its first window on), its
        // errors must not reach the host's handler.
        ToolkitXErrors::KeepIfConnected();
    }
}

/// The GUI's per-library objects hold JUCE images, typefaces and colours:
/// they go on this thread, before JUCE's own shut-down objects and its
/// message manager, and the next instance builds them afresh. A host that
/// unloads the library would otherwise keep them, and JUCE's font cache they
/// point into, as memory nothing can reach.
void DestroyLibraryGuiObjects()
{
    // Every instance is gone, so a window still on the screen is the
    // library's: an alert box nobody answered, say. It is dismissed and
    // taken off the screen first, or the look-and-feel change below would
    // make it a new window after the host's windows have gone.
    // The windows are walked as top-level windows: asking JUCE's desktop for
    // its components would create the desktop (and start its dark-mode
    // probe, a child process) in a library that never showed a window.
    if (juce::ModalComponentManager* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
        modal->cancelAllModalComponents();
    juce::PopupMenu::dismissAllActiveMenus();
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (juce::TopLevelWindow* shown = juce::TopLevelWindow::getTopLevelWindow(i))
            shown->removeFromDesktop();
    // The application look-and-feel belongs to the library, not to JUCE: JUCE
    // gets its own default back before the library's is deleted, so that
    // neither outlives the library nor points into it.
    if (JuceQuenmarLib::ALookAndFeel::Exists())
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        JuceQuenmarLib::ALookAndFeel::Destroy();
    }
    JuceQuenmarLib::QuenmarImageManager::Destroy();
    JuceQuenmarLib::AFont::Destroy();
    JuceQuenmarLib::AColour::Destroy();
    JuceQuenmarLib::BasicMidiAssignmentManager::Destroy();
}

/// JUCE starts its timer thread with the first timer, and a JUCE thread's
/// start reads JUCE's registry of threads, a static object. The loop counts
/// as started once the timer thread has delivered a first callback: it then
/// runs before any instance uses it, and never starts late, in a race with
/// a process's exit destroying that registry under instances left alive.
class TimerThreadStart : public juce::Timer
{
public:
    explicit TimerThreadStart(std::promise<void>& started) : mStarted(started) { startTimer(kFirstTimerMs); }
    ~TimerThreadStart() override { stopTimer(); }
    TimerThreadStart(const TimerThreadStart&) = delete;
    TimerThreadStart& operator=(const TimerThreadStart&) = delete;

    void timerCallback() override
    {
        stopTimer();
        if (mPending)
            mStarted.set_value();
        mPending = false;
    }

private:
    static constexpr int kFirstTimerMs = 1;
    std::promise<void>& mStarted;
    bool mPending = true;
};

void RunMessageLoop(std::shared_ptr<Loop> loop, std::promise<void>* started)
{
    Platform::SetCurrentThreadName("JUCE Message");
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    manager->setCurrentThreadAsMessageThread();
    gMessageThread = std::this_thread::get_id();
    {
        TimerThreadStart timerThread(*started);
        DispatchUntilQuit(*loop);
    }

    // Taking the last windows down may meet windows the host has destroyed.
    ToolkitXErrors::KeepIfConnected();
    DestroyLibraryGuiObjects();
    // Work still queued belongs to instances that are gone: it is deleted
    // with the queue, never run.
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    gMessageThread = std::thread::id();

    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    loop->mFinished = true;
    state.mChanged.notify_all();
}

std::shared_ptr<Loop> StartLoop()
{
    auto loop = std::make_shared<Loop>();
    if (loop->mWakeFd < 0)
        throw std::runtime_error("the message thread's wake-up descriptor could not be made");
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    loop->mThread = std::thread(RunMessageLoop, loop, &started);
    ready.wait();
    return loop;
}
} // namespace

void PluginMessageThread::Acquire()
{
    // The engine host's message-thread checks ask this thread's question.
    SetMessageThreadCheck([] { return !IsOffMessageThread(); });
    // The GUI's X connection is shared by the message thread and the OpenGL
    // render thread: Xlib must lock it, from before JUCE opens it.
    Platform::EnableXlibThreads();
    // A host may end its process under instances it never released.
    Platform::ExitGate::CloseAtMainThreadExit();
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.mMutex);
    if (++gUsers > 1)
    {
        state.mChanged.wait(lock, [&] { return !state.mStarting; });
        return;
    }
    const std::shared_ptr<Loop> previous = state.mLoop;
    if (previous != nullptr && !previous->mLeft)
    {
        // Asked to stop but still dispatching: it runs on for the new user.
        previous->mQuit = false;
        ++previous->mRunOnCount;
        state.mChanged.notify_all();
        return;
    }
    state.mStarting = true;
    try
    {
        if (previous != nullptr)
        {
            // Its shutdown takes neither lock: this wait always ends.
            state.mChanged.wait(lock, [&] { return previous->mFinished; });
            JoinFinished(state, previous);
        }
        state.mLoop = StartLoop();
    }
    catch (...)
    {
        --gUsers;
        state.mStarting = false;
        state.mChanged.notify_all();
        throw;
    }
    state.mStarting = false;
    state.mChanged.notify_all();
}

void PluginMessageThread::Release()
{
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.mMutex);
    if (gUsers.load() == 0 || --gUsers > 0)
        return;
    const std::shared_ptr<Loop> loop = state.mLoop;
    if (loop == nullptr)
        return;
    loop->mQuit = true;
    loop->Wake();
    // On the message thread the loop leaves after this callback; with the
    // access lock held it may be waiting for that lock. Neither can be waited for here.
    if (loop->mThread.get_id() == std::this_thread::get_id() || tAccessDepth > 0)
        return;
    // A host may release its last instance during its process's exit (from
    // an exit handler or a global object's destructor): the loop waits at the
    // closed gate and never finishes.
    if (Platform::ExitGate::IsClosedByThisThread())
        return;
    const uint64_t runOnCount = loop->mRunOnCount;
    state.mChanged.wait(lock, [&] { return loop->mFinished || loop->mRunOnCount != runOnCount; });
    if (loop->mFinished)
        JoinFinished(state, loop);
}

bool PluginMessageThread::IsExiting()
{
    return Platform::ExitGate::IsClosedByThisThread();
}

bool PluginMessageThread::IsInUse()
{
    return gUsers.load() > 0;
}

int PluginMessageThread::GetUserCount()
{
    return gUsers.load();
}

bool PluginMessageThread::WaitForPostedWork()
{
    if (!IsOffMessageThread() || IsExiting())
        return false;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    if (!juce::MessageManager::callAsync([done] { done->set_value(); }))
        return false;
    // A loop that stops first deletes the message unrun: the promise breaks and the wait ends.
    ran.wait();
    return true;
}

bool PluginMessageThread::IsMessageThreadOrLocked()
{
    const std::thread::id thread = gMessageThread.load();
    return thread != std::thread::id() && (thread == std::this_thread::get_id() || tAccessDepth > 0);
}

bool PluginMessageThread::IsOffMessageThread()
{
    const std::thread::id thread = gMessageThread.load();
    return thread != std::thread::id() && thread != std::this_thread::get_id() && tAccessDepth == 0;
}

ScopedMessageThreadAccess::ScopedMessageThreadAccess()
{
    if (!PluginMessageThread::IsOffMessageThread())
        return;
    gAccessMutex.lock();
    ++tAccessDepth;
    mLocked = true;
}

ScopedMessageThreadAccess::~ScopedMessageThreadAccess()
{
    if (!mLocked)
        return;
    --tAccessDepth;
    gAccessMutex.unlock();
}

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "log/CLog.h"
#include "ThreadName.h"
#include "XErrorHandling.h"
#include "XlibThreads.h"
#include "Midi/IMidiAssignmentManager.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/QuenmarImageManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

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

/// One run of the message thread, from the Acquire that starts it to the end
/// of its thread. The thread function holds a reference, so the loop outlives
/// every use by its own thread.
struct Loop
{
    Loop() : mWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Loop()
    {
        if (mWakeFd >= 0)
            ::close(mWakeFd);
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
    /// Set by the last Release; cleared only under the state mutex while the
    /// loop has not left (an Acquire let it run on).
    std::atomic<bool> mQuit{false};
    // Under the state mutex:
    bool mLeft = false;     ///< the loop has stopped dispatching: it cannot run on
    bool mFinished = false; ///< JUCE's objects are deleted; the thread only returns
    uint64_t mRunOnCount = 0;
};

/// The users and the current loop. Built on first use; at the library's
/// unloading it stops and joins a loop still there.
struct State
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mUsers = 0;
    /// An Acquire waits for the previous loop to finish or starts the next one:
    /// the other users wait until it runs.
    bool mStarting = false;
    std::shared_ptr<Loop> mLoop;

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
        loop->mQuit = true;
        loop->Wake();
        mChanged.wait(lock, [&] { return loop->mFinished; });
        loop->mThread.join();
        mLoop.reset();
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
        loop->mThread.join();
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

void DispatchUntilQuit(Loop& loop)
{
    std::vector<pollfd> polled;
    while (!ShouldLeave(loop))
    {
        polled.clear();
        polled.push_back({loop.mWakeFd, POLLIN, 0});
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            polled.push_back({fd, POLLIN, 0});
        if (::poll(polled.data(), static_cast<nfds_t>(polled.size()), kIdlePollMs) <= 0)
            continue;
        // A host may have put Xlib's exiting error handler back since the
        // last turn; the GUI's next error must not end the host.
        Platform::KeepXErrorsNonFatal();
        if (polled[0].revents != 0)
            loop.ClearWake();
        for (size_t i = 1; i < polled.size() && !loop.mQuit.load(); ++i)
        {
            if (polled[i].revents == 0)
                continue;
            std::lock_guard<std::mutex> access(gAccessMutex);
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(polled[i].fd);
        }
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

void RunMessageLoop(std::shared_ptr<Loop> loop, std::promise<void>* started)
{
    Platform::SetCurrentThreadName("JUCE Message");
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    manager->setCurrentThreadAsMessageThread();
    gMessageThread = std::this_thread::get_id();
    started->set_value();

    DispatchUntilQuit(*loop);

    Platform::KeepXErrorsNonFatal();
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
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.mMutex);
    if (state.mUsers++ > 0)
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
        --state.mUsers;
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
    if (state.mUsers == 0 || --state.mUsers > 0)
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
    const uint64_t runOnCount = loop->mRunOnCount;
    state.mChanged.wait(lock, [&] { return loop->mFinished || loop->mRunOnCount != runOnCount; });
    if (loop->mFinished)
        JoinFinished(state, loop);
}

int PluginMessageThread::GetUserCount()
{
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mUsers;
}

bool PluginMessageThread::WaitForPostedWork()
{
    if (!IsOffMessageThread())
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

#include "wrapperlib/src/GUI/JucedBaseView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "constants/FrameworkConstants.h"
#include "log/LogHelpers.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "wrapperlib/src/GUI/HostCallBridge.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/GUI/XWindowColormap.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ToolkitXErrors.h"

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{

/// The largest of the GUI's zoom steps that fits in `width` x `height`, or
/// the smallest step when none does: a host that offers a window between two
/// steps gets the one below, never one larger than its window. Null when the
/// GUI declares no step.
const JuceQuenmarLib::DeclarativeUI::ResolutionEntry* LargestResolutionWithin(const JucedUIBuilder* builder,
                                                                              int width, int height)
{
    if (builder == nullptr)
        return nullptr;
    const JuceQuenmarLib::DeclarativeUI::ResolutionEntry* largest = nullptr;
    const JuceQuenmarLib::DeclarativeUI::ResolutionEntry* smallest = nullptr;
    for (const auto& entry : builder->GetResolutions())
    {
        if (entry.width <= width && entry.height <= height &&
            (largest == nullptr || entry.width > largest->width))
            largest = &entry;
        if (smallest == nullptr || entry.width < smallest->width)
            smallest = &entry;
    }
    return largest != nullptr ? largest : smallest;
}

/// The step shown for a host's window: the largest that fits the window,
/// then no taller than the screen.
const JuceQuenmarLib::DeclarativeUI::ResolutionEntry* ResolutionForWindow(const JucedUIBuilder* builder,
                                                                          int width, int height)
{
    const auto* step = LargestResolutionWithin(builder, width, height);
    return step != nullptr ? builder->FindFittingResolution(step->name) : nullptr;
}
constexpr const char* kGuiCategory = "gui";

// The size the editor is shown at when its GUI gives it none (a GUI that did
// not build, or one whose resolution has no area): the host gets a window it
// can show, with the loading error in it. It fits the smallest screens hosts
// run on.
constexpr int kFallbackEditorWidth = 800;
constexpr int kFallbackEditorHeight = 600;

void GiveRootAUsableSize(JucedViewComp& root)
{
    if (root.getWidth() > 0 && root.getHeight() > 0)
        return;
    Log().Log(kGuiCategory, LogLevel::Error, "The GUI gives the editor no size (", root.getWidth(), " x ",
              root.getHeight(), "): showing it at ", kFallbackEditorWidth, " x ", kFallbackEditorHeight);
    root.setSize(kFallbackEditorWidth, kFallbackEditorHeight);
}
} // namespace

std::string JucedBaseView::BuilderLink::GetLastErrorText() const
{
    return mBuilder != nullptr ? mBuilder->GetErrorText() : std::string();
}

std::string JucedBaseView::BuilderLink::GetResourcesUrl() const
{
    if (mBuilder == nullptr)
        return {};
    const std::optional<std::string> url = JuceQuenmarLib::GetUrlFromDescription(
        JuceQuenmarLib::MakeProductDescriptionProvider(mBuilder->GetPresetManager()),
        JuceQuenmarLib::kProductDescriptionId, std::string(kResourcesUrlKey));
    return url.value_or(std::string());
}

JucedBaseView::JucedBaseView(Vst::EditController* controller, IEditorClient& client, JucedViewComp* root,
                             JucedUIBuilder* builder, bool guiLoaded)
    : EditorView(controller), mClient(client)
{
    mLink.mBuilder = builder;
    if (root != nullptr)
        GiveRootAUsableSize(*root);
    mContent = std::make_unique<JucedEditorContent>(*this, &mLink, root, builder, guiLoaded);
    if (root != nullptr)
        SetViewRect(root->getWidth(), root->getHeight());
}

JucedBaseView::~JucedBaseView()
{
    // Nothing queued for the host may reach a view that is gone.
    mClient.GetHostCallBridge().Drop(this);
    UnregisterTimer();
    RunOnMessageThread(
        [this]
        {
            if (mContent && mContent->isOnDesktop())
                DetachContent();
            mContent.reset();
        });
}

tresult PLUGIN_API JucedBaseView::isPlatformTypeSupported(FIDString type)
{
    if (type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0)
        return kResultTrue;
    return kResultFalse;
}

tresult PLUGIN_API JucedBaseView::attached(void* parent, FIDString type)
{
    if (parent == nullptr)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "JucedBaseView::attached called with a null parent.");
        return kResultFalse;
    }
    if (isPlatformTypeSupported(type) != kResultTrue)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "JucedBaseView::attached called with unsupported type ",
                  type == nullptr ? "" : type);
        return kResultFalse;
    }
    Log().Log(kGuiCategory, LogLevel::Notice, "In : JucedBaseView::attached");
    RunOnMessageThread([this, parent] { AttachContent(parent); });
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mAttached = true;
    }
    RegisterTimer();
    const tresult result = EditorView::attached(parent, type);
    Log().Log(kGuiCategory, LogLevel::Notice, "Out : JucedBaseView::attached");
    return result;
}

tresult PLUGIN_API JucedBaseView::removed()
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (!mAttached)
            return kResultFalse;
        mAttached = false;
    }
    RunOnMessageThread([this] { DetachContent(); });
    // What the view asked of the host no longer applies; the controller's
    // queued edits are still delivered, here on the host's UI thread.
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mClient.GetHostCallBridge().Drop(this);
        mResizeQueued = false;
    }
    UnregisterTimer();
    return EditorView::removed();
}

void JucedBaseView::AttachContent(void* parent)
{
    if (!mContent)
        return;
    mContent->StartPolling();
    JucedViewComp* root = mContent->GetJucedRoot();
    mContent->setVisible(false);
    if (root != nullptr)
        mContent->setBounds(0, 0, root->getWidth(), root->getHeight());
    // A child window of the host's X window, on the message thread's own X
    // connection, whose errors (a request on a window the host or its window
    // manager has just destroyed) must never reach the host's error handler.
    ToolkitXErrors::Keep();
    mContent->addToDesktop(0, parent);
    mWindowColormap = XWindowColormap::Of(mContent->getPeer());
    // Laid out before it is shown: JUCE asks the X server whether the window
    // of a shown component is minimised each time the component moves, one
    // round trip per widget (and an X error each with no window manager).
    if (root != nullptr)
        mContent->OnScaleChanged();
    mContent->setVisible(true);
    if (root != nullptr)
    {
        root->InitRenderContext();
        root->setVisible(true);
        SetViewRect(root->getWidth(), root->getHeight());
        root->SetApplyOptimalHeight();
    }
}

void JucedBaseView::DetachContent()
{
    if (!mContent)
        return;
    // The host may destroy the view from its own thread once it is removed.
    mContent->StopPolling();
    if (JucedViewComp* root = mContent->GetJucedRoot(); root != nullptr)
        root->DestroyOpenGLContext();
    mContent->setVisible(false);
    mContent->removeFromDesktop();
    XWindowColormap::Free(mWindowColormap);
    mWindowColormap = 0;
}

void JucedBaseView::RegisterTimer()
{
    // Hosts may give the frame before or after attached; without a run loop
    // the host-bound calls go out from the message thread.
    IPtr<Linux::IRunLoop> runLoop;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (!mAttached || mRunLoop || plugFrame == nullptr)
            return;
        Linux::IRunLoop* found = nullptr;
        if (plugFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&found)) != kResultOk ||
            found == nullptr)
            return;
        runLoop = owned(found);
        mRunLoop = runLoop;
    }
    HostCallBridge& bridge = mClient.GetHostCallBridge();
    bridge.BeginDeferring();
    runLoop->registerTimer(&bridge, HostCallBridge::kTimerIntervalMs);
}

void JucedBaseView::UnregisterTimer()
{
    IPtr<Linux::IRunLoop> runLoop;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        runLoop = mRunLoop;
        mRunLoop = nullptr;
    }
    if (!runLoop)
        return;
    HostCallBridge& bridge = mClient.GetHostCallBridge();
    runLoop->unregisterTimer(&bridge);
    bridge.EndDeferring();
}

tresult PLUGIN_API JucedBaseView::setFrame(IPlugFrame* frame)
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        plugFrame = frame;
    }
    if (frame == nullptr)
        UnregisterTimer();
    else
        RegisterTimer();
    return kResultTrue;
}

tresult JucedBaseView::OnRoot(const std::function<void(JucedViewComp&)>& body)
{
    bool found = false;
    RunOnMessageThread(
        [&]
        {
            JucedViewComp* root = mContent ? mContent->GetJucedRoot() : nullptr;
            if (root == nullptr)
                return;
            body(*root);
            found = true;
        });
    return found ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API JucedBaseView::getSize(ViewRect* size)
{
    if (size == nullptr)
        return kResultFalse;
    return OnRoot([size](JucedViewComp& root) { *size = ViewRect(0, 0, root.getWidth(), root.getHeight()); });
}

tresult PLUGIN_API JucedBaseView::checkSizeConstraint(ViewRect* rect)
{
    if (rect == nullptr)
        return kResultFalse;
    return OnRoot(
        [this, rect](JucedViewComp& root)
        {
            // The host's proposal snaps to the largest zoom step it holds
            // that the screen has the height for.
            int width = root.getWidth();
            int height = root.getHeight();
            JucedUIBuilder* builder = mContent->GetUIBuilder();
            if (const auto* shown = ResolutionForWindow(builder, rect->getWidth(), rect->getHeight()))
            {
                width = shown->width;
                height = std::min(shown->height, root.GetMaxHeight());
            }
            rect->right = rect->left + width;
            rect->bottom = rect->top + height;
        });
}

tresult PLUGIN_API JucedBaseView::onSize(ViewRect* newSize)
{
    if (newSize == nullptr)
        return kResultFalse;
    const ViewRect size = *newSize;
    SetViewRect(size.getWidth(), size.getHeight());
    RunOnMessageThread(
        [this, size]
        {
            if (!mContent)
                return;
            // A window that holds another zoom step (the largest that fits)
            // switches to it: the GUI is laid out again at that scale, and the
            // editor and host follow it. The checks agree with
            // checkSizeConstraint, so a host that asked first gets no surprise.
            JucedUIBuilder* builder = mContent->GetUIBuilder();
            const auto* shown = ResolutionForWindow(builder, size.getWidth(), size.getHeight());
            if (shown != nullptr)
            {
                // A GUI with zoom steps is only ever shown at one: in a window
                // larger than the step it keeps the step's size, unstretched.
                if (shown->name != builder->GetCurrentResolution())
                    builder->SetResolution(shown->name);
                return;
            }
            mContent->setBounds(0, 0, size.getWidth(), size.getHeight());
        });
    return kResultTrue;
}

void JucedBaseView::SetViewRect(int width, int height)
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    mViewRect = ViewRect(0, 0, width, height);
    rect = mViewRect;
}

ViewRect JucedBaseView::GetViewRect() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mViewRect;
}

bool JucedBaseView::IsAttached() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mAttached;
}

void JucedBaseView::ResizeHostWindow(int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mViewRect = ViewRect(0, 0, width, height);
        rect = mViewRect;
        mWantedRect = mViewRect;
        if (mResizeQueued)
            return;
        mResizeQueued = true;
    }
    mClient.GetHostCallBridge().Post([this] { DeliverResize(); }, this);
}

void JucedBaseView::DeliverResize()
{
    // A removed view leaves the host's frame alone: hosts may free it
    // after removed without clearing it first.
    IPlugFrame* frame = nullptr;
    ViewRect wanted;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mResizeQueued = false;
        frame = mAttached ? plugFrame : nullptr;
        wanted = mWantedRect;
    }
    if (frame == nullptr)
        return;
    if (frame->resizeView(this, &wanted) != kResultTrue)
        Log().Log(kGuiCategory, LogLevel::Warning, "The host refused the editor size ", wanted.getWidth(),
                  "x", wanted.getHeight());
}

void JucedBaseView::SetEditorVisible(bool visible)
{
    mClient.SetEditorVisible(visible);
}

bool JucedBaseView::RebuildGui()
{
    return mClient.RebuildGui(*this);
}

void JucedBaseView::ShowRootView(JucedViewComp* root, JucedUIBuilder* builder)
{
    mLink.mBuilder = builder;
    if (root != nullptr)
        GiveRootAUsableSize(*root);
    if (mContent)
        mContent->ShowRootView(root, builder, &mLink);
}

} // namespace Quenmar::WrapperLib

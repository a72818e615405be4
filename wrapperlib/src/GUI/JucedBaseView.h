#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Editor/Views/IViewBuilder.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace Quenmar::WrapperLib
{

class IEditorClient;
class JucedEditorContent;
class JucedUIBuilder;
class JucedViewComp;

/// The editor the host opens: a VST3 plug-in view of platform type
/// "X11EmbedWindowID" whose content (JucedEditorContent, with the root view
/// the GUI is built in) becomes a child window of the host's window.
///
/// Threads: the GUI lives on the library's JUCE message thread, which has
/// its own X connection. The host calls this object on its UI thread; each
/// call that touches the GUI (attached, removed, onSize, getSize,
/// checkSizeConstraint) is handed to the message thread and waited for.
/// What the host wants back on its UI thread (resizeView, and the
/// controller's edits and restarts) goes through the controller's
/// HostCallBridge, which delivers it from a timer on the host's IRunLoop
/// while the view is attached (straight from the message thread when the
/// host has no run loop). The object itself may be made on the message
/// thread and released by the host on its UI thread; the content is always
/// destroyed on the message thread.
class JucedBaseView : public Steinberg::Vst::EditorView
{
public:
    /// Made on the message thread. controller is add-ref'd for the view's life.
    JucedBaseView(Steinberg::Vst::EditController* controller, IEditorClient& client, JucedViewComp* root,
                  JucedUIBuilder* builder, bool guiLoaded);
    ~JucedBaseView() override;

    // ---- IPlugView (host UI thread) -------------------------------------------------
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    /// The host may resize the view, to the GUI's zoom steps (checkSizeConstraint snaps to them).
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultTrue; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // ---- Message thread -------------------------------------------------------------------
    /// Asks the host to give the view this size (through the host-call queue).
    void ResizeHostWindow(int width, int height);
    /// The host window was shown or hidden.
    void SetEditorVisible(bool visible);
    /// Builds the GUI again (the controller's work); true when it loaded.
    bool RebuildGui();
    /// Shows a newly built root view.
    virtual void ShowRootView(JucedViewComp* root, JucedUIBuilder* builder);
    JucedEditorContent* GetContent() const { return mContent.get(); }
    IEditorClient& GetClient() const { return mClient; }
    bool IsAttached() const;
    /// The rectangle last agreed with the host.
    Steinberg::ViewRect GetViewRect() const;

private:
    /// The builder as the views see it; follows the builder of a rebuilt GUI.
    class BuilderLink : public JuceQuenmarLib::DeclarativeUI::IViewBuilder
    {
    public:
        std::string GetLastErrorText() const override;
        std::string GetResourcesUrl() const override;
        void SetBaseView(JuceQuenmarLib::DeclarativeUI::BaseView*) override {}
        JucedUIBuilder* mBuilder = nullptr;
    };

    void AttachContent(void* parent);
    void DetachContent();
    void RegisterTimer();
    void UnregisterTimer();
    void SetViewRect(int width, int height);
    /// Host's UI thread: asks the host for the latest wanted size.
    void DeliverResize();
    /// Runs `body` with the GUI's root on the message thread; kResultFalse
    /// when there is no root yet.
    Steinberg::tresult OnRoot(const std::function<void(JucedViewComp&)>& body);

    IEditorClient& mClient;
    BuilderLink mLink;
    std::unique_ptr<JucedEditorContent> mContent;
    /// The X colour map the toolkit made for the editor's window (message thread).
    unsigned long mWindowColormap = 0;
    mutable std::mutex mStateMutex;
    Steinberg::ViewRect mViewRect;
    bool mAttached = false;
    /// The size the GUI last asked the host for, and whether that request
    /// still waits in the host-call queue: one request at a time, the latest
    /// size, so stale sizes never reach the host after a newer one.
    Steinberg::ViewRect mWantedRect;
    bool mResizeQueued = false;
    /// The host's run loop while the view's timer is registered with it.
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
};

} // namespace Quenmar::WrapperLib

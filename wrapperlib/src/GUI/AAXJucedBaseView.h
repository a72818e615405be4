#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "aaxshim/AAXHostNotifier.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

namespace Quenmar::WrapperLib
{

/// The editor view made when the plug-in runs inside the AAX shim: the
/// plain editor view, plus the reporting of parameter touches. It listens
/// to the mouse on the root view and every component nested in it; a press,
/// drag or release on a parameter-bound widget is reported to the shim's
/// IAAXHost (stored by the shim through AAXHostNotifier) with the id of the
/// widget's first bound parameter. The report goes to the host on its UI
/// thread through the host-call queue, in order with the widget's edits.
///
/// Threads: made and listening on the message thread, like the root view;
/// the host may release it on its UI thread.
class AAXJucedBaseView : public JucedBaseView, public AAXShim::AAXHostNotifier, private juce::MouseListener
{
public:
    AAXJucedBaseView(Steinberg::Vst::EditController* controller, IEditorClient& client, JucedViewComp* root,
                     JucedUIBuilder* builder, bool guiLoaded);
    ~AAXJucedBaseView() override;

    /// Listens to the new root view instead (after a rebuild).
    void ShowRootView(JucedViewComp* root, JucedUIBuilder* builder) override;

    /// The parameter a gesture on this component reports: the id at binding
    /// index 0 of a parameter-bound widget, else -1.
    static int ReportedParamId(const juce::Component* component);

private:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void Report(const juce::MouseEvent& event, AAXShim::IAAXHost::MouseKind kind);
    void ListenTo(JucedViewComp* root);
    void StopListening();
    /// The tag of this view's calls in the host-call queue (the base view drops them too).
    const void* QueueTag() const { return static_cast<const JucedBaseView*>(this); }

    /// The root view listened to; it may go before the view does.
    juce::Component::SafePointer<juce::Component> mListenedRoot;
};

} // namespace Quenmar::WrapperLib

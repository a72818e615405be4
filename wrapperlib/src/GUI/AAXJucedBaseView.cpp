#include "wrapperlib/src/GUI/AAXJucedBaseView.h"

#include "DeclarativeCore/IViewControlled.h"
#include "wrapperlib/src/GUI/HostCallBridge.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"

namespace Quenmar::WrapperLib
{

using AAXShim::IAAXHost;

AAXJucedBaseView::AAXJucedBaseView(Steinberg::Vst::EditController* controller, IEditorClient& client,
                                   JucedViewComp* root, JucedUIBuilder* builder, bool guiLoaded)
    : JucedBaseView(controller, client, root, builder, guiLoaded)
{
    SetAAXHost(nullptr);
    ListenTo(root);
}

AAXJucedBaseView::~AAXJucedBaseView()
{
    // First of all: no gesture may reach a view that is going.
    RunOnMessageThread([this] { StopListening(); });
    GetClient().GetHostCallBridge().Drop(QueueTag());
}

void AAXJucedBaseView::ShowRootView(JucedViewComp* root, JucedUIBuilder* builder)
{
    StopListening();
    JucedBaseView::ShowRootView(root, builder);
    ListenTo(root);
}

void AAXJucedBaseView::ListenTo(JucedViewComp* root)
{
    if (root == nullptr)
        return;
    // Nested: the events of every component inside the root view come here too.
    root->addMouseListener(this, true);
    mListenedRoot = root;
}

void AAXJucedBaseView::StopListening()
{
    if (juce::Component* root = mListenedRoot.getComponent(); root != nullptr)
        root->removeMouseListener(this);
    mListenedRoot = nullptr;
}

int AAXJucedBaseView::ReportedParamId(const juce::Component* component)
{
    const auto* bound = dynamic_cast<const JuceQuenmarLib::DeclarativeUI::IViewControlled*>(component);
    if (bound == nullptr || bound->GetEntryCount() == 0)
        return -1;
    return bound->GetParamIdFromIdx(std::size_t{0});
}

void AAXJucedBaseView::mouseDown(const juce::MouseEvent& event)
{
    Report(event, IAAXHost::kMouseDown);
}

void AAXJucedBaseView::mouseDrag(const juce::MouseEvent& event)
{
    Report(event, IAAXHost::kMouseDrag);
}

void AAXJucedBaseView::mouseUp(const juce::MouseEvent& event)
{
    Report(event, IAAXHost::kMouseUp);
}

void AAXJucedBaseView::Report(const juce::MouseEvent& event, IAAXHost::MouseKind kind)
{
    const int paramId = ReportedParamId(event.eventComponent);
    if (paramId < 0 || GetAAXHost() == nullptr)
        return;
    // On the host's UI thread, after the edits the widget made for this event.
    GetClient().GetHostCallBridge().Post(
        [this, paramId, kind]
        {
            if (IAAXHost* host = GetAAXHost(); host != nullptr)
                host->HandleParameterMouse(paramId, kind);
        },
        QueueTag());
}

} // namespace Quenmar::WrapperLib

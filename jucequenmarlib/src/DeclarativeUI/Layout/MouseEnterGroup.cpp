#include "DeclarativeUI/Layout/MouseEnterGroup.h"

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The mouse listener of the whole subtree and the asynchronous update.
class MouseEnterGroup::Tracker : public juce::MouseListener, public juce::AsyncUpdater
{
public:
    explicit Tracker(MouseEnterGroup& group) : mGroup(group) {}
    ~Tracker() override { cancelPendingUpdate(); }

    void mouseEnter(const juce::MouseEvent& event) override { mGroup.Record(true, event); }
    void mouseExit(const juce::MouseEvent& event) override { mGroup.Record(false, event); }
    void handleAsyncUpdate() override { mGroup.Report(); }

private:
    MouseEnterGroup& mGroup;
};

MouseEnterGroup::MouseEnterGroup(SmartComponent& component)
    : mComponent(component), mTracker(std::make_unique<Tracker>(*this))
{
    mComponent.addMouseListener(mTracker.get(), true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mComponent.removeMouseListener(mTracker.get());
}

void MouseEnterGroup::Record(bool inside, const juce::MouseEvent& event)
{
    mRecordedInside = inside;
    // A child's event carries the child's coordinates: the hooks speak of the watched component.
    mRecordedEvent = std::make_unique<juce::MouseEvent>(event.getEventRelativeTo(&mComponent));
    mTracker->triggerAsyncUpdate();
}

void MouseEnterGroup::Report()
{
    if (mRecordedInside == mReportedInside || !mRecordedEvent)
        return;
    mReportedInside = mRecordedInside;
    // The hooks may record a new event: work on this one's copy.
    const juce::MouseEvent event = *mRecordedEvent;
    if (mReportedInside)
        OnMouseEnterGroup(event);
    else
        OnMouseExitGroup(event);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

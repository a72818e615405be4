#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// Treats a component and all its descendants as one hover area: listens to
/// the mouse entering and leaving any of them, records the latest inside or
/// outside state, and on an asynchronous update on the message thread calls
/// OnMouseEnterGroup or OnMouseExitGroup only when that state changed. Moving
/// from one child to another therefore reports nothing. Message thread only.
class MouseEnterGroup
{
public:
    explicit MouseEnterGroup(SmartComponent& component);
    virtual ~MouseEnterGroup();
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    virtual void OnMouseEnterGroup(const juce::MouseEvent& /*event*/) {}
    virtual void OnMouseExitGroup(const juce::MouseEvent& /*event*/) {}

    /// The last state reported through the hooks.
    bool IsMouseOverGroup() const { return mReportedInside; }

private:
    class Tracker;
    void Record(bool inside, const juce::MouseEvent& event);
    void Report();

    juce::Component& mComponent;
    std::unique_ptr<Tracker> mTracker;
    bool mRecordedInside = false;
    bool mReportedInside = false;
    std::unique_ptr<juce::MouseEvent> mRecordedEvent;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

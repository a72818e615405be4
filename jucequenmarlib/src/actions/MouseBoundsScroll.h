#pragma once

#include <memory>
#include <string>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class IMouseBoundsScrollComp;
class TimeRuler;

/// Scrolls a time ruler while a point of its envelope editor is dragged past
/// the visible window, and keeps the point under the pointer as the view
/// moves. Message thread only.
class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    static constexpr int kTickMs = 33;

    /// Faults raise CException.
    MouseBoundsScroll(const std::string& title, TimeRuler* ruler, IMouseBoundsScrollComp* editor,
                      DeclarativeUI::SmartComponent* editorComponent);
    ~MouseBoundsScroll() override;

    /// The creator of "mouseboundsscroll". Faults raise CException.
    static std::unique_ptr<MouseBoundsScroll>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void timerCallback() override;

    /// Pixels the ruler moves at the next tick: toward the dragged point, never
    /// past either end of its scroll range.
    int ComputeStep() const;
    int GetStep() const { return mStep; }

private:
    TimeRuler* mRuler;
    IMouseBoundsScrollComp* mEditor;
    DeclarativeUI::SmartComponent* mEditorComponent;
    int mStep = 0;
    /// Set while a tick runs: the replayed drag starts no nested tick.
    bool mInTick = false;
};

} // namespace Quenmar::JuceQuenmarLib

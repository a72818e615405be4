#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class ISlider;
class Slider;

/// Sets a row of controls in one gesture: press one of its buttons and drag
/// across the others, and each button passed over takes the state the first
/// was given; press one of its sliders and drag along the row, and each
/// slider reached jumps to the pointer as if clicked there (Shift keeps the
/// last slider reached). Works only through its children's mouse
/// notifications; offers no signal or slot. Message thread only.
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickAndDragSelector(const std::string& title, DeclarativeUI::SmartComponent* parent);
    ~ClickAndDragSelector() override;

    /// The creator of "click_and_drag_selector". Faults raise CException.
    static std::unique_ptr<ClickAndDragSelector>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// The child must click on mouse down; a slider child stops moving the
    /// pointer without bounds so that it can travel to its neighbours.
    void AddChild(DeclarativeUI::SmartComponent* component);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    float GetDragValue() const { return mDragValue; }
    bool IsCrossed() const { return mCrossed; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

private:
    void DragButtons(DeclarativeUI::SmartComponent& dragged, juce::Component* under);
    /// The sliders of one kind that a drag has reached: the last one and every one pressed.
    template <class Control> struct Trail
    {
        Control* last = nullptr;
        std::vector<Control*> visited;
    };

    void DragSlider(Slider& dragged, juce::Component* under, const juce::MouseEvent& event);
    void DragISlider(ISlider& dragged, juce::Component* under, const juce::MouseEvent& event);
    /// Carries the drag from the dragged slider to the target: the one under the pointer, else the
    /// one at probe(), else the last reached (Shift: always the last reached); press jumps it to the pointer.
    template <class Control, class Probe, class Press>
    void DragAlong(Control& dragged, juce::Component* under, const juce::MouseEvent& event,
                   Trail<Control>& trail, Probe probe, Press press);
    /// Releases every slider of the trail pressed on the way (and, when asked, lets their value
    /// tooltips go again); the pointer's own slider is released by itself.
    template <class Control>
    static void Release(Trail<Control>& trail, const juce::MouseEvent& event, bool releaseTooltips);
    /// The point along the row at the height (or column) where the drag began.
    juce::Point<int> ProbePoint(const juce::MouseEvent& event, bool vertical) const;
    void StopListening();

    DeclarativeUI::SmartComponent* mParent = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mCrossed = false;
    float mDragValue = -1.0f;
    bool mReleasing = false;
    Trail<Slider> mSliders;
    Trail<ISlider> mISliders;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

// Fixture of the positioning and selection actions: the node builder's
// fixture with a parameter model behind the registry, and a sender whose
// signals reach an action's slots as a connection of a description would.

#include <boost/signals2/signal.hpp>

#include "NodeTestSupport.h"
#include "../Sliders/SliderTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Signals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

/// Calls slots through connections, as a described connection does.
class Sender : public Signals
{
public:
    Sender()
    {
        RegisterSignal<int>("Int", &mInt);
        RegisterSignal<>("Void", &mVoid);
    }
    bool Connect(const std::string& signal, Slots& slots, const std::string& slot)
    {
        return SignalConnector(*this, slots).Connect(signal, slot);
    }

    boost::signals2::signal<void(int)> mInt;
    boost::signals2::signal<void()> mVoid;
};

class ActionTest : public NodeBuilderTest
{
protected:
    ActionTest() { mRegistry.SetParamControllerGenerator(&mGenerator); }
    ~ActionTest() override
    {
        // The actions watch the components: they go first; then the widgets,
        // whose controllers talk to the model of this fixture.
        mBuilder.ClearActions();
        mRegistry.GetComponents().clear();
        mRoot.reset();
    }

    template <class Action> Action& ActionNamed(const std::string& title)
    {
        auto* action = dynamic_cast<Action*>(mRegistry.GetActions().at(title)->GetSlotsPart());
        if (action == nullptr)
            throw std::runtime_error("no action " + title);
        return *action;
    }

    static juce::MouseEvent EventOn(juce::Component& component, juce::Point<float> at,
                                    juce::Point<float> down, int modifiers = 0)
    {
        MouseEventSpec spec;
        spec.mX = at.x;
        spec.mY = at.y;
        spec.mMouseDownX = down.x;
        spec.mMouseDownY = down.y;
        spec.mEventComponent = &component;
        spec.mModifiers = modifiers;
        return MakeMouseEvent(spec);
    }

    JuceQuenmarLib::Testing::FakeParamModel mModel;
    JuceQuenmarLib::Testing::FakeGenerator mGenerator{mModel};
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing

#pragma once

#include <string>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/IViewOwner.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The owner link of a parameter view that is part of a SmartComponent
/// widget. A widget lists it as a base between SmartComponent and its view:
///
///     class Knob : public SmartComponent, public SmartViewOwner, public IViewControlled
///
/// so it exists before the view links itself and after the view unlinks.
/// It is also the widget that the view's MIDI-learn handles repaint.
class SmartViewOwner : public IViewOwner, public MidiAssignable::IParent
{
public:
    explicit SmartViewOwner(SmartComponent& component) : mComponent(component) {}

    std::string GetViewOwnerName() const override { return mComponent.GetTitle(); }
    /// The view also answers the component's requests for parameter signals and slots.
    void SetViewControlled(IViewControlled* view) override { mComponent.SetViewControlled(view, view); }
    void RepaintForAssignment() override { mComponent.repaint(); }
    bool IsEnabledForAssignment() const override { return !mComponent.IsDisabled(); }

private:
    SmartComponent& mComponent;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

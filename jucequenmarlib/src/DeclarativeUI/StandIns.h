#pragma once

#include <memory>
#include <string>

#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// The placeholder of an action whose class this build does not have: it
/// keeps the action's name so that the description still builds, and has
/// empty signal and slot tables (a connection to it is refused by name).
class StandInAction : public ISmartComponentListener, public ISignalSlotHolder, public Signals, public Slots
{
public:
    StandInAction(const std::string& title, std::string className);
    ~StandInAction() override;

    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return this; }
    /// The class the action's tag names.
    const std::string& GetClassName() const { return mClassName; }

private:
    std::string mClassName;
};

/// A plain component in place of a widget whose class this build does not
/// have, with a warning in category "gui" that names the tag, the class and
/// the component ("... not available in this build ...").
std::unique_ptr<SmartComponent> MakeStandInComponent(const std::string& tag, const std::string& className,
                                                     const std::string& name);
/// The same for an action.
std::unique_ptr<StandInAction> MakeStandInAction(const std::string& tag, const std::string& className,
                                                 const std::string& title);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

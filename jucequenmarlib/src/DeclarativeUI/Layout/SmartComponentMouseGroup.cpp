#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"

#include "DeclarativeUI/Layout/GroupSignals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr int kOver = 1;
constexpr int kNotOver = 0;
} // namespace

SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& name)
    : SmartComponent(name), MouseEnterGroup(static_cast<SmartComponent&>(*this))
{
}

SmartComponentMouseGroup::~SmartComponentMouseGroup()
{
    // The int signal first, then the exit and enter signals.
    mMouseIsOverGroup.reset();
    mMouseExitVoid.reset();
    mMouseEnterVoid.reset();
}

bool SmartComponentMouseGroup::CreateSignal(const std::string& name)
{
    if (name == kEnterSignal)
        MakeGroupSignal(*this, mMouseEnterVoid, name);
    else if (name == kExitSignal)
        MakeGroupSignal(*this, mMouseExitVoid, name);
    else if (name == kOverSignal)
        MakeGroupSignal(*this, mMouseIsOverGroup, name);
    else
        return CreateStandardSignal(name);
    return true;
}

bool SmartComponentMouseGroup::CreateSlot(const std::string& name)
{
    if (name != kDisableSlot)
        return CreateStandardSlot(name);
    RegisterSlot<int>(name,
                      std::function<void(int)>([this](int value) { mMouseEventsEnabled = value == 0; }));
    return true;
}

void SmartComponentMouseGroup::OnMouseEnterGroup(const juce::MouseEvent& /*event*/)
{
    if (!mMouseEventsEnabled)
        return;
    if (Emit(mMouseEnterVoid, kEnterSignal))
        Emit(mMouseIsOverGroup, kOverSignal, kOver);
}

void SmartComponentMouseGroup::OnMouseExitGroup(const juce::MouseEvent& /*event*/)
{
    if (!mMouseEventsEnabled)
        return;
    if (Emit(mMouseExitVoid, kExitSignal))
        Emit(mMouseIsOverGroup, kOverSignal, kNotOver);
}

void SmartComponentMouseGroup::InitAfterAllGUILoaded()
{
    Emit(mMouseIsOverGroup, kOverSignal, kNotOver);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"

#include "DeclarativeUI/Layout/GroupSignals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr int kOver = 1;
constexpr int kNotOver = 0;
} // namespace

DropComponentMouseGroup::~DropComponentMouseGroup()
{
    // The int signal first, then the exit and enter signals.
    mItemDragIsOverGroup.reset();
    mItemDragExitVoid.reset();
    mItemDragEnterVoid.reset();
}

bool DropComponentMouseGroup::CreateSignal(const std::string& name)
{
    if (name == kEnterSignal)
        MakeGroupSignal(*this, mItemDragEnterVoid, name);
    else if (name == kExitSignal)
        MakeGroupSignal(*this, mItemDragExitVoid, name);
    else if (name == kOverSignal)
        MakeGroupSignal(*this, mItemDragIsOverGroup, name);
    else
        return CreateStandardSignal(name);
    return true;
}

void DropComponentMouseGroup::itemDragEnter(const SourceDetails& /*details*/)
{
    if (mDragOver)
        return;
    mDragOver = true;
    if (Emit(mItemDragEnterVoid, kEnterSignal))
        Emit(mItemDragIsOverGroup, kOverSignal, kOver);
}

void DropComponentMouseGroup::itemDragExit(const SourceDetails& details)
{
    // JUCE also reports exits while the item moves over children; only the
    // real exit comes at (0, 0).
    if (!mDragOver || details.localPosition != juce::Point<int>())
        return;
    mDragOver = false;
    if (Emit(mItemDragExitVoid, kExitSignal))
        Emit(mItemDragIsOverGroup, kOverSignal, kNotOver);
}

void DropComponentMouseGroup::InitAfterAllGUILoaded()
{
    Emit(mItemDragIsOverGroup, kOverSignal, kNotOver);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

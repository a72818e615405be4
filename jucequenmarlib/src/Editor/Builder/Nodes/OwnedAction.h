#pragma once

#include <memory>
#include <string>

#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// An action of the build with the holder through which the registry reaches
/// its signals and slots.
struct NodeBuilder::OwnedAction
{
    std::string mTitle;
    std::unique_ptr<ISmartComponentListener> mAction;
    /// For an action that is no ISignalSlotHolder itself: a holder of its
    /// signal and slot tables, found by their types.
    std::unique_ptr<ISignalSlotHolder> mParts;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

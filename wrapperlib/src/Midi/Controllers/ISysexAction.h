#pragma once

// The base of what a screen description's actions node creates (tab groups):
// no component of the tree, but wired by name like one.

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

#include <string>

namespace Quenmar::WrapperLib
{

class SysexShared;

class ISysexAction : public JuceQuenmarLib::DeclarativeUI::Signals,
                     public JuceQuenmarLib::DeclarativeUI::Slots
{
public:
    explicit ISysexAction(std::string name) : mName(std::move(name)) {}
    ~ISysexAction() override { EndConnections(); }

    /// Called once for every named action after the whole description is built.
    virtual void OnAllBuilt(SysexShared& builder) { (void)builder; }
    const std::string& GetName() const { return mName; }

protected:
    std::string mName;
};

} // namespace Quenmar::WrapperLib

#pragma once

// The base of every page shown on a keyboard's screen. A page belongs to the
// controller browser that was current when it was built, so its element must
// come inside (after) the browser's element of the description.

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

namespace Quenmar::WrapperLib
{

class MidiControllerBrowser;
class OutputHWManager;

class SysexScreen : public SysexComponent
{
public:
    /// CException "[SYXML] Controller browser not initialized " when the manager has no browser.
    SysexScreen(std::string name, OutputHWManager& manager);

    /// Rebuilds the page's content, and sends it when display is true.
    virtual void UpdateContent(bool display) = 0;

    MidiControllerBrowser* GetBrowser() const { return mBrowser; }

protected:
    OutputHWManager& mManager;
    MidiControllerBrowser* mBrowser = nullptr;
};

} // namespace Quenmar::WrapperLib

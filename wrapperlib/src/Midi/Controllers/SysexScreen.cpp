#include "wrapperlib/src/Midi/Controllers/SysexScreen.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "error/CException.h"

namespace Quenmar::WrapperLib
{

namespace
{
MidiControllerBrowser& RequireBrowser(OutputHWManager& manager)
{
    MidiControllerBrowser* browser = manager.GetControllerBrowser();
    if (browser == nullptr)
        QUENMAR_THROW("[SYXML] Controller browser not initialized ");
    return *browser;
}
} // namespace

SysexScreen::SysexScreen(std::string name, OutputHWManager& manager)
    : SysexComponent(std::move(name)), mManager(manager), mBrowser(&RequireBrowser(manager))
{
    RegisterSlot<>("DisplayScreen", std::function<void()>([this] { Display(true); }));
    RegisterSlot<>("UpdateScreenContent", std::function<void()>([this] { UpdateContent(false); }));
    RegisterSlot<>("UpdateScreenContentAndDisplay", std::function<void()>([this] { UpdateContent(true); }));
}

} // namespace Quenmar::WrapperLib

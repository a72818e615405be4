#include "debug/DebugTool/DebugWindow.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

DebugWindow::DebugWindow(IPresetManager* presets, bool openWidgetEditor)
    : mController(std::make_unique<DebugController>(presets, openWidgetEditor))
{
    setContentNonOwned(mController.get(), false);
}

DebugWindow::~DebugWindow()
{
    clearContentComponent();
    mController.reset();
}

} // namespace Quenmar::JuceQuenmarLib::Debug

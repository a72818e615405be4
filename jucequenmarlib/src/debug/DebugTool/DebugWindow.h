#pragma once

#include <memory>

#include "Editor/Builder/DebugToolWindow.h"
#include "debug/DebugTool/DebugController.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// The debug tool's desktop window; its content is the debug controller,
/// which goes before the window does. The UI builder that opens it owns it.
class DebugWindow : public DeclarativeUI::DebugToolWindow
{
public:
    DebugWindow(IPresetManager* presets, bool openWidgetEditor);
    ~DebugWindow() override;

    DebugController& GetController() override { return *mController; }

private:
    std::unique_ptr<DebugController> mController;
};

} // namespace Quenmar::JuceQuenmarLib::Debug

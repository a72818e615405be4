#pragma once

#include "wrapperlib/src/Remote/Console/IConsoleEditor.h"

#include <memory>

namespace Quenmar::WrapperLib
{

class ControllerEditor;

/// The console's way into the open editor: components by name in the main
/// slot's UI builder, the root view's repaint zones, and slots fired once
/// through the console's own signal. It looks the editor's GUI up on every
/// call, so it follows editors that are built, rebuilt and taken down.
/// Threads: message thread only.
class EditorConsole : public IConsoleEditor
{
public:
    explicit EditorConsole(ControllerEditor& editor);
    ~EditorConsole() override;

    bool HasUIBuilder() override;
    std::shared_ptr<IConsoleComponent> FindComponent(const std::string& name) override;
    std::optional<bool> GetShowRepaintZones() override;
    void SetShowRepaintZones(bool show) override;
    void RepaintEditor() override;
    SignalOutcome SendSignal(const std::string& slot, const std::string& component,
                             std::string& registryError) override;

private:
    class ConsoleSignals;

    ControllerEditor& mEditor;
    std::unique_ptr<ConsoleSignals> mSignals;
};

} // namespace Quenmar::WrapperLib

#pragma once

#include <functional>
#include <memory>
#include <string>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"
#include "Editor/Builder/DebugToolWindow.h"
#include "debug/Inspectors/LogLevelEditor.h"
#include "debug/Inspectors/SmartComponentMover.h"
#include "debug/Inspectors/SmartComponentParamEditor.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;

namespace DeclarativeUI
{
class BaseView;
class ViewComp;
} // namespace DeclarativeUI

namespace Debug
{

/// How the debug window reaches the widget editor, which is built beside
/// it: the editor's library (or the plug-in) fills these once per process.
struct WidgetEditorHooks
{
    /// A new, shown widget editor window for the preset manager; its close
    /// button must call onClose (which deletes the window). Null: none.
    std::function<std::unique_ptr<juce::Component>(IPresetManager* presets, std::function<void()> onClose)>
        mCreateWindow;
    /// Shows a component of the plug-in's GUI in the window's advanced panel.
    std::function<void(juce::Component& window, DeclarativeUI::SmartComponent& component)> mShowComponent;
};

/// The content of the debug window: three actions (rebuild the GUI, show
/// the repaint zones, open the widget editor), the selection of a GUI
/// component by Alt-click with its two inspectors, and the log level editor.
/// The UI builder attaches it to every named component of the built GUI.
/// Message thread only.
class DebugController : public DeclarativeUI::IDebugToolController,
                        public DeclarativeUI::SmartComponent,
                        public juce::Timer
{
public:
    static constexpr const char* kListenerName = "Debug Tool Listener";
    static constexpr const char* kName = "Debug Tool";
    static constexpr const char* kMoverName = "Component Mover";
    static constexpr const char* kParamEditorName = "Component Param Editor";
    static constexpr const char* kLogLevelEditorName = "Log Level Editor";
    static constexpr const char* kRebuildName = "Rebuild_Button";
    static constexpr const char* kRebuildLabel = "Rebuild";
    static constexpr const char* kRepaintName = "Debug Repaint";
    static constexpr const char* kRepaintLabel = "Show Repaint Zones";
    static constexpr const char* kWidgetEditorName = "Widget Editor";
    static constexpr const char* kWidgetEditorLabel = "Widget Editor";
    /// The deselection of the selected component waits for the click to end.
    static constexpr int kDeselectDelayMs = 20;

    DebugController(IPresetManager* presets, bool openWidgetEditor);
    ~DebugController() override;

    static void SetWidgetEditorHooks(WidgetEditorHooks hooks);
    static const WidgetEditorHooks& GetWidgetEditorHooks();

    // IDebugToolController
    void SetRootView(DeclarativeUI::SmartComponent* rootView) override { mRootView = rootView; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void timerCallback() override;
    void OpenWidgetEditor();
    void Deselect();
    void LayoutChildren() override;

    DeclarativeUI::SmartComponent* GetSelected() const { return mSelected; }
    DeclarativeUI::SmartComponent* GetRootView() const { return mRootView.getComponent(); }
    SmartComponentMover& GetMover() { return *mMover; }
    SmartComponentParamEditor& GetParamEditor() { return *mParamEditor; }
    LogLevelEditor& GetLogLevelEditor() { return *mLogLevelEditor; }
    Button& GetRebuildButton() { return *mRebuildButton; }
    Button& GetRepaintButton() { return *mRepaintButton; }
    Button& GetWidgetEditorButton() { return *mWidgetEditorButton; }
    juce::Component* GetWidgetEditorWindow() const { return mWidgetEditorWindow.get(); }

private:
    void Select(DeclarativeUI::SmartComponent& component);
    void Rebuild();
    void ShowRepaintZones(bool show);
    DeclarativeUI::ViewComp* FindViewComp() const;
    DeclarativeUI::BaseView* FindBaseView() const;

    DeclarativeUI::SmartComponent* mSelected = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mRootView;
    IPresetManager* mPresets;
    std::unique_ptr<SmartComponentMover> mMover;
    std::unique_ptr<SmartComponentParamEditor> mParamEditor;
    std::unique_ptr<LogLevelEditor> mLogLevelEditor;
    std::unique_ptr<Button> mRebuildButton;
    std::unique_ptr<Button> mRepaintButton;
    std::unique_ptr<Button> mWidgetEditorButton;
    std::unique_ptr<juce::Component> mWidgetEditorWindow;
};

} // namespace Debug
} // namespace Quenmar::JuceQuenmarLib

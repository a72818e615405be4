#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "debug/WidgetEditorPanel/IComponentPreviewer.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::Debug
{

class WidgetEditor;

/// How the widget editor window makes its parts: the builder of its own GUI
/// (one bound to a model of its own, so that its widgets never act on the
/// instrument) and the previewers of its panels.
struct WidgetEditorServices
{
    std::function<std::unique_ptr<DeclarativeUI::UIBuilder>(DeclarativeUI::SmartComponent& root)>
        mMakeBuilder;
    PreviewerFactory mMakePreviewer;
};

/// The developer's widget editor window: its GUI is built from
/// kGuiFileName in the resources' "gui_xml" folder. When that build fails the
/// failure is logged and the window asks its owner (the close callback) to
/// go, after the construction has returned. Message thread only.
class WidgetEditorWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* kTitle = "Widget Editor";
    static constexpr std::uint32_t kBackground = 0xFF1B1B20;
    static constexpr const char* kGuiFolder = "gui_xml/";
    static constexpr const char* kGuiFileName = "gui-widget-editor-generated.xml";

    WidgetEditorWindow(IPresetManager* presetManager, WidgetEditorServices services);
    ~WidgetEditorWindow() override;

    /// Called when the close button is pressed, or once after a failed build.
    void SetCloseCallback(std::function<void()> callback);
    void closeButtonPressed() override;

    bool IsGuiBuilt() const { return mGuiBuilt; }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    /// Null when the build failed.
    WidgetEditor* GetEditor() const { return mGuiBuilt ? mEditor.get() : nullptr; }

private:
    void BuildEditor();
    void AttachGUI();
    void CloseLater();

    std::string mGuiFilePath;
    IPresetManager* mPresetManager;
    WidgetEditorServices mServices;
    std::function<void()> mOnClose;
    bool mGuiBuilt = false;
    bool mCloseRequested = false;
    std::unique_ptr<WidgetEditor> mEditor;
    std::unique_ptr<DeclarativeUI::UIBuilder> mBuilder;
    /// Drops the asynchronous close request when the window goes first.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib::Debug

#pragma once

#include <memory>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/WidgetEditorPanel/WidgetEditorPanel.h"

namespace Quenmar::JuceQuenmarLib
{
class Button;
}

namespace Quenmar::JuceQuenmarLib::Debug
{

class WidgetEditorAdvancedPanel;
class WidgetEditorCatalogPanel;

/// The root of the widget editor's GUI: two tab buttons switch between the
/// template catalog and the advanced (text) panel. Its registry is the one
/// of the build that made its GUI (SetSharedRegistry before the build).
/// Message thread only.
class WidgetEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kName = "Widget Editor Panel";
    static constexpr const char* kListenerName = "Widget Editor Panel Listener";
    static constexpr const char* kTemplatesTab = "open-templates-panel-button";
    static constexpr const char* kAdvancedTab = "open-advanced-editor-panel-button";
    static constexpr const char* kAdvancedPanel = "advanced-editor-panel";
    static constexpr const char* kCatalogPanel = "catalog-panel";

    /// window: the window that shows the editor (not owned, may be null).
    WidgetEditor(juce::Component* window, IPresetManager* presetManager, PreviewerFactory makePreviewer);
    ~WidgetEditor() override;

    /// Makes both panels over the built GUI; a missing component raises the
    /// panels' CException, which fails the build.
    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// Null until the GUI is built.
    WidgetEditorAdvancedPanel* GetAdvancedPanel() const { return mAdvancedPanel.get(); }
    WidgetEditorCatalogPanel* GetCatalogPanel() const { return mCatalogPanel.get(); }
    juce::Component* GetWindow() const { return mWindow; }

private:
    juce::Component* mWindow;
    IPresetManager* mPresetManager;
    PreviewerFactory mMakePreviewer;
    Button* mTemplatesTab = nullptr;
    Button* mAdvancedTab = nullptr;
    // The catalog refers to the advanced panel: it goes first.
    std::unique_ptr<WidgetEditorAdvancedPanel> mAdvancedPanel;
    std::unique_ptr<WidgetEditorCatalogPanel> mCatalogPanel;
};

} // namespace Quenmar::JuceQuenmarLib::Debug

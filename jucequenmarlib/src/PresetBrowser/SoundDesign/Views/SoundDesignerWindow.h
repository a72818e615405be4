#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;
class Tab;
class ToolbarSoundDesigner;
class BottomInfoBar;
class ContentWindow;

/// The sound-designer mode's desktop window, "Sound Design Manager": it owns
/// the controller and the views that show and drive it.
///
/// Message thread only. Closing it stops the controller's task (a save
/// waiting for the message-manager lock gives up) before any view goes.
class SoundDesignerWindow : public juce::DocumentWindow
{
public:
    static constexpr juce::uint32 kBackground = 0xFFF0F0F0;

    SoundDesignerWindow(PresetManager* presetManager, bool keepNormal, float areaWidth, float areaHeight);
    ~SoundDesignerWindow() override;

    /// Builds the controller and the views; called once by the opener.
    void BuildContent();
    void closeButtonPressed() override;

    /// The window's size and position on a main display user area of (width, height).
    static juce::Rectangle<int> BoundsForArea(int width, int height);

    std::function<void()> mCloseCallback;

    SoundDesignerModeController* GetController() const { return mController.get(); }
    Tab* GetTab() const { return mTab.get(); }
    ToolbarSoundDesigner* GetToolbar() const { return mToolbar.get(); }
    BottomInfoBar* GetBottomBar() const { return mBottomBar.get(); }

protected:
    virtual std::unique_ptr<SoundDesignerModeController> CreateController();
    virtual std::unique_ptr<Tab> CreateTab();
    virtual std::unique_ptr<ToolbarSoundDesigner> CreateToolbar();
    virtual std::unique_ptr<BottomInfoBar> CreateBottomBar();

private:
    /// Stops the controller's tasks, then takes the content and its parts down (the controller stays).
    void TearDownContent();

    PresetManager* mPresetManager = nullptr;
    std::unique_ptr<SoundDesignerModeController> mController;
    std::unique_ptr<Tab> mTab;
    std::unique_ptr<ToolbarSoundDesigner> mToolbar;
    std::unique_ptr<BottomInfoBar> mBottomBar;
    bool mKeepNormal = false;
    float mAreaWidth = 0.0f;
    float mAreaHeight = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

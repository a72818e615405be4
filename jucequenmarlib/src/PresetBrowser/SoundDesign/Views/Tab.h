#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;
class ToolbarSoundDesigner;
class BottomInfoBar;

/// The pages of the sound-design window, their tabs on the left: "Validation",
/// and outside the validator-only mode "Utilities" and "Export".
class Tab : public juce::TabbedComponent
{
public:
    static constexpr int kTabDepth = 40;

    Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar, BottomInfoBar* infoBar,
        float areaWidth, float areaHeight);

    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    SoundDesignerModeController& mController;
    ToolbarSoundDesigner& mToolbar;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The sound-design window's content: the toolbar on top, the information
/// bar at the bottom and the pages between them (none owned).
class ContentWindow : public juce::Component
{
public:
    ContentWindow(juce::Component& toolbar, juce::Component& bottomBar, juce::Component& tab);

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    juce::Colour mBackground{0xFF1B1B20};
    juce::Component& mToolbar;
    juce::Component& mBottomBar;
    juce::Component& mTab;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#include "PresetBrowser/SoundDesign/Views/ContentWindow.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
/// The toolbar's and the bar's shares of the height.
constexpr int kToolbarDivisor = 32;
constexpr int kBottomBarDivisor = 24;
} // namespace

ContentWindow::ContentWindow(juce::Component& toolbar, juce::Component& bottomBar, juce::Component& tab)
    : mToolbar(toolbar), mBottomBar(bottomBar), mTab(tab)
{
    addAndMakeVisible(mToolbar);
    addAndMakeVisible(mTab);
    addAndMakeVisible(mBottomBar);
}

void ContentWindow::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int toolbarHeight = height / kToolbarDivisor;
    const int barHeight = std::min(height - toolbarHeight, height / kBottomBarDivisor);
    mToolbar.setBounds(0, 0, width, toolbarHeight);
    mBottomBar.setBounds(0, height - barHeight, width, barHeight);
    mTab.setBounds(0, toolbarHeight, width, height - toolbarHeight - barHeight);
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

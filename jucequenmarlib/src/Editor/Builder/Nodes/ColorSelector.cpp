#include "Editor/Builder/Nodes/ColorSelector.h"

#include <fstream>
#include <locale>
#include <sstream>
#include <utility>

#include "stlutils/PathUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr const char* kTitle = "Color Selector";
constexpr const char* kTitleSeparator = " : ";
constexpr const char* kColourChangedSignal = "ColorChanged";
constexpr std::uint32_t kBackground = 0xFFFFFFFF;
constexpr int kWidth = 400;
constexpr int kHeight = 200;
} // namespace

juce::Colour ColorSelector::Swatch::getSwatchColour(int /*index*/) const
{
    return mColour;
}

void ColorSelector::Swatch::setSwatchColour(int /*index*/, const juce::Colour& /*colour*/) {}

ColorSelector::ColorSelector(std::vector<Entry> entries)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons),
      mEntries(std::move(entries))
{
    RegisterSignal<>(kColourChangedSignal, &mColourChanged);
    if (!mEntries.empty())
    {
        mSelector.mColour = juce::Colour(mEntries.front().mArgb);
        mSelector.setCurrentColour(mSelector.mColour, juce::dontSendNotification);
        mSelector.setName(mEntries.front().mName);
    }
    mSelector.addChangeListener(this);
    setContentNonOwned(&mSelector, false);
    setResizable(true, false);
    setSize(kWidth, kHeight);
    setWantsKeyboardFocus(true);
    setVisible(true);
    mCurrentIndex = mEntries.empty() ? -1 : 0;
}

ColorSelector::~ColorSelector()
{
    mSelector.removeChangeListener(this);
    clearContentComponent();
}

void ColorSelector::closeButtonPressed()
{
    setVisible(false);
}

bool ColorSelector::keyPressed(const juce::KeyPress& key)
{
    int step = 0;
    if (key.isKeyCode(juce::KeyPress::backspaceKey))
        step = -1;
    else if (key.isKeyCode(juce::KeyPress::spaceKey))
        step = 1;
    if (step != 0 && !mEntries.empty())
    {
        const int count = static_cast<int>(mEntries.size());
        mCurrentIndex = ((mCurrentIndex + step) % count + count) % count;
        ShowCurrentEntry();
    }
    return true;
}

void ColorSelector::ShowCurrentEntry()
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int>(mEntries.size()))
        return;
    const Entry& entry = mEntries[static_cast<std::size_t>(mCurrentIndex)];
    setName(kTitle + std::string(kTitleSeparator) + entry.mName);
    mSelector.mColour = juce::Colour(entry.mArgb);
    // A different colour makes the selector send its change message.
    mSelector.setCurrentColour(mSelector.mColour);
    mSelector.repaint();
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mEntries.size()) && source == &mSelector)
        mEntries[static_cast<std::size_t>(mCurrentIndex)].mArgb = mSelector.getCurrentColour().getARGB();
    WriteColourFile();
    mColourChanged();
}

std::string ColorSelector::ColourFileText(const std::vector<Entry>& entries)
{
    std::ostringstream text;
    // A host's locale may group digits ("ff.ff0.000"), which the file's readers cannot parse.
    text.imbue(std::locale::classic());
    for (const Entry& entry : entries)
        text << entry.mName << " : " << std::hex << entry.mArgb << std::dec << "\n";
    return text.str();
}

void ColorSelector::WriteColourFile() const
{
    // Best effort: a desktop that cannot be found or written leaves no file.
    std::string desktop;
    if (!GetKnownFolderPath(Platform::KnownFolder::Desktop, desktop))
        return;
    std::ofstream file(desktop + "/" + kColourFileName, std::ios::trunc);
    if (file)
        file << ColourFileText(mEntries);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

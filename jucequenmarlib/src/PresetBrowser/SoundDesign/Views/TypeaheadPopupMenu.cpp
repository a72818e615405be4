#include "PresetBrowser/SoundDesign/Views/TypeaheadPopupMenu.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

TypeaheadPopupMenu::TypeaheadPopupMenu(std::string hint) : mHint(std::move(hint))
{
    mList.setModel(this);
    mList.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(mList);
    setAlwaysOnTop(true);
    setOpaque(true);
}

TypeaheadPopupMenu::~TypeaheadPopupMenu()
{
    mList.setModel(nullptr);
}

void TypeaheadPopupMenu::SetSuggestions(std::vector<std::string> suggestions)
{
    mSuggestions = std::move(suggestions);
    mList.updateContent();
    mList.repaint();
}

int TypeaheadPopupMenu::getNumRows()
{
    return static_cast<int>(mSuggestions.size());
}

void TypeaheadPopupMenu::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    g.fillAll(selected ? juce::Colours::white : juce::Colours::black);
    g.setColour(selected ? juce::Colours::black : juce::Colours::white);
    g.drawText(juce::String::fromUTF8(mSuggestions[static_cast<std::size_t>(row)].c_str()), 0, 0, width,
               height, juce::Justification::left, true);
}

void TypeaheadPopupMenu::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    (void)event;
    if (!mOnChoose || row < 0 || row >= getNumRows())
        return;
    const std::string chosen = mSuggestions[static_cast<std::size_t>(row)];
    // The hint only explains why there are no names; it is not a parameter.
    if (chosen != mHint)
        mOnChoose(chosen);
}

void TypeaheadPopupMenu::returnKeyPressed(int row)
{
    if (mOnChoose && row >= 0 && row < getNumRows())
        mOnChoose(std::string(mSuggestions[static_cast<std::size_t>(row)]));
}

void TypeaheadPopupMenu::resized()
{
    mList.setBounds(getLocalBounds());
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

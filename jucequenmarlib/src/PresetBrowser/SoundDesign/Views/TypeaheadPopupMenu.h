#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The borderless list of the parameter-name field's proposals, shown under it.
class TypeaheadPopupMenu : public juce::Component, public juce::ListBoxModel
{
public:
    explicit TypeaheadPopupMenu(std::string hint);
    ~TypeaheadPopupMenu() override;

    void SetSuggestions(std::vector<std::string> suggestions);
    const std::vector<std::string>& GetSuggestions() const { return mSuggestions; }

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int row) override;
    void resized() override;

    juce::ListBox& GetList() { return mList; }

    std::function<void(const std::string&)> mOnChoose;

private:
    juce::ListBox mList;
    std::vector<std::string> mSuggestions;
    std::string mHint;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

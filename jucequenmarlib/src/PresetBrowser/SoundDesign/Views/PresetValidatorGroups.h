#pragma once

#include "Preset/Validation/ValidationReport.h"
#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;
class TabPresetValidator;
class GroupPresetToValidate;

/// The message of one issue row: selects its row, and loads the preset on a double click.
class CustomLabelListener : public juce::Label
{
public:
    CustomLabelListener(GroupPresetToValidate& group, int row, std::string path);
    void SetRow(int row, std::string path);
    void mouseDown(const juce::MouseEvent& event) override;

private:
    GroupPresetToValidate& mGroup;
    int mRow = 0;
    std::string mPath;
};

/// One row of a group: the issue message and, when fixable, "Fix".
class LinePresetToValidate : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int kFixWidth = 30;

    LinePresetToValidate(const ValidationIssue& issue, GroupPresetToValidate& group, bool fixable, int row);
    ~LinePresetToValidate() override;
    void SetIssue(const ValidationIssue& issue, int row);
    void SetSelectedLook(bool selected);
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    SDLookAndFeel mLookAndFeel;
    ValidationIssue mIssue;
    GroupPresetToValidate& mGroup;
    bool mFixable = false;
    CustomLabelListener mLabel;
    juce::TextButton mFix;
};

/// One issue type with its presets: a header, a folding list and "Fix All".
class GroupPresetToValidate : public juce::Component, public juce::ListBoxModel, public juce::Button::Listener
{
public:
    static constexpr int kFixAllWidth = 40;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kBottomMargin = 5;
    static constexpr int kRowHeight = 25;
    static constexpr int kIndent = 12;

    GroupPresetToValidate(int type, std::vector<ValidationIssue> issues, bool fixable,
                          SoundDesignerModeController& controller, int width, double halfTabHeight,
                          TabPresetValidator& tab);
    ~GroupPresetToValidate() override;

    /// The height of a group of `rows` rows in a tab whose half height is
    /// `halfTabHeight` (a half pixel for a tab of odd height).
    static int HeightFor(std::size_t rows, double halfTabHeight);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void buttonClicked(juce::Button* button) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void resized() override;

    void ToggleFold();
    bool IsFixable() const { return mFixable; }
    juce::ListBox& GetList() { return mList; }
    TabPresetValidator& GetTab() { return mTab; }
    SoundDesignerModeController& GetController() { return mController; }

    std::function<void()> mOnHeightChanged;

private:
    SDLookAndFeel mLookAndFeel;
    TabPresetValidator& mTab;
    bool mFixable = false;
    SoundDesignerModeController& mController;
    std::vector<ValidationIssue> mIssues;
    juce::ListBox mList;
    juce::ToggleButton mFold;
    std::unique_ptr<juce::TextButton> mFixAll;
    juce::Label mHeader;
    std::string mHelp;
    juce::Colour mHeaderColour;
    juce::Colour mFrameColour;
    juce::Colour mListColour;
    int mUnfoldedHeight = 0;
};

/// The scrolled content of one area of the "Validation" page; owns its groups.
class PresetValidatorContainer : public juce::Component
{
public:
    void AddGroup(std::unique_ptr<GroupPresetToValidate> group);
    void ClearGroups();
    const std::vector<std::unique_ptr<GroupPresetToValidate>>& GetGroups() const { return mGroups; }
    int TotalHeight() const;

private:
    std::vector<std::unique_ptr<GroupPresetToValidate>> mGroups;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#include "PresetBrowser/SoundDesign/Views/PresetValidatorGroups.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/BottomInfoBar.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "PresetBrowser/SoundDesign/Views/IssueHelpTexts.h"
#include "PresetBrowser/SoundDesign/Views/TabPresetValidator.h"
#include "graphics/ColourFromHexString.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr juce::uint32 kButtonColour = 0xff47464d;
constexpr juce::uint32 kOutlineColour = 0xff808080;
constexpr float kHeaderFontHeight = 20.0f;
constexpr int kFoldTop = 4;
/// The header leaves room for the fold button and "Fix All" at its two ends.
constexpr int kHeaderSpare = 80;
constexpr int kListBorder = 2;
constexpr int kScrollBarThickness = 10;
constexpr int kGroupWidthLoss = 20;
/// The space a shown list leaves above and below it when the group unfolds.
constexpr int kUnfoldSpare = 30;
/// A preset file opened from a row loads at once, with the legacy conversions.
constexpr int kSynchronousLoad = 0;
constexpr int kLoadFlags = 3;
constexpr int kDoubleClick = 2;
} // namespace

// ---- CustomLabelListener ---------------------------------------------------------------------

CustomLabelListener::CustomLabelListener(GroupPresetToValidate& group, int row, std::string path)
    : mGroup(group), mRow(row), mPath(std::move(path))
{
}

void CustomLabelListener::SetRow(int row, std::string path)
{
    mRow = row;
    mPath = std::move(path);
}

void CustomLabelListener::mouseDown(const juce::MouseEvent& event)
{
    mGroup.GetList().selectRowsBasedOnModifierKeys(mRow, event.mods, false);
    if (event.getNumberOfClicks() != kDoubleClick)
        return;
    SoundDesignerModeController& controller = mGroup.GetController();
    const std::string path = mPath;
    RunGuardedHandler(controller, "Load preset",
                      [&controller, &path] {
                          controller.RequireBrowserController().LoadPresetFromPath(kSynchronousLoad, 0, path,
                                                                                   kLoadFlags, false);
                      });
}

// ---- LinePresetToValidate --------------------------------------------------------------------

LinePresetToValidate::LinePresetToValidate(const ValidationIssue& issue, GroupPresetToValidate& group,
                                           bool fixable, int row)
    : mIssue(issue), mGroup(group), mFixable(fixable), mLabel(group, row, issue.mPath)
{
    mLabel.setText(juce::String::fromUTF8(issue.mMessage.c_str()), juce::dontSendNotification);
    mLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    mLabel.setEditable(false, false, false);
    addAndMakeVisible(mLabel);
    if (mFixable)
    {
        mFix.setButtonText("Fix");
        mFix.addListener(this);
        addAndMakeVisible(mFix);
    }
    mFix.setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
    mFix.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mFix.setLookAndFeel(&mLookAndFeel);
}

LinePresetToValidate::~LinePresetToValidate()
{
    mFix.setLookAndFeel(nullptr);
}

void LinePresetToValidate::SetIssue(const ValidationIssue& issue, int row)
{
    mIssue = issue;
    mLabel.setText(juce::String::fromUTF8(issue.mMessage.c_str()), juce::dontSendNotification);
    mLabel.SetRow(row, issue.mPath);
}

void LinePresetToValidate::SetSelectedLook(bool selected)
{
    mLabel.setColour(juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
}

void LinePresetToValidate::resized()
{
    mLabel.setBounds(getLocalBounds());
    if (mFixable)
        mFix.setBounds(getWidth() - kFixWidth, getHeight() / 16, kFixWidth, getHeight() - getHeight() / 8);
}

void LinePresetToValidate::buttonClicked(juce::Button* button)
{
    if (button != &mFix)
        return;
    SoundDesignerModeController* controller = &mGroup.GetController();
    ValidationIssue issue = mIssue;
    mGroup.GetTab().RunLater([controller, issue]() mutable { controller->FixAndSave(issue); });
}

// ---- GroupPresetToValidate -------------------------------------------------------------------

GroupPresetToValidate::GroupPresetToValidate(int type, std::vector<ValidationIssue> issues, bool fixable,
                                             SoundDesignerModeController& controller, int width,
                                             double halfTabHeight, TabPresetValidator& tab)
    : mTab(tab), mFixable(fixable), mController(controller), mIssues(std::move(issues)),
      mHeaderColour(ColourFromHexString("FF202025")), mFrameColour(ColourFromHexString("FF1b1b20")),
      mListColour(ColourFromHexString("FF27272d"))
{
    const std::string header = GetValidationTitle(type) + " (" + std::to_string(mIssues.size()) + ") ";
    mHeader.setText(juce::String::fromUTF8(header.c_str()), juce::dontSendNotification);
    mHeader.setFont(juce::Font(kHeaderFontHeight));
    mHeader.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(mHeader);
    addAndMakeVisible(mList);

    const std::string help = GetIssueHelpText(type);
    mHelp = help.empty() ? std::string() : "[HELP] " + help;

    const PresetManager* manager = controller.GetPresetManager();
    const bool modeAvailable = manager != nullptr && manager->IsSoundDesignModeAvailable();
    if (mFixable && modeAvailable && !mIssues.empty())
    {
        mFixAll =
            std::make_unique<juce::TextButton>(juce::String::fromUTF8(GetValidationTitle(type).c_str()));
        mFixAll->addListener(this);
        mFixAll->addMouseListener(this, false);
        mFixAll->setButtonText("Fix All");
        mFixAll->setColour(juce::TextButton::buttonColourId, juce::Colours::green);
        mFixAll->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        mFixAll->setLookAndFeel(&mLookAndFeel);
        addAndMakeVisible(*mFixAll);
    }
    else
    {
        mFixable = false;
    }

    mFold.setLookAndFeel(&mLookAndFeel);
    mFold.addListener(this);
    addAndMakeVisible(mFold);

    mList.setModel(this);
    mList.setColour(juce::ListBox::outlineColourId, juce::Colour(kOutlineColour));
    mList.setOutlineThickness(1);
    mList.setColour(juce::ListBox::backgroundColourId, mListColour);
    mList.setRowHeight(kRowHeight);
    mList.getViewport()->setScrollBarThickness(kScrollBarThickness);
    mList.setMultipleSelectionEnabled(false);

    setSize(width - kGroupWidthLoss, HeightFor(mIssues.size(), halfTabHeight));
}

GroupPresetToValidate::~GroupPresetToValidate()
{
    mList.setModel(nullptr);
    mFold.setLookAndFeel(nullptr);
    if (mFixAll != nullptr)
    {
        mFixAll->removeMouseListener(this);
        mFixAll->setLookAndFeel(nullptr);
    }
    // A help text shown for this group's "Fix All" goes with it.
    if (BottomInfoBar* bar = mTab.GetInfoBar();
        bar != nullptr && mFixAll != nullptr && mFixAll->isMouseOver())
        bar->HideHelp();
}

int GroupPresetToValidate::HeightFor(std::size_t rows, double halfTabHeight)
{
    const int listHeight = static_cast<int>(rows) * kRowHeight;
    if (listHeight >= halfTabHeight)
        return kBottomMargin + static_cast<int>(halfTabHeight * 0.5);
    return listHeight + kRowHeight;
}

int GroupPresetToValidate::getNumRows()
{
    return static_cast<int>(mIssues.size());
}

void GroupPresetToValidate::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    (void)row;
    (void)width;
    (void)height;
    if (selected)
        g.fillAll(juce::Colours::white);
}

juce::Component* GroupPresetToValidate::refreshComponentForRow(int row, bool selected,
                                                               juce::Component* existing)
{
    if (row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }
    const ValidationIssue& issue = mIssues[static_cast<std::size_t>(row)];
    auto* line = dynamic_cast<LinePresetToValidate*>(existing);
    if (line == nullptr)
    {
        delete existing;
        line = new LinePresetToValidate(issue, *this, mFixable, row);
    }
    else
    {
        line->SetIssue(issue, row);
    }
    line->SetSelectedLook(selected);
    if (selected)
        mTab.DeselectOtherGroups(*this);
    return line;
}

void GroupPresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &mFold)
    {
        ToggleFold();
        return;
    }
    if (button != mFixAll.get())
        return;
    SoundDesignerModeController* controller = &mController;
    std::vector<ValidationIssue> issues = mIssues;
    mTab.RunLater([controller, issues] { controller->FixAll(issues); });
}

void GroupPresetToValidate::mouseEnter(const juce::MouseEvent& event)
{
    BottomInfoBar* bar = mTab.GetInfoBar();
    if (bar != nullptr && mFixAll != nullptr && event.eventComponent == mFixAll.get() && !mHelp.empty())
        bar->ShowHelp(mHelp);
}

void GroupPresetToValidate::mouseExit(const juce::MouseEvent& event)
{
    BottomInfoBar* bar = mTab.GetInfoBar();
    if (bar != nullptr && mFixAll != nullptr && event.eventComponent == mFixAll.get() && !mHelp.empty())
        bar->HideHelp();
}

void GroupPresetToValidate::resized()
{
    mFold.setBounds(0, kFoldTop, kIndent, kIndent);
    if (mFixAll != nullptr)
        mFixAll->setBounds(getWidth() - kFixAllWidth, 0, kFixAllWidth, kHeaderHeight);
    mHeader.setBounds(kIndent, 0, getWidth() - kHeaderSpare, kHeaderHeight);
    if (!mList.isVisible())
        return;
    const int listHeight = std::min(getHeight() - kHeaderHeight, getNumRows() * kRowHeight + kListBorder);
    mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, listHeight);
}

void GroupPresetToValidate::ToggleFold()
{
    int height = getHeight();
    if (mList.isVisible())
    {
        mUnfoldedHeight = getHeight();
        mList.setVisible(false);
        mList.setBounds(kIndent, kHeaderHeight, 0, 0);
        height = kHeaderHeight;
    }
    else
    {
        mList.setVisible(true);
        const int rowsHeight = getNumRows() * kRowHeight;
        if (rowsHeight >= getHeight() - kUnfoldSpare)
        {
            mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, mUnfoldedHeight - kUnfoldSpare);
            height = mUnfoldedHeight;
        }
        else
        {
            mList.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, rowsHeight);
            height = rowsHeight + kUnfoldSpare;
        }
    }
    setBounds(getX(), getY(), getWidth(), height);
    if (mOnHeightChanged)
        mOnHeightChanged();
    repaint();
}

// ---- PresetValidatorContainer ----------------------------------------------------------------

void PresetValidatorContainer::AddGroup(std::unique_ptr<GroupPresetToValidate> group)
{
    addAndMakeVisible(*group);
    mGroups.push_back(std::move(group));
}

void PresetValidatorContainer::ClearGroups()
{
    for (const auto& group : mGroups)
        removeChildComponent(group.get());
    mGroups.clear();
}

int PresetValidatorContainer::TotalHeight() const
{
    int height = 0;
    for (const auto& group : mGroups)
        height += group->getHeight();
    return height;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

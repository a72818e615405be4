#include "debug/TutoEditor/TutoStepItem.h"

#include "debug/TutoEditor/TutoEditorController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr const char* kBackground = "FF27272d";
constexpr const char* kSelectionOutline = "FF007491";
constexpr const char* kHoverFill = "FF47474d";
constexpr juce::uint32 kRemoveColour = 0xff8b0000;
constexpr int kOutlineThickness = 2;
constexpr int kPartHeight = 20;
constexpr int kNumberX = 20;
constexpr int kNumberWidth = 50;
constexpr int kTitleX = 90;
constexpr int kTitleMaxWidth = 400;
constexpr int kRemoveWidth = 50;
constexpr int kRemoveRightInset = 70;
} // namespace

TutoStepItem::TutoStepItem(TutoEditorController* controller, int n, const juce::String& title, int stepId,
                           bool selected)
    : mController(controller), mStepId(stepId), mBackground(juce::Colour::fromString(kBackground)),
      mSelectionOutline(juce::Colour::fromString(kSelectionOutline)),
      mHoverFill(juce::Colour::fromString(kHoverFill)), mSelected(selected)
{
    setName("Step " + juce::String(n));
    mNumberLabel.setText("Step " + juce::String(n) + ": ", juce::dontSendNotification);
    mTitleLabel.setText(title.substring(0, kTitleLength).removeCharacters("\n"), juce::dontSendNotification);
    mRemoveButton.setButtonText("Remove");
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kRemoveColour));
    mRemoveButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kRemoveColour));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    for (juce::Label* label : {&mNumberLabel, &mTitleLabel})
        label->setInterceptsMouseClicks(false, false);
    for (juce::Component* part :
         {static_cast<juce::Component*>(&mNumberLabel), static_cast<juce::Component*>(&mTitleLabel),
          static_cast<juce::Component*>(&mRemoveButton)})
        addAndMakeVisible(part);
    addListener(this);
    mRemoveButton.addListener(this);
}

TutoStepItem::~TutoStepItem()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

void TutoStepItem::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    // Both calls end with the list rebuilt: this row is gone when they return.
    if (button == &mRemoveButton)
        mController->RemoveStep(mStepId);
    else if (button == this)
        mController->SelectStep(mStepId);
}

void TutoStepItem::mouseEnter(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseEnter(event);
    mHovered = true;
    repaint();
}

void TutoStepItem::mouseExit(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseExit(event);
    mHovered = false;
    repaint();
}

void TutoStepItem::resized()
{
    const int middle = (getHeight() - kPartHeight) / 2;
    mNumberLabel.setBounds(kNumberX, middle, kNumberWidth, kPartHeight);
    mTitleLabel.setBounds(kTitleX, middle, std::min(getWidth() / 2, kTitleMaxWidth), kPartHeight);
    mRemoveButton.setBounds(getWidth() - kRemoveRightInset, middle, kRemoveWidth, kPartHeight);
}

void TutoStepItem::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
    if (mHovered)
        g.fillAll(mHoverFill);
    if (mSelected)
    {
        g.setColour(mSelectionOutline);
        g.drawRect(getLocalBounds(), kOutlineThickness);
    }
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor

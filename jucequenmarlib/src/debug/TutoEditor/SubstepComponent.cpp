#include "debug/TutoEditor/SubstepComponent.h"

#include "Tutorials/TutorialData.h"
#include "debug/TutoEditor/TutoEditorController.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr juce::uint32 kDarkRed = 0xff8b0000;
/// Style 0 (the step's title) is not a text style of a row.
constexpr int kFirstTextStyle = 1;
constexpr int kLastTextStyle = 10;
} // namespace

SubstepComponent::SubstepComponent(int index, TutoEditorController* controller)
    : mIndex(index), mController(controller)
{
    mTextEditor.setMultiLine(true, true);
    mTextEditor.setReturnKeyStartsNewLine(true);
    mTextEditor.addListener(this);
    for (int style = kFirstTextStyle; style <= kLastTextStyle; ++style)
    {
        const std::string_view name = kTutorialTextStyleNames[static_cast<std::size_t>(style)];
        mStyleBox.addItem(juce::String(name.data(), name.size()), style);
    }
    mStyleBox.setSelectedId(kFirstTextStyle, juce::dontSendNotification);
    mStyleBox.addListener(this);
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkRed));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    mRemoveButton.addListener(this);
    addAndMakeVisible(mTextEditor);
    addAndMakeVisible(mStyleBox);
    addAndMakeVisible(mRemoveButton);
}

SubstepComponent::~SubstepComponent()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

void SubstepComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
}

void SubstepComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mTextEditor.setBounds(0, 0, 7 * w / 8, h);
    mStyleBox.setBounds(7 * w / 8, h / 4, w / 16, h / 2);
    mRemoveButton.setBounds(15 * w / 16, h / 4, w / 16, h / 2);
}

void SubstepComponent::buttonClicked(juce::Button* button)
{
    if (button != &mRemoveButton || mController == nullptr)
        return;
    StepController* step = mController->GetCurrentStep();
    if (step == nullptr)
        return;
    if (mIndex >= 0 && static_cast<std::size_t>(mIndex) < step->mTexts.size())
        step->mTexts.erase(step->mTexts.begin() + mIndex);
    // The notification rebuilds the rows: this one is gone afterwards.
    TutoEditorController* controller = mController;
    controller->NotifyObservers();
    controller->UpdateHighlights();
}

void SubstepComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    StepController* step = mController != nullptr ? mController->GetCurrentStep() : nullptr;
    if (step == nullptr || &editor != &mTextEditor || mIndex < 0 ||
        static_cast<std::size_t>(mIndex) >= step->mTexts.size())
        return;
    step->mTexts[static_cast<std::size_t>(mIndex)].text = mTextEditor.getText().toStdString();
}

void SubstepComponent::comboBoxChanged(juce::ComboBox* box)
{
    StepController* step = mController != nullptr ? mController->GetCurrentStep() : nullptr;
    if (step == nullptr || box != &mStyleBox || mIndex < 0 ||
        static_cast<std::size_t>(mIndex) >= step->mTexts.size())
        return;
    step->mTexts[static_cast<std::size_t>(mIndex)].style = mStyleBox.getSelectedId();
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor

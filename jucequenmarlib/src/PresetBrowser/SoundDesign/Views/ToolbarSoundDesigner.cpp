#include "PresetBrowser/SoundDesign/Views/ToolbarSoundDesigner.h"

#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

ToolbarSoundDesigner::ToolbarSoundDesigner(SoundDesignerModeController& controller)
    : mController(controller), mPackSelector(controller)
{
    mValidate.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    mValidate.setColour(juce::TextButton::buttonOnColourId, juce::Colours::blue);
    mValidate.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mValidate.setLookAndFeel(&mLookAndFeel);
    mPackSelector.setLookAndFeel(&ALookAndFeel::GetInstance());
    mPackSelector.setTextWhenNothingSelected("Select Bank");
    mPackSelector.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mPackSelector);
    addAndMakeVisible(mValidate);
    mValidate.addListener(this);
    mPackSelector.addListener(this);
}

ToolbarSoundDesigner::~ToolbarSoundDesigner()
{
    mValidate.setLookAndFeel(nullptr);
    mPackSelector.setLookAndFeel(nullptr);
}

void ToolbarSoundDesigner::resized()
{
    const int half = getWidth() / 2;
    mPackSelector.setBounds(0, 0, half, getHeight());
    mValidate.setBounds(half, 0, half, getHeight());
}

void ToolbarSoundDesigner::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::transparentBlack);
}

void ToolbarSoundDesigner::ValidateOnValidationPage()
{
    if (mController.GetCurrentPage() != SoundDesignerModeController::ePageValidation)
        return;
    SoundDesignerModeController* controller = &mController;
    mController.RunTask([controller] { controller->ValidatePack(); }, true);
}

void ToolbarSoundDesigner::buttonClicked(juce::Button* button)
{
    if (button == &mValidate)
        RunGuardedHandler(mController, "Validate", [this] { ValidateOnValidationPage(); });
}

void ToolbarSoundDesigner::comboBoxChanged(juce::ComboBox* comboBox)
{
    if (comboBox != &mPackSelector)
        return;
    RunGuardedHandler(mController, "Select pack",
                      [this]
                      {
                          mController.SelectPack(mPackSelector.getText().toStdString());
                          ValidateOnValidationPage();
                      });
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

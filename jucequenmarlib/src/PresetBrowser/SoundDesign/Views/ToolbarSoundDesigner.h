#pragma once

#include "PresetBrowser/SoundDesign/Views/ComboBoxSoundDesigner.h"
#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The strip at the top of the sound-design window: the pack selector and the
/// button that validates the selected pack.
class ToolbarSoundDesigner : public juce::Component,
                             public juce::Button::Listener,
                             public juce::ComboBox::Listener
{
public:
    explicit ToolbarSoundDesigner(SoundDesignerModeController& controller);
    ~ToolbarSoundDesigner() override;

    void resized() override;
    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;

    juce::TextButton& GetActionButton() { return mValidate; }
    ComboBoxSoundDesigner& GetPackSelector() { return mPackSelector; }

private:
    /// Validates the selected pack on the worker, on the "Validation" page only.
    void ValidateOnValidationPage();

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController& mController;
    ComboBoxSoundDesigner mPackSelector;
    juce::TextButton mValidate{"Refresh Validation"};
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The pack selector of the sound-design toolbar: its items are the
/// controller's pack names, read afresh at each press, followed by the two
/// result-list sources.
class ComboBoxSoundDesigner : public juce::ComboBox
{
public:
    explicit ComboBoxSoundDesigner(SoundDesignerModeController& controller);

    /// Fills the items from the pack names: id = position + 1, empty names
    /// skipped (their id used up), then a separator and the two result-list items.
    void FillItems(const std::vector<std::string>& names);
    /// FillItems from the controller's pack names.
    void RefreshItems();
    void mouseDown(const juce::MouseEvent& event) override;

private:
    SoundDesignerModeController& mController;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

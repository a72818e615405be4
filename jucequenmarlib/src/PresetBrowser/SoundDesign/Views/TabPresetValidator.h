#pragma once

#include "PresetBrowser/SoundDesign/ObserverSoundDesigner.h"
#include "PresetBrowser/SoundDesign/Views/PresetValidatorGroups.h"
#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;
class BottomInfoBar;

/// The "Validation" page: the issues of the last validation grouped by type in
/// an errors area and a warnings area, with their repairs and a CSV export.
class TabPresetValidator : public juce::Component, public juce::Button::Listener, public ObserverSoundDesigner
{
public:
    static constexpr int kExportHeight = 40;
    static constexpr int kFrameInset = 15;
    static constexpr int kGroupMargin = 30;

    TabPresetValidator(SoundDesignerModeController& controller, int width, int height);
    ~TabPresetValidator() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void OnPackSelected() override;
    void OnTaskFinished(std::int32_t& currentPage) override;
    void buttonClicked(juce::Button* button) override;
    void DeselectOtherGroups(GroupPresetToValidate& group);
    /// Runs the work after the current event, while this page still exists: a
    /// repair tells the observers, which rebuild the groups the click came from.
    void RunLater(std::function<void()> work);
    /// Writes the result to the file (false when it cannot be opened, or while
    /// a task runs and may be refilling the lists).
    bool ExportValidationResults(const juce::File& file);

    /// The bar that shows the help of a "Fix All" button (none: no help shown).
    void SetInfoBar(BottomInfoBar* infoBar) { mInfoBar = infoBar; }
    BottomInfoBar* GetInfoBar() const { return mInfoBar; }

    PresetValidatorContainer& GetErrors() { return mErrorsContainer; }
    PresetValidatorContainer& GetWarnings() { return mWarningsContainer; }

private:
    void FillContainer(PresetValidatorContainer& container, const ValidationReport& report);
    void LayoutArea(bool errors, bool onlyOne, bool wide);
    void ChooseExportFile();

    SDLookAndFeel mLookAndFeel;
    juce::GroupComponent mWarningsBox{{}, "Warnings "};
    juce::GroupComponent mErrorsBox{{}, "Errors "};
    juce::Viewport mWarningsView;
    juce::Viewport mErrorsView;
    PresetValidatorContainer mWarningsContainer;
    PresetValidatorContainer mErrorsContainer;
    juce::TextButton mExport{"Export"};
    SoundDesignerModeController& mController;
    juce::Colour mBackground;
    std::unique_ptr<juce::FileChooser> mChooser;
    BottomInfoBar* mInfoBar = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#pragma once

#include "PresetBrowser/SoundDesign/ObserverSoundDesigner.h"
#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"
#include "PresetBrowser/SoundDesign/Views/TypeaheadEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The "Utilities" page: rows of batch operations on the selected presets
/// (affixes, name format, instrument id, macros, a parameter, designers).
class TabUtils : public juce::Component,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public ObserverSoundDesigner
{
public:
    static constexpr int kMacroButtons = 5;
    static constexpr int kValueLength = 10;

    explicit TabUtils(SoundDesignerModeController& controller);
    ~TabUtils() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;
    void OnPackSelected() override {}
    void OnTaskFinished(std::int32_t& currentPage) override { (void)currentPage; }

    juce::TextEditor& GetAffix() { return mAffix; }
    juce::ComboBox& GetPosition() { return mPosition; }
    juce::ComboBox& GetAction() { return mAction; }
    juce::ComboBox& GetInstrument() { return mInstrument; }
    juce::ComboBox& GetOperator() { return mOperator; }
    juce::ComboBox& GetDesigners() { return mDesigners; }
    juce::TextEditor& GetValue() { return mValue; }
    TypeaheadEditor& GetParameterName() { return mParameterName; }
    juce::TextButton& GetOk() { return mOk; }
    juce::TextButton& GetFormat() { return mFormat; }
    juce::TextButton& GetSetInstrument() { return mSetInstrument; }
    juce::TextButton& GetResetMacro(int k) { return mResetMacros[static_cast<std::size_t>(k)]; }
    juce::TextButton& GetRenameMacro(int k) { return mRenameMacros[static_cast<std::size_t>(k)]; }
    juce::TextButton& GetReformat() { return mReformat; }
    juce::TextButton& GetCheck() { return mCheck; }
    juce::TextButton& GetGetSet() { return mGetSet; }
    juce::TextButton& GetResetList() { return mResetList; }

private:
    void FollowOperatorMode();
    void RunParameterAction();
    void RefreshResultList();
    void Task(std::function<void(SoundDesignerModeController&)> operation);
    void StyleButton(juce::TextButton& button, juce::Colour colour);

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController& mController;
    juce::Label mAffixLabel{{}, "Add/Remove affix"};
    juce::TextEditor mAffix;
    juce::ComboBox mPosition;
    juce::ComboBox mAction;
    juce::TextButton mOk{"OK"};
    juce::Label mFormatLabel{{}, "Format Name"};
    juce::TextButton mFormat{"AAA -> Aaa"};
    juce::Label mInstrumentLabel{{}, "Set Instrument ID"};
    juce::ComboBox mInstrument;
    juce::TextButton mSetInstrument{"SET"};
    juce::Label mResetLabel{{}, "Reset Macros"};
    std::array<juce::TextButton, kMacroButtons> mResetMacros;
    juce::Label mRenameLabel{{}, "Rename Macros"};
    std::array<juce::TextButton, kMacroButtons> mRenameMacros;
    juce::TextButton mReformat{"Reformat All"};
    juce::Label mParameterLabel{{}, "Get/Set Parameter"};
    juce::TextButton mCheck{"Check"};
    TypeaheadEditor mParameterName;
    juce::ComboBox mOperator;
    juce::TextEditor mValue;
    juce::TextButton mGetSet{"GET"};
    juce::TextButton mResetList{"Reset RL"};
    juce::Label mDesignersLabel{{}, "Designers"};
    juce::ComboBox mDesigners;
    juce::Colour mBackground;
    float mSeparatorThickness = 2.0f;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

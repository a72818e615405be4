#pragma once

#include "PresetBrowser/SoundDesign/ObserverSoundDesigner.h"
#include "PresetBrowser/SoundDesign/Views/TypeaheadPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The parameter-name field of the "Utilities" page: proposes the instrument's
/// parameter names containing the typed text, in a list under the field.
class TypeaheadEditor : public juce::Component,
                        public juce::TextEditor::Listener,
                        public juce::KeyListener,
                        public juce::Timer,
                        public ObserverSoundDesigner
{
public:
    static constexpr const char* kHint = "Press Check ! The instrument must be the same for all presets";
    static constexpr int kParameterKind = 1;
    static constexpr int kMaxRows = 15;
    static constexpr int kTimerMs = 200;
    static constexpr float kPopupWidthFactor = 2.5f;

    explicit TypeaheadEditor(SoundDesignerModeController& controller);
    ~TypeaheadEditor() override;

    /// The names containing `text`, ignoring case, in the order of `names`.
    static std::vector<std::string> Matching(const std::vector<std::string>& names, const std::string& text);

    std::string GetText() const;

    void mouseDown(const juce::MouseEvent& event) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void timerCallback() override;
    void OnPackSelected() override {}
    void OnTaskFinished(std::int32_t& currentPage) override;

    juce::TextEditor& GetEditor() { return mEditor; }
    TypeaheadPopupMenu* GetPopup() const { return mPopup.get(); }
    void UpdateSuggestions();
    void HidePopup();

private:
    void FetchNames();
    bool HasFocusInside(const juce::Component* focused) const;

    std::vector<std::string> mSuggestions;
    std::unique_ptr<TypeaheadPopupMenu> mPopup;
    std::vector<std::string> mNames;
    juce::TextEditor mEditor;
    SoundDesignerModeController& mController;
    bool mGlobalMouseListener = false;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

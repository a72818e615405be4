#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class ActiveFiltersComponent;
class PresetBrowserController;
class PresetBrowserResultList;
class SearchResultDialog;

/// The preset browser's search field ("searchbar" in the GUI description,
/// tag "smartsearchbarpresetbrowser"), kept by the GUI builder after a build
/// beside the preset toolbar. Typed text keeps to the name alphabet; the
/// search handler hears the text once typing has paused for the refresh
/// delay, or at once on Return. Its keys move between the text, the bar
/// itself (after Tab: Delete signals "DeleteKeyPressed", Return edits again),
/// the active filters and the suggestions; Return or a chosen suggestion
/// signals "FilterValidated" (1 then 0) and "FilterValidatedVoid" and hands
/// the keyboard to the result list. Message thread only.
class SmartSearchBarPresetBrowser : public DeclarativeUI::SmartComponent,
                                    private juce::TextEditor::Listener,
                                    private juce::Timer
{
public:
    using SearchHandler = std::function<void(const std::string& text)>;

    static constexpr int kDefaultRefreshDelayMs = 400;
    static constexpr const char* kMissingComponentsLog =
        "Missing components in SmartSearchBarPresetBrowser::keyPressed.";
    static constexpr const char* kNoActiveFilterAnnouncement = "No active filter";
    static constexpr const char* kNoFilterFoundAnnouncement = "No filter found";

    struct Style
    {
        int mRefreshDelayMs = kDefaultRefreshDelayMs;
        juce::Colour mBackground{0xFF101014};
        juce::Colour mTextColour{0xFFE6E6E6};
        juce::Colour mPlaceholderColour{0xFF808088};
        juce::Colour mOutlineColour{0xFF3A3A44};
        std::string mPlaceholder = "Search presets";
        std::string mFont;
        float mFontSize = 13.0f;
    };

    explicit SmartSearchBarPresetBrowser(const std::string& name);
    SmartSearchBarPresetBrowser(const std::string& name, Style style);
    ~SmartSearchBarPresetBrowser() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetSearchHandler(SearchHandler handler) { mHandler = std::move(handler); }
    std::string GetSearchText() const;
    /// Shows the text without telling the handler.
    void SetSearchText(const std::string& text);
    /// Empties the field without telling the handler.
    void ClearSearch() { SetSearchText(""); }
    /// The text field takes the keyboard focus with all its text selected.
    void StartEditing();
    int GetRefreshDelayMs() const { return mStyle.mRefreshDelayMs; }
    juce::TextEditor& GetEditor() { return mEditor; }

    /// Takes the GUI's suggestions panel ("SearchResultDialog") when it has
    /// one, in front of the whole GUI: the settled text then shows its
    /// suggestions under the field, and a chosen one empties the field.
    void InitAfterAllGUILoaded() override;
    SearchResultDialog* GetSuggestions() const;

    /// Puts the chip's filter in force (or takes it away when it already is),
    /// empties the text, searches at once and gives the result list the
    /// keyboard with its first row chosen. False for no such chip.
    bool ApplySuggestion(int index);
    /// "Currently no active filters." or "Currently 2 Active filters : A, B, ".
    std::string GetActiveFiltersText() const;
    /// The text field's title for screen readers, after the text and the filters.
    std::string GetAccessibleTitle() const;

    /// The bar itself has the focus (after Tab from the text): its own keys.
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;

    void resized() override;
    /// The placeholder, drawn over the empty field also while it has the
    /// keyboard focus (the editor takes the focus as soon as its window does).
    void paintOverChildren(juce::Graphics& g) override;
    const std::string& GetPlaceholder() const { return mStyle.mPlaceholder; }

private:
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void timerCallback() override;
    void SendSearch();
    void UpdateSuggestions();
    /// The declared text size at the editor's zoom, for typed text and the placeholder.
    void ApplyZoomedFont();

    /// The field's editor, which lets the bar see a key before it moves the
    /// caret, a click before it places it, and the focus it takes.
    class Editor : public juce::TextEditor
    {
    public:
        using juce::TextEditor::TextEditor;
        std::function<bool(const juce::KeyPress&)> mBeforeKey;
        std::function<void()> mBeforeMouseDown;
        std::function<void()> mOnFocusGained;
        bool keyPressed(const juce::KeyPress& key) override
        {
            return (mBeforeKey && mBeforeKey(key)) || juce::TextEditor::keyPressed(key);
        }
        void mouseDown(const juce::MouseEvent& event) override
        {
            if (mBeforeMouseDown)
                mBeforeMouseDown();
            juce::TextEditor::mouseDown(event);
        }
        void focusGained(juce::Component::FocusChangeType cause) override
        {
            juce::TextEditor::focusGained(cause);
            if (mOnFocusGained)
                mOnFocusGained();
        }
    };
    /// The keys of the text (`editing`) or of the bar itself; true when used.
    bool HandleKey(const juce::KeyPress& key, bool editing);
    /// The keys that need the suggestions, the controller and the result list.
    static bool IsNavigationKey(const juce::KeyPress& key);
    /// Left at the start of the text, Right at its end (or one before it).
    bool IsCaretAtEdge(bool right) const;
    /// The active filters' selection moves, or a screen reader hears there is none.
    void MoveActiveFilters(bool right);
    /// Return in the text: the chosen suggestion, or the text's first preset.
    void Validate();
    /// "FilterValidated" (1), "FilterValidated" (0), "FilterValidatedVoid";
    /// false when a slot destroyed the bar.
    bool EmitValidated();
    /// The result list chooses (and, when asked, reports) its first row and takes the keyboard.
    void FocusResultList(bool reportClick = true);
    void RefreshAccessibleTitle();
    PresetBrowserController* GetController() const;
    ActiveFiltersComponent* GetActiveFilters() const;
    PresetBrowserResultList* GetResultList() const;

    Style mStyle;
    Editor mEditor;
    SearchHandler mHandler;
    bool mQuiet = false;
    juce::Component::SafePointer<SearchResultDialog> mSuggestions;
    VoidSignal mFilterValidatedVoid;
    IntSignal mFilterValidated;
    VoidSignal mDeleteKeyPressed;
};

} // namespace Quenmar::JuceQuenmarLib

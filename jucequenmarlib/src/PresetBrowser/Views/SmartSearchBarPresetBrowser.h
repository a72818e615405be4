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
class SearchResultDialog;

/// The preset browser's search field ("searchbar" in the GUI description,
/// tag "smartsearchbarpresetbrowser"), kept by the GUI builder after a build
/// beside the preset toolbar. Typed text keeps to the name alphabet; the
/// search handler hears the text once typing has paused for the refresh
/// delay, or at once on Return. Message thread only.
class SmartSearchBarPresetBrowser : public DeclarativeUI::SmartComponent,
                                    private juce::TextEditor::Listener,
                                    private juce::Timer
{
public:
    using SearchHandler = std::function<void(const std::string& text)>;

    static constexpr int kDefaultRefreshDelayMs = 400;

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
    int GetRefreshDelayMs() const { return mStyle.mRefreshDelayMs; }
    juce::TextEditor& GetEditor() { return mEditor; }

    /// Takes the GUI's suggestions panel ("SearchResultDialog") when it has
    /// one, in front of the whole GUI: the settled text then shows its
    /// suggestions under the field, and a chosen one empties the field.
    void InitAfterAllGUILoaded() override;
    SearchResultDialog* GetSuggestions() const;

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

    /// The field's editor, which lets the bar see a key before it moves the caret.
    class Editor : public juce::TextEditor
    {
    public:
        using juce::TextEditor::TextEditor;
        std::function<bool(const juce::KeyPress&)> mBeforeKey;
        bool keyPressed(const juce::KeyPress& key) override
        {
            return (mBeforeKey && mBeforeKey(key)) || juce::TextEditor::keyPressed(key);
        }
    };
    /// The suggestions' keys while they show: arrows move between the chips,
    /// Return applies the chosen one, Escape closes them.
    bool HandleSuggestionKey(const juce::KeyPress& key);

    Style mStyle;
    Editor mEditor;
    SearchHandler mHandler;
    bool mQuiet = false;
    juce::Component::SafePointer<SearchResultDialog> mSuggestions;
};

} // namespace Quenmar::JuceQuenmarLib

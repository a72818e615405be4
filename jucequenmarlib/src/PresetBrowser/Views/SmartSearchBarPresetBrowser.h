#pragma once

#include <functional>
#include <memory>
#include <string>

#include "PresetBrowser/Views/SmartSearchBar.h"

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
/// tag "smartsearchbarpresetbrowser"): a search bar whose settled text shows
/// its suggestions under the field and goes to the search handler, and whose
/// Return loads the first result. Its keys move between the text, the bar
/// itself (after Tab: Delete signals "DeleteKeyPressed", Return edits again),
/// the active filters and the suggestions; Return or a chosen suggestion
/// signals "FilterValidated" (1 then 0) and "FilterValidatedVoid" and hands
/// the keyboard to the result list. Message thread only.
class SmartSearchBarPresetBrowser : public SmartSearchBar
{
public:
    using SearchHandler = std::function<void(const std::string& text)>;

    /// The bar's name in a GUI description: the browser and the toolbar find it by it.
    static constexpr const char* kName = "searchbar";
    static constexpr const char* kMissingComponentsLog =
        "Missing components in SmartSearchBarPresetBrowser::keyPressed.";
    static constexpr const char* kNoActiveFilterAnnouncement = "No active filter";
    static constexpr const char* kNoFilterFoundAnnouncement = "No filter found";
    /// Shown in the empty field when the description gives no "empty-text".
    static constexpr const char* kDefaultPlaceholder = "Search presets";

    /// An editable bar with the text box defaults, without a controller of
    /// its own: it reaches the browser through its suggestions panel.
    explicit SmartSearchBarPresetBrowser(const std::string& name);
    SmartSearchBarPresetBrowser(const std::string& name, const TextBoxSettings& settings,
                                PresetBrowserController* controller);
    ~SmartSearchBarPresetBrowser() override;

    /// The text box attributes, "refresh-delay" and "empty-text" (the
    /// placeholder); the bar is editable unless "editable" says otherwise.
    /// Throws std::runtime_error without the preset manager's browser controller.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Hears every settled search text (and the emptied one of a chosen suggestion).
    void SetSearchHandler(SearchHandler handler) { mHandler = std::move(handler); }
    /// What the field shows now, also before the editor has told the bar.
    std::string GetSearchText() const;
    /// Shows the text without a search: the pending one is dropped and the handler not told.
    void SetSearchText(const std::string& text);
    /// Empties the field without a search.
    void ClearSearch() { SetSearchText(""); }
    const std::string& GetPlaceholder() const { return mPlaceholder; }

    /// Takes the GUI's suggestions panel ("SearchResultDialog") and puts it
    /// in front of the whole GUI: the settled text then shows its suggestions
    /// under the field, and a chosen one empties the field. A GUI without the
    /// panel, or with another component of that name, raises a CException.
    void InitAfterAllGUILoaded() override;
    SearchResultDialog* GetSuggestions() const;
    /// Closes the suggestions panel when it shows (a preset chosen elsewhere).
    void HideSuggestions();

    /// Puts the chip's filter in force (or takes it away when it already is),
    /// empties the text, searches at once and gives the result list the
    /// keyboard with its first row chosen. False for no such chip.
    bool ApplySuggestion(int index);
    /// "Currently no active filters." or "Currently 2 Active filters : A, B, ".
    std::string GetActiveFiltersText() const;
    /// The text field's title for screen readers, after the text and the filters.
    std::string GetAccessibleTitle() const;

    /// The bar itself has the focus (after Tab from the text): its own keys.
    /// The text's keys came through the editor's listener already.
    bool keyPressed(const juce::KeyPress& key) override;
    /// A key of the text, before the editor moves its caret.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originator) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    /// A click outside the bar ends the editing: the suggestions close with it.
    void SetValidateOnFocusLoss(bool validate) override;
    void UpdateAccessibleTitle() override;
    /// The placeholder, drawn over the empty field also while it has the
    /// keyboard focus (the editor takes the focus as soon as its window does).
    void paintOverChildren(juce::Graphics& g) override;

protected:
    void OnTextChanged() override;
    /// The handler hears the text; the suggestions follow it.
    void OnSearchSettled() override;
    /// Return in the text: see Validate.
    void OnSearchValidated() override;

private:
    /// The keys of the text (`editing`) or of the bar itself; true when used.
    bool HandleKey(const juce::KeyPress& key, bool editing);
    /// The keys that need the suggestions, the controller and the result list.
    static bool IsNavigationKey(const juce::KeyPress& key);
    /// Left at the start of the text, Right at its end (or one before it).
    bool IsCaretAtEdge(bool right) const;
    /// The first (Right) or last (Left) active filter takes the keyboard, or a
    /// screen reader hears there is none.
    void MoveActiveFilters(bool right);
    /// The chosen suggestion, or the text's first preset.
    void Validate();
    void UpdateSuggestions();
    /// "FilterValidated" (1), "FilterValidated" (0), "FilterValidatedVoid";
    /// false when a slot destroyed the bar.
    bool EmitValidated();
    /// The result list chooses (and, when asked, reports) its first row and takes the keyboard.
    void FocusResultList(bool reportClick = true);
    PresetBrowserController* GetController() const;
    ActiveFiltersComponent* GetActiveFilters() const;
    PresetBrowserResultList* GetResultList() const;

    PresetBrowserController* mController = nullptr;
    SearchHandler mHandler;
    std::string mPlaceholder = kDefaultPlaceholder;
    /// Set while the text is shown without a search.
    bool mQuiet = false;
    juce::Component::SafePointer<SearchResultDialog> mSuggestions;
    VoidSignal mFilterValidatedVoid;
    IntSignal mFilterValidated;
    VoidSignal mDeleteKeyPressed;
};

} // namespace Quenmar::JuceQuenmarLib

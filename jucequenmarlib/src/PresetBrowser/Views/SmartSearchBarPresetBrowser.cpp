#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "Utils/XMLUtils.h"
#include "encoding/Accessibility.h"
#include "log/CLog.h"

#include <set>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kFilterValidatedVoidSignal = "FilterValidatedVoid";
constexpr const char* kFilterValidatedSignal = "FilterValidated";
constexpr const char* kDeleteKeyPressedSignal = "DeleteKeyPressed";

TextBoxSettings EditableSettings()
{
    TextBoxSettings settings;
    settings.editable = true;
    return settings;
}
} // namespace

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name)
    : SmartSearchBarPresetBrowser(name, EditableSettings(), nullptr)
{
}

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name,
                                                         const TextBoxSettings& settings,
                                                         PresetBrowserController* controller)
    : SmartSearchBar(name, settings), mController(controller)
{
    // The editor would draw its own empty text only while it lacks the focus;
    // the bar draws the placeholder in every case.
    if (!settings.emptyText.empty())
        mPlaceholder = settings.emptyText;
    mEmptyText.clear();
    mEditor.setTextToShowWhenEmpty({}, juce::Colours::transparentBlack);
    // After Tab the bar itself holds the keyboard (its own keys), so taking
    // the focus must not start editing.
    SetEditOnFocusGained(false);
    setWantsKeyboardFocus(true);
    RegisterSignal<>(kFilterValidatedVoidSignal, &mFilterValidatedVoid);
    RegisterSignal<int>(kFilterValidatedSignal, &mFilterValidated);
    RegisterSignal<>(kDeleteKeyPressedSignal, &mDeleteKeyPressed);
    UpdateAccessibleTitle();
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    // The slots use this bar and the signals are its own: nothing may reach them while it goes.
    EndConnections();
    UnregisterSignal<>(kFilterValidatedVoidSignal, &mFilterValidatedVoid);
    UnregisterSignal<int>(kFilterValidatedSignal, &mFilterValidated);
    UnregisterSignal<>(kDeleteKeyPressedSignal, &mDeleteKeyPressed);
    if (SearchResultDialog* suggestions = mSuggestions.getComponent();
        suggestions != nullptr && suggestions->GetSearchBar() == this)
        suggestions->SetSearchBar(nullptr);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
SmartSearchBarPresetBrowser::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                    DeclarativeUI::SShared& shared)
{
    PresetBrowserController* controller =
        &PresetManager::RequirePresetBrowserController(shared.GetPresetManager());
    TextBoxSettings settings = GetTextBoxAttribute(node, shared);
    // A search field is typed in unless the description says otherwise.
    if (XMLUtils::FindAttribute("editable", &node, shared.GetPredefinedStyleNode(&node)) == nullptr)
        settings.editable = true;
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(name, settings, controller);
    bar->SetRefreshDelay(ReadRefreshDelay(node, shared));
    // The suggestions panel is looked up there once the GUI is finished.
    bar->SetSharedRegistry(&shared);
    return bar;
}

// ---- Text and search ---------------------------------------------------------------------------------

std::string SmartSearchBarPresetBrowser::GetSearchText() const
{
    // The editor tells the bar of a change only with its next messages.
    return GetEditorConst().getText().toStdString();
}

void SmartSearchBarPresetBrowser::SetSearchText(const std::string& text)
{
    const juce::ScopedValueSetter<bool> quiet(mQuiet, true);
    stopTimer(kSearchTimer);
    // Also an unchanged text is shown again: the editor may hold what was typed since.
    SetText(text);
    UpdateAccessibleTitle();
    repaint();
}

void SmartSearchBarPresetBrowser::OnTextChanged()
{
    // The placeholder shows or goes with the first or last character.
    repaint();
    UpdateAccessibleTitle();
    if (!mQuiet)
        SmartSearchBar::OnTextChanged();
    else
        EmitIsEmpty(GetText().empty());
}

void SmartSearchBarPresetBrowser::OnSearchSettled()
{
    const juce::Component::SafePointer<juce::Component> self(this);
    if (mHandler)
        mHandler(GetText());
    if (self != nullptr)
        UpdateSuggestions();
}

void SmartSearchBarPresetBrowser::OnSearchValidated()
{
    Validate();
}

void SmartSearchBarPresetBrowser::paintOverChildren(juce::Graphics& g)
{
    SmartSearchBar::paintOverChildren(g);
    const juce::TextEditor& editor = GetEditorConst();
    if (mPlaceholder.empty() || !editor.isEmpty() || !editor.isVisible())
        return;
    const juce::Rectangle<int> area =
        editor.getBounds().withTrimmedLeft(editor.getLeftIndent()).withTrimmedTop(editor.getTopIndent());
    g.setColour(GetTextPart().GetColour().withAlpha(kEmptyTextAlpha));
    g.setFont(editor.getFont());
    g.drawText(juce::String::fromUTF8(mPlaceholder.c_str()), area, juce::Justification::topLeft, true);
}

// ---- Suggestions -----------------------------------------------------------------------------------

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded()
{
    SmartSearchBar::InitAfterAllGUILoaded();
    DeclarativeUI::SmartComponent* root = this;
    while (DeclarativeUI::SmartComponent* above = root->FindSmartAncestor())
        root = above;
    // A finished GUI must have the panel; a bar placed by code outside a GUI looks among its root's children.
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
        mSuggestions = shared->GetRequiredComponentAs<SearchResultDialog>(SearchResultDialog::kSharedName,
                                                                          getName().toStdString(), "");
    else
        mSuggestions =
            dynamic_cast<SearchResultDialog*>(root->FindChild(SearchResultDialog::kSharedName, true));
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions == nullptr)
        return;
    if (suggestions->getParentComponent() != root)
        root->addChildComponent(suggestions);
    suggestions->toFront(false);
    suggestions->SetSearchBar(this);
}

SearchResultDialog* SmartSearchBarPresetBrowser::GetSuggestions() const
{
    return mSuggestions.getComponent();
}

void SmartSearchBarPresetBrowser::UpdateSuggestions()
{
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions == nullptr)
        return;
    const std::string text = GetSearchText();
    juce::Component* root = suggestions->getParentComponent();
    if (text.empty() || root == nullptr)
    {
        suggestions->Hide();
        return;
    }
    // Under the bar, in the filters' column: beside it the panel would cover the
    // preset count and the result list's header.
    const juce::Point<int> at = root->getLocalPoint(this, juce::Point<int>(0, getHeight()));
    suggestions->UpdateSuggestions(text, at.x, at.y, getWidth());
}

void SmartSearchBarPresetBrowser::HideSuggestions()
{
    if (SearchResultDialog* suggestions = mSuggestions.getComponent(); suggestions != nullptr)
        suggestions->Hide();
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    if (!GetSearchText().empty())
        UpdateSuggestions();
    if (self != nullptr)
        SmartSearchBar::mouseDown(event);
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    HideSuggestions();
    StartEditing();
    SmartSearchBar::textEditorEscapeKeyPressed(editor);
}

void SmartSearchBarPresetBrowser::SetValidateOnFocusLoss(bool validate)
{
    SmartSearchBar::SetValidateOnFocusLoss(validate);
    if (validate)
        HideSuggestions();
}

// ---- Validating and applying ---------------------------------------------------------------------

bool SmartSearchBarPresetBrowser::EmitValidated()
{
    const juce::Component::SafePointer<SmartSearchBarPresetBrowser> alive(this);
    mFilterValidated(1);
    if (alive == nullptr)
        return false;
    mFilterValidated(0);
    if (alive == nullptr)
        return false;
    mFilterValidatedVoid();
    return alive != nullptr;
}

bool SmartSearchBarPresetBrowser::ApplySuggestion(int index)
{
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= suggestions->GetChips().size() ||
        suggestions->GetChips()[static_cast<std::size_t>(index)] == nullptr)
        return false;
    // The chips go with the next update: the filter is kept apart.
    const SearchFilter filter = suggestions->GetChips()[static_cast<std::size_t>(index)]->GetFilter();
    PresetBrowserController& controller = suggestions->GetController();
    suggestions->ClearHighlight();
    suggestions->Hide();
    if (!EmitValidated())
        return true;
    filter.Apply(&controller);
    controller.GetActiveFiltersModel().Refresh();
    // The chosen filter replaces the text: the list follows at once.
    // As "ClearSearchBar" does: a text that was not empty has told its emptiness once already.
    const juce::Component::SafePointer<juce::Component> alive(this);
    SetText("");
    if (alive == nullptr || !EmitIsEmpty(true) || !SearchNow())
        return true;
    FocusResultList();
    return true;
}

void SmartSearchBarPresetBrowser::Validate()
{
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions != nullptr && suggestions->IsShown() && suggestions->GetHighlight())
    {
        ApplySuggestion(static_cast<int>(*suggestions->GetHighlight()));
        return;
    }
    // The text typed last has been searched already: its first preset loads.
    if (suggestions != nullptr)
        suggestions->Hide();
    const juce::Component::SafePointer<SmartSearchBarPresetBrowser> alive(this);
    if (!EmitValidated())
        return;
    if (PresetBrowserController* controller = GetController())
        controller->LoadFirstResult();
    // Loaded just above: the list only shows and takes the keyboard, or the preset would load twice.
    if (alive != nullptr)
        FocusResultList(false);
}

void SmartSearchBarPresetBrowser::FocusResultList(bool reportClick)
{
    if (PresetBrowserResultList* list = GetResultList())
        list->SelectFirstRowAndFocus(reportClick);
}

// ---- What the bar reaches through the controller -----------------------------------------------

PresetBrowserController* SmartSearchBarPresetBrowser::GetController() const
{
    if (mController != nullptr)
        return mController;
    const SearchResultDialog* suggestions = mSuggestions.getComponent();
    return suggestions != nullptr ? &suggestions->GetController() : nullptr;
}

ActiveFiltersComponent* SmartSearchBarPresetBrowser::GetActiveFilters() const
{
    PresetBrowserController* controller = GetController();
    return controller != nullptr
               ? dynamic_cast<ActiveFiltersComponent*>(controller->GetActiveFiltersModel().GetView())
               : nullptr;
}

PresetBrowserResultList* SmartSearchBarPresetBrowser::GetResultList() const
{
    PresetBrowserController* controller = GetController();
    auto* panel =
        controller != nullptr ? dynamic_cast<PresetBrowser*>(controller->GetBrowserPanel()) : nullptr;
    return panel != nullptr ? panel->GetResultList() : nullptr;
}

// ---- Accessibility ---------------------------------------------------------------------------------

std::string SmartSearchBarPresetBrowser::GetActiveFiltersText() const
{
    const ActiveFiltersComponent* filters = GetActiveFilters();
    if (filters == nullptr)
        return "Currently no active filters.";
    // Read in name order, each name once, as the strip's items show them.
    const std::set<std::string> names = filters->GetShownNames();
    if (names.empty())
        return "Currently  no active filters.";
    std::string text = "Currently " + std::to_string(names.size()) + " Active filters : ";
    for (const std::string& name : names)
        text += name + ", ";
    return text;
}

std::string SmartSearchBarPresetBrowser::GetAccessibleTitle() const
{
    const std::string text = GetSearchText();
    const std::string how =
        text.empty()
            ? " Type in to search presets then press Enter to apply filter, use arrow keys to select "
              "filters or tab to exit the editor. "
            : " Press Enter to filter by current name : " + text +
                  ", type in to change it, use arrow keys to select filters or tab to exit the editor. ";
    return "Search editor, " + GetActiveFiltersText() + how;
}

void SmartSearchBarPresetBrowser::UpdateAccessibleTitle()
{
    mEditor.setTitle(juce::String::fromUTF8(GetAccessibleTitle().c_str()));
    if (juce::AccessibilityHandler* handler = mEditor.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

void SmartSearchBarPresetBrowser::focusGained(juce::Component::FocusChangeType cause)
{
    SmartSearchBar::focusGained(cause);
    HideSuggestions();
    SetAccessibilityTexts("Preset Searchbar : " + GetActiveFiltersText(), "", "", true);
    UpdateAccessibleTitle();
}

void SmartSearchBarPresetBrowser::focusLost(juce::Component::FocusChangeType cause)
{
    SmartSearchBar::focusLost(cause);
    // Editing resumes (Return after Tab): the suggestions come back.
    if (juce::Component::getCurrentlyFocusedComponent() == &mEditor)
        UpdateSuggestions();
}

// ---- Keys ------------------------------------------------------------------------------------------

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return HandleKey(key, true) || TextBox::keyPressed(key);
}

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key)
{
    if (EditorHasFocus())
    {
        // The editor leaves Return and Escape to its listeners, which have
        // had them: they go no further up the GUI.
        const int code = key.getKeyCode();
        return code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey;
    }
    return HandleKey(key, false) || TextBox::keyPressed(key);
}

bool SmartSearchBarPresetBrowser::IsNavigationKey(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    return code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey ||
           code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
           code == juce::KeyPress::tabKey || code == juce::KeyPress::returnKey ||
           code == juce::KeyPress::escapeKey || code == juce::KeyPress::backspaceKey ||
           code == juce::KeyPress::deleteKey;
}

bool SmartSearchBarPresetBrowser::IsCaretAtEdge(bool right) const
{
    // Characters, not bytes; Right one before the end already leaves the text.
    const int caret = mEditor.getCaretPosition();
    return right ? caret >= mEditor.getTotalNumChars() - 1 : caret == 0;
}

void SmartSearchBarPresetBrowser::MoveActiveFilters(bool right)
{
    ActiveFiltersComponent* filters = GetActiveFilters();
    if (filters != nullptr && !filters->GetNames().empty())
        filters->FocusEdgeItem(right);
    else
        AnnounceForAccessibility(kNoActiveFilterAnnouncement);
}

bool SmartSearchBarPresetBrowser::HandleKey(const juce::KeyPress& key, bool editing)
{
    // Typed characters are the editor's alone.
    if (!IsNavigationKey(key))
        return false;
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions == nullptr || GetResultList() == nullptr)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, kMissingComponentsLog);
        return false;
    }
    const int code = key.getKeyCode();
    const bool plain = SearchResultDialog::IsPlainKey(key);
    const bool arrow = code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey ||
                       code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    // A chip chosen while the text kept the keys: the arrows are the chips'.
    const bool chosen = suggestions->IsShown() && suggestions->GetHighlight();
    if (plain && arrow && chosen)
        return suggestions->keyPressed(key);
    // The editor would report Return later, after the next messages.
    if (editing && plain && code == juce::KeyPress::returnKey && chosen)
        return ApplySuggestion(static_cast<int>(*suggestions->GetHighlight()));
    if (editing && plain && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey))
    {
        const bool right = code == juce::KeyPress::rightKey;
        if (IsCaretAtEdge(right))
            MoveActiveFilters(right);
        return false;
    }
    if (editing && code == juce::KeyPress::tabKey)
    {
        grabKeyboardFocus();
        return true;
    }
    if (!editing && (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey))
    {
        mDeleteKeyPressed();
        return true;
    }
    if (!editing && plain && code == juce::KeyPress::returnKey)
    {
        StartEditing();
        return true;
    }
    if (!editing && plain && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey))
    {
        MoveActiveFilters(code == juce::KeyPress::rightKey);
        return true;
    }
    if (plain && code == juce::KeyPress::downKey)
    {
        if (suggestions->IsShown())
            suggestions->MoveHighlight(SearchResultDialog::Step::eDown);
        else if (editing)
            AnnounceForAccessibility(kNoFilterFoundAnnouncement);
        return true;
    }
    if (plain && code == juce::KeyPress::upKey)
        return true;
    if (plain && code == juce::KeyPress::escapeKey && suggestions->IsShown())
    {
        suggestions->Hide();
        StartEditing();
        return true;
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib

#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "encoding/Accessibility.h"
#include "graphics/AColour.h"
#include "log/CLog.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxRefreshDelayMs = 10000;
constexpr float kMaxFontSize = 200.0f;
/// Search texts are names: no longer than the longest name.
constexpr int kMaxSearchLength = 64;

void ReadColour(juce::Colour& out, const char* name, const rapidxml::xml_node<>& node,
                const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
        out = AColour::ColourFromXmlAttribute(attribute, shared);
}
} // namespace

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name)
    : SmartSearchBarPresetBrowser(name, Style())
{
}

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name, Style style)
    : SmartComponent(name), mStyle(std::move(style)), mEditor(name + " Text")
{
    mEditor.setMultiLine(false);
    mEditor.setReturnKeyStartsNewLine(false);
    mEditor.setInputRestrictions(kMaxSearchLength, juce::String(EditableButton::kNameAlphabet));
    mEditor.setColour(juce::TextEditor::backgroundColourId, mStyle.mBackground);
    mEditor.setColour(juce::TextEditor::textColourId, mStyle.mTextColour);
    mEditor.setColour(juce::TextEditor::outlineColourId, mStyle.mOutlineColour);
    mEditor.setColour(juce::TextEditor::focusedOutlineColourId, mStyle.mTextColour);
    ApplyZoomedFont();
    mEditor.addListener(this);
    mEditor.mBeforeKey = [this](const juce::KeyPress& key) { return HandleKey(key, true); };
    mEditor.mBeforeMouseDown = [this]
    {
        if (!GetSearchText().empty())
            UpdateSuggestions();
    };
    mEditor.mOnFocusGained = [this] { RefreshAccessibleTitle(); };
    addAndMakeVisible(mEditor);
    // After Tab the bar itself holds the keyboard (its own keys).
    setWantsKeyboardFocus(true);
    RegisterSignal<>("FilterValidatedVoid", &mFilterValidatedVoid);
    RegisterSignal<int>("FilterValidated", &mFilterValidated);
    RegisterSignal<>("DeleteKeyPressed", &mDeleteKeyPressed);
    RefreshAccessibleTitle();
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    stopTimer();
    mEditor.removeListener(this);
    if (SearchResultDialog* suggestions = mSuggestions.getComponent();
        suggestions != nullptr && suggestions->GetSearchBar() == this)
        suggestions->SetSearchBar(nullptr);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
SmartSearchBarPresetBrowser::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                    DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    Style look;
    look.mRefreshDelayMs =
        std::max(0, XMLUtils::GetIntAttributeWithMax("refresh-delay", &node, style, look.mRefreshDelayMs,
                                                     constants, kMaxRefreshDelayMs));
    ReadColour(look.mBackground, "bg-color", node, style, shared);
    ReadColour(look.mTextColour, "text-color", node, style, shared);
    ReadColour(look.mPlaceholderColour, "placeholder-color", node, style, shared);
    ReadColour(look.mOutlineColour, "border-color", node, style, shared);
    look.mPlaceholder = XMLUtils::GetStringAttribute("placeholder", &node, style, look.mPlaceholder);
    look.mFont = XMLUtils::GetStringAttribute("text-font", &node, style, "");
    look.mFontSize = XMLUtils::GetFloatAttributeWithMax("text-fontsize", &node, style, look.mFontSize,
                                                        constants, kMaxFontSize);
    return std::make_unique<SmartSearchBarPresetBrowser>(name, std::move(look));
}

std::string SmartSearchBarPresetBrowser::GetSearchText() const
{
    return mEditor.getText().toStdString();
}

void SmartSearchBarPresetBrowser::SetSearchText(const std::string& text)
{
    const juce::ScopedValueSetter<bool> quiet(mQuiet, true);
    stopTimer();
    mEditor.setText(juce::String(text), juce::dontSendNotification);
    RefreshAccessibleTitle();
    repaint();
}

void SmartSearchBarPresetBrowser::StartEditing()
{
    mEditor.grabKeyboardFocus();
    mEditor.selectAll();
}

void SmartSearchBarPresetBrowser::resized()
{
    SmartComponent::resized();
    ApplyZoomedFont();
    mEditor.setBounds(getLocalBounds());
}

void SmartSearchBarPresetBrowser::paintOverChildren(juce::Graphics& g)
{
    SmartComponent::paintOverChildren(g);
    if (mStyle.mPlaceholder.empty() || !mEditor.isEmpty() || !mEditor.isVisible())
        return;
    const juce::Rectangle<int> area =
        mEditor.getBounds().withTrimmedLeft(mEditor.getLeftIndent()).withTrimmedTop(mEditor.getTopIndent());
    g.setColour(mStyle.mPlaceholderColour);
    g.setFont(mEditor.getFont());
    g.drawText(juce::String::fromUTF8(mStyle.mPlaceholder.c_str()), area, juce::Justification::topLeft, true);
}

void SmartSearchBarPresetBrowser::ApplyZoomedFont()
{
    const float size = mStyle.mFontSize * GetComponentScale();
    const juce::Font font =
        mStyle.mFont.empty() ? juce::Font(size) : juce::Font(mStyle.mFont, size, juce::Font::plain);
    mEditor.setFont(font);
    mEditor.applyFontToAllText(font);
}

void SmartSearchBarPresetBrowser::textEditorTextChanged(juce::TextEditor& editor)
{
    (void)editor;
    // The placeholder shows or goes with the first or last character.
    repaint();
    RefreshAccessibleTitle();
    if (mQuiet)
        return;
    if (mStyle.mRefreshDelayMs == 0)
        SendSearch();
    else
        startTimer(mStyle.mRefreshDelayMs);
}

void SmartSearchBarPresetBrowser::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    (void)editor;
    Validate();
}

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    DeclarativeUI::SmartComponent* root = this;
    while (DeclarativeUI::SmartComponent* above = root->FindSmartAncestor())
        root = above;
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(SearchResultDialog::kSharedName);
        if (found != shared->GetComponents().end())
            mSuggestions = dynamic_cast<SearchResultDialog*>(found->second);
    }
    // A GUI whose panel is a plain child, not registered as shared, still has it.
    if (mSuggestions == nullptr)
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
    const juce::Point<int> below = root->getLocalPoint(this, juce::Point<int>(0, getHeight()));
    suggestions->UpdateSuggestions(text, below.x, below.y, getWidth());
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    (void)editor;
    if (SearchResultDialog* suggestions = mSuggestions.getComponent())
        suggestions->Hide();
    if (GetSearchText().empty())
        return;
    mEditor.setText({}, juce::dontSendNotification);
    repaint();
    SendSearch();
}

void SmartSearchBarPresetBrowser::timerCallback()
{
    SendSearch();
}

void SmartSearchBarPresetBrowser::SendSearch()
{
    stopTimer();
    if (mHandler)
        mHandler(GetSearchText());
    UpdateSuggestions();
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
    mEditor.setText({}, juce::dontSendNotification);
    RefreshAccessibleTitle();
    repaint();
    SendSearch();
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
    // The text typed last is searched before its first preset loads.
    SendSearch();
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
    const std::set<std::string> names(filters->GetNames().begin(), filters->GetNames().end());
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

void SmartSearchBarPresetBrowser::RefreshAccessibleTitle()
{
    mEditor.setTitle(juce::String::fromUTF8(GetAccessibleTitle().c_str()));
    if (juce::AccessibilityHandler* handler = mEditor.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

void SmartSearchBarPresetBrowser::focusGained(juce::Component::FocusChangeType cause)
{
    SmartComponent::focusGained(cause);
    if (SearchResultDialog* suggestions = mSuggestions.getComponent();
        suggestions != nullptr && suggestions->IsShown())
        suggestions->Hide();
    SetAccessibilityTexts("Preset Searchbar : " + GetActiveFiltersText(), "", "", true);
}

void SmartSearchBarPresetBrowser::focusLost(juce::Component::FocusChangeType cause)
{
    SmartComponent::focusLost(cause);
    // Editing resumes (Return after Tab): the suggestions come back.
    if (juce::Component::getCurrentlyFocusedComponent() == &mEditor)
        UpdateSuggestions();
}

// ---- Keys ------------------------------------------------------------------------------------------

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key)
{
    return HandleKey(key, false) || SmartComponent::keyPressed(key);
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
        filters->MoveSelection(right);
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

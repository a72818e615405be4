#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "graphics/AColour.h"

#include <algorithm>
#include <optional>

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
    mEditor.mBeforeKey = [this](const juce::KeyPress& key) { return HandleSuggestionKey(key); };
    addAndMakeVisible(mEditor);
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    stopTimer();
    mEditor.removeListener(this);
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
    repaint();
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
    SendSearch();
    // Return validates the text itself: the suggestions go.
    if (SearchResultDialog* suggestions = mSuggestions.getComponent())
        suggestions->Hide();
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
    suggestions->SetAppliedCallback(
        [self = juce::Component::SafePointer<SmartSearchBarPresetBrowser>(this)]
        {
            if (self == nullptr)
                return;
            // The chosen filter replaces the text: the list follows at once.
            self->mEditor.setText({}, juce::dontSendNotification);
            self->repaint();
            self->SendSearch();
        });
}

bool SmartSearchBarPresetBrowser::HandleSuggestionKey(const juce::KeyPress& key)
{
    SearchResultDialog* suggestions = mSuggestions.getComponent();
    if (suggestions == nullptr || !suggestions->IsShown() || key.getModifiers().isAnyModifierKeyDown())
        return false;
    using Step = SearchResultDialog::Step;
    const int code = key.getKeyCode();
    // Left and Right move the caret until a chip is chosen.
    const bool chosen = suggestions->GetHighlight().has_value();
    std::optional<Step> step;
    if (code == juce::KeyPress::downKey)
        step = Step::eDown;
    else if (code == juce::KeyPress::upKey)
        step = Step::eUp;
    else if (code == juce::KeyPress::rightKey && chosen)
        step = Step::eRight;
    else if (code == juce::KeyPress::leftKey && chosen)
        step = Step::eLeft;
    if (step)
    {
        suggestions->MoveHighlight(*step);
        return true;
    }
    if (code == juce::KeyPress::returnKey && suggestions->GetHighlight())
        return suggestions->ApplyHighlighted();
    if (code == juce::KeyPress::escapeKey)
    {
        suggestions->Hide();
        return true;
    }
    return false;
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

} // namespace Quenmar::JuceQuenmarLib

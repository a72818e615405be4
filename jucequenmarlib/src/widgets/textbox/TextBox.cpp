#include "widgets/textbox/TextBox.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "DeclarativeCore/AttributeRows.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/textbox/RemoveCharactersFilter.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kEditorSuffix = " TextEditor";
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kLargestValue = 0xFFFFFFFF;

juce::String ToJuce(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
}

std::string ToStd(const juce::String& text)
{
    return text.toStdString();
}

/// The data types by their XML names, in value order.
constexpr const char* kDataTypeNames[] = {"string", "filename", "limited-string", "dec", "hex"};

int ParseDataType(const std::string& elementName, const std::string& text)
{
    for (int type = 0; type < static_cast<int>(std::size(kDataTypeNames)); ++type)
        if (text == kDataTypeNames[type])
            return type;
    QUENMAR_THROW(elementName + ": unknown data type '" + text + "'");
}

} // namespace

// ---- Accessibility ---------------------------------------------------------------------------------

std::unique_ptr<juce::AccessibilityHandler> TextBox::createAccessibilityHandler()
{
    // The editable-text role with the base handler's press action.
    class Handler : public juce::AccessibilityHandler
    {
    public:
        explicit Handler(TextBox& box)
            : juce::AccessibilityHandler(
                  box, juce::AccessibilityRole::editableText,
                  juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                         [&box] { box.SetEditing(true); }))
        {
        }
    };
    return std::make_unique<Handler>(*this);
}

// ---- Reading the element ------------------------------------------------------------------------------

TextBoxSettings TextBox::GetTextBoxAttribute(const Node& node, DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const std::string elementName(node.name(), node.name_size());
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    TextBoxSettings settings;

    auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &node, style); };
    auto text = [&](const XMLUtils::Attribute* attribute)
    { return shared.ResolveConstants(std::string(attribute->value(), attribute->value_size())); };
    auto boolean = [&](const char* name, bool fallback)
    { return XMLUtils::GetBoolAttribute(name, &node, style, fallback, constants); };
    auto integer = [&](const char* name, int fallback)
    {
        return XMLUtils::GetIntAttributeWithMax(name, &node, style, fallback, constants,
                                                std::numeric_limits<int>::max());
    };
    auto colour = [&](const char* name, juce::Colour fallback)
    {
        const XMLUtils::Attribute* attribute = find(name);
        if (attribute == nullptr)
            return fallback;
        const juce::Colour parsed = AColour::ColourFromXmlAttribute(attribute, shared);
        if (parsed.getARGB() == TextBoxSettings::kUnsetColour)
            throw CException("Cannot use transparentwhite colour for attribute " + std::string(name) +
                                 " on component " + elementName + " as it is the default value",
                             "Quenmar::JuceQuenmarLib::TextBox::GetTextBoxAttribute", 0);
        return parsed;
    };

    if (const XMLUtils::Attribute* type = find("data-type"))
        settings.dataType = ParseDataType(elementName, text(type));
    if (const XMLUtils::Attribute* password = find("password-char"))
    {
        const juce::String character = ToJuce(text(password));
        if (character.isNotEmpty())
        {
            const juce::CharPointer_UTF16 utf16 = character.toUTF16();
            constexpr std::size_t kOneUnitBytes = 2;
            if (juce::CharPointer_UTF16::getBytesRequiredFor(character.getCharPointer()) != kOneUnitBytes)
                QUENMAR_THROW(elementName + ": password-char: must be only one unicode character.");
            settings.passwordChar = static_cast<std::uint32_t>(*utf16);
        }
    }
    settings.editable = boolean("editable", settings.editable);
    if (settings.editable)
        settings.useIBeamCursor = boolean("use-ibeam-cursor", settings.useIBeamCursor);
    settings.fitToText = boolean("fit-to-text", settings.fitToText);
    settings.showScrollbar = boolean("show-scrollbar", settings.showScrollbar);
    settings.scrollbarWidth = integer("scrollbar-width", settings.scrollbarWidth);
    settings.maxLength = integer("max-length", settings.maxLength);
    if (find("multiline") != nullptr)
    {
        settings.multiline = boolean("multiline", settings.multiline);
        settings.returnStartsNewLine = boolean("return-starts-new-line", settings.returnStartsNewLine);
    }
    settings.immediateTextUpdate = boolean("immediate-text-update", settings.immediateTextUpdate);
    settings.highlightColour = colour("highlight-color", settings.highlightColour);
    settings.highlightedTextColour = colour("highlighted-text-color", settings.highlightedTextColour);
    settings.focusedBorderColour = colour("focused-border-color", settings.focusedBorderColour);
    if (const XMLUtils::Attribute* empty = find("empty-text"))
        settings.emptyText = text(empty);
    settings.dontEditOnSimpleClick = boolean("dont-edit-on-simple-click", settings.dontEditOnSimpleClick);
    settings.discreteOffset = XMLUtils::GetIntAttributeWithMax("discrete-offset", &node, style, 0, constants,
                                                               std::numeric_limits<int>::max());
    settings.justifyTextEditor = boolean("justify-text-editor", settings.justifyTextEditor);
    settings.hideEditorIfNotFocused = boolean("hide-editor-if-not-focused", settings.hideEditorIfNotFocused);
    settings.forceEmptyText = boolean("force-empty-text", settings.forceEmptyText);
    return settings;
}

// ---- Construction ---------------------------------------------------------------------------------------

TextBox::TextBox(const std::string& name, const TextBoxSettings& settings)
    : SmartComponent(name), mDataType(settings.dataType), mEditor(ToJuce(name + kEditorSuffix)),
      mEditable(settings.editable), mShowScrollbar(settings.showScrollbar),
      mScrollbarWidth(settings.scrollbarWidth), mEmptyText(settings.emptyText),
      mForceEmptyText(settings.forceEmptyText), mImmediateTextUpdate(settings.immediateTextUpdate),
      mDiscreteOffset(settings.discreteOffset), mJustifyTextEditor(settings.justifyTextEditor),
      mHideEditorIfNotFocused(settings.hideEditorIfNotFocused), mFitToText(settings.fitToText),
      mDontEditOnSimpleClick(settings.dontEditOnSimpleClick), mMaxLength(settings.maxLength)
{
    juce::Desktop::getInstance().addGlobalMouseListener(&mGlobalMouseHandler);
    mEnabledBackgroundColour = GetBackground().GetColour();

    mUpdatingEditable = false;
    if (!settings.editable)
    {
        NotifyTextChanged();
        SetEditing(false);
    }
    mUpdatingEditable = true;
    mEditor.setEnabled(settings.editable);
    mEditable = settings.editable;

    addAndMakeVisible(mEditor);
    mEditor.setPopupMenuEnabled(false);
    mEditor.addListener(this);
    mEditor.setInterceptsMouseClicks(false, false);

    InstallInputFilter();
    if (settings.passwordChar != 0 &&
        settings.passwordChar != static_cast<std::uint32_t>(mEditor.getPasswordCharacter()))
        mEditor.setPasswordCharacter(static_cast<juce::juce_wchar>(settings.passwordChar));

    for (const int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                         juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour(id, juce::Colours::transparentBlack);

    mEditor.setScrollbarsShown(mShowScrollbar);
    if (mScrollbarWidth != -1)
        mEditor.setScrollBarThickness(mScrollbarWidth);

    SetBackgroundColour(juce::Colour(kOpaqueBlack));
    SetTextColour(juce::Colour(kOpaqueWhite));
    SetBorderColour(juce::Colour(kOpaqueWhite));
    mEnabledBackgroundColour = GetBackground().GetColour();

    if (settings.highlightColour.getARGB() != TextBoxSettings::kUnsetColour)
        mEditor.setColour(juce::TextEditor::highlightColourId, settings.highlightColour);
    if (settings.highlightedTextColour.getARGB() != TextBoxSettings::kUnsetColour)
        mEditor.setColour(juce::TextEditor::highlightedTextColourId, settings.highlightedTextColour);
    if (settings.focusedBorderColour.getARGB() != TextBoxSettings::kUnsetColour)
        mFocusedBorderColour = settings.focusedBorderColour;

    mEditor.setMultiLine(settings.multiline, settings.multiline);
    mEditor.setReturnKeyStartsNewLine(settings.returnStartsNewLine);
    SetEditing(false);
    mEditor.setEscapeAndReturnKeysConsumed(false);

    RegisterSignal("TextValidatedSuccessfully", mTextValidatedSuccessfully.get());
    if (settings.useIBeamCursor)
        setMouseCursor(juce::MouseCursor::IBeamCursor);
    enablementChanged();
}

TextBox::~TextBox()
{
    mEditor.removeListener(this);
    EndConnections();
    juce::Desktop::getInstance().removeGlobalMouseListener(&mGlobalMouseHandler);
    mGlobalMouseHandler.owner = nullptr;
    UnregisterSignal("TextValidatedSuccessfully", mTextValidatedSuccessfully.get());
}

// ---- Text
// ---------------------------------------------------------------------------------------------------

void TextBox::SetText(const std::string& text)
{
    const std::string old = GetText();
    if (text != old)
        ADrawable::SetText(FilterInputText(text, mDataType));
    std::string shown = GetText();
    if (mEditable && EditorHasFocus())
        shown = (mEllipsized && text == mFullText) ? mFullText : text;
    else
    {
        mEllipsized = false;
        if (GetTextPart().GetEllipsize())
            shown = EllipsizeForEditor(shown);
    }
    mEditor.setText(ToJuce(shown), false);
    if (mHideEditorIfNotFocused && !mEditing)
        ApplyIdleVisibility();
    const std::string now = GetText();
    if (now != old)
    {
        repaint();
        const juce::Component::SafePointer<juce::Component> self(this);
        OnTextChanged();
        if (self == nullptr)
            return;
        EmitTextChanged(now);
        if (self == nullptr)
            return;
    }
    if (mFitToText)
    {
        SetPaddingForFitToText(kFitToTextMargin);
        FitWidthToText();
    }
}

void TextBox::SetTextBoxText(const std::string& text)
{
    SetText(text);
    if (GetTextPart().GetEllipsize())
        mFullText = text;
    const juce::Rectangle<int> caret = mEditor.getCaretRectangle();
    const int index = mEditor.getTextIndexAt(0, caret.getY());
    mEditor.setCaretPosition(index);
    mTooltip = GetText();
}

void TextBox::NotifyTextChanged()
{
    SetText(ToStd(mEditor.getText()));
}

std::string TextBox::FilterInputText(const std::string& text, int dataType)
{
    if (text.empty())
        return {};
    if (!IsNumberType(dataType))
    {
        juce::TextEditor::InputFilter* filter = mEditor.getInputFilter();
        if (filter == nullptr)
            return text;
        juce::TextEditor scratch;
        return ToStd(filter->filterNewText(scratch, ToJuce(text)));
    }
    const std::optional<std::uint32_t> value = ParseNumber(text, dataType, QUENMAR_HERE);
    return value ? NumberText(*value, dataType) : std::string();
}

bool TextBox::IsNumberType(int dataType)
{
    return dataType == TextBoxSettings::kDecimal || dataType == TextBoxSettings::kHexadecimal;
}

std::optional<std::uint32_t> TextBox::ParseNumber(const std::string& text, int dataType,
                                                  const LocatedPrefix& place)
{
    const bool hex = dataType == TextBoxSettings::kHexadecimal;
    try
    {
        const unsigned long parsed = std::stoul(text, nullptr, hex ? 16 : 10);
        if (parsed > kLargestValue)
            throw std::out_of_range("32 bits");
        return static_cast<std::uint32_t>(parsed);
    }
    catch (const std::invalid_argument&)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, place, "the text entered in textbox is non ",
                    hex ? "hexa" : "", "decimal : ", text);
        return std::nullopt;
    }
    catch (const std::out_of_range&)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "the integer entered in textbox is too big : ", text,
                    ".");
        return kLargestValue;
    }
}

std::string TextBox::NumberText(std::uint32_t value, int dataType)
{
    if (dataType == TextBoxSettings::kHexadecimal)
        return "0x" + ToStd(juce::String::toHexString(static_cast<juce::int64>(value)));
    return std::to_string(value);
}

std::string TextBox::EllipsizeForEditor(const std::string& text)
{
    const int width = mEditor.getWidth();
    const juce::Font font = mEditor.getFont();
    juce::String shown = ToJuce(text);
    bool cut = false;
    while (shown.isNotEmpty() && static_cast<int>(std::ceil(font.getStringWidthFloat(shown))) > width)
    {
        shown = shown.dropLastCharacters(1);
        cut = true;
    }
    if (!cut)
        return text;
    mEllipsized = true;
    const int keep = shown.length() >= 3 ? shown.length() - 3 : shown.length();
    return ToStd(shown.substring(0, keep)) + "...";
}

void TextBox::SetEmptyText(const std::string& text)
{
    mEmptyText = text;
    mEditor.setTextToShowWhenEmpty(ToJuce(text), GetTextPart().GetColour().withAlpha(kEmptyTextAlpha));
}

void TextBox::InstallInputFilter()
{
    switch (mDataType)
    {
    case TextBoxSettings::kFilename:
        mEditor.setInputFilter(new RemoveCharactersFilter(kFilenameForbidden, mMaxLength), true);
        break;
    case TextBoxSettings::kLimitedString:
        SetInputRestriction(mMaxLength, kLimitedStringAllowed);
        break;
    case TextBoxSettings::kDecimal:
        SetInputRestriction(mMaxLength, kDecimalAllowed);
        break;
    case TextBoxSettings::kHexadecimal:
        SetInputRestriction(mMaxLength, kHexadecimalAllowed);
        break;
    default:
        SetInputRestriction(mMaxLength, {});
        break;
    }
}

void TextBox::SetInputRestriction(int maxLength, const juce::String& allowedCharacters)
{
    mEditor.setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxLength, allowedCharacters),
                           true);
}

// ---- Editing state
// ---------------------------------------------------------------------------------------------

bool TextBox::EditorHasFocus() const
{
    return mEditor.hasKeyboardFocus(true);
}

bool TextBox::IsActive() const
{
    return mEditable && (isEnabled() || GetReactToMouseWhenDisabled());
}

bool TextBox::IsEditable() const
{
    return IsActive();
}

void TextBox::EmitCurrentlyEditing(bool on)
{
    Emit(mCurrentlyEditing, "CurrentlyEditing", on ? 1 : 0);
}

void TextBox::ApplyIdleVisibility()
{
    const bool empty = GetText().empty();
    mEditor.setVisible(empty);
    SetTextDisplay(!empty);
}

void TextBox::SetEditing(bool on)
{
    mEditing = on;
    ApplyFocusColours(on);
    if (mHideEditorIfNotFocused)
    {
        const bool visible = on || mEditor.isEmpty();
        mEditor.setVisible(visible);
        SetTextDisplay(!visible);
        if (!on && mEditor.isEmpty())
            mEditor.giveAwayKeyboardFocus();
    }
    if (mSelectAllOnEdit && on)
        StartEditing();
    EmitCurrentlyEditing(on);
}

void TextBox::StartEditing()
{
    ForEachListener("onSmartComponentFocusGained", [this](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentFocusGained(this); });
    UpdateAccessibleTitle();
    const bool wanted = mEditor.getWantsKeyboardFocus();
    mEditor.setWantsKeyboardFocus(true);
    if (mEditor.isShowing())
        mEditor.grabKeyboardFocus();
    mEditor.setWantsKeyboardFocus(wanted && mEditor.isEnabled());
    mEditor.setCaretPosition(0);
    mEditor.moveCaretToEnd(true);
}

void TextBox::SetEditable(bool editable)
{
    mUpdatingEditable = false;
    if (!editable)
    {
        NotifyTextChanged();
        SetEditing(false);
    }
    mUpdatingEditable = true;
    mEditor.setEnabled(editable);
    mEditable = editable;
    enablementChanged();
}

void TextBox::MoveCaretToEnd()
{
    if (!IsActive())
        return;
    mEditor.moveCaretToEnd(false);
    repaint();
}

void TextBox::CommitIfEditing()
{
    if (EditorHasFocus())
    {
        NotifyTextChanged();
        SetEditing(false);
    }
    else
        mEditor.moveCaretToEnd(false);
}

void TextBox::ApplyFocusColours(bool focused)
{
    if (focused)
    {
        const bool set = mFocusedBorderColour.getARGB() != TextBoxSettings::kUnsetColour;
        SetBorderColour(mFocusedBorderColour);
        mEditor.setColour(juce::CaretComponent::caretColourId,
                          set ? mFocusedBorderColour : GetTextPart().GetColour());
    }
    else
        SetBorderColour(mUnfocusedBorderColour);
    repaint();
}

void TextBox::OnTextValidated(bool ok)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    ForEachListener("onSmartComponentEditingFinished",
                    [this, ok](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentEditingFinished(this, ok); });
    if (self != nullptr && ok)
        Emit(mTextValidatedSuccessfully, "TextValidatedSuccessfully", GetText());
}

void TextBox::OnTextChanged()
{
    ForEachListener("onSmartComponentTextChanged", [this](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentTextChanged(this); });
}

void TextBox::UpdateAccessibleTitle()
{
    mEditor.setTitle(ToJuce(GetText()));
}

void TextBox::SetAccessibilityTexts(const std::string& title, const std::string& description,
                                    const std::string& help, bool notify)
{
    mEditor.setTitle(ToJuce(title));
    mEditor.setDescription(ToJuce(description));
    mEditor.setHelpText(ToJuce(help));
    if (notify)
        if (juce::AccessibilityHandler* handler = mEditor.getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
    SmartComponent::SetAccessibilityTexts(title, description, help, notify);
}

void TextBox::SetTextColour(juce::Colour colour)
{
    GetTextPart().SetColour(colour);
    mEditor.setColour(juce::TextEditor::textColourId, GetTextPart().GetColour());
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    const juce::String old = mEditor.getText();
    mEditor.setText({}, false);
    mEditor.setText(old, false);
    repaint();
}

void TextBox::SetFont(const juce::Font& font, bool useFontHeight)
{
    GetTextPart().SetFont(font);
    if (useFontHeight)
        GetTextPart().SetFontSize(font.getHeight() * font.getTypefacePtr()->getHeightToPointsFactor());
    mEditor.applyFontToAllText(GetTextPart().GetScaledFont());
}

// ---- Mouse, focus and keys
// ---------------------------------------------------------------------------------------

void TextBox::mouseDown(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(event);
    if (self == nullptr || !IsActive())
        return;
    if (isShowing())
        StartEditing();
    if (GetTextPart().GetEllipsize())
        SetText(mFullText);
    SetEditing(!mDontEditOnSimpleClick || mEditing);
    mEditor.mouseDown(event.getEventRelativeTo(&mEditor));
    repaint();
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDoubleClick(event);
    if (self == nullptr || !IsActive())
        return;
    mEditing = true;
    ApplyFocusColours(true);
    if (mHideEditorIfNotFocused)
    {
        mEditor.setVisible(true);
        SetTextDisplay(false);
    }
    if (mSelectAllOnEdit)
        StartEditing();
    EmitCurrentlyEditing(true);
    const int lineStart = mEditor.getTextIndexAt(0, mEditor.getCaretRectangle().getY());
    mEditor.setHighlightedRegion({lineStart, mEditor.getTotalNumChars()});
    repaint();
}

void TextBox::mouseDrag(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(event);
    if (self == nullptr || !IsActive())
        return;
    if (mEditor.isCaretVisible() && !mEditor.isReadOnly() && mEditor.isEnabled())
        mEditor.mouseDrag(event.getEventRelativeTo(&mEditor));
}

void TextBox::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (mInWheelForward)
        return;
    juce::Component::mouseWheelMove(event, wheel);
    if (!mShowScrollbar)
        return;
    mInWheelForward = true;
    mEditor.mouseWheelMove(event.getEventRelativeTo(&mEditor), wheel);
    mInWheelForward = false;
}

void TextBox::GlobalMouseHandler::mouseUp(const juce::MouseEvent& event)
{
    if (owner == nullptr)
        return;
    if (event.mouseWasDraggedSinceMouseDown() && !owner->mEditor.getHighlightedRegion().isEmpty())
        return;
    if (owner->isMouseOver(false))
        return;
    if (!owner->EditorHasFocus() && !owner->mEditing)
        return;
    owner->SetValidateOnFocusLoss(true);
    owner->SetEditing(false);
}

void TextBox::focusGained(juce::Component::FocusChangeType cause)
{
    if (mEditOnFocusGained)
    {
        if (mHideEditorIfNotFocused && mEditor.isVisible() && EditorHasFocus())
        {
            StartEditing();
            SmartComponent::focusGained(cause);
            return;
        }
        mEditing = true;
        EmitCurrentlyEditing(true);
        mEditor.setVisible(true);
        SetTextDisplay(false);
        StartEditing();
    }
    SmartComponent::focusGained(cause);
}

void TextBox::focusOfChildComponentChanged(juce::Component::FocusChangeType)
{
    if (IsActive() && EditorHasFocus())
        ApplyFocusColours(true);
    else
    {
        ApplyFocusColours(false);
        mEditor.setHighlightedRegion({0, 0});
    }
}

void TextBox::textEditorTextChanged(juce::TextEditor&)
{
    if (mImmediateTextUpdate || GetTextPart().GetEllipsize())
        mFullText = ToStd(mEditor.getText());
    if (mImmediateTextUpdate)
        NotifyTextChanged();
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (!mEditor.isEnabled() || mEditor.getReturnKeyStartsNewLine())
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    if (mForceEmptyText && mEditor.isEmpty())
        mEditor.setText(ToJuce(mEmptyText), true);
    NotifyTextChanged();
    if (self == nullptr)
        return;
    SetEditing(false);
    if (!Emit(mReturnKeyPressed, "ReturnKeyPressed"))
        return;
    OnTextValidated(true);
    if (self == nullptr)
        return;
    ForEachListener("onSmartComponentReturnKey", [this](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentReturnKey(this); });
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (!mEditor.isEnabled())
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    mEditor.setText(ToJuce(GetText()), false);
    OnTextChanged();
    if (self == nullptr)
        return;
    SetEditing(false);
    if (!Emit(mEscapeKeyPressed, "EscapeKeyPressed"))
        return;
    OnTextValidated(false);
}

void TextBox::textEditorFocusLost(juce::TextEditor&)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != this && focused != &mEditor)
    {
        mEditing = false;
        EmitCurrentlyEditing(false);
        if (self == nullptr)
            return;
    }
    if (mForceEmptyText && mEditor.isEmpty())
        mEditor.setText(ToJuce(mEmptyText), true);
    NotifyTextChanged();
    if (self == nullptr)
        return;
    if (mValidateOnFocusLoss)
    {
        mValidateOnFocusLoss = false;
        OnTextValidated(true);
        if (self == nullptr)
            return;
    }
    Emit(mTextEditorFocusLost, "TextEditorFocusLost");
}

// ---- Layout and loading
// --------------------------------------------------------------------------------------------

void TextBox::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mEditor.setBounds(GetTextPart().GetBounds().toNearestInt());
    const juce::Font font = GetTextPart().GetScaledFont();
    if (!mEditor.isMultiLine())
    {
        mEditor.setBorder(juce::BorderSize<int>(0));
        mEditor.setIndents(kSingleLineIndent, (mEditor.getHeight() - static_cast<int>(font.getHeight())) / 2);
    }
    mEditor.applyFontToAllText(font);
}

void TextBox::UpdateAfterChildrenLoading()
{
    SetTextDisplay(false);
    if (mEditor.isMultiLine() && GetTextPart().GetLayoutMode() == 0)
        GetTextPart().SetLayoutMode(1);
    mEditor.setBounds(GetTextPart().GetBounds().toNearestInt());
    mEditor.setColour(juce::TextEditor::textColourId, GetTextPart().GetColour());
    mEditor.applyFontToAllText(GetTextPart().GetScaledFont());
    if (mJustifyTextEditor)
        mEditor.setJustification(juce::Justification(GetTextPart().GetJustification()));
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    if (GetBorder())
        mUnfocusedBorderColour = GetBorderPart().GetColour();
    else
    {
        mUnfocusedBorderColour = juce::Colour(TextBoxSettings::kUnsetColour);
        SetBorderColour(mUnfocusedBorderColour);
    }
    if (!GetBorder())
        SetBorder(true);
    mEnabledBackgroundColour = GetBackground().GetColour();
    enablementChanged();
}

void TextBox::enablementChanged()
{
    SetBackgroundColour(IsActive() ? mEnabledBackgroundColour
                                   : GetDisabledDrawable().GetBackground().GetColour());
    SmartComponent::enablementChanged();
    repaint();
}

// ---- Signals and slots
// ------------------------------------------------------------------------------------------------

template <class Signal> void TextBox::ReplaceSignal(std::shared_ptr<Signal>& slot, const std::string& name)
{
    // An existing signal is kept: the table and its connections point at it.
    if (slot)
        return;
    slot = std::make_shared<Signal>();
    RegisterSignal(name, slot.get());
}

bool TextBox::CreateSignal(const std::string& name)
{
    if (name == "ReturnKeyPressed")
        ReplaceSignal(mReturnKeyPressed, name);
    else if (name == "EscapeKeyPressed")
        ReplaceSignal(mEscapeKeyPressed, name);
    else if (name == "TextEditorFocusLost")
        ReplaceSignal(mTextEditorFocusLost, name);
    else if (name == "CurrentlyEditing")
        ReplaceSignal(mCurrentlyEditing, name);
    else
        return SmartComponent::CreateSignal(name);
    return true;
}

bool TextBox::CreateSlot(const std::string& name)
{
    if (name == "SetTextBoxText")
        RegisterSlot<const std::string&>(name,
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& text) { SetTextBoxText(text); }));
    else if (name == "SetEditable")
        RegisterSlot<int>(name,
                          std::function<void(int)>([this](int editable) { SetEditable(editable != 0); }));
    else if (name == "OpenEditor")
        RegisterSlot<int>(name, std::function<void(int)>([this](int open) { SetEditing(open != 0); }));
    else
        return SmartComponent::CreateSlot(name);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

// ---- Attribute table
// --------------------------------------------------------------------------------------------------

namespace Quenmar::JuceQuenmarLib
{

namespace
{

AttributeTable BuildTextBoxTable()
{
    const juce::Colour unset(TextBoxSettings::kUnsetColour);
    AttributeTable table("textbox", DeclarativeUI::SmartComponent::GetSmartTable());
    AddWidgetRow<TextBox>(
        table, "editable", false, [](const TextBox& box) { return box.IsEditable(); },
        [](TextBox& box, const AttributeValue& value) { box.SetEditable(value.AsBool()); });
    AddWidgetRow<TextBox>(
        table, "show-scrollbar", false, [](const TextBox& box) { return box.GetShowScrollbar(); },
        [](TextBox& box, const AttributeValue& value) { box.SetShowScrollbarFlag(value.AsBool()); });
    AddWidgetRow<TextBox>(
        table, "highlight-color", unset,
        [](const TextBox& box)
        { return box.GetEditorConst().findColour(juce::TextEditor::highlightColourId); },
        [](TextBox& box, const AttributeValue& value)
        { box.GetEditor().setColour(juce::TextEditor::highlightColourId, value.AsColour()); });
    AddWidgetRow<TextBox>(
        table, "highlighted-text-color", unset,
        [](const TextBox& box)
        { return box.GetEditorConst().findColour(juce::TextEditor::highlightedTextColourId); },
        [](TextBox& box, const AttributeValue& value)
        { box.GetEditor().setColour(juce::TextEditor::highlightedTextColourId, value.AsColour()); });
    AddWidgetRow<TextBox>(
        table, "focused-border-color", unset, [](const TextBox& box) { return box.GetFocusedBorderColour(); },
        [](TextBox& box, const AttributeValue& value) { box.SetFocusedBorderColour(value.AsColour()); });
    AddWidgetRow<TextBox>(
        table, "multiline", false, [](const TextBox& box) { return box.GetEditorConst().isMultiLine(); },
        [](TextBox& box, const AttributeValue& value)
        { box.GetEditor().setMultiLine(value.AsBool(), value.AsBool()); });
    AddWidgetRow<TextBox>(
        table, "return-starts-new-line", false,
        [](const TextBox& box) { return box.GetEditorConst().getReturnKeyStartsNewLine(); },
        [](TextBox& box, const AttributeValue& value)
        { box.GetEditor().setReturnKeyStartsNewLine(value.AsBool()); });
    AddWidgetRow<TextBox>(
        table, "immediate-text-update", true, [](const TextBox& box) { return box.GetImmediateTextUpdate(); },
        [](TextBox& box, const AttributeValue& value) { box.SetImmediateTextUpdate(value.AsBool()); });
    AddWidgetRow<TextBox>(
        table, "empty-text", std::string(), [](const TextBox& box) { return box.GetEmptyText(); },
        [](TextBox& box, const AttributeValue& value) { box.SetEmptyText(value.AsString()); });
    AddWidgetRow<TextBox>(
        table, "discrete-offset", std::int64_t{0},
        [](const TextBox& box) { return std::int64_t{box.GetDiscreteOffset()}; },
        [](TextBox& box, const AttributeValue& value) { box.SetDiscreteOffset(value.ToIntChecked()); });
    return table;
}

} // namespace

const AttributeTable& TextBox::GetTextBoxTable()
{
    static const AttributeTable table = BuildTextBoxTable();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib

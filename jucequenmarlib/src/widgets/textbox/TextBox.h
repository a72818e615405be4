#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "log/LogHelpers.h"
#include "widgets/textbox/TextBoxSettings.h"
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The editable text field of the GUI descriptions ("textbox"). The box
/// paints its background, border and, while idle, its text through its
/// drawable; a transparent juce::TextEditor child does the editing, kept in
/// step with the drawable's font, colour and bounds. A data type restricts
/// what may be typed and normalises the text ("dec" and "hex" become plain
/// numbers). Return, Escape, focus loss and a click anywhere outside end the
/// editing; the box reports all of it through named signals. Message thread
/// only.
class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener
{
public:
    using Node = rapidxml::xml_node<>;

    /// Sees every mouse release on the desktop, to end the editing on a click outside.
    class GlobalMouseHandler : public juce::MouseListener
    {
    public:
        explicit GlobalMouseHandler(TextBox* box) : owner(box) {}
        void mouseUp(const juce::MouseEvent& event) override;
        TextBox* owner;
    };

    /// The alpha of the empty text (0.7 of full).
    static constexpr std::uint8_t kEmptyTextAlpha = 178;
    /// Left indent of a single-line editor, in pixels.
    static constexpr int kSingleLineIndent = 4;
    /// Margin added when the box fits its width to its text.
    static constexpr int kFitToTextMargin = 30;
    static constexpr const char* kFilenameForbidden = "\\/:*?\"<>|";
    static constexpr const char* kLimitedStringAllowed = ::Quenmar::kAllowedNameCharacters;
    static constexpr const char* kDecimalAllowed = "0123456789";
    static constexpr const char* kHexadecimalAllowed = "0123456789ABCDEFabcdefx";

    TextBox(const std::string& name, const TextBoxSettings& settings);
    ~TextBox() override;

    /// Reads the settings of the element (and its predefined style). Errors are CExceptions.
    /// Whether the data type is a number ("dec", "hex").
    static bool IsNumberType(int dataType);
    /// The 32-bit number of a text in the data type's base; a larger one is
    /// clamped to the largest (logged), a text without digits gives none
    /// (logged at the caller's place, which names the operation that read it).
    static std::optional<std::uint32_t> ParseNumber(const std::string& text, int dataType,
                                                    const LocatedPrefix& place);
    /// The text shown for a 32-bit number in the data type's base.
    static std::string NumberText(std::uint32_t value, int dataType);
    static TextBoxSettings GetTextBoxAttribute(const Node& node, DeclarativeUI::SShared& shared);
    /// The creator of "textbox": a TextBoxControlled when the element has "param".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    // ---- Own virtual operations --------------------------------------------------------------
    virtual void SetTextBoxText(const std::string& text);
    virtual void SetValidateOnFocusLoss(bool validate) { mValidateOnFocusLoss = validate; }
    virtual void OnTextValidated(bool ok);
    virtual void UpdateAccessibleTitle();
    /// The central text update: filtered into the drawable, shown in the editor.
    virtual void SetText(const std::string& text) override;
    virtual void OnTextChanged();

    // ---- Operations -----------------------------------------------------------------------------
    void NotifyTextChanged();
    void SetEditing(bool on);
    void StartEditing();
    void SetEditable(bool editable);
    bool IsEditable() const;
    void MoveCaretToEnd();
    void CommitIfEditing();
    void ApplyFocusColours(bool focused);
    void SetInputRestriction(int maxLength, const juce::String& allowedCharacters);
    void SetEmptyText(const std::string& text);
    /// The text normalised for the data type: filtered characters for the
    /// texts, a plain number for "dec" and "hex" (bad numbers are logged).
    std::string FilterInputText(const std::string& text, int dataType);
    std::string EllipsizeForEditor(const std::string& text);
    void SetAccessibilityTexts(const std::string& title, const std::string& description,
                               const std::string& help, bool notify) override;

    void SetTextColour(juce::Colour colour) override;
    void SetFont(const juce::Font& font, bool useFontHeight) override;

    juce::TextEditor& GetEditor() { return mEditor; }
    const juce::TextEditor& GetEditorConst() const { return mEditor; }
    void SetShowScrollbarFlag(bool show) { mShowScrollbar = show; }
    void SetFocusedBorderColour(juce::Colour colour) { mFocusedBorderColour = colour; }
    void SetImmediateTextUpdate(bool immediate) { mImmediateTextUpdate = immediate; }
    void SetDiscreteOffset(int offset) { mDiscreteOffset = offset; }
    int GetDataType() const { return mDataType; }
    bool IsEditing() const { return mEditing; }
    bool GetShowScrollbar() const { return mShowScrollbar; }
    bool GetImmediateTextUpdate() const { return mImmediateTextUpdate; }
    const std::string& GetEmptyText() const { return mEmptyText; }
    int GetDiscreteOffset() const { return mDiscreteOffset; }
    juce::Colour GetFocusedBorderColour() const { return mFocusedBorderColour; }
    void SetSelectAllOnEdit(bool select) { mSelectAllOnEdit = select; }
    bool GetValidateOnFocusLoss() const { return mValidateOnFocusLoss; }
    GlobalMouseHandler& GetGlobalMouseHandler() { return mGlobalMouseHandler; }
    void SetEditOnFocusGained(bool edit) { mEditOnFocusGained = edit; }

    // ---- Overrides -------------------------------------------------------------------------------
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    static const AttributeTable& GetTextBoxTable();
    const AttributeTable& GetAttributeTable() const override { return GetTextBoxTable(); }
    bool CreateSlot(const std::string& name) override;
    bool CreateSignal(const std::string& name) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

protected:
    using IntSignalPtr = std::shared_ptr<IntSignal>;
    using VoidSignalPtr = std::shared_ptr<VoidSignal>;

    bool EditorHasFocus() const;
    /// Editable and enabled (or reacting to the mouse while disabled).
    bool IsActive() const;
    void EmitCurrentlyEditing(bool on);
    /// Shows the drawable's text or the editor as the hide-when-idle setting asks.
    void ApplyIdleVisibility();
    /// The data type's input filter, with the settings' maximum length.
    void InstallInputFilter();
    template <class Signal> void ReplaceSignal(std::shared_ptr<Signal>& slot, const std::string& name);

    int mDataType;
    juce::TextEditor mEditor;
    bool mEditable;
    bool mShowScrollbar;
    int mScrollbarWidth;
    bool mInWheelForward = false;
    std::string mEmptyText;
    bool mForceEmptyText;
    std::string mFullText;
    bool mImmediateTextUpdate;
    bool mSelectAllOnEdit = true;
    bool mEditOnFocusGained = true;
    int mDiscreteOffset;
    bool mEllipsized = false;
    bool mJustifyTextEditor;
    bool mHideEditorIfNotFocused;
    bool mEditing = false;
    bool mFitToText;
    bool mDontEditOnSimpleClick;
    int mMaxLength;
    bool mValidateOnFocusLoss = false;
    bool mUpdatingEditable = true;
    juce::Colour mFocusedBorderColour{TextBoxSettings::kUnsetColour};
    juce::Colour mUnfocusedBorderColour{TextBoxSettings::kUnsetColour};
    juce::Colour mEnabledBackgroundColour{TextBoxSettings::kUnsetColour};
    GlobalMouseHandler mGlobalMouseHandler{this};
    VoidSignalPtr mReturnKeyPressed;
    VoidSignalPtr mEscapeKeyPressed;
    VoidSignalPtr mTextEditorFocusLost;
    IntSignalPtr mCurrentlyEditing;
    std::shared_ptr<StringSignal> mTextValidatedSuccessfully = std::make_shared<StringSignal>();
};

} // namespace Quenmar::JuceQuenmarLib

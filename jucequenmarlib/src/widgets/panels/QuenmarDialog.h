#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A dialog in the editor's own widgets: a message, a row of buttons,
/// labelled text editors, toggles, combo boxes and one custom component,
/// shown in a desktop window of its own. While it is open a transparent
/// panel covers the component that owns it in the editor. Opening never
/// blocks: a modal dialog enters JUCE's modal state and reports the index
/// of the button that closed it (-1 for the title-bar close) to a callback;
/// a modeless one stays beside the editor and is torn down from the message
/// queue once hidden. On every close the values of its editors, toggles and
/// combo boxes are collected by component name. Message thread only.
class QuenmarDialog : public DeclarativeUI::SmartComponent,
                      public juce::ComboBox::Listener,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    using Node = rapidxml::xml_node<>;
    using Callback = std::function<bool(QuenmarDialog*)>;
    using ResultCallback = std::function<void(int)>;

    static constexpr int kLeftMargin = 10;
    static constexpr int kButtonGap = 20;
    static constexpr int kDefaultRowIndent = 100;
    static constexpr int kVerticalGap = 5;
    static constexpr int kButtonBand = 32;
    static constexpr int kButtonWidth = 80;
    static constexpr int kDefaultEditLength = 128;
    static constexpr std::uint32_t kModalBackground = 0xFF27272D;
    static constexpr const char* kClosePressed = "ButtonClosePressed";

    /// The window that hosts the dialog while it is open.
    class TempDialog : public juce::DialogWindow
    {
    public:
        TempDialog(QuenmarDialog& dialog, juce::Colour background);
        void closeButtonPressed() override;
        void paint(juce::Graphics& g) override;

    private:
        QuenmarDialog& mDialog;
    };

    QuenmarDialog(const std::string& name, int width, int height, juce::Component* centreAround,
                  bool alwaysOnTop);
    ~QuenmarDialog() override;
    static std::unique_ptr<QuenmarDialog> Create(const Node& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared,
                                                 juce::Component* centreAround);

    virtual void SetMessage(const std::string& text, int height);
    virtual void SetErrorMessage(const std::string& text, bool okEnabled);
    void AddButton(const std::string& text, Callback callback);
    void AddTextEditor(const std::string& name, const std::string& label, const std::string& text, int height,
                       int maxLength, Callback callback);
    void AddToggle(const std::string& name, const std::string& text, Callback callback);
    void AddComboBox(const std::string& name, const juce::StringArray& items, int selectedId);
    /// The custom component (owned) and what OK runs after it in an OK/Cancel dialog.
    void SetCustomComponent(std::unique_ptr<juce::Component> component, std::function<void()> afterOk);
    void SetSkipValidation(std::size_t editorIndex, bool skip);

    /// Opens modally; the result (button index or -1) reaches onClose once closed.
    void OpenTempDialog(ResultCallback onClose = {});
    void OpenNonModalTempDialog();
    void Show() override;
    void Hide() override;
    bool IsOpen() const { return mWindow != nullptr; }
    TempDialog* GetWindow() const { return mWindow.get(); }

    /// The collected value of a component; unknown: logged, empty.
    std::string GetAttributeValue(const std::string& name) const;
    bool IsModal() const { return mModal; }
    void SetTitle(const std::string& title) { mTitle = title; }
    void SetRowIndent(int indent) { mRowIndent = indent; }
    void SetEditLength(int length) { mEditLength = length; }
    void SetComponentHeight(int height) { mComponentHeight = height; }
    juce::TextButton& GetButton(std::size_t index) { return *mButtons.at(index).mButton; }
    std::size_t GetButtonCount() const { return mButtons.size(); }
    juce::TextEditor& GetTextEditor(std::size_t index) { return *mTextEditors.at(index).mEditor; }
    juce::Label& GetDescription() { return mDescription; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void childBoundsChanged(juce::Component* child) override;
    void visibilityChanged() override;

protected:
    struct ButtonEntry
    {
        std::unique_ptr<juce::TextButton> mButton;
        Callback mCallback;
    };
    struct ToggleEntry
    {
        std::unique_ptr<juce::ToggleButton> mButton;
        Callback mCallback;
    };
    struct EditorEntry
    {
        std::unique_ptr<juce::TextEditor> mEditor;
        Callback mCallback;
    };

    /// The ordinary handling of a button of the row: its callback, then the
    /// window's modal state ends with its index when the callback agrees.
    void HandleRowButton(std::size_t index);
    /// The text editor events of a plain dialog: the editor's callback.
    virtual void OnEditorEvent(juce::TextEditor& editor, int kind);
    void CollectValues();
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void textEditorTextChanged(juce::TextEditor& editor) override { OnEditorEvent(editor, kTextChanged); }
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { OnEditorEvent(editor, kReturn); }
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override { OnEditorEvent(editor, kEscape); }
    void componentVisibilityChanged(juce::Component& component) override;
    void handleMessage(const juce::Message& message) override;

    static constexpr int kTextChanged = 0;
    static constexpr int kReturn = 1;
    static constexpr int kEscape = 2;

    std::vector<ButtonEntry> mButtons;
    std::vector<ToggleEntry> mToggles;
    std::vector<std::unique_ptr<juce::ComboBox>> mComboBoxes;
    std::vector<EditorEntry> mTextEditors;
    std::vector<bool> mSkipValidation;
    std::unique_ptr<juce::Component> mCustomComponent;
    std::function<void()> mAfterOk;
    int mEditLength = kDefaultEditLength;
    int mRowIndent = kDefaultRowIndent;

private:
    class CloseNonModalMessage : public juce::Message
    {
    };
    void OpenWindow(juce::Colour background);
    void CloseWindow();

    bool mModal = true;
    std::string mTitle;
    int mBaseWidth;
    int mExtraHeight;
    juce::Label mDescription{"DialogDescription"};
    std::vector<std::unique_ptr<juce::Label>> mOwnedLabels;
    juce::Component::SafePointer<juce::Component> mCentreAround;
    int mComponentHeight = -1;
    std::vector<juce::Component*> mRows;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    DeclarativeUI::SmartComponent* mOwner = nullptr;
    DeclarativeUI::SmartComponent mTransparentPanel;
    bool mAlwaysOnTop;
    bool mClosing = false;
    ResultCallback mOnClose;
    boost::signals2::signal<void()> mClosePressed;
};

/// A dialog with "Don't show this again" (hidden), "Cancel" and "Ok"; OK is
/// enabled as the user types and checks the names typed before it closes.
/// Results: 0 don't show, 1 cancel, 2 OK, -1 title-bar close.
class OkCancelDialog : public QuenmarDialog
{
public:
    static constexpr std::size_t kDontShowButton = 0;
    static constexpr std::size_t kCancelButton = 1;
    static constexpr std::size_t kOkButton = 2;

    OkCancelDialog(const std::string& name, const std::string& message, Callback onOk,
                   const std::string& okText, const std::string& cancelText, Callback onDontShow,
                   const std::string& dontShowText);
    static std::unique_ptr<OkCancelDialog> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void SetMessage(const std::string& text, int height) override;
    void SetErrorMessage(const std::string& text, bool okEnabled) override;
    void AddTextEditor(const std::string& name, const std::string& label, const std::string& text);

protected:
    void OnEditorEvent(juce::TextEditor& editor, int kind) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

private:
    bool Validate(const std::string& text);
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <juce_events/juce_events.h>

#include "Editor/Views/BaseView.h"
#include "Undo/IUndoSystem.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/EditorKeyCommands.h"

namespace Quenmar::WrapperLib
{

class JucedBaseView;
class JucedUIBuilder;
class JucedViewComp;

/// The editor's component: the base view that holds the root view inside the
/// host's window. It follows the root view's size and asks the host to
/// follow in turn, keeps the host window's visibility, and rebuilds the GUI
/// on request. The host-facing object is JucedBaseView, which owns it; the
/// component lives and dies on the message thread.
class JucedEditorContent : public JuceQuenmarLib::DeclarativeUI::BaseView, private juce::Timer
{
public:
    static constexpr int kVisibilityPollMs = 100;
    /// How fast a tooltip fades when the editor loses the focus.
    static constexpr int kFocusLossTooltipHideMs = 50;

    JucedEditorContent(JucedBaseView& view, JuceQuenmarLib::DeclarativeUI::IViewBuilder* link,
                       JucedViewComp* root, JucedUIBuilder* builder, bool guiLoaded);
    ~JucedEditorContent() override;

    /// Polls the window's visibility and focus while it is in the host's
    /// window: detached, nothing calls back into the view (message thread).
    void StartPolling() { startTimer(kVisibilityPollMs); }
    void StopPolling() { stopTimer(); }
    /// Takes the root view's size and asks the host for it; the resulting height.
    int FollowRoot();
    void LayoutChildren() override;
    /// Builds the GUI again; a debug window that was open opens again at its place.
    bool Rebuild() override;
    /// Shift+D in debug mode: closes the debug window, or opens it (with the
    /// widget editor when asked).
    void ToggleDebugWindow(bool withWidgetEditor);
    /// Shows another root view (after a rebuild).
    void ShowRootView(JucedViewComp* root, JucedUIBuilder* builder,
                      JuceQuenmarLib::DeclarativeUI::IViewBuilder* link);

    JucedViewComp* GetJucedRoot() const { return mRoot; }
    JucedUIBuilder* GetUIBuilder() const { return mBuilder; }
    JucedBaseView& GetPlugView() const { return mView; }
    bool IsEditorWindowVisible() const { return mWindowVisible; }
    /// Polls the visibility now (the timer's work; tests call it).
    void PollVisibility();
    /// Polls whether the editor's window has the keyboard focus (the timer's work).
    void PollFocus();
    /// The window gained or lost the focus: a loss takes the tooltip down.
    void SetWindowFocused(bool focused);
    bool IsWindowFocused() const { return mWindowFocused; }

    /// The editor-wide key commands and the computer keyboard.
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;
    ComputerKeyboard& GetComputerKeyboard() { return mComputerKeyboard; }
    /// How long an undo, redo or logging notice stays on the message overlay.
    static constexpr int kOverlayMessageMs = 2000;
    /// The GUI's shared pop-ups the save command asks and reports in.
    static constexpr const char* kMessagePopupName = "MessagePopup";
    static constexpr const char* kTextInputPopupName = "TextInputPopup";
    /// The preset browser commands; each is consumed, with or without a GUI to run in.
    /// The editor's keys and the toolbar menu's "Save Preset" both save through it.
    void RunBrowserCommand(const EditorKey& command);

private:
    /// The scan code the computer keyboard reads a key press by.
    static int ScanCodeOfKey(int keyCode);
    /// Polls the visibility and wakes the message thread for X events that
    /// wait unread in Xlib's queue (see XEventQueueWaker).
    void timerCallback() override;
    /// Undoes (back) or redoes one step, naming it on the message overlay.
    void StepUndoHistory(JuceQuenmarLib::IUndoSystem& undo, bool back);
    /// Shows the preset browser panel (the toolbar's browse button's work); whether it shows.
    bool OpenPresetBrowser();
    /// Shows a notice on the GUI's message overlay, when it has one.
    void ShowOverlayMessage(const std::string& text);
    /// The first component of type T below the root (depth first).
    template <class T> static T* FindDescendant(juce::Component& root)
    {
        for (juce::Component* child : root.getChildren())
        {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
            if (auto* found = FindDescendant<T>(*child))
                return found;
        }
        return nullptr;
    }

    JucedBaseView& mView;
    JucedViewComp* mRoot;
    JucedUIBuilder* mBuilder;
    bool mResizeInProgress = false;
    /// The root is taking the size the host gave (mHostBounds).
    bool mFollowingHost = false;
    juce::Rectangle<int> mHostBounds;
    bool mWindowVisible = true;
    bool mWindowFocused = true;
    ComputerKeyboard mComputerKeyboard;
};

} // namespace Quenmar::WrapperLib

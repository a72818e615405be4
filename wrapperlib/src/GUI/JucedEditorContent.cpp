#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/XKeyPosition.h"

#include <optional>

#include "DeclarativeCore/ShownOnScreen.h"
#include "Editor/Builder/DebugToolWindow.h"
#include "Editor/Views/DeveloperMode.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "KnownFolders.h"
#include "log/LogHelpers.h"
#include "widgets/panels/MessageManager.h"
#include "wrapperlib/src/GUI/EditorKeyCommands.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/XEventQueueWaker.h"

namespace Quenmar::WrapperLib
{

JucedEditorContent::JucedEditorContent(JucedBaseView& view, JuceQuenmarLib::DeclarativeUI::IViewBuilder* link,
                                       JucedViewComp* root, JucedUIBuilder* builder, bool guiLoaded)
    : BaseView(link, root, guiLoaded), mView(view), mRoot(root), mBuilder(builder),
      mComputerKeyboard([&client = view.GetClient()](int note, bool on, bool force)
                        { client.PlayKeyboardNote(note, on, force); },
                        view.GetClient().PlaysComputerKeyboard(), true)
{
    setWantsKeyboardFocus(true);
    if (mRoot != nullptr)
    {
        setBounds(0, 0, mRoot->getWidth(), mRoot->getHeight());
        mRoot->SetBaseView(this);
        mRoot->SetOwnerView(this);
    }
    // It polls only while attached to the host's window: a host may make a
    // view and release it from its own thread without attaching it, and the
    // poll would then call into a view being destroyed.
}

JucedEditorContent::~JucedEditorContent()
{
    stopTimer();
    if (mRoot != nullptr)
        mRoot->SetOwnerView(nullptr);
}

int JucedEditorContent::FollowRoot()
{
    if (mRoot == nullptr)
        return getHeight();
    mResizeInProgress = true;
    setBounds(0, 0, mRoot->getWidth(), mRoot->getHeight());
    // Unchanged bounds run no layout: the host is asked all the same, unless
    // the root only took the size the host itself gave. Echoing that back
    // would answer each host resize with a request, and two sizes in flight
    // would then bounce between host and GUI for ever.
    if (!(mFollowingHost && getBounds() == mHostBounds))
        mView.ResizeHostWindow(mRoot->getWidth(), mRoot->getHeight());
    mResizeInProgress = false;
    return getHeight();
}

void JucedEditorContent::LayoutChildren()
{
    BaseView::LayoutChildren();
    // The host resized the view: the root view takes the new size.
    if (!mResizeInProgress && mRoot != nullptr && !getBounds().isEmpty() &&
        (mRoot->getWidth() != getWidth() || mRoot->getHeight() != getHeight()))
    {
        mFollowingHost = true;
        mHostBounds = getBounds();
        mRoot->setBounds(0, 0, getWidth(), getHeight());
        mFollowingHost = false;
    }
}

bool JucedEditorContent::Rebuild()
{
    // The debug window belongs to the builder the rebuild replaces: it is
    // closed first and opened again, where it was, on the new builder.
    std::optional<juce::Rectangle<int>> debugBounds;
    if (mBuilder != nullptr && mBuilder->GetDebugWindow() != nullptr)
    {
        debugBounds = mBuilder->GetDebugWindow()->getBounds();
        mBuilder->CloseDebugWindow();
    }
    const bool loaded = mView.RebuildGui();
    if (debugBounds && mBuilder != nullptr)
    {
        mBuilder->ShowDebugWindow(false);
        if (juce::DocumentWindow* window = mBuilder->GetDebugWindow())
            window->setBounds(*debugBounds);
        // The keys go back to the editor, where the rebuild was asked for.
        grabKeyboardFocus();
    }
    return loaded;
}

void JucedEditorContent::ToggleDebugWindow(bool withWidgetEditor)
{
    if (mBuilder == nullptr)
        return;
    if (mBuilder->GetDebugWindow() != nullptr)
        mBuilder->CloseDebugWindow();
    else
        mBuilder->ShowDebugWindow(withWidgetEditor);
}

void JucedEditorContent::ShowRootView(JucedViewComp* root, JucedUIBuilder* builder,
                                      JuceQuenmarLib::DeclarativeUI::IViewBuilder* /*link*/)
{
    if (mRoot != nullptr)
        mRoot->SetOwnerView(nullptr);
    mRoot = root;
    mBuilder = builder;
    ReplaceRootView(root);
    if (mRoot == nullptr)
        return;
    mRoot->SetOwnerView(this);
    FollowRoot();
    if (isOnDesktop())
        mRoot->InitRenderContext();
}

void JucedEditorContent::timerCallback()
{
    PollVisibility();
    PollFocus();
    XEventQueueWaker::WakeIfEventsWait(getPeer());
}

void JucedEditorContent::PollVisibility()
{
    // The editor's window is a child of the host's: X never marks it minimised.
    const bool visible = JuceQuenmarLib::DeclarativeUI::IsShownOnScreen(*this) && getPeer() != nullptr;
    if (visible == mWindowVisible)
        return;
    mWindowVisible = visible;
    mView.SetEditorVisible(visible);
}

void JucedEditorContent::PollFocus()
{
    const juce::ComponentPeer* peer = getPeer();
    SetWindowFocused(peer != nullptr && peer->isFocused());
}

void JucedEditorContent::SetWindowFocused(bool focused)
{
    if (focused == mWindowFocused)
        return;
    mWindowFocused = focused;
    // A tooltip left up would float over whatever the user turned to.
    if (!focused && mBuilder != nullptr)
        mBuilder->HideTooltip(kFocusLossTooltipHideMs);
}

// ---- Keys -----------------------------------------------------------------------------------------

bool JucedEditorContent::keyPressed(const juce::KeyPress& key)
{
    IEditorClient& client = mView.GetClient();
    JuceQuenmarLib::IUndoSystem* undo = mBuilder != nullptr ? mBuilder->GetUndoSystem() : nullptr;
    const EditorKeyContext context{client.RunsInStandaloneApplication(), undo != nullptr && undo->CanUndo(),
                                   undo != nullptr && undo->CanRedo()};
    const EditorKey command = ClassifyEditorKey(key, context);
    switch (command.command)
    {
    case EditorKeyCommand::LoggingSwitch:
    {
        std::string desktop;
        Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop);
        // A failed switch leaves the log as it was; the user is told all the same.
        if (!SwitchLoggingOn(desktop, client.GetProductNameWithVersion()))
            QUENMAR_LOG("gui", LogLevel::Warning, "The logging switch could not name its log file");
        ShowOverlayMessage("Logs activated on this session.");
        return true;
    }
    case EditorKeyCommand::Undo:
    case EditorKeyCommand::Redo:
        StepUndoHistory(*undo, command.command == EditorKeyCommand::Undo);
        return true;
    case EditorKeyCommand::ZoomIn:
        if (mBuilder != nullptr)
            mBuilder->IncreaseResolution();
        return true;
    case EditorKeyCommand::ZoomOut:
        if (mBuilder != nullptr)
            mBuilder->DecreaseResolution();
        return true;
    case EditorKeyCommand::SearchPresets:
    case EditorKeyCommand::BrowserList:
    case EditorKeyCommand::BrowserEntry:
    case EditorKeyCommand::SavePreset:
    case EditorKeyCommand::SavePresetAs:
        RunBrowserCommand(command);
        return true;
    case EditorKeyCommand::Escape:
        if (mRoot != nullptr)
            mRoot->EmitKeyPressedEchap();
        return true;
    case EditorKeyCommand::DeveloperReload:
    case EditorKeyCommand::DebugWindow:
        // The developer commands exist only in debug mode (its marker file).
        if (!JuceQuenmarLib::DeclarativeUI::DeveloperMode::IsModeFilePresent(
                JuceQuenmarLib::DeclarativeUI::DeveloperMode::kDebugKey))
            return false;
        if (command.command == EditorKeyCommand::DeveloperReload)
        {
            RequestRebuild();
        }
        else
        {
            ToggleDebugWindow(key.getModifiers().isCtrlDown());
            // A window that opens takes the focus; the keys stay here, so that
            // Shift+D again closes it.
            grabKeyboardFocus();
        }
        return true;
    case EditorKeyCommand::None:
        break;
    default:
        // The developer commands belong to a developer build this editor is not.
        return false;
    }
    return mComputerKeyboard.KeyPressed(key.getKeyCode(), ScanCodeOfKey(key.getKeyCode()),
                                        key.getModifiers());
}

int JucedEditorContent::ScanCodeOfKey(int keyCode)
{
    // The key's place on the keyboard in the current layout; a US layout's
    // place when X cannot tell.
    const int scanCode = XKeyPosition::ScanCodeOf(keyCode);
    return scanCode >= 0 ? scanCode : ComputerKeyboard::ScanCodeOfKeyCode(keyCode);
}

bool JucedEditorContent::OpenPresetBrowser()
{
    return mBuilder->OpenPresetBrowser();
}

void JucedEditorContent::RunBrowserCommand(const EditorKey& command)
{
    if (mBuilder == nullptr)
        return;
    auto* presets = dynamic_cast<JuceQuenmarLib::PresetManager*>(mBuilder->GetPresetManager());
    JuceQuenmarLib::PresetBrowserController* browser =
        presets != nullptr ? presets->GetPresetBrowserController() : nullptr;
    if (browser == nullptr)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "The preset browser controller hasn't been created yet");
        return;
    }
    switch (command.command)
    {
    case EditorKeyCommand::SearchPresets:
        if (OpenPresetBrowser())
            if (JuceQuenmarLib::SmartSearchBarPresetBrowser* search =
                    mBuilder->GetToolbarComponents().GetSearchBar())
                if (search->isShowing())
                    search->GetEditor().grabKeyboardFocus();
        break;
    case EditorKeyCommand::BrowserList:
    case EditorKeyCommand::BrowserEntry:
        // This instrument's browser has one view, the list, and no side panel
        // to choose an entry in: both open it on fresh results.
        OpenPresetBrowser();
        browser->RefreshList();
        break;
    case EditorKeyCommand::SavePreset:
    case EditorKeyCommand::SavePresetAs:
    {
        const bool saveAs = command.command == EditorKeyCommand::SavePresetAs;
        // The toolbar's save pop-up asks for a new preset's details, as its menu's save does.
        JuceQuenmarLib::BrowserToolbarPreset* toolbar = mBuilder->GetToolbarComponents().GetToolbarPreset();
        if (toolbar != nullptr && toolbar->GetSavePopup() != nullptr)
        {
            if (toolbar->SavePreset(saveAs))
                ShowOverlayMessage("Preset saved.");
            break;
        }
        const JuceQuenmarLib::BrowserPopups popups =
            JuceQuenmarLib::MakeBrowserPopups(mBuilder->FindComponentByName(kMessagePopupName),
                                              mBuilder->FindComponentByName(kTextInputPopupName));
        if (browser->SaveCurrentPreset(saveAs, popups.mMessage.get(), popups.mInput.get()))
            ShowOverlayMessage("Preset saved.");
        break;
    }
    default:
        break;
    }
}

void JucedEditorContent::StepUndoHistory(JuceQuenmarLib::IUndoSystem& undo, bool back)
{
    // The step's name is read before the step: undoing moves the current index.
    const int index = undo.GetCurrentIndex();
    ShowOverlayMessage(UndoRedoMessage(undo.GetTransactionName(back ? index : index + 1), back));
    if (back)
        undo.Undo();
    else
        undo.Redo();
}

void JucedEditorContent::ShowOverlayMessage(const std::string& text)
{
    if (mRoot == nullptr)
        return;
    if (auto* overlay = FindDescendant<JuceQuenmarLib::MessageManager>(*mRoot))
        overlay->ShowMessageFor(text, kOverlayMessageMs);
}

bool JucedEditorContent::keyStateChanged(bool isKeyDown)
{
    if (!isKeyDown)
        mComputerKeyboard.ReleaseKeysNoLongerDown();
    return false;
}

void JucedEditorContent::focusLost(juce::Component::FocusChangeType cause)
{
    mComputerKeyboard.ReleaseAll();
    BaseView::focusLost(cause);
}

void JucedEditorContent::focusOfChildComponentChanged(juce::Component::FocusChangeType)
{
    if (!hasKeyboardFocus(true))
        mComputerKeyboard.ReleaseAll();
}

} // namespace Quenmar::WrapperLib

#include "PresetBrowser/SoundDesign/Views/TypeaheadEditor.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
using Controller = SoundDesignerModeController;
constexpr int kSynchronousLoad = 0;
constexpr int kLoadFlags = 3;
constexpr unsigned kMainPart = 0;

} // namespace

TypeaheadEditor::TypeaheadEditor(SoundDesignerModeController& controller) : mController(controller)
{
    mEditor.setTextToShowWhenEmpty("Parameters", juce::Colours::white);
    addAndMakeVisible(mEditor);
    mEditor.addListener(this);
    mEditor.addMouseListener(this, true);
    mEditor.addKeyListener(this);
    mController.AddObserver(this);
}

TypeaheadEditor::~TypeaheadEditor()
{
    HidePopup();
    mController.RemoveObserver(this);
    mEditor.removeKeyListener(this);
    mEditor.removeMouseListener(this);
}

std::vector<std::string> TypeaheadEditor::Matching(const std::vector<std::string>& names,
                                                   const std::string& text)
{
    const std::string wanted = stlutils::ToLowerAscii(text);
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (stlutils::ToLowerAscii(name).find(wanted) != std::string::npos)
            found.push_back(name);
    return found;
}

std::string TypeaheadEditor::GetText() const
{
    return mEditor.getText().toStdString();
}

void TypeaheadEditor::FetchNames()
{
    if (!mController.IsSameInstrument())
    {
        // The hint is listed once however often the field is pressed.
        if (std::find(mNames.begin(), mNames.end(), kHint) == mNames.end())
            mNames.emplace_back(kHint);
        mController.SetStatus(Controller::eStatusError, kHint);
        mController.ShowInfoBar();
        return;
    }
    mController.SetStatus(Controller::eStatusProgress, "Retrieving parameters");
    mNames.clear();
    PresetManager* manager = mController.GetPresetManager();
    IPresetParamWrapper* wrapper = manager != nullptr ? manager->GetPresetParamWrapper() : nullptr;
    if (wrapper != nullptr)
        for (const IPresetParamWrapper::ParamId id : wrapper->GetParamIds(kMainPart, kParameterKind))
            mNames.push_back(wrapper->GetParamKey(id));
    UpdateSuggestions();
}

void TypeaheadEditor::mouseDown(const juce::MouseEvent& event)
{
    // Every press the field hears fetches the names: on the editor, and
    // while the pop-up is open anywhere on the desktop.
    RunGuardedHandler(mController, "Parameter names", [this] { FetchNames(); });
    // A press on the pop-up leaves it open: its row is chosen by that click.
    juce::Component* pressed = event.eventComponent;
    if (pressed != this && !isParentOf(pressed) && (mPopup == nullptr || pressed != mPopup.get()) &&
        (mPopup == nullptr || !mPopup->isParentOf(pressed)))
        HidePopup();
}

void TypeaheadEditor::textEditorTextChanged(juce::TextEditor& editor)
{
    (void)editor;
    UpdateSuggestions();
}

void TypeaheadEditor::UpdateSuggestions()
{
    mSuggestions = Matching(mNames, GetText());
    if (mSuggestions.empty())
    {
        HidePopup();
        return;
    }
    if (mPopup == nullptr)
    {
        mPopup = std::make_unique<TypeaheadPopupMenu>(kHint);
        mPopup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mPopup->setVisible(true);
        mPopup->mOnChoose =
            [self = juce::Component::SafePointer<TypeaheadEditor>(this)](const std::string& chosen)
        {
            if (self == nullptr)
                return;
            self->mEditor.setText(juce::String::fromUTF8(chosen.c_str()), false);
            // The pop-up's own click is still on the stack: it goes right after.
            juce::MessageManager::callAsync(
                [self]
                {
                    if (self != nullptr)
                        self->HidePopup();
                });
        };
        mPopup->addKeyListener(this);
        juce::Desktop::getInstance().addGlobalMouseListener(this);
        mGlobalMouseListener = true;
        startTimer(kTimerMs);
    }
    const juce::Rectangle<int> field = getScreenBounds();
    const int rows = std::min(static_cast<int>(mSuggestions.size()), kMaxRows);
    mPopup->setBounds(field.getX(), field.getBottom(),
                      static_cast<int>(kPopupWidthFactor * static_cast<float>(field.getWidth())),
                      mPopup->GetList().getRowHeight() * rows);
    mPopup->SetSuggestions(mSuggestions);
}

void TypeaheadEditor::HidePopup()
{
    if (mPopup != nullptr)
    {
        mPopup->removeKeyListener(this);
        mPopup.reset();
    }
    stopTimer();
    if (mGlobalMouseListener)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        mGlobalMouseListener = false;
    }
}

bool TypeaheadEditor::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (originatingComponent == &mEditor)
    {
        const bool plainDown =
            key.getKeyCode() == juce::KeyPress::downKey && !key.getModifiers().isAnyModifierKeyDown();
        if (!plainDown)
            return false;
        if (mPopup != nullptr)
        {
            mPopup->toFront(true);
            mPopup->GetList().grabKeyboardFocus();
            mPopup->GetList().selectRow(0);
        }
        return true;
    }
    if (mPopup != nullptr &&
        (originatingComponent == mPopup.get() || mPopup->isParentOf(originatingComponent)))
    {
        toFront(true);
        mEditor.grabKeyboardFocus();
        return mEditor.keyPressed(key);
    }
    return false;
}

bool TypeaheadEditor::HasFocusInside(const juce::Component* focused) const
{
    if (focused == nullptr)
        return false;
    if (focused == this || isParentOf(focused))
        return true;
    return mPopup != nullptr && (focused == mPopup.get() || mPopup->isParentOf(focused));
}

void TypeaheadEditor::focusLost(FocusChangeType cause)
{
    (void)cause;
    if (mPopup != nullptr && !HasFocusInside(juce::Component::getCurrentlyFocusedComponent()))
        mPopup.reset();
}

void TypeaheadEditor::resized()
{
    mEditor.setBounds(getLocalBounds());
}

void TypeaheadEditor::timerCallback()
{
    if (!juce::Process::isForegroundProcess())
    {
        HidePopup();
        return;
    }
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (mPopup != nullptr)
    {
        if (!HasFocusInside(focused))
            HidePopup();
        return;
    }
    if (focused == nullptr || (focused != this && !isParentOf(focused)))
        HidePopup();
}

void TypeaheadEditor::OnTaskFinished(std::int32_t& currentPage)
{
    if (currentPage != Controller::ePageUtilities || !mController.IsSameInstrument())
        return;
    // The instrument takes the checked presets' instrument, whose parameters
    // the field lists (a pack chosen since the check may have another one).
    RunGuardedHandler(mController, "Load first preset",
                      [this]
                      {
                          const std::optional<PresetDataId> first = mController.GetCheckedFirstPreset();
                          if (!first)
                              return;
                          const PresetManager* manager = mController.GetPresetManager();
                          if (manager != nullptr && first->mName == manager->GetCurrentPreset().mId.mName)
                              return;
                          PresetBrowserController& browser = mController.RequireBrowserController();
                          const std::string path = mController.GetPresetPathOf(*first);
                          browser.LoadPresetFromPath(kSynchronousLoad, 0, path, kLoadFlags, false);
                      });
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

#include "widgets/midi/QuenmarToolbarMidiConfig.h"

#include <algorithm>

#include "DeclarativeCore/SShared.h"
#include "Midi/IMidiAssignmentManager.h"
#include "widgets/midi/MidiAssignmentCells.h"
#include "Midi/MidiControllerNames.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/Button.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kMidiCategory = "midi";
constexpr const char* kGuiCategory = "gui";
constexpr const char* kUnsavedMessage = "Unsaved changes on the current MIDI config will be lost. Would you "
                                        "like to save your current MIDI config?";
constexpr const char* kEmptyNameMessage = "Please enter a name for this config";
constexpr const char* kSaveAsTitle = "Save Current Config As... ";

/// Controllers whose configurations have no fader: the toolbar hides it for them.
bool HasNoFader(const std::string& controllerName)
{
    return controllerName == "Pocketra" || controllerName == "Pocketra mkII";
}

/// Rows of the known-controller list that the controller chooser does not
/// order: the two generic knob layouts, the maker's two instruments and the
/// two older keyboards.
bool IsUnorderedControllerRow(std::size_t row)
{
    return (row >= 1 && row <= 4) || row == 14 || row == 15;
}

void ShowMessage(IMessagePopup& popup, int type, const std::string& title, const std::string& message)
{
    popup.SetType(type);
    if (!title.empty())
        if (DeclarativeUI::SmartComponent* part = popup.GetTitlePart())
            part->SetText(title);
    popup.SetMessage(message);
}

} // namespace

// ---- Construction
// ------------------------------------------------------------------------------------------

std::unique_ptr<QuenmarToolbarMidiConfig> QuenmarToolbarMidiConfig::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::string extension =
        XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute("extension", &node, style, ""));
    IMidiAssignmentManager* manager = shared.GetMidiAssignmentManager();
    if (manager == nullptr)
        manager = &BasicMidiAssignmentManager::GetInstance();
    return std::make_unique<QuenmarToolbarMidiConfig>(name, *manager, extension,
                                                      shared.GetParamControllerGenerator(), &shared);
}

namespace
{
std::vector<int> NoticeBinding(IMidiAssignmentManager& manager,
                               DeclarativeUI::IParameterControllerGenerator* generator)
{
    const int id = manager.GetAssignmentNotificationParamId();
    if (id == -1 || generator == nullptr)
        return {};
    return {id};
}
} // namespace

QuenmarToolbarMidiConfig::QuenmarToolbarMidiConfig(const std::string& name, IMidiAssignmentManager& manager,
                                                   std::string extension,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   DeclarativeUI::SShared* shared)
    : SmartComponent(name), DeclarativeUI::SmartViewOwner(static_cast<SmartComponent&>(*this)),
      DeclarativeUI::IViewControlled(generator, NoticeBinding(manager, generator), this),
      DeclarativeUI::ISmartComponentListener(name + "_Listener"), mManager(manager),
      mExtension(std::move(extension)), mShared(shared)
{
    RegisterSignal<int>("ShowHideFader", &mShowHideFader);
    RegisterSignal<int>("ShowHideMidiAssign", &mShowHideMidiAssign);
    mManager.AddListener(this);
}

QuenmarToolbarMidiConfig::~QuenmarToolbarMidiConfig()
{
    stopTimer(kStartEditingTimer);
    stopTimer(kButtonHoverTimer);
    mManager.RemoveListener(this);
    if (mNameEditor != nullptr)
        mNameEditor->GetEditor().removeListener(this);
    mFileChooser.reset();
}

void QuenmarToolbarMidiConfig::Watch(DeclarativeUI::SmartComponent* component)
{
    if (component != nullptr)
        component->AddListener(this);
}

void QuenmarToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mMenuButton = dynamic_cast<Button*>(FindChild(kMenuButton, true));
    Watch(mMenuButton);
    mNameLabel = FindChild(kNameLabel, true);
}

void QuenmarToolbarMidiConfig::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mShared != nullptr)
    {
        mSavePopup = dynamic_cast<DeclarativeUI::SmartComponent*>(
            mShared->GetRequiredComponent(kSavePopup, GetTitle(), ""));
        if (mSavePopup != nullptr)
        {
            mNameEditor = dynamic_cast<TextBox*>(mSavePopup->FindChild(kSaveNameEditor, true));
            if (mNameEditor != nullptr)
                mNameEditor->GetEditor().addListener(this);
            mOkButton = dynamic_cast<Button*>(mSavePopup->FindChild(kSaveOk, true));
            mCancelButton = dynamic_cast<Button*>(mSavePopup->FindChild(kSaveCancel, true));
            mDiscardButton = dynamic_cast<Button*>(mSavePopup->FindChild(kSaveDiscard, true));
            for (Button* button : {mOkButton, mCancelButton, mDiscardButton})
                Watch(button);
            mSaveNameLabel = mSavePopup->FindChild(kSaveNameLabel, true);
            if (mSaveNameLabel != nullptr)
            {
                mDefaultLabel = mSaveNameLabel->GetText();
                mSaveNameLabel->setVisible(!mDefaultLabel.empty());
            }
            mSaveTitle = mSavePopup->FindChild(kSaveTitle, false);
            if (mSaveTitle != nullptr)
                mDefaultTitle = mSaveTitle->GetText();
        }
        const auto found = mShared->GetComponents().find(kControllerChooser);
        mControllerChooser =
            found != mShared->GetComponents().end() ? dynamic_cast<Combobox*>(found->second) : nullptr;
        if (mControllerChooser != nullptr)
        {
            Watch(mControllerChooser);
            mControllerChooser->mShowPopup = false;
            std::vector<std::string> texts;
            if (mControllerChooser->GetEntryCount() > 0 && mControllerChooser->HasControllers())
                texts = mControllerChooser->GetParameterController(-1).GetTextArray();
            if (texts.size() >= 2)
                mControllerChooser->SetDisplayOrder(ControllerChooserOrder(texts));
        }
        mMessagePopup = mShared->GetRequiredComponentAs<MessagePopup>(kMessagePopup, GetTitle(), "");
    }
    RefreshNameLabel();
    AnnounceAllAssignments();
    OnFallbackConfigLoaded();
}

std::vector<int> QuenmarToolbarMidiConfig::ControllerChooserOrder(const std::vector<std::string>& itemTexts)
{
    std::vector<int> order;
    for (std::size_t row = 0; row < MidiControllerNames::kKnownControllers.size(); ++row)
    {
        if (IsUnorderedControllerRow(row))
            continue;
        const std::string& name = MidiControllerNames::kKnownControllers[row];
        const auto found = std::find(itemTexts.begin(), itemTexts.end(), name);
        if (found == itemTexts.end())
            QUENMAR_THROW("The MIDI Controller expected name " + name +
                          " defined in MidiAssignmentManager has not been found on controllers.pref.xml");
        order.push_back(static_cast<int>(found - itemTexts.begin()));
    }
    for (int index = static_cast<int>(order.size()); index < static_cast<int>(itemTexts.size()); ++index)
        order.push_back(index);
    return order;
}

// ---- Name label and notices ------------------------------------------------------------------------------

void QuenmarToolbarMidiConfig::RefreshNameLabel()
{
    if (mNameLabel == nullptr)
        return;
    const bool modified = mManager.GetCurrentMIDIConfig(false).IsModified();
    mNameLabel->SetText(mManager.GetCurrentMIDIConfigName() + (modified ? "*" : ""));
    mNameLabel->repaint();
}

void QuenmarToolbarMidiConfig::WriteNotice(const MidiAssignmentNotice& notice)
{
    const int id = mManager.GetAssignmentNotificationParamId();
    if (id == -1 || GetEntryCount() == 0)
        return;
    const MidiAssignmentNotice::Bytes bytes = notice.Encode();
    SetParamDataValue(id, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), false);
}

void QuenmarToolbarMidiConfig::AnnounceAllAssignments()
{
    for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            const MidiAssignmentInfo info = mManager.GetAssignmentWithFallback(controller, channel, false);
            if (!info.mFound || info.mParamId == -1)
                continue;
            MidiAssignmentNotice notice;
            notice.mParamId = info.mParamId;
            notice.mController = controller;
            notice.mChannel = channel;
            notice.mMin = info.mMin;
            notice.mMax = info.mMax;
            notice.mRelative = info.mRelative;
            WriteNotice(notice);
        }
    mManager.NotifyMIDIConfigChanged();
}

void QuenmarToolbarMidiConfig::AnnounceRemovalOfAllAssignments()
{
    for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            const MidiAssignmentInfo info = mManager.GetAssignmentWithFallback(controller, channel, false);
            if (info.mFound && info.mParamId != -1)
                WriteNotice(MidiAssignmentNotice::Removal(info.mParamId));
        }
    WriteNotice(MidiAssignmentNotice::Closing());
}

void QuenmarToolbarMidiConfig::SwitchToConfig(const MidiConfigKey& key)
{
    AnnounceRemovalOfAllAssignments();
    mManager.SetCurrentMidiConfigName(key);
    RefreshNameLabel();
    AnnounceAllAssignments();
}

void QuenmarToolbarMidiConfig::OnFallbackConfigLoaded()
{
    const std::string name = mManager.GetCurrentFallbackMidiConfigName();
    QUENMAR_LOG(kMidiCategory, LogLevel::Notice, "FallbackConfigLoaded ", name);
    mShowHideFader(HasNoFader(name) ? 0 : 1);
}

// ---- Listeners
// ---------------------------------------------------------------------------------------------

void QuenmarToolbarMidiConfig::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent&)
{
    if (component == nullptr)
        return;
    if (component == mMenuButton)
        OpenConfigMenu();
    else if (component == mOkButton)
    {
        stopTimer(kStartEditingTimer);
        SaveAs();
    }
    else if (component == mCancelButton)
    {
        stopTimer(kStartEditingTimer);
        ClearNameEditor();
        HideSavePopup();
    }
    else if (component == mDiscardButton)
    {
        stopTimer(kStartEditingTimer);
        HideSavePopup();
        mAfterSave();
    }
    else if (component == mControllerChooser)
        OnControllerChooserClicked();
    else
    {
        CLog::GetInstance().ConditionFailed("false", __LINE__, __FILE__, kGuiCategory);
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, QUENMAR_HERE, "No widgets contains the event");
    }
}

void QuenmarToolbarMidiConfig::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The parts of one GUI go together: once one is gone, none is used again.
    for (DeclarativeUI::SmartComponent* watched : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mMenuButton, mOkButton, mCancelButton, mDiscardButton, mControllerChooser})
        if (watched != nullptr && watched != component)
            watched->RemoveListener(this);
    if (mNameEditor != nullptr && mNameEditor != component)
        mNameEditor->GetEditor().removeListener(this);
    ForgetWatchedComponents();
}

void QuenmarToolbarMidiConfig::ForgetWatchedComponents()
{
    mMenuButton = nullptr;
    mSaveTitle = nullptr;
    mSaveNameLabel = nullptr;
    mOkButton = nullptr;
    mCancelButton = nullptr;
    mDiscardButton = nullptr;
    mNameEditor = nullptr;
    mControllerChooser = nullptr;
    mSavePopup = nullptr;
    mMessagePopup = nullptr;
}

void QuenmarToolbarMidiConfig::textEditorReturnKeyPressed(juce::TextEditor&)
{
    SaveAs();
}

void QuenmarToolbarMidiConfig::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    ClearNameEditor();
    HideSavePopup();
}

void QuenmarToolbarMidiConfig::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == kStartEditingTimer && mNameEditor != nullptr)
        mNameEditor->StartEditing();
    else if (timerId == kButtonHoverTimer && mMenuButton != nullptr)
        SendSyntheticMouseExit(*mMenuButton);
}

void QuenmarToolbarMidiConfig::OnControllerChooserClicked()
{
    if (!mManager.GetCurrentMIDIConfig(false).IsModified())
    {
        OpenControllerChooserMenu();
        return;
    }
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    AskAboutUnsavedChanges(
        [self]
        {
            if (self != nullptr)
                self->OpenControllerChooserMenu();
        });
}

void QuenmarToolbarMidiConfig::OpenControllerChooserMenu()
{
    if (mControllerChooser == nullptr)
        return;
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    const juce::Component::SafePointer<Combobox> chooser(mControllerChooser);
    mControllerChooser->OpenDropDown(
        [self, chooser](int result)
        {
            if (self != nullptr && chooser != nullptr && result > 0)
                self->mManager.SelectConfigForController(chooser->GetText());
        });
}

// ---- Save pop-up and prompts ----------------------------------------------------------------------------

void QuenmarToolbarMidiConfig::HideSavePopup()
{
    if (mSavePopup != nullptr)
        mSavePopup->Hide();
}

void QuenmarToolbarMidiConfig::ClearNameEditor()
{
    if (mNameEditor == nullptr)
        return;
    mNameEditor->SetText("");
    mNameEditor->GetEditor().setText("", false);
}

void QuenmarToolbarMidiConfig::OpenSavePopup()
{
    if (mSavePopup == nullptr || mNameEditor == nullptr)
        return;
    if (mSaveTitle != nullptr)
        mSaveTitle->SetText(mDefaultTitle);
    if (mSaveNameLabel != nullptr)
    {
        mSaveNameLabel->SetText(mDefaultLabel);
        mSaveNameLabel->setVisible(!mDefaultLabel.empty());
    }
    ClearNameEditor();
    if (mDiscardButton != nullptr)
        mDiscardButton->setVisible(false);
    mAfterSave = [] {};
    mSavePopup->Show();
    const std::string name = mManager.GetCurrentMIDIConfigName();
    mNameEditor->SetText(name);
    mNameEditor->GetEditor().setText(juce::String::fromUTF8(name.c_str()), false);
    startTimer(kStartEditingTimer, kStartEditingDelayMs);
}

void QuenmarToolbarMidiConfig::SaveAs()
{
    if (mNameEditor == nullptr)
        return;
    const std::string name = mNameEditor->GetEditor().getText().toStdString();
    if (mSaveNameLabel != nullptr && name.empty())
    {
        mSaveNameLabel->setVisible(true);
        mSaveNameLabel->SetText(kEmptyNameMessage);
        mSaveNameLabel->repaint();
        mNameEditor->GetEditor().grabKeyboardFocus();
        startTimer(kStartEditingTimer, kRefocusDelayMs);
        return;
    }
    const MidiConfigKey key{MidiAssignmentConfig::CutName(name), false};
    if (mManager.HasMIDIConfig(key) && mMessagePopup != nullptr)
    {
        const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
        ShowMessage(*mMessagePopup, IMessagePopup::kSave, kSaveAsTitle,
                    "This config name is already in use. Overwrite ?");
        ArmClosingButton(mMessagePopup->GetButtonSlot(0), "Overwrite",
                         [self, name]
                         {
                             if (self == nullptr)
                                 return true;
                             self->HideSavePopup();
                             self->mAfterSave();
                             self->SaveUnder(name);
                             return true;
                         });
        ArmClosingButton(mMessagePopup->GetButtonSlot(1), "Cancel",
                         [self]
                         {
                             if (self != nullptr && self->mNameEditor != nullptr)
                             {
                                 self->mNameEditor->GetEditor().grabKeyboardFocus();
                                 self->startTimer(kStartEditingTimer, kRefocusDelayMs);
                             }
                             return true;
                         });
        mMessagePopup->GetPopupComponent().Show();
        return;
    }
    HideSavePopup();
    mAfterSave();
    SaveUnder(name);
}

void QuenmarToolbarMidiConfig::SaveUnder(const std::string& name)
{
    const std::string fallback = mManager.GetCurrentFallbackMidiConfigName();
    MidiAssignmentConfig config = mManager.GetCurrentMIDIConfig(false);
    mManager.LoadAllMIDIConfigs(false);
    config.SetName(name, false);
    // What is saved carries no unsaved changes.
    config.SetModified(false);
    const MidiConfigKey key = config.GetKey();
    mManager.AddOrReplaceMIDIConfig(key, config, false);
    mManager.SetCurrentMidiConfigName(key);
    mManager.SetCurrentFallbackMidiConfigName(fallback);
    if (!mManager.SaveAllMIDIConfigs())
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Cannot save MIDI configs");
    RefreshNameLabel();
}

void QuenmarToolbarMidiConfig::AskToDelete()
{
    if (mMessagePopup == nullptr)
        return;
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    ShowMessage(*mMessagePopup, IMessagePopup::kDelete, "Delete Current Config",
                "Are you sure you want to delete this config?");
    ArmClosingButton(mMessagePopup->GetButtonSlot(0), "Ok",
                     [self]
                     {
                         if (self != nullptr)
                             self->DeleteCurrentConfig();
                         return true;
                     });
    ArmClosingButton(mMessagePopup->GetButtonSlot(1), "Cancel", [] { return true; });
    mMessagePopup->GetPopupComponent().Show();
}

void QuenmarToolbarMidiConfig::DeleteCurrentConfig()
{
    AnnounceRemovalOfAllAssignments();
    mManager.DeleteMIDIConfig({mManager.GetCurrentMIDIConfigName(), false});
    mManager.SaveAllMIDIConfigs();
    AnnounceRemovalOfAllAssignments();
    mManager.SelectConfigForController(mManager.GetCurrentFallbackMidiConfigName());
    RefreshNameLabel();
    AnnounceAllAssignments();
}

void QuenmarToolbarMidiConfig::AskAboutUnsavedChanges(std::function<void()> continuation)
{
    if (mMessagePopup == nullptr)
        return;
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    ShowMessage(*mMessagePopup, IMessagePopup::kWarning, "", kUnsavedMessage);
    ArmClosingButton(mMessagePopup->GetButtonSlot(0), "Save As",
                     [self]
                     {
                         if (self != nullptr)
                             self->OpenSavePopup();
                         return true;
                     });
    ArmClosingButton(mMessagePopup->GetButtonSlot(1), "Discard",
                     [continuation = std::move(continuation)]
                     {
                         // After the prompt's own handling: the continuation may open a menu or a chooser.
                         juce::MessageManager::callAsync(continuation);
                         return true;
                     });
    ArmClosingButton(mMessagePopup->GetButtonSlot(2), "Cancel", [] { return true; });
    mMessagePopup->GetPopupComponent().Show();
}

// ---- Files
// -----------------------------------------------------------------------------------------------------

juce::String QuenmarToolbarMidiConfig::GetFilePattern() const
{
    return mExtension.empty() ? juce::String("*") : juce::String::fromUTF8(("*." + mExtension).c_str());
}

juce::File QuenmarToolbarMidiConfig::GetSuggestedExportFile() const
{
    const juce::String fileName =
        juce::String::fromUTF8((mManager.GetCurrentMIDIConfigName() + "." + mExtension).c_str());
    const juce::File folder =
        mLastExportFolder ? *mLastExportFolder : juce::File::getCurrentWorkingDirectory();
    return folder.getChildFile(fileName);
}

void QuenmarToolbarMidiConfig::Import()
{
    mManager.LoadAllMIDIConfigs(false);
    mFileChooser = std::make_unique<juce::FileChooser>("Import MIDI Configuration File ", juce::File(),
                                                       GetFilePattern(), true);
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    mFileChooser->launchAsync(juce::FileBrowserComponent::openMode |
                                  juce::FileBrowserComponent::canSelectFiles,
                              [self](const juce::FileChooser& chooser)
                              {
                                  const juce::File file = chooser.getResult();
                                  if (self == nullptr)
                                      return;
                                  if (file != juce::File())
                                      self->ImportFile(file);
                              });
}

void QuenmarToolbarMidiConfig::ImportFile(const juce::File& file)
{
    std::string name;
    mManager.ImportMIDIConfigFromFile(file.getFullPathName().toStdString(), name);
    if (!name.empty())
        SwitchToConfig({name, false});
}

void QuenmarToolbarMidiConfig::Export()
{
    mFileChooser = std::make_unique<juce::FileChooser>("Export MIDI Configuration", GetSuggestedExportFile(),
                                                       GetFilePattern(), true);
    const juce::Component::SafePointer<QuenmarToolbarMidiConfig> self(this);
    mFileChooser->launchAsync(juce::FileBrowserComponent::saveMode |
                                  juce::FileBrowserComponent::canSelectFiles |
                                  juce::FileBrowserComponent::warnAboutOverwriting,
                              [self](const juce::FileChooser& chooser)
                              {
                                  const juce::File file = chooser.getResult();
                                  if (self == nullptr)
                                      return;
                                  if (file != juce::File())
                                      self->ExportFile(file);
                              });
}

void QuenmarToolbarMidiConfig::ExportFile(const juce::File& file)
{
    if (file.existsAsFile())
        file.deleteFile();
    mManager.ExportCurrentMIDIConfigOnFile(file.getFullPathName().toStdString(),
                                           file.getFileNameWithoutExtension().toStdString());
    mLastExportFolder = file.getParentDirectory();
}

} // namespace Quenmar::JuceQuenmarLib

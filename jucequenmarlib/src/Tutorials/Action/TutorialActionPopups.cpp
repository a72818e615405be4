// The tutorial action's questions and messages in the editor's message
// pop-ups: the welcome and update offers, the modified-preset warning before
// a launch and the unknown-tutorial error.

#include "Tutorials/Action/TutorialAction.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kFirstButton = 0;
constexpr int kSecondButton = 1;
/// The GUI's icon-font glyph of the welcome and update pop-ups (U+E900).
constexpr const char* kWelcomeIcon = "\xEE\xA4\x80";
constexpr const char* kWelcomeTitle = "Welcome";
constexpr const char* kUpdateTitle = "Thank You For Updating!";
constexpr const char* kWelcomeMessage = "Hello! Thank you for installing this Quenmar plugin. \n"
                                        " Would you like to take a quick tour of some of its features?";
constexpr const char* kUpdateMessage =
    "Hello! This update brings exciting new features and improvements to enhance your musical "
    "adventures. \n Would you like a quick tour of the latest features? ";
constexpr const char* kModifiedWarning = "Launching tutorial will override your current preset. Make sure "
                                         "you have saved your modifications before continuing.";
constexpr const char* kLoadError = "Error while loading Tutorial: ";

/// A message that only its buttons close.
void Prepare(MessagePopup& popup, int type, const std::string& message)
{
    SetPopupTexts(popup, type, "", message);
    popup.SetOptions(0);
}

} // namespace

float TutorialAction::NamedValue(const char* key) const
{
    int value = 0;
    if (mPresetManager == nullptr || !mPresetManager->GetSlotSettingIndex(key, value, kPreferenceSlotIndex))
        return 0.0f;
    return static_cast<float>(value);
}

MessagePopup& TutorialAction::RequiredPopup(const char* name) const
{
    const auto found = mRegistry.GetComponents().find(name);
    auto* popup =
        found != mRegistry.GetComponents().end() ? dynamic_cast<MessagePopup*>(found->second) : nullptr;
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + name + " not found");
    return *popup;
}

void TutorialAction::TurnLibraryToggleOff()
{
    const auto found = mRegistry.GetComponents().find(kLibraryToggle);
    if (found == mRegistry.GetComponents().end())
        return;
    if (auto* toggle = dynamic_cast<Button*>(found->second))
        toggle->SetToggleState(false);
}

void TutorialAction::ShowLoadError(const std::string& name)
{
    MessagePopup& popup = RequiredPopup(kMessagePopup);
    Prepare(popup, IMessagePopup::kError, kLoadError + name);
    const std::weak_ptr<bool> alive = mAlive;
    ArmClosingButton(popup.GetButtonSlot(kFirstButton), "Ok",
                     [this, alive]
                     {
                         if (!alive.expired())
                             TurnLibraryToggleOff();
                         return true;
                     });
    popup.Show();
}

bool TutorialAction::RequestLaunch(int index)
{
    if (mPresetManager == nullptr || !mPresetManager->IsCurrentPresetEdited())
    {
        CloseTuto();
        return LoadTuto(index);
    }
    MessagePopup& popup = RequiredPopup(kMessagePopup);
    Prepare(popup, IMessagePopup::kWarning, kModifiedWarning);
    const std::weak_ptr<bool> alive = mAlive;
    ArmClosingButton(popup.GetButtonSlot(kFirstButton), "Ok",
                     [this, alive, index]
                     {
                         if (alive.expired() || static_cast<std::size_t>(index) >= mTutorials.size())
                             return true;
                         TurnLibraryToggleOff();
                         CloseTuto();
                         LoadTuto(index);
                         return true;
                     });
    ArmClosingButton(popup.GetButtonSlot(kSecondButton), "Cancel", [] { return true; });
    popup.Show();
    return false;
}

void TutorialAction::OfferFirstPopup()
{
    const bool update = !mNewsTutorialName.empty() && static_cast<int>(NamedValue(kStartNews)) != kNewsSeen;
    // An editor opened on a state saved in a host project is no first start.
    const bool welcome = NamedValue(kStartOnLaunch) > 0.0f && mPresetManager != nullptr &&
                         !mPresetManager->GetCurrentPreset().mId.mIsReadFromState;
    if (!welcome && !update)
        return;
    MessagePopup& popup = RequiredPopup(kFirstStartPopup);
    SetPopupTexts(popup, IMessagePopup::kInfo, welcome ? kWelcomeTitle : kUpdateTitle,
                  welcome ? kWelcomeMessage : kUpdateMessage);
    if (DeclarativeUI::SmartComponent* icon = popup.GetTitleIconPart())
        icon->SetText(kWelcomeIcon);
    const std::weak_ptr<bool> alive = mAlive;
    const bool offersNews = !welcome;
    ArmClosingButton(popup.GetButtonSlot(kFirstButton), "Yes",
                     [this, alive, offersNews]
                     {
                         if (alive.expired())
                             return true;
                         // The GUI answers as to a click on the preset toolbar's tutorial button.
                         const auto found = mRegistry.GetComponents().find(kPresetToolbar);
                         auto* toolbar = found != mRegistry.GetComponents().end()
                                             ? dynamic_cast<BrowserToolbarPreset*>(found->second)
                                             : nullptr;
                         if (toolbar == nullptr)
                             return true;
                         toolbar->ClickTutorials();
                         if (!offersNews || alive.expired())
                             return true;
                         const int news = GetTutoIdFromName(mNewsTutorialName);
                         if (news >= 0 && news != mCurrentIndex)
                         {
                             CloseTuto();
                             LoadTuto(news);
                         }
                         return true;
                     });
    ArmClosingButton(popup.GetButtonSlot(kSecondButton), "No", [] { return true; });

    DeclarativeUI::SmartComponent* ancestor = popup.FindSmartAncestor();
    if (ancestor == nullptr)
        return;
    if (mPresetManager != nullptr)
    {
        mPresetManager->SetSlotParamValue(kStartOnLaunch, 0.0f, true, kPreferenceSlotIndex);
        mPresetManager->SetSlotParamValue(kStartNews, static_cast<float>(kNewsSeen), true,
                                          kPreferenceSlotIndex);
    }
    popup.Show();
    const int x = (ancestor->getWidth() - popup.getWidth()) / 2;
    const int y = (ancestor->getHeight() - popup.getHeight()) / 2;
    popup.setTopLeftPosition(x, y);
    ancestor->StoreChildLayout(&popup, x, y, popup.getWidth(), popup.getHeight());
}

} // namespace Quenmar::JuceQuenmarLib

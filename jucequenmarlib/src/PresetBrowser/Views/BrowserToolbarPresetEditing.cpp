// The toolbar's editing of the displayed preset: save and "save as",
// delete, the favourite mark, and the menu that offers them.
#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "log/CLog.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "preset";
const char* const kNotAllowedToDelete = "You are not allowed to delete the selected preset";
} // namespace

PresetBrowserController* BrowserToolbarPreset::GetConnectedController() const
{
    PresetBrowserController* controller =
        mPresetManager != nullptr ? mPresetManager->GetPresetBrowserController() : nullptr;
    if (controller == nullptr)
        return nullptr;
    try
    {
        controller->ConnectCallingThread();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                "The preset toolbar cannot reach the browser's database: ", error.what());
        return nullptr;
    }
    return controller;
}

std::string BrowserToolbarPreset::GetDisplayedPresetPath(PresetBrowserController& controller) const
{
    const PresetDataId& id = mPresetManager->GetCurrentPreset().mId;
    if (id.mName.empty() || PresetManager::IsUnnamedState(id))
        return {};
    return controller.GetPresetPath(id, true);
}

void BrowserToolbarPreset::ShowRefusal(const std::string& title, const std::string& message)
{
    if (mPopups.mMessage == nullptr)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Warning, title, ": ", message);
        return;
    }
    mPopups.mMessage->ShowError(title, message);
}

// ---- Saving --------------------------------------------------------------------------------------

bool BrowserToolbarPreset::SavePreset(bool saveAs)
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return false;
    if (PresetSavePopup* popup = GetSavePopup())
    {
        SaveRequest request;
        request.mMustSaveAs = saveAs;
        PresetDataId chosen = controller->CheckSaveAllowed(request);
        mSavePart = request.mPartIndex;
        if (!request.mMustSaveAs)
        {
            // Saved over in place: the preset is dated now, as a save through the pop-up is.
            chosen.mSaveTime = NowInSeconds();
            return WriteSave(chosen);
        }
        // The placeholder of a state that played no preset is no name to offer.
        if (chosen.mName.empty() || PresetManager::IsUnnamedState(chosen))
            chosen.mName = controller->GetDefaultPresetName();
        // A sound that came from no preset file is still this instrument's.
        if (chosen.mInstrumentId <= 0)
            chosen.mInstrumentId = static_cast<std::int32_t>(PresetBrowserController::kOwnInstrumentId);
        popup->Open(chosen, this, 0);
        popup->Show();
        return false;
    }
    if (!controller->SaveCurrentPreset(saveAs, mPopups.mMessage.get(), mPopups.mInput.get()))
        return false;
    ShowCurrentPreset();
    mSaveDone();
    return true;
}

void BrowserToolbarPreset::PopupSaveOk(const PresetDataId& id, bool /*fromPopup*/)
{
    WriteSave(id);
}

bool BrowserToolbarPreset::WriteSave(const PresetDataId& id)
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return false;
    bool saved = false;
    try
    {
        saved = controller->SavePresetIntoPart(id, static_cast<unsigned>(std::max(0, mSavePart)));
    }
    catch (const std::exception& error)
    {
        // A GUI without the panel's values cannot save: said, never thrown into the click.
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "could not save preset: ", error.what());
    }
    if (!saved)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Error, __FILE__, ":", __LINE__, " [PopupSaveOk] ",
                                "could not save preset ... ", id.ToDebugString());
        ShowRefusal("Cannot save preset", "The preset \"" + id.mName + "\" could not be written.");
        return false;
    }
    ShowCurrentPreset();
    mSaveDone();
    return true;
}

void BrowserToolbarPreset::PopupClosed()
{
    for (DeclarativeUI::SmartComponent* each : {mPrevious.getComponent(), mNext.getComponent()})
        if (auto* button = dynamic_cast<Button*>(each))
            button->SetToggleState(false);
}

// ---- Deleting ------------------------------------------------------------------------------------

void BrowserToolbarPreset::RequestDelete()
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr || GetDisplayedPresetPath(*controller).empty())
        return;
    const PresetDataId& id = mPresetManager->GetCurrentPreset().mId;
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Notice, "deleting needs a message pop-up to ask");
        return;
    }
    if (id.mIsFactory && !mPresetManager->IsSoundDesignMode())
    {
        // A delete message like the question, under the kind's own title, with "Ok" alone.
        ShowPopupNotice(*popup, IMessagePopup::kDelete, {}, kNotAllowedToDelete);
        return;
    }
    // The preset is the one displayed when "Ok" is pressed, not when asked.
    AskOkCancel(popup, *this, {}, "Are you sure you want to delete preset " + id.mName + "?",
                [this]
                {
                    DeleteDisplayedPreset();
                    return true;
                });
}

bool BrowserToolbarPreset::DeleteDisplayedPreset()
{
    PresetBrowserController* controller = GetConnectedController();
    if (controller == nullptr)
        return false;
    const PresetDataId& id = mPresetManager->GetCurrentPreset().mId;
    if (id.mIsFactory && !mPresetManager->IsSoundDesignMode())
        return false;
    const std::string path = GetDisplayedPresetPath(*controller);
    if (path.empty())
        return false;
    const bool deleted =
        controller->DeletePreset(std::to_string(controller->GetModel().GetPresetKeyFromPath(path)), path);
    controller->RefreshPresetList(true, true);
    ShowCurrentPreset();
    return deleted;
}

// ---- Favourite -----------------------------------------------------------------------------------

void BrowserToolbarPreset::SetFavorite(bool favorite)
{
    if (PresetBrowserController* controller = GetConnectedController())
        controller->SetCurrentPresetFavorite(favorite);
    ShowFavorite();
}

bool BrowserToolbarPreset::IsFavoriteShown() const
{
    const auto* button = dynamic_cast<const Button*>(mFavorite.getComponent());
    return button != nullptr && button->GetToggleState();
}

void BrowserToolbarPreset::ShowFavorite()
{
    auto* button = dynamic_cast<Button*>(mFavorite.getComponent());
    if (button == nullptr || mPresetManager == nullptr)
        return;
    bool favorite = false;
    if (PresetBrowserController* controller = GetConnectedController())
    {
        // The database holds the mark; the loaded preset's copy may be older.
        const std::string path = GetDisplayedPresetPath(*controller);
        favorite = !path.empty() && controller->GetPresetInfoByPath(path).mIsFavorite;
    }
    button->SetToggleState(favorite);
}

void BrowserToolbarPreset::SetFavoriteButton(bool favorite)
{
    if (auto* button = dynamic_cast<Button*>(mFavorite.getComponent()))
        button->SetToggleState(favorite);
    // The keyboard's screen marks a liked preset too.
    if (PresetBrowserController* controller = GetConnectedController())
        controller->RefreshHardwarePresetDisplay(false);
}

} // namespace Quenmar::JuceQuenmarLib

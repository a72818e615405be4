// The menus the browser offers its views: the result list's "Copy To Bank"
// menu and the dialog that makes a new bank from it; the editor's save and
// "save as" command with the dialog that names the new preset.
#include "PresetBrowser/PresetBrowserControllerMenus.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/IBrowserPopups.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetNameOnDisk.h"
#include "PresetBrowser/SaveRequest.h"

#include <algorithm>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kNewBankItem = "+ New Bank";
const char* const kNewBankTitle = "New bank";
/// The icon glyph beside the new-bank dialog's title (U+EA12).
const char* const kNewBankIcon = "\xEE\xA8\x92";
const char* const kCannotCreateTitle = "Cannot create bank";
constexpr int kMaxBankNameLength = 256;
const char* const kBankNameCharacters = ::Quenmar::kAllowedNameCharacters;
const char* const kSaveAsTitle = "Save As";
/// The icon glyph beside the "save as" dialog's title (U+EA1C).
const char* const kSaveAsIcon = "\xEE\xA8\x9C";
const char* const kCannotSaveTitle = "Cannot save preset";

/// Tells the user why a menu's action is refused, when there is a pop-up to tell it in; false.
bool Refuse(IBrowserMessagePopup* message, const std::string& title, const std::string& text)
{
    if (message != nullptr)
        message->ShowError(title, text);
    return false;
}

} // namespace

bool PresetBrowserMenus::TakesAnotherFile(const boost::filesystem::path& presetsRoot,
                                          const PresetDataId& identity)
{
    const boost::filesystem::path file = identity.GetPresetFileUnder(presetsRoot);
    switch (CheckNameOnDisk(file.parent_path().string(), file.filename().string()))
    {
    case NameOnDisk::eFree:
        return false;
    case NameOnDisk::eCaseOnly:
        return true;
    case NameOnDisk::eSameName:
        break;
    }
    return !mHooks.PresetExists(identity, true);
}

std::vector<std::string> PresetBrowserMenus::GetUserBankRows()
{
    std::vector<std::string> banks;
    mModel.GetDatabase().execute("SELECT name FROM Packs WHERE factory = 0",
                                 [&banks](int count, const char* const* values)
                                 {
                                     if (count >= 1 && values[0] != nullptr)
                                         banks.emplace_back(values[0]);
                                 });
    return banks;
}

ContextMenuDescription PresetBrowserMenus::BuildBankMenu(const std::vector<std::string>& paths,
                                                         IBrowserMessagePopup* message,
                                                         IBrowserTextInputPopup* input)
{
    std::vector<ContextMenuItem> items;
    for (const std::string& bank : GetUserBankRows())
        items.push_back({bank, true, false, [this, bank, paths] { mHooks.CopyPresetsToBank(bank, paths); }});
    items.push_back({kNewBankItem, true, false,
                     [this, paths, message, input] { OpenNewBankDialog(paths, message, input); }});
    ContextMenuDescription description = mHooks.CreateContextMenuDescription();
    description.mSubMenus[kCopyToBankMenu] = std::move(items);
    return description;
}

void PresetBrowserMenus::OpenNewBankDialog(const std::vector<std::string>& paths,
                                           IBrowserMessagePopup* message, IBrowserTextInputPopup* input)
{
    if (input == nullptr)
        return;
    input->SetTitle(kNewBankTitle, kNewBankIcon);
    input->SetInputText(kNewBankTitle);
    input->SetInputRestrictions(kMaxBankNameLength, kBankNameCharacters);
    input->SetValidateCallback([this, paths, message](const std::string& name)
                               { return CreateBankFromDialog(name, paths, message); });
    input->ShowInput();
}

bool PresetBrowserMenus::CreateBankFromDialog(const std::string& name, const std::vector<std::string>& paths,
                                              IBrowserMessagePopup* message)
{
    const NameValidity validity = ValidateName(name);
    if (validity != eNameValid)
        return Refuse(message, kCannotCreateTitle, GetNameValidityMessage("bank", validity));
    boost::filesystem::path folder;
    // A bank folder that exists already takes the presets all the same. When
    // the database knows no user bank of that name (a folder made by hand),
    // the copies would otherwise count as factory presets and leave the user
    // folder for the factory one.
    if (!mHooks.CreateBank(name, folder))
    {
        const std::vector<std::string> userBanks = mHooks.GetBankNamesByKey(1);
        if (std::find(userBanks.begin(), userBanks.end(), name) == userBanks.end())
            mModel.AddPack(name, false);
    }
    mHooks.CopyPresetsToBank(name, paths);
    return true;
}

bool PresetBrowserMenus::SaveCurrentPreset(bool saveAs, IBrowserMessagePopup* message,
                                           IBrowserTextInputPopup* input)
{
    SaveRequest request;
    request.mMustSaveAs = saveAs;
    const PresetDataId chosen = mHooks.CheckSaveAllowed(request);
    if (!request.mMustSaveAs)
        return mHooks.SavePresetIntoPart(chosen, static_cast<unsigned>(request.mPartIndex));
    if (input == nullptr)
    {
        PresetLog::Log("preset", LogLevel::Notice,
                       "save as needs a name and this GUI has no text-input pop-up");
        return false;
    }
    // The placeholder of a state that played no preset is no name to offer,
    // nor is the empty name of the sound a new instance starts from: the
    // field offers the name the toolbar shows for both.
    const bool unnamed = chosen.mName.empty() || PresetManager::IsUnnamedState(chosen);
    input->SetTitle(kSaveAsTitle, kSaveAsIcon);
    input->SetInputText(unnamed ? mHooks.GetDefaultPresetName() : chosen.mName);
    input->SetInputRestrictions(kMaxBankNameLength, kBankNameCharacters);
    const int part = request.mPartIndex;
    input->SetValidateCallback([this, chosen, part, message](const std::string& name)
                               { return SaveAsFromDialog(name, chosen, part, message); });
    input->ShowInput();
    return false;
}

bool PresetBrowserMenus::SaveAsFromDialog(const std::string& name, const PresetDataId& source, int partIndex,
                                          IBrowserMessagePopup* message)
{
    NameValidity validity = ValidateName(name);
    if (validity == eNameValid && name == PresetManager::kUnnamedStateName)
        validity = eNameReserved;
    if (validity != eNameValid)
        return Refuse(message, kCannotSaveTitle, GetNameValidityMessage("preset", validity));
    PresetDataId identity = source;
    // A factory preset's bank is no user's to write into: its copy goes to a user bank.
    const bool ownBank =
        !source.mIsFactory && !source.mPack.empty() && !PresetManager::IsUnnamedState(source);
    identity.mName = name;
    identity.mPack = ownBank ? source.mPack : kSaveAsBank;
    identity.mIsFactory = false;
    // The file is named after the identity as saving completes it.
    PresetDataId written = identity;
    IPresetManager* manager = mHooks.GetPresetManager();
    if (manager != nullptr)
    {
        try
        {
            written = PresetData::MakeSaveInfo(
                          identity, manager->GetCurrentPreset(), static_cast<unsigned>(partIndex),
                          static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId))
                          .mId;
        }
        catch (const std::out_of_range&)
        {
            // No such part: SavePresetIntoPart refuses it below.
        }
    }
    if (manager != nullptr && TakesAnotherFile(manager->GetPresetsRoot(), written))
        return Refuse(message, kCaseOverwriteTitle, kCaseOverwriteMessage);
    if (!mHooks.SavePresetIntoPart(identity, static_cast<unsigned>(partIndex)))
        return Refuse(message, kCannotSaveTitle, "The preset \"" + name + "\" could not be written.");
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

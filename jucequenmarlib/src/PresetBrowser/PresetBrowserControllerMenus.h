#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/ContextMenuDescription.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IBrowserMessagePopup;
class IBrowserTextInputPopup;
class IPresetManager;
struct SaveRequest;

/// The browser operations the menus and their dialogs run, through the
/// browser's hooks.
class IMenuHooks
{
public:
    virtual ContextMenuDescription CreateContextMenuDescription() = 0;
    virtual bool PresetExists(const PresetDataId& id, bool testFactory) = 0;
    virtual std::vector<std::string> GetBankNamesByKey(int factoryChoice) = 0;
    virtual bool CreateBank(const std::string& bank, boost::filesystem::path& folder) = 0;
    virtual void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths) = 0;
    virtual PresetDataId CheckSaveAllowed(SaveRequest& request) = 0;
    virtual bool SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex) = 0;
    virtual std::string GetDefaultPresetName() const = 0;
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;

protected:
    ~IMenuHooks() = default;
};

/// The menus the browser offers its views: the result list's "Copy To Bank"
/// menu and the dialog that makes a new bank from it; the editor's save and
/// "save as" command with the dialog that names the new preset. A menu's
/// entries and a dialog's confirmation call back into this object: the
/// views show them only while the browser lives.
class PresetBrowserMenus
{
public:
    static constexpr const char* kCopyToBankMenu = "Copy To Bank";
    static constexpr const char* kSaveAsBank = "User";

    PresetBrowserMenus(PresetBrowserModel& model, IMenuHooks& hooks) : mModel(model), mHooks(hooks) {}

    bool TakesAnotherFile(const boost::filesystem::path& presetsRoot, const PresetDataId& identity);
    ContextMenuDescription BuildBankMenu(const std::vector<std::string>& paths, IBrowserMessagePopup* message,
                                         IBrowserTextInputPopup* input);
    bool CreateBankFromDialog(const std::string& name, const std::vector<std::string>& paths,
                              IBrowserMessagePopup* message);
    bool SaveCurrentPreset(bool saveAs, IBrowserMessagePopup* message, IBrowserTextInputPopup* input);
    bool SaveAsFromDialog(const std::string& name, const PresetDataId& source, int partIndex,
                          IBrowserMessagePopup* message);

private:
    void OpenNewBankDialog(const std::vector<std::string>& paths, IBrowserMessagePopup* message,
                           IBrowserTextInputPopup* input);
    /// The user banks' rows, in the order the database gives them.
    std::vector<std::string> GetUserBankRows();

    PresetBrowserModel& mModel;
    IMenuHooks& mHooks;
};

} // namespace Quenmar::JuceQuenmarLib

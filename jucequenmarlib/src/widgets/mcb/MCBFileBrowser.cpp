#include "widgets/mcb/MCBFileBrowser.h"

#include <chrono>
#include <system_error>

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetSaving.h"
#include "Samples/ISamplesManager.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace fs = std::filesystem;
using namespace MultiColumnBrowser;

constexpr const char* kSaveAsTitle = "Save As";
constexpr const char* kReplaceTitle = "Save";
constexpr const char* kAddFolderTitle = "User Folder Error";
constexpr const char* kRefusedFolder =
    "Hard drives cannot be added as a user folder.\nOnly folders containing audio files can be added.";
constexpr const char* kRemoveFolderTitle = "Remove Folder";
constexpr const char* kRemoveFolderQuestion =
    "Are you sure you want to remove this folder (it will not be deleted from the disk) ?";
/// The question before a save replaces a file, around the name the user typed.
std::string ReplaceQuestion(const std::string& name)
{
    return "File '" + name + "' already exists. Do you want to replace it?";
}
/// Stands for the list file when only its folder is wanted.
constexpr const char* kUserDataProbe = "folders.json";
constexpr const char* kDefaultProduct = "tarvex";

std::optional<std::string> OptionalText(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                        const char* name, DeclarativeUI::SShared& shared)
{
    const XMLUtils::Attribute* found = XMLUtils::FindAttribute(name, &node, style);
    if (found == nullptr)
        return std::nullopt;
    return shared.ResolveConstants(std::string(found->value(), found->value_size()));
}

/// The per-user data folder of this product: where the user's own files go.
fs::path UserDataRoot()
{
    std::string product = Resources::GetInstance().GetProductName();
    if (product.empty())
        product = kDefaultProduct;
    return MCBUserFolderList::UserDataFile(product, kUserDataProbe).parent_path();
}

} // namespace

MCBFileBrowser::MCBFileBrowser(const std::string& name, Settings settings, const ParamListArgs& args,
                               MCBFileTreeConfig config, MCBUserFolderList folders, fs::path saveFolder)
    : IMCBBrowser(name, std::move(settings), args), mSaveFolder(std::move(saveFolder))
{
    SetModel(std::make_unique<FileModel>(GetSettings().mOptions, static_cast<Model::Output&>(*this),
                                         std::move(config), std::move(folders), name));
    GetModel().SetTreeRules(GetSettings().mRules);
}

std::unique_ptr<MCBFileBrowser> MCBFileBrowser::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    ParamListArgs args = BindParams(node, name, shared, {});
    Settings settings = ReadSettings(node, shared);

    MCBFileTreeAttributes attributes;
    attributes.mComponentName = name;
    attributes.mUsesSampleFolder =
        XMLUtils::GetBoolAttribute("uses-sample-folder", &node, style, false, constants);
    const std::string userFoldersFile =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("user-folders-file", &node, style, ""));
    attributes.mRootFolderName = XMLUtils::GetRequiredAttribute(shared, "root-folder", &node, style, "");
    attributes.mExtensions = OptionalText(node, style, "extensions", shared);
    attributes.mWildcards = OptionalText(node, style, "wildcards", shared);
    attributes.mIgnoreFolder =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("ignore-folder", &node, style, ""));
    attributes.mUsesFactoryUserPath = settings.mUsesFactoryUserPath;
    const bool createUserDirectory =
        XMLUtils::GetBoolAttribute("create-user-directory", &node, style, false, constants);

    fs::path root = fs::u8path(shared.GetResourceFolder());
    if (attributes.mUsesSampleFolder && shared.GetSamplesManager() != nullptr)
        root = fs::u8path(shared.GetSamplesManager()->GetSamplesFolder());
    MCBFileTreeConfig config = MCBFileTree::MakeConfig(attributes, root);
    fs::path saveFolder;
    if (createUserDirectory && attributes.mUsesFactoryUserPath)
    {
        // The user's own files live in the per-user data folder, never in the installed resources.
        config.mUserRootFolder = UserDataRoot();
        saveFolder = MCBFileTree::CreateUserSaveFolder(config);
    }
    const fs::path listFile = userFoldersFile.empty() ? fs::path() : UserDataRoot() / userFoldersFile;
    auto browser = std::make_unique<MCBFileBrowser>(name, std::move(settings), args, std::move(config),
                                                    MCBUserFolderList(listFile, userFoldersFile), saveFolder);
    browser->SetShared(&shared);
    return browser;
}

void MCBFileBrowser::BeforeRefresh()
{
    GetFileModel().SetSelection(BoundSelection());
}

MCBFileBrowser::FileModel::Selection MCBFileBrowser::BoundSelection() const
{
    FileModel::Selection selection;
    const int pathParam = ParamId(kSelectedItem);
    const int nameParam = ParamId(kSelectedItemName);
    selection.mPathBound = pathParam != kNoParam;
    if (selection.mPathBound)
        selection.mPath = ParamText(pathParam);
    selection.mNameBound = nameParam != kNoParam;
    if (selection.mNameBound)
        selection.mName = ParamText(nameParam);
    selection.mDefaultItem = GetSettings().mDefaultItem;
    selection.mDummyItem = GetSettings().mRules.mDummyItem;
    return selection;
}

bool MCBFileBrowser::IsSoundDesignMode() const
{
    const std::string& dataRoot = Resources::GetInstance().GetProgramDataPath();
    if (dataRoot.empty())
        return false;
    return InternalModeFlags(boost::filesystem::path(dataRoot) / Resources::kMakerFolder).mSoundDesignMode;
}

IMCBBrowser::ItemInfo MCBFileBrowser::GetItemInfo(std::size_t listIndex, long row) const
{
    GetFileModel().SetSoundDesignMode(IsSoundDesignMode());
    const FileModel::ItemInfo info = GetFileModel().GetItemInfo(listIndex, row);
    return {info.mFactory, info.mLeaf, info.mRemovable, info.mName};
}

void MCBFileBrowser::UpdateViewFromModel(int paramId)
{
    if (paramId != ParamId(kSelectedItem))
        return IMCBBrowser::UpdateViewFromModel(paramId);
    if (IsWritingParams())
        return;
    BeforeRefresh();
    GetFileModel().OnSelectedPathChanged(ParamText(paramId));
    SyncLists();
}

void MCBFileBrowser::InitAfterAllGUILoaded()
{
    IMCBBrowser::InitAfterAllGUILoaded();
    if (GetShared() == nullptr)
        return;
    mTextInput = GetShared()->GetRequiredComponentAs<ITextInputPopup>(kTextInputName, "", "");
}

// ---- Saving -------------------------------------------------------------------------------------

bool MCBFileBrowser::WriteFile(const std::string& path)
{
    // Whoever listens writes the file; no listener, or no file afterwards, is no save.
    const auto writer = [this](const std::string& target)
    {
        if (!mSaveFileSignal || mSaveFileSignal->empty())
            return false;
        (*mSaveFileSignal)(target);
        std::error_code error;
        return fs::is_regular_file(fs::u8path(target), error);
    };
    // Chosen by its name alone, the saved file is found again by the name it is given here.
    // A bound path stays as it is: the selection follows it.
    if (ParamId(kSelectedItem) == kNoParam && ParamId(kSelectedItemName) != kNoParam)
        WriteText(ParamId(kSelectedItemName), fs::u8path(path).stem().u8string(), false);
    GetFileModel().SetSelection(BoundSelection());
    const bool saved = GetFileModel().Save(path, writer);
    SyncLists();
    return saved;
}

bool MCBFileBrowser::SaveSelected()
{
    const std::optional<std::string> target = GetFileModel().SaveSelectedTarget();
    return target && WriteFile(*target);
}

void MCBFileBrowser::SaveAs()
{
    if (mSaveFolder.empty())
    {
        QUENMAR_LOG("init", LogLevel::Debug, "User folder is none. Can't save file.");
        return;
    }
    if (mTextInput == nullptr)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "[MCBFileBrowser] Save As needs the text input pop-up");
        return;
    }
    const juce::Component::SafePointer<MCBFileBrowser> self(this);
    const TreeNode* selected = GetModel().GetSelectedNode();
    mTextInput->SetTitle(kSaveAsTitle, IMessagePopup::kSaveIcon);
    // The shared prompt may still hold an earlier user's message.
    mTextInput->SetMessage("");
    mTextInput->SetInputText(selected != nullptr ? std::string(selected->GetDisplayName()) : std::string());
    mTextInput->SetInputRestrictions(static_cast<int>(MCBFileSaving::kMaxNameLength),
                                     MCBFileSaving::kAllowedNameCharacters);
    mTextInput->SetValidateCallback(
        [self](const std::string& text)
        {
            MCBFileBrowser* browser = self.getComponent();
            return browser == nullptr || browser->OnSaveAsValidated(text);
        });
    mTextInput->SetCancelCallback(nullptr);
    mTextInput->ShowInput();
}

bool MCBFileBrowser::OnSaveAsValidated(const std::string& name)
{
    const std::optional<std::string> target =
        MCBFileSaving::SaveAsTarget(mSaveFolder, name, GetFileModel().GetConfig().mExtensions);
    if (!target)
        return false;
    if (MCBFileSaving::NeedsConfirmation(*target))
        ConfirmThenSave(*target, name);
    else if (WriteFile(*target))
        EmitOwnSignal(Model::kItemNameChanged, name);
    return true;
}

void MCBFileBrowser::ConfirmThenSave(const std::string& path, const std::string& name)
{
    IMessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        // Without a way to ask, an existing file is never replaced.
        QUENMAR_LOG("gui", LogLevel::Error,
                    "[MCBFileBrowser] Not replacing \"" + path + "\": no message pop-up to confirm with");
        return;
    }
    AskOkCancel(
        popup, *this, kReplaceTitle, ReplaceQuestion(name),
        [this, path]
        {
            WriteFile(path);
            return true;
        },
        IMessagePopup::kSave);
}

void MCBFileBrowser::ShowMessage(const std::string& title, const std::string& message)
{
    if (IMessagePopup* popup = GetMessagePopup())
        ShowPopupNotice(*popup, IMessagePopup::kInfo, title, message);
}

void MCBFileBrowser::RequestRemove(TreeNode* node)
{
    // A row of no file of its own has nothing to remove: nothing is asked.
    if (node == nullptr || !FileModel::IsOnDisk(*node))
        return;
    const auto* file = static_cast<const MultiColumnBrowser::MCBFileBrowserTreeNode*>(node);
    if (!file->mInUserFolder)
        return IMCBBrowser::RequestRemove(node);
    // Only a listed user folder itself leaves the browser; what lies in it is the user's own.
    const MCBUserFolderList& folders = GetFileModel().GetUserFolders();
    if (node->GetDepth() == 0 && folders.Find(fs::u8path(node->GetFullPath())) != folders.GetFolders().end())
        AskToRemove(node, kRemoveFolderTitle, kRemoveFolderQuestion, true);
}

// ---- User folders -------------------------------------------------------------------------------

void MCBFileBrowser::AddUserFolder(const std::string& path)
{
    const MCBUserFolderList::AddResult result = GetFileModel().AddUserFolderDeferred(path);
    if (result == MCBUserFolderList::AddResult::Refused)
        ShowMessage(kAddFolderTitle, kRefusedFolder);
    if (result != MCBUserFolderList::AddResult::Added)
        return;
    // A big folder takes long to read: the message thread only takes the finished tree,
    // unless the browser read the disk itself meanwhile (that tree is as new or newer).
    const std::uint64_t readings = GetFileModel().GetTreeReadings();
    mScan.Start(MCBFileTree::BuildAsync(GetFileModel().NextTreeConfig()),
                [this, readings, path](PendingScan::Tree tree)
                {
                    if (GetFileModel().GetTreeReadings() != readings)
                        return;
                    BeforeRefresh();
                    try
                    {
                        GetFileModel().RefreshWith(std::move(tree));
                    }
                    catch (const std::exception&)
                    {
                        // Taken in by a timer: nothing may leave it. The tree keeps what was built.
                        MCBUserFolderList::LogRefusedAdd(getName().toStdString(), path, "AddUserFolder",
                                                         __LINE__);
                        ShowMessage(kAddFolderTitle, kRefusedFolder);
                    }
                    SyncLists();
                });
}

void MCBFileBrowser::PendingScan::Start(std::future<Tree> scan, std::function<void(Tree)> done)
{
    mScan = std::move(scan);
    mDone = std::move(done);
    startTimer(kPollMs);
}

MCBFileBrowser::PendingScan::~PendingScan()
{
    stopTimer();
    // The worker holds nothing of ours: its tree is dropped when it ends.
    if (mScan.valid())
        mScan.wait();
}

void MCBFileBrowser::PendingScan::timerCallback()
{
    if (!mScan.valid() || mScan.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    stopTimer();
    Tree tree = mScan.get();
    if (mDone)
        mDone(std::move(tree));
}

void MCBFileBrowser::RemoveUserFolder(const std::string& path)
{
    BeforeRefresh();
    GetFileModel().RemoveUserFolder(path, true);
    SyncLists();
}

// ---- Signals and slots --------------------------------------------------------------------------

bool MCBFileBrowser::CreateSignal(const std::string& name)
{
    if (name != kSaveFile)
        return IMCBBrowser::CreateSignal(name);
    if (!mSaveFileSignal)
    {
        mSaveFileSignal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
        RegisterSignal<const std::string&>(name, mSaveFileSignal.get());
    }
    return true;
}

bool MCBFileBrowser::CreateSlot(const std::string& name)
{
    const std::pair<const char*, std::function<void()>> plain[] = {
        {"SaveAs", [this] { SaveAs(); }},
        {"Save", [this] { SaveSelected(); }},
        {"DeletePreSelected", [] {}},
    };
    for (const auto& [slotName, action] : plain)
        if (name == slotName)
        {
            RegisterSlot<>(name, std::function<void()>(action));
            return true;
        }
    const std::pair<const char*, std::function<void(const std::string&)>> withText[] = {
        {"AddUserFolder", [this](const std::string& path) { AddUserFolder(path); }},
        {"RemoveUserFolder", [this](const std::string& path) { RemoveUserFolder(path); }},
    };
    for (const auto& [slotName, action] : withText)
        if (name == slotName)
        {
            RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(action));
            return true;
        }
    return IMCBBrowser::CreateSlot(name);
}

} // namespace Quenmar::JuceQuenmarLib

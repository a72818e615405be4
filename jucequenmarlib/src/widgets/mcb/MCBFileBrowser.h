#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>

#include "DeclarativeCore/BuilderConstants.h"
#include "MultiColumnBrowser/MCBFileBrowserModel.h"
#include "widgets/mcb/IMCBBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

class ITextInputPopup;

/// The multi-column browser of files on disk ("MCBFileBrowser"): the top
/// level merges a factory and a user folder (or lists one folder), followed
/// by the folders the user added. The chosen file's path and name go to the
/// bound text parameters, and a change of the bound path selects the file.
/// It writes no file content: saving emits "SaveFile" with the target path
/// and whoever listens writes it. Message thread only.
class MCBFileBrowser : public IMCBBrowser
{
public:
    using FileModel = MultiColumnBrowser::MCBFileBrowserModel;

    static constexpr const char* kSaveFile = "SaveFile";
    static constexpr const char* kTextInputName = DeclarativeUI::kTextInputPopupName.data();

    MCBFileBrowser(const std::string& name, Settings settings, const ParamListArgs& args,
                   MultiColumnBrowser::MCBFileTreeConfig config,
                   MultiColumnBrowser::MCBUserFolderList folders, std::filesystem::path saveFolder);

    /// The creator of "MCBFileBrowser".
    static std::unique_ptr<MCBFileBrowser> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    ItemInfo GetItemInfo(std::size_t listIndex, long row) const override;
    /// Read from its marker file in the maker's data folder at each call, so that
    /// switching the mode needs no restart.
    bool IsSoundDesignMode() const override;
    void UpdateViewFromModel(int paramId) override;
    void InitAfterAllGUILoaded() override;
    /// A listed user folder is asked about and leaves the list (never the disk);
    /// nothing else inside a user folder is removed from here, and nothing that
    /// is no file or folder of the disk (the dummy item) anywhere.
    void RequestRemove(TreeNode* node) override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    /// Saves over the selected file; false when nothing is selected or nothing was written.
    bool SaveSelected();
    /// Asks for a name and saves it into the user's save folder.
    void SaveAs();
    /// The typed name of Save As: false keeps the prompt open.
    bool OnSaveAsValidated(const std::string& typed);
    /// Hands the path to the "SaveFile" listeners and rebuilds the tree; true when the file
    /// was written. Bound by its name alone, the selection takes the file's name first.
    bool WriteFile(const std::string& path);
    void AddUserFolder(const std::string& path);
    void RemoveUserFolder(const std::string& path);

    FileModel& GetFileModel() const { return static_cast<FileModel&>(GetModel()); }

private:
    /// Asks before the save replaces the file; the question names it as the user typed it.
    void ConfirmThenSave(const std::string& path, const std::string& name);
    void ShowMessage(const std::string& title, const std::string& message);
    void BeforeRefresh() override;
    FileModel::Selection BoundSelection() const;

    /// Waits on the message thread for a tree read on a worker, then hands it over.
    class PendingScan : private juce::Timer
    {
    public:
        static constexpr int kPollMs = 20;
        using Tree = std::unique_ptr<MultiColumnBrowser::MCBFileBrowserTreeNode>;
        void Start(std::future<Tree> scan, std::function<void(Tree)> done);
        ~PendingScan() override;

    private:
        void timerCallback() override;
        std::future<Tree> mScan;
        std::function<void(Tree)> mDone;
    };

    std::filesystem::path mSaveFolder;
    PendingScan mScan;
    ITextInputPopup* mTextInput = nullptr;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSaveFileSignal;
};

} // namespace Quenmar::JuceQuenmarLib

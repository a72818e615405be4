#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/combobox/ComboboxView.h"
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class IMessagePopup;
class ITextInputPopup;

/// A combo box that chooses a file among the files of configured folders:
/// its face shows the current file's name, its menu lists the folders' files
/// and the save, save as, delete and open commands. It never writes a file:
/// saving emits "SaveFile" with the target path, and only for a target inside
/// one of its writable folders (the current path may come from a preset
/// parameter). Message thread only.
class MiniFileBrowser : public ComboboxView
{
public:
    enum EntryType : std::int32_t
    {
        kFolder = 0,
        kSeparator = 1,
        kSave = 2,
        kSaveAs = 3,
        kDelete = 4,
        kOpen = 5,
    };
    enum FolderFlags : std::int32_t
    {
        kReadOnly = 1,
        kCreateIfMissing = 2,
        kHidden = 4,
    };
    struct Entry
    {
        std::int32_t type = kFolder;
        std::string text;
        std::string extension;
        std::int32_t flags = 0;
    };

    static constexpr int kMaxNameLength = 32;
    static constexpr const char* kNameCharacters = ::Quenmar::kAllowedNameCharacters;
    static constexpr const char* kDefaultFileName = "Default";

    explicit MiniFileBrowser(const std::string& name);
    ~MiniFileBrowser() override;

    /// The creator of "mini_file_browser" (a controlled browser when a parameter is bound).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// The lower-cased extensions of a ";" list (".wav;AIF" gives ".wav", "").
    static std::vector<std::string> ParseExtensions(const std::string& list);
    /// The extension of a name's last element, from its last dot on, lower case.
    static std::string ReduceExtension(const std::string& text);

    // ---- Commands ---------------------------------------------------------------------------

    virtual void SaveCurrentFile();
    virtual void SaveAs(const std::string& extension);
    virtual void SelectFile(const std::string& path);
    virtual void DeleteCurrentFile();
    virtual void OpenFileChooser();
    virtual void DisplayFileName(const std::string& text);

    void SetCurrentFile(const std::string& path);
    void RefreshFileList();
    /// Adds the folder's accepted files to the file set (and, with a menu, as items).
    void ScanFolder(const std::string& folder, juce::PopupMenu* menu);
    void AddFolderToMenu(const Entry& entry, juce::PopupMenu& menu);
    /// The typed name of "Save As": false keeps the pop-up open.
    bool OnSaveAsValidated(const std::string& text, const std::string& extension, const std::string& folder);
    /// "prev", "next", or a file name looked for in the folders.
    void SetFile(const std::string& text);
    void SetFilePath(const std::string& path);
    void ResetFileName();

    /// Whether SaveAs can ask for a name: a text input pop-up and a writable folder were found.
    bool CanSaveAs() const;
    /// Whether the path, links and ".." resolved, lies in a folder that is not read-only.
    bool IsInsideWritableFolder(const std::string& path) const;
    /// The menu of a press, as it would be shown.
    juce::PopupMenu BuildMenu();

    // ---- Widget hooks -----------------------------------------------------------------------

    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded() override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    void PaintMidiLearnOverlay(juce::Graphics&) override {}

protected:
    void ShowName(const std::string& text);
    void Emit(boost::signals2::signal<void(const std::string&)>* signal, const std::string& text);
    void ReadBrowserAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

private:
    void ReadEntries(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    bool HasEntry(std::int32_t type) const;
    const Entry* WritableFolder() const;
    bool CurrentFileIsDeletable() const;
    void Step(int direction);
    void AskToReplace(const std::string& text, const std::string& path);
    void RemoveCurrentFile();

    int mMaxNameLength = kMaxNameLength;
    std::vector<Entry> mEntries;
    std::set<std::string> mFileSet;
    std::vector<std::string> mExtensions;
    ITextInputPopup* mTextInput = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    std::string mCurrentPath;
    std::string mEmptySelectionText;
    DeclarativeUI::SShared* mShared = nullptr;
    std::unique_ptr<juce::FileChooser> mChooser;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFileNameChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFileNameWithExtensionChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFilePathChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSaveFile;
};

/// The browser tied to data parameters: "file-path" takes the chosen file's
/// path and drives the current file, "file-name" takes the shown name.
class MiniFileBrowserControlled : public MiniFileBrowser,
                                  public DeclarativeUI::SmartViewOwner,
                                  public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr std::size_t kFilePathRole = 0;
    static constexpr std::size_t kFileNameRole = 1;

    MiniFileBrowserControlled(const std::string& name, const ParamListArgs& args);

    void SelectFile(const std::string& path) override;
    void DisplayFileName(const std::string& text) override;
    void UpdateViewFromModel(int paramId) override;

    int GetFilePathParam() const { return GetParamList()[kFilePathRole]; }
    int GetFileNameParam() const { return GetParamList()[kFileNameRole]; }

    friend class MiniFileBrowser;
};

} // namespace Quenmar::JuceQuenmarLib

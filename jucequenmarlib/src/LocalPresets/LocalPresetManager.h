#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class SShared;
}

namespace Quenmar::JuceQuenmarLib
{

/// The "localpresetmanager" action: saves and loads the values of a block of
/// parameters (the parameters behind some controls of a module) as small XML
/// files, beside the instrument's own presets. The presets live in the
/// "Factory" and "User" folders of the action's folder; both are listed at
/// creation and after every save and delete. Each declared target is a group
/// of controls and parameters; loads and saves name their target. Buttons
/// step through the presets with the slots, widgets (GuiHandler) show the
/// lists. Message thread only.
class LocalPresetManager : public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals
{
public:
    /// A widget that shows an action's presets. The action links it at
    /// creation; either side clears the other's link when it goes first.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler();
        /// The name shown for a target changed (a load, a save, or its name parameter).
        virtual void PresetNameChanged(unsigned /*target*/, const std::string& /*name*/) {}

        /// The action this widget serves; null until linked.
        LocalPresetManager* mLocalPresetManager = nullptr;
    };

    /// The codes of GetLastError.
    enum ErrorCode : int
    {
        kNoError = 0,
        kCannotLoadOrSaveParameters = 1,
        kFileNotFound = 2,
        kCannotOpenFile = 3,
        kCorruptedFile = 4,
        kCannotReadFile = 5,
        kPresetExists = 6,
        kCannotCreateFile = 7,
        kInvalidFileName = 8,
        kCannotWriteFile = 9,
        kFactoryPresetRemoval = 10,
    };

    static constexpr const char* kLogCategory = "Local Preset Manager";
    static constexpr const char* kLoadingSignal = "LocalPresetLoading";
    static constexpr const char* kFactoryFolder = "Factory";
    static constexpr const char* kUserFolder = "User";

    /// One control (all its parameters) or, without control, one parameter.
    struct TargetEntry
    {
        DeclarativeUI::IViewControlled* control = nullptr;
        int paramId = -1;
    };
    using Target = std::vector<TargetEntry>;

    /// Builds the action from its element (see the builder's action tags).
    /// Declaration errors raise CException.
    static std::unique_ptr<LocalPresetManager> Create(const rapidxml::xml_node<>& node,
                                                      const std::string& name, IPresetManager* presetManager,
                                                      DeclarativeUI::SShared& registry);

    /// Bound to every parameter of the targets and their name parameters.
    LocalPresetManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, IPresetManager* presetManager,
                       std::vector<Target> targets, std::vector<int> presetNameParamIds);
    ~LocalPresetManager() override;

    // ---- Operations (preset indexes: factory presets first, then user presets) ----

    bool LoadPreset(unsigned preset, unsigned target);
    /// Writes the target's values into User/<name>.<extension>. A name may
    /// hold one subfolder ("Sub/name") that exists; nothing that leaves the
    /// User folder is accepted.
    bool SavePreset(const std::string& name, unsigned target, bool failIfExisting);
    bool DeletePreset(unsigned preset);
    void RefreshPresetLists();
    /// Empty (code 2 or 4) when the index names no file.
    std::string GetPresetPathFromIdx(unsigned preset);
    /// The listed name; with subfolders shown, without its subfolder.
    std::string GetPresetNameFromIdx(unsigned preset);
    void SetTargetPresetName(unsigned target, const std::string& name);
    std::string GetErrorText() const;

    /// The file's "rootnode" (null, logged, on failure); text must outlive document.
    rapidxml::xml_node<>* OpenPreset(std::string path, rapidxml::xml_document<>& document, std::string& text);
    bool IsPresetValid(const rapidxml::xml_node<>* root, int& count);
    bool IsFactory(const rapidxml::xml_node<>* root);
    bool InitParamIdsFromTarget(unsigned target);

    void UpdateViewFromModel(int paramId) override;

    // ---- State the handlers read ----------------------------------------------------

    const std::vector<std::string>& GetFactoryPresets() const { return mFactoryPresets; }
    const std::vector<std::string>& GetUserPresets() const { return mUserPresets; }
    std::size_t GetPresetCount() const { return mFactoryPresets.size() + mUserPresets.size(); }
    const std::vector<std::string>& GetTargetPresetNames() const { return mTargetPresetNames; }
    std::size_t GetTargetCount() const { return mTargets.size(); }
    unsigned GetCurrentTarget() const { return mCurrentTarget; }
    unsigned GetCurrentPreset() const { return mCurrentPreset; }
    int GetLastError() const { return mLastError; }
    const std::filesystem::path& GetFolder() const { return mFolder; }
    const std::string& GetExtension() const { return mExtension; }
    const std::vector<GuiHandler*>& GetHandlers() const { return mHandlers; }
    const std::string& GetSamplesFolder() const { return mSamplesFolder; }
    bool IsLoading() const { return mLoading; }

    /// A handler leaves the list when it is destroyed.
    void AddHandler(GuiHandler& handler);
    void RemoveHandler(GuiHandler& handler);

    // ---- Settings read from the declaration --------------------------------------------

    void SetExtension(const std::string& extension) { mExtension = extension; }
    /// Makes the folder with its "Factory" and "User" subfolders, then lists them.
    void SetUpFolder(const std::filesystem::path& folder);
    void SetHistoryDescription(const std::string& text) { mHistoryDescription = text; }
    void SetShowSubfolders(bool show) { mShowSubfolders = show; }
    void SetSaveOnlyShownTargets(bool only) { mSaveOnlyShownTargets = only; }
    void SetSaveAllTargets(bool all) { mSaveAllTargets = all; }
    void SetReverseUndo(bool reverse) { mReverseUndo = reverse; }
    void SetVerboseSave(bool verbose) { mVerboseSave = verbose; }
    void SetPrioritaryParam(int index) { mPrioritaryParam = index; }
    void SetSamplesFolder(const std::string& folder) { mSamplesFolder = folder; }

private:
    struct ListedParam
    {
        int paramId = -1;
        bool shown = true;
    };
    /// One "param" element of a file: the list position it applies to and its text.
    struct ReadValue
    {
        int index = 0;
        std::string text;
    };

    void RegisterSignalsAndSlots();
    void LoadRelative(int step);
    void LoadFromSlot(int preset);
    bool RunLoad(unsigned preset, unsigned target);
    bool ReadValues(const rapidxml::xml_node<>& root, int count, const std::string& path,
                    std::vector<ReadValue>& values);
    void ApplyValue(std::size_t entry, const ReadValue& value);
    void ResetUncovered(std::size_t covered);
    void AppendControlParams(DeclarativeUI::IViewControlled& control, bool shown);
    bool IsUsable(const ListedParam& param) const;
    bool WriteDocument(const std::filesystem::path& file);
    void AddParamElement(rapidxml::xml_document<>& document, rapidxml::xml_node<>& root, std::size_t index);
    std::string ValueText(DeclarativeUI::IParameterController& controller) const;
    void ScanFolder(const std::filesystem::path& folder, const std::string& prefix,
                    std::vector<std::string>& names) const;
    void ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names,
                    bool defaultFirst) const;

    IPresetManager* mPresetManager;
    std::vector<Target> mTargets;
    std::vector<int> mPresetNameParamIds;
    std::vector<std::string> mTargetPresetNames;
    std::string mExtension;
    std::filesystem::path mFolder;
    std::string mHistoryDescription;
    bool mShowSubfolders = false;
    bool mSaveOnlyShownTargets = false;
    bool mSaveAllTargets = false;
    bool mReverseUndo = false;
    bool mVerboseSave = false;
    bool mLoading = false;
    std::vector<ListedParam> mParamList;
    int mPrioritaryParam = -1;
    std::vector<std::string> mFactoryPresets;
    std::vector<std::string> mUserPresets;
    int mLastError = kNoError;
    std::vector<GuiHandler*> mHandlers;
    unsigned mCurrentTarget = 0;
    unsigned mCurrentPreset = 0;
    std::string mSamplesFolder;
    boost::signals2::signal<void(int)> mLoadingSignal;
};

/// Whether a preset name typed by the user stays inside the User folder: a
/// plain file name, or one subfolder and a file name ("Sub/name"), without
/// "." or ".." parts, backslashes, drive or root.
bool IsSafeLocalPresetName(const std::string& name);

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
class IParameterController;
} // namespace DeclarativeUI

class IPresetManager;
class IUndoSystem;

/// Stores and recalls a small declared group of parameters (a mini preset) in
/// an XML file of its own: loads a file when its path parameter changes or a
/// slot names it, saves the group through a slot; a load may be one undo
/// step. Files are read and written only inside the resources and samples
/// folders. Errors go to the GUI's message popup. Message thread only.
class MiniPresetManager : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots
{
public:
    enum Status : int
    {
        kSuccess = 0,
        kOpenFailure = 2,
        kCorrupted = 3,
        kDocumentFailure = 4,
        kWriteFailure = 5,
    };
    enum class PathKind
    {
        kUnchanged,
        kSampleFolder,
        kResourcesFolder,
    };

    struct SaveCondition
    {
        int paramId = -1;
        /// The accepted value names of that discrete parameter.
        std::vector<std::string> values;
    };
    struct MiniPresetParam
    {
        std::string key;
        int paramId = -1;
        /// Those of every enclosing "condition", outermost first.
        std::vector<SaveCondition> conditions;
    };
    struct Settings
    {
        int loadParamId = -1;
        int presetLoadingParamId = -1;
        std::vector<MiniPresetParam> params;
        std::string resourcesFolder;
        std::string sampleFolder;
        bool dontReload = false;
        bool undoRedoTransaction = false;
        bool reversedUndo = true;
        DeclarativeUI::SmartComponent* root = nullptr;
        IPresetManager* presetManager = nullptr;
    };

    static constexpr const char* kRootElement = "rootnode";
    static constexpr const char* kVersionElement = "instrument_version";
    static constexpr const char* kParamElement = "param";
    /// Path data values are cut to this many bytes.
    static constexpr std::size_t kMaxPathBytes = 256;

    /// A load parameter that is no data parameter raises CException.
    MiniPresetManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                      Settings settings);
    ~MiniPresetManager() override;

    /// The creator of "mini_preset_manager". Faults raise CException.
    static std::unique_ptr<MiniPresetManager>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// Loads the file (an empty path does nothing); an undo step when asked.
    void LoadFromPath(const std::string& path, PathKind kind);
    /// The worst status of the file's entries; the path is kept as the current
    /// one only when the file was read.
    int ReadFile(const std::string& path);
    int ReadAndNotifyValue(const std::string& key, const std::string& valueText);
    int SaveInternal(const std::string& path);
    /// Shows the message of a failure status in the GUI's message popup.
    void ShowError(int status, const std::string& path);
    /// The message of a failure status; empty for the others.
    static std::string ErrorMessage(int status, const std::string& path);

    void UpdateViewFromModel(int paramId) override;

    const std::string& GetCurrentPath() const { return mCurrentPath; }
    const std::vector<MiniPresetParam>& GetParams() const { return mParams; }
    /// The message last shown (or that would have been, without a popup).
    const std::string& GetLastError() const { return mLastError; }

private:
    std::string ValueToText(const DeclarativeUI::IParameterController& controller) const;
    bool AreConditionsMet(const MiniPresetParam& param) const;
    /// The full path of a slot's file, empty when it leaves the presets folders.
    std::string FullPath(const std::string& path, PathKind kind) const;
    bool IsInsidePresetFolders(const std::string& path) const;
    void SetPresetLoading(float value);
    void ResetMembers();
    IUndoSystem* UndoSystem() const;

    int mLoadParamId;
    int mPresetLoadingParamId;
    std::vector<MiniPresetParam> mParams;
    std::string mResourcesFolder;
    std::string mSampleFolder;
    std::string mCurrentPath;
    bool mDontReload;
    bool mUndoRedoTransaction;
    bool mReversedUndo;
    DeclarativeUI::SmartComponent* mRoot;
    IPresetManager* mPresetManager;
    DeclarativeUI::SmartComponent* mMessagePopup = nullptr;
    std::string mLastError;
    /// The undo history may outlive the GUI: its entries check this first.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib

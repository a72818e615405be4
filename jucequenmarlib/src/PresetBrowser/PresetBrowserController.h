#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistController;
class IPresetManager;

/// The preset browser's controller as the plug-in front end uses it so far:
/// the browser's model (the preset database, opened first and closed last),
/// the browser's mode and views that the plug-in state keeps, the playlists
/// it reaches, the population steps of the tag mirror and the descriptions,
/// and loading a preset file through the preset manager. The filters and the
/// views come with the browser itself.
///
/// Threads: the message thread.
class PresetBrowserController
{
public:
    /// Browser modes.
    enum Mode : int
    {
        kModeAll = 0,
        kModeLiked = 1,
    };

    /// Applies a preset read from a file; the path is the file's.
    using LoadHandler = std::function<bool(PresetData& preset, const std::string& path)>;

    /// Opens the database at `databasePath` through the model; a
    /// DatabaseError leaves the constructor (no controller without its database).
    PresetBrowserController(std::string databasePath, IPresetManager* manager,
                            std::vector<std::string> instrumentNames);
    virtual ~PresetBrowserController();
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    /// Starts the browser (population of the database on or off).
    virtual void Start(bool populate);
    bool IsStarted() const { return mStarted; }
    /// Whether the database file existed before this instance.
    void SetDatabaseExisted(bool existed) { mDatabaseExisted = existed; }
    bool GetDatabaseExisted() const { return mDatabaseExisted; }
    const std::string& GetDatabasePath() const { return mDatabasePath; }

    PresetBrowserModel& GetModel() { return mModel; }
    const PresetBrowserModel& GetModel() const { return mModel; }

    // ---- Population steps ---------------------------------------------------------------
    /// Makes sure the default tags have their files (presets folder/"Shared"/
    /// "Tags") and rows, with their tagged presets mirrored, and removes every
    /// other tag row. File-system errors leave it for the caller's handler.
    void InitDefaultTags();
    /// Merges the resources' "descriptions.xml" into the database; false when
    /// the file is missing or unreadable.
    bool LoadDescriptions();
    /// Deletes a preset's database rows and its file (when it still exists).
    virtual void DeletePreset(std::int64_t key, const std::string& path);

    // ---- Views the plug-in state keeps ----------------------------------------------
    int GetBrowserMode() const { return mMode; }
    virtual void SetBrowserMode(int mode, bool refresh);
    bool IsStageViewShown() const { return mStageViewShown; }
    virtual void ShowStageView(bool show);
    /// Set by a state restore: whether the state brought a view of its own.
    void SetRestoredView(bool restored) { mRestoredView = restored; }
    bool GetRestoredView() const { return mRestoredView; }

    /// The MIDI controller the browser names as the one in use.
    void ShowControllerName(const std::string& name) { mControllerName = name; }
    const std::string& GetControllerName() const { return mControllerName; }

    // ---- Playlists ----------------------------------------------------------------------
    /// Null while the browser has none (not owned).
    IPlaylistController* GetPlaylistController() const { return mPlaylistController; }
    void SetPlaylistController(IPlaylistController* controller) { mPlaylistController = controller; }

    // ---- Loading ----------------------------------------------------------------------------
    void SetLoadHandler(LoadHandler handler) { mLoadHandler = std::move(handler); }
    /// Reads the preset file at the path and has it applied; false when the
    /// file cannot be read or the preset manager refuses it.
    virtual bool LoadPresetFromPath(int part, int flag, const std::string& path, int loadOptions,
                                    bool notify);

    IPresetManager* GetPresetManager() const { return mPresetManager; }

private:
    // First member: built before and destroyed after everything that uses it.
    PresetBrowserModel mModel;
    std::string mDatabasePath;
    IPresetManager* mPresetManager;
    std::vector<std::string> mInstrumentNames;
    std::string mControllerName;
    bool mStarted = false;
    bool mDatabaseExisted = false;
    int mMode = kModeAll;
    bool mStageViewShown = false;
    bool mRestoredView = false;
    IPlaylistController* mPlaylistController = nullptr;
    LoadHandler mLoadHandler;
};

} // namespace Quenmar::JuceQuenmarLib

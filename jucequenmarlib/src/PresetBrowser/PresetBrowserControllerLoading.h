#pragma once

#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetDataId.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <functional>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IBrowserToolbar;
class IPlaylistController;
class IPresetBrowserPanel;
class IPresetManager;

/// The browser's hooks and parts that loading and stepping go through: the
/// loads and steps a browser may override, the list, the keyboard's
/// browsing and the views that follow a load.
class ILoadingHooks
{
public:
    /// Told before a load request leaves.
    virtual void BeforeLoad(const std::string& path) = 0;
    virtual bool LoadPresetAtRow(int row) = 0;
    virtual void LoadSelectedPreset() = 0;
    virtual PresetDataId GetRelativePreset(int steps, float fraction) = 0;
    virtual bool SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                             bool updateDatabase) = 0;
    virtual void RefreshHardwarePresetDisplay(bool force) = 0;
    virtual bool IsPlaylistModeActive() const = 0;
    virtual std::string GetPresetPath(const PresetDataId& id, bool testFactory) = 0;
    virtual PresetDataId GetPresetInfoByPath(const std::string& path) = 0;
    virtual std::string GetPresetFilePathByKey(const std::string& key) = 0;
    virtual void RefreshPresetList(bool refilter, bool showCurrent) = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
    /// True while the list loads its first result: the panel stays where the user browses.
    virtual bool IsLoadingFirstResult() const = 0;
    virtual void SetVariationKey(std::optional<int> key) = 0;
    /// The keyboard's browsing: whether it walks its categories, its step back, the
    /// encoder's carried fraction, and the pages a step from the home page opens.
    virtual bool IsHardwareBrowsing() const = 0;
    virtual void StepBackBrowseNode(int step) = 0;
    virtual void DropEncoderFraction() = 0;
    virtual int FoldEncoderFraction(float fraction, float threshold) = 0;
    virtual void OpenLibraryAndExplorePages() = 0;
    /// Gives the calling thread its own database connection.
    virtual void ConnectCallingThread() = 0;
    /// Null when there is none.
    virtual IPlaylistController* GetPlaylistController() const = 0;
    virtual IPresetManager* GetPresetManager() const = 0;
    virtual IPresetBrowserPanel* GetBrowserPanel() const = 0;
    virtual IBrowserToolbar* GetToolbarBrowser() const = 0;

protected:
    ~ILoadingHooks() = default;
};

/// Loading presets from the browser, stepping through the list, the
/// variation filter and the favourite mark. Load requests leave through
/// the sender when one is set, else through the preset manager's loader.
class PresetBrowserLoading
{
public:
    /// Hands a load request to the preset manager's loader; true when taken.
    using RequestSender = std::function<bool(const PresetLoadRequest& request)>;

    PresetBrowserLoading(PresetBrowserModel& model, ILoadingHooks& hooks) : mModel(model), mHooks(hooks) {}

    bool LoadPresetFromPath(int asynchronous, int playlistMarker, const std::string& path, int options);
    bool LoadPresetIntoPart(int asynchronous, unsigned part, const std::string& path, int readFlags);
    /// False when the preset manager refused the request.
    bool SendLoadRequest(const PresetLoadRequest& request);
    bool LoadPresetAtRow(int row);
    void NotifyPresetLoaded(int part);
    void SelectResultRowByPath(const PresetDataId& id, const std::string& path);
    void ClearResultSelection();
    std::string GetPresetFilePath(const PresetDataId& id) const;
    void UpdateTimeLastOpen(const std::string& path);
    void LoadPresetByIndex(int index);
    void SetRequestSender(RequestSender sender) { mRequestSender = std::move(sender); }
    void LoadRelativePreset(int steps);
    PresetDataId GetRelativePreset(int steps, float fraction);
    void LoadSelectedPreset();
    PresetDataId GetSelectedPresetId() const;
    int SelectNextPreset(bool wrap);
    int SelectPreviousPreset(bool wrap);
    void LoadPreviousPreset(bool plain);
    void LoadNextPreset(bool plain);
    void SelectVariation(const std::string& name);
    /// The variation chosen last (empty: none).
    const std::string& GetVariationName() const { return mVariationName; }
    bool SetFavorite(const std::string& key, bool favorite, bool notify, int row, bool updateDatabase);
    void SetCurrentPresetFavorite(bool favorite);
    bool ToggleSelectedPresetFavorite();

private:
    void ClearPlaylistEntryUnlessFrom(const PresetLoadRequest& request);
    /// Selects the row `step` (1 or -1) from the current preset's, wrapping
    /// round the ends when asked; the first row when no row is current.
    int SelectNeighbourPreset(int step, bool wrap);
    /// One preset (or, for a keyboard browsing its categories, one category value or song) back
    /// for a negative step, on for a positive one.
    void LoadAdjacentPreset(int step, bool plain);

    PresetBrowserModel& mModel;
    ILoadingHooks& mHooks;
    RequestSender mRequestSender;
    std::string mVariationName;
};

} // namespace Quenmar::JuceQuenmarLib

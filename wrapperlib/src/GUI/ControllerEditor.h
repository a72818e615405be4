#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Preset/IPresetManager.h"
#include "pluginterfaces/base/smartpointer.h"
#include "wrapperlib/src/GUI/ControllerSlotGuis.h"
#include "wrapperlib/src/GUI/EditorHostPorts.h"
#include "wrapperlib/src/GUI/HostCallBridge.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"

namespace Steinberg
{
class IPlugView;
}

namespace Quenmar::JuceQuenmarLib
{
struct PresetData;
class ISamplesManager;
namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class BaseController;
class JucedBaseView;
class JucedUIBuilder;
class JucedViewComp;
class SlotSamplesManager;

/// The editor side of a plug-in instance: the editor the host opens, the
/// loading of the GUI description into the root view (with the check that
/// the installed resources belong to this build), the per-slot builders,
/// the GUIs of slots 1 and 2 inside the main GUI, and which GUIs are visible.
/// The GUI lives on the library's message thread: CreateView hands the work
/// there when the host asks from its own thread.
class ControllerEditor : public IEditorClient, public IMessagesEditor
{
public:
    static constexpr std::uint32_t kSlotCount = 3;
    static constexpr const char* kGuiFileSuffix = "_gui.xml";
    /// Build mode of a fresh build (caches emptied) and of one keeping the caches.
    static constexpr std::uint32_t kBuildModeFresh = 2;
    static constexpr std::uint32_t kBuildModeKeepCaches = 6;
    /// The re-notification that refreshes every view of a slot's parameters.
    static constexpr int kGuiRefreshNotice = 2;
    /// The host type is written to "PluginHostType" as type / 47.
    static constexpr float kHostTypeScale = 1.0f / 47.0f;

    /// The slots and their GUIs' visibility flags are the instance's, shared with the slot GUIs.
    ControllerEditor(BaseController& owner, const ControllerSlotGuis::SharedState& shared);
    ~ControllerEditor() override;
    ControllerEditor(const ControllerEditor&) = delete;
    ControllerEditor& operator=(const ControllerEditor&) = delete;

    /// Names the preference that keeps the GUI size chosen last time.
    static constexpr const char* kGuiSizeSetting = "GUI Size";
    static constexpr const char* kMessagePopup = "MessagePopup";
    /// One-shot delay before the keyboard colours go to an NKS host.
    static constexpr int kNksColourDelayMs = 500;

    /// Work that waits for the editor: run by the next createView, first in first out.
    using GuiAction = std::function<void(BaseController&)>;
    void QueueGuiAction(GuiAction action) { mDeferredGuiActions.push_back(std::move(action)); }
    std::size_t GetQueuedGuiActionCount() const { return mDeferredGuiActions.size(); }

    /// The host's createView: the editor view, or null (logged).
    Steinberg::IPlugView* CreateView();
    /// Tells the user that the host's sample rate is not supported (a
    /// pop-up when the GUI has one) and asks the host to restart for the
    /// latency change. Nothing while the rate is supported.
    void NotifyUnsupportedSampleRate() override;
    static std::string MakeUnsupportedSampleRateText(int minimum, int maximum);
    /// The controller's port could not be opened: the user may try again or give up. Shown now
    /// when slot 0's editor exists, else when the next editor opens.
    void OfferPortRetry(const std::string& controllerName);
    /// Opens the preset browser of slot 0's editor when it is closed; nothing without that editor.
    void OpenPresetBrowser();
    /// Takes down the tooltip and the message overlay of every slot's editor
    /// that exists (a hardware controller shows the values instead).
    void HideSlotTooltips() override;
    /// The message overlay of slot 0's editor shows the text (the empty text clears it); nothing
    /// without that editor or an overlay in it.
    void ShowMessageOverlayText(const std::string& text);
    static constexpr int kTooltipHideDelayMs = 50;
    bool LoadGUI(bool keepCaches);
    /// The editor's focus poll: true (the poll may stop) once the root view
    /// or a child of it has the keyboard focus or there is no GUI; else asks
    /// for the focus again.
    bool PollEditorFocus() override;
    bool ReloadGUI();
    void SetGUIVisible(bool visible);
    void EditorAttached();
    void EditorRemoved();
    void EditorDestroyed(Steinberg::IPlugView* view);

    void CreateRootView();
    void CreateSlotUIBuilder(std::uint32_t slot, const std::string& name,
                             JuceQuenmarLib::DeclarativeUI::SmartComponent* root);
    std::unique_ptr<JucedUIBuilder> MakeUIBuilder(std::uint32_t slot, const std::string& name,
                                                  JuceQuenmarLib::DeclarativeUI::SmartComponent* root);
    /// The slot's samples manager for its GUI's sample views, made on the
    /// first request (again when the slot's instrument changed).
    JuceQuenmarLib::ISamplesManager* ViewSamplesManager(std::uint32_t slot);
    /// The builder of the slot's GUI works through the manager, or, without
    /// one, through the slot's view manager made on demand.
    void UseSamplesManager(JucedUIBuilder& builder, std::uint32_t slot,
                           JuceQuenmarLib::ISamplesManager* manager);
    /// The main GUI's sample-missing pop-up, when it has one, follows the
    /// manager from now on (once per manager).
    void ShowMissingSamplesOf(JuceQuenmarLib::ISamplesManager* manager);
    /// A bank exchange gave the part another samples manager (null: none):
    /// its builder and the pop-up move to it.
    void SlotSamplesManagerChanged(std::uint32_t slot, JuceQuenmarLib::ISamplesManager* manager);
    /// Throws std::runtime_error when the slot has no builder.
    JuceQuenmarLib::DeclarativeUI::UIBuilder& GetSlotUIBuilder(std::uint32_t slot);
    JucedUIBuilder* FindSlotUIBuilder(std::uint32_t slot) const;
    /// Destroys the slot's builder (none afterwards).
    void ResetSlotUIBuilder(std::uint32_t slot);

    // Per-slot GUIs (slots 1 and 2 shown inside the main GUI).
    bool LoadSlotGui(std::uint32_t slot, const std::string& instrumentName, bool /*lightOnly*/,
                     bool keepCaches)
    {
        return mSlotGuis.LoadSlotGui(slot, instrumentName, keepCaches);
    }
    bool UnloadSlotGui(std::uint32_t slot, bool notify) { return mSlotGuis.UnloadSlotGui(slot, notify); }
    /// The reduced side-panel GUI: not used by this product.
    bool BuildLightGui(std::uint32_t /*slot*/) { return true; }
    void UnloadPartGuis() { mSlotGuis.UnloadPartGuis(); }
    /// A part became current: its GUI is rebuilt when its instrument changed.
    void BuildSlotGui(std::uint32_t index) { mSlotGuis.BuildSlotGui(index); }
    void OnSlotPresetLoaded(std::uint32_t slot) { mSlotGuis.OnSlotPresetLoaded(slot); }

    JucedViewComp* GetRootView() const { return mRootView.get(); }
    /// The view that shows the GUI (the newest, or the one that rebuilt it); null without a view.
    JucedBaseView* GetPlugView() const { return mPlugView; }
    HostCallBridge& GetBridge() { return *mBridge; }
    /// Destroys the GUI (message thread; terminate).
    void ReleaseGui();
    /// Follows the preset manager's current preset (BaseController::OnCurrentPresetChanged).
    void ListenToPresets(JuceQuenmarLib::IPresetManager& presets) { presets.AddListener(&mPresetListener); }
    /// Follows the instance's preset manager, when it has one.
    void ListenToCurrentPresets();
    /// What the instance's collaborators ask of the editor.
    EditorHostPorts& GetHostPorts() { return mHostPorts; }
    /// The preset manager's current preset (empty without one).
    JuceQuenmarLib::PresetData GetCurrentPresetData() const;
    /// The text shown by the error screen when the resources are of another build.
    static std::string MakeVersionMismatchText(const std::string& instrumentVersion,
                                               const std::string& resourcesVersion);

    // IEditorClient
    HostCallBridge& GetHostCallBridge() override { return *mBridge; }
    void SetEditorVisible(bool visible) override { SetGUIVisible(visible); }
    bool RebuildGui(JucedBaseView& view) override;
    int GetHostType() const override { return mHostType; }
    void PlayKeyboardNote(int note, bool on, bool force) override;
    bool PlaysComputerKeyboard() const override;
    bool RunsInStandaloneApplication() const override;
    std::string GetProductNameWithVersion() const override;
    void OpenAudioSettings() override;
    void Automap() override;

private:
    class PresetListener : public JuceQuenmarLib::IPresetManager::IListener
    {
    public:
        explicit PresetListener(BaseController& owner) : mOwner(owner) {}
        void PresetManagerChanged() override {}
        void CurrentPresetChanged() override;
        /// An edit of the loaded preset (a part of it included) changes its edited mark.
        void PartPresetChanged(const JuceQuenmarLib::PresetDataId& id, unsigned part, int child) override;

    private:
        BaseController& mOwner;
    };

    class NksColourTimer;
    /// Writes the zoom the user picks (keys, slots, host or corner resize) to the preferences.
    class GuiSizeKeeper;
    /// Raises slot 0's loading flag for its life; clears every slot's on the way out.
    class LoadingScope;

    Steinberg::IPlugView* CreateViewOnMessageThread();
    /// The stored GUI size, else the largest resolution that fits the screen the root view is on.
    void ApplyInitialGuiSize();
    /// The resolution a stored GUI size names, or empty when it names none of slot 0's resolutions.
    std::string FindStoredResolution(float stored) const;
    /// Keeps slot 0's current resolution as the stored GUI size.
    void KeepGuiSize();
    void RunDeferredGuiActions();
    /// The retry dialog on slot 0's message pop-up (nothing without one).
    void ShowPortRetryDialog(const std::string& controllerName);
    std::string FindGuiFile() const;
    /// Every view lets go of the root view: before the root goes, or moves to another view.
    void HideRootFromViews();
    void SetReservedInternal(std::uint32_t index, std::uint32_t slot, float value);
    /// A reloaded GUI may come with reloaded resources: the keyboard's screens are built again
    /// from the current controller's description, and the keyboard shows what they say.
    void RebuildHardwareScreens();
    bool SlotVisibleParamExists(std::uint32_t slot) const;

    BaseController& mOwner;
    EditorHostPorts mHostPorts{*this};
    Steinberg::IPtr<HostCallBridge> mBridge;
    /// Declared before the builders that point at it, so it outlives them.
    std::unique_ptr<GuiSizeKeeper> mGuiSizeKeeper;
    /// Raised while the editor opens: the size it picks then is not the user's choice.
    bool mApplyingInitialSize = false;
    std::unique_ptr<JucedViewComp> mRootView;
    // The samples managers made for slots whose GUI shows samples though
    // their actions declare none; they outlive the builders' widgets.
    std::array<std::unique_ptr<SlotSamplesManager>, kSlotCount> mViewSamplesManagers;
    std::array<std::uint32_t, kSlotCount> mViewSamplesInstruments{};
    std::array<std::unique_ptr<JucedUIBuilder>, kSlotCount> mBuilders;
    /// Every view the host holds, oldest first. A component has one parent:
    /// only mPlugView shows the root view, the others show nothing.
    std::vector<JucedBaseView*> mViews;
    JucedBaseView* mPlugView = nullptr;
    int mHostType = 0;
    PresetListener mPresetListener{mOwner};
    const ControllerSlotGuis::SharedState mShared;
    ControllerSlotGuis mSlotGuis;
    std::deque<GuiAction> mDeferredGuiActions;
    std::unique_ptr<NksColourTimer> mNksColourTimer;
};

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/GUI/ControllerEditor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/ShownOnScreen.h"
#include "Preset/PresetData.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "Preset/PresetManager.h"
#include "log/LogHelpers.h"
#include "timing/CTiming.h"
#include "widgets/panels/MessagePopup.h"
#include "dialogs/SampleMissingPopup.h"
#include "widgets/ITooltipMessageDisplay.h"
#include "widgets/ParamTooltipManager.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Views/DeveloperMode.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "debug/TutoEditor/TutoEditorOpener.h"
#include "widgets/buttons/ButtonBase.h"
#include "resources/Resources.h"
#include "KnownFolders.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/GUI/HostDetection.h"
#include "wrapperlib/src/GUI/AAXJucedBaseView.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "debug/PerformanceManagersThread.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kGuiCategory = "gui";
/// Set from the controller, not from a view.
constexpr int kControllerOrigin = 2;
/// The editor asks for the keyboard focus this often until it has it.
constexpr int kEditorFocusPollMs = 50;
/// Most frames a second the editor draws. Its displays read new data every
/// 20 ms; drawn at this rate their traces still move smoothly, and a frame
/// costs several cores' milliseconds where OpenGL renders in software (Mesa
/// in virtual machines, remote desktops and Xvfb).
constexpr int kEditorFramesPerSecond = 30;
/// The standalone application's message that opens its audio settings (no data).
constexpr int32_t kOpenAudioSettingsMessage = 0;
constexpr const char* kUnsupportedRateTitle = "Unsupported Sample Rate";
/// Set until the first editor of the process is made.
std::atomic<bool> gFirstView{true};
constexpr double kSecondsPerNanosecond = 1e-9;

/// The build's own version as the resources write it: major.minor.patch.
std::string BuildVersionText()
{
    const std::string full = ProductInfo::GetVersionText();
    const std::size_t last = full.rfind('.');
    const std::size_t dots = static_cast<std::size_t>(std::count(full.begin(), full.end(), '.'));
    return dots == 3 && last != std::string::npos ? full.substr(0, last) : full;
}
} // namespace

class ControllerEditor::GuiSizeKeeper : public JuceQuenmarLib::DeclarativeUI::IResolutionListener
{
public:
    explicit GuiSizeKeeper(ControllerEditor& editor) : mEditor(editor) {}
    void ResolutionChanged() override { mEditor.KeepGuiSize(); }

private:
    ControllerEditor& mEditor;
};

ControllerEditor::ControllerEditor(BaseController& owner, const ControllerSlotGuis::SharedState& shared)
    : mOwner(owner), mBridge(Steinberg::owned(new HostCallBridge())),
      mGuiSizeKeeper(std::make_unique<GuiSizeKeeper>(*this)), mHostType(DetectHostName()), mShared(shared),
      mSlotGuis(owner, *this, shared)
{
}

ControllerEditor::~ControllerEditor()
{
    ReleaseGui();
}

void ControllerEditor::ReleaseGui()
{
    RunOnMessageThread(
        [this]
        {
            // A timer left behind would call into the controller while it is destroyed.
            mNksColourTimer.reset();
            HideRootFromViews();
            for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
                mBuilders[slot].reset();
            mRootView.reset();
            mBuilders[0].reset();
        });
}

void ControllerEditor::HideRootFromViews()
{
    for (JucedBaseView* view : mViews)
        view->ShowRootView(nullptr, nullptr);
}

std::string ControllerEditor::MakeVersionMismatchText(const std::string& instrumentVersion,
                                                      const std::string& resourcesVersion)
{
    return "The instrument version (" + instrumentVersion + ") does not match its resources version (" +
           resourcesVersion + ").\n\nTo resolve this issue:\n" +
           "- Open the Quenmar Software Center and go to 'My Preferences > 'Folders'\n" +
           "- Make sure the VST paths matches the plugin folder defined in your DAW.\n" +
           "- Reinstall the instrument from the Quenmar Software Center with the 'Reinstall' button.";
}

Steinberg::IPlugView* ControllerEditor::CreateView()
{
    Steinberg::IPlugView* view = nullptr;
    RunOnMessageThread([this, &view] { view = CreateViewOnMessageThread(); });
    return view;
}

class ControllerEditor::NksColourTimer : public juce::Timer
{
public:
    explicit NksColourTimer(BaseController& owner) : mOwner(owner) {}
    ~NksColourTimer() override { stopTimer(); }
    void timerCallback() override
    {
        stopTimer();
        mOwner.UpdateKeyboardColours(kAllKeys);
    }

private:
    static constexpr std::int32_t kAllKeys = -1;
    BaseController& mOwner;
};

class ControllerEditor::LoadingScope
{
public:
    explicit LoadingScope(BaseController& owner) : mOwner(owner) { Set(true); }
    ~LoadingScope()
    {
        for (std::uint32_t slot = 0; slot < BaseController::kSlotCount; ++slot)
            mOwner.GetSlot(slot).mLoading = 0;
        mOwner.GetMappingManager().SetLoading(false);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    void Set(bool on)
    {
        mOwner.GetSlot(0).mLoading = on ? 1 : 0;
        mOwner.GetMappingManager().SetLoading(on);
    }
    BaseController& mOwner;
};

namespace
{
// The GUI size is kept as the GUI size parameter would hold it: the
// resolution's index over the last index, so a product that has the parameter
// reads the same preference.
float GuiSizeValue(int index, std::size_t count)
{
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}
} // namespace

std::string ControllerEditor::FindStoredResolution(float stored) const
{
    // A value that falls between two resolutions was written for another
    // list of them (or by hand): it names none.
    constexpr float kStepTolerance = 1.0e-3f;
    const std::vector<JuceQuenmarLib::DeclarativeUI::ResolutionEntry>& resolutions =
        mBuilders[0]->GetResolutions();
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        if (std::abs(GuiSizeValue(static_cast<int>(i), resolutions.size()) - stored) < kStepTolerance)
            return resolutions[i].name;
    return {};
}

void ControllerEditor::KeepGuiSize()
{
    if (mApplyingInitialSize || !mBuilders[0])
        return;
    const JucedUIBuilder& builder = *mBuilders[0];
    const auto& resolutions = builder.GetResolutions();
    const auto chosen =
        std::find_if(resolutions.begin(), resolutions.end(),
                     [&](const auto& entry) { return entry.name == builder.GetCurrentResolution(); });
    if (chosen == resolutions.end())
        return;
    Preferences& preferences = mShared.mSlots[0].mPreferences;
    preferences.SetParamValue(
        kGuiSizeSetting, GuiSizeValue(static_cast<int>(chosen - resolutions.begin()), resolutions.size()));
    if (!preferences.GetFilePath().empty())
        preferences.Save();
}

void ControllerEditor::ApplyInitialGuiSize()
{
    mApplyingInitialSize = true;
    struct Lower
    {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{mApplyingInitialSize};
    const Preferences::ParamValues& stored = mShared.mSlots[0].mPreferences.GetParamValues();
    const auto setting = std::find_if(stored.begin(), stored.end(),
                                      [](const auto& entry) { return entry.first == kGuiSizeSetting; });
    if (setting != stored.end())
    {
        if (const std::optional<ParamId> id = mOwner.GetReservedParamId(ReservedParams::kGuiSize, 0))
        {
            mOwner.SetParamValue(kControllerOrigin, *id, ParamValue(setting->second));
            return;
        }
        const std::string resolution = FindStoredResolution(setting->second);
        if (!resolution.empty())
        {
            mBuilders[0]->SetResolution(resolution);
            return;
        }
        Log().Log(kGuiCategory, LogLevel::Warning, "Stored GUI size ", setting->second,
                  " names no resolution, fitting the screen");
    }
    const juce::Displays::Display* display = mRootView->DisplayUnderView();
    if (display == nullptr)
        display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    // The host's window is taller than the editor it holds: the window
    // manager's title bar and the host's own bar above the editor (Ardour's
    // plug-in window is 33 pixels taller). X11 gives no metrics for either
    // before the window exists, so the opening step leaves room for both.
    constexpr int kHostFrameAllowance = 40;
    mBuilders[0]->SelectInitialResolution(display->userArea.getWidth(),
                                          display->userArea.getHeight() - kHostFrameAllowance,
                                          static_cast<float>(display->scale));
}

void ControllerEditor::RunDeferredGuiActions()
{
    // A callable queued by one that runs is run too, after those before it.
    while (!mDeferredGuiActions.empty())
    {
        GuiAction action = std::move(mDeferredGuiActions.front());
        mDeferredGuiActions.pop_front();
        if (action)
            action(mOwner);
    }
}

Steinberg::IPlugView* ControllerEditor::CreateViewOnMessageThread()
{
    const auto started = std::chrono::steady_clock::now();
    CTiming timing("BaseController::createView", LogLevel::Notice, "timing");
    LoadingScope loading(mOwner);
    Log().Log("init", LogLevel::Debug, "In : BaseController::createView");
    mOwner.StartPresetBrowser();
    const bool loaded = (mRootView && mBuilders[0]) ? true : LoadGUI(false);
    try
    {
        // The root view moves to the new view: the older ones let go of it
        // first, so none keeps a root it no longer holds.
        HideRootFromViews();
        // Inside the AAX shim the view also reports parameter touches to the shim.
        JucedBaseView* view =
            mOwner.IsAAXShimHost()
                ? new AAXJucedBaseView(&mOwner, *this, mRootView.get(), mBuilders[0].get(), loaded)
                : new JucedBaseView(&mOwner, *this, mRootView.get(), mBuilders[0].get(), loaded);
        mViews.push_back(view);
        mPlugView = view;
        if (mRootView && mBuilders[0] && loaded)
            ApplyInitialGuiSize();
        mOwner.NotifySlotParameters(0, kGuiRefreshNotice, {});
        if (mRootView)
            mRootView->FitEditorToRoot();
        RunDeferredGuiActions();
        if (mOwner.GetNksHostNotifier().IsNKSHost())
        {
            mNksColourTimer = std::make_unique<NksColourTimer>(mOwner);
            mNksColourTimer->startTimer(kNksColourDelayMs);
        }
    }
    catch (const std::exception& error)
    {
        Log().Log("internal", LogLevel::Error, "exception caught when creating view :", error.what());
    }
    catch (...)
    {
        Log().Log("internal", LogLevel::Error, "non std exception caught when creating view");
    }
    const auto reportDuration = [&]
    {
        const std::chrono::duration<float, std::milli> took = std::chrono::steady_clock::now() - started;
        mOwner.GetPerformanceManager().SetNamedDataPoint("BaseController::createView", "ms", took.count());
    };
    if (mPlugView == nullptr)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "gui not loaded");
        reportDuration();
        return nullptr;
    }
    Log().Log("init", LogLevel::Debug, "Out : BaseController::createView");
    if (!mOwner.IsSampleRateSupported())
        NotifyUnsupportedSampleRate();
    SetReservedInternal(ReservedParams::kPluginHostType, 0, static_cast<float>(mHostType) * kHostTypeScale);
    if (gFirstView.exchange(false))
    {
        const double sinceLoad =
            static_cast<double>(JuceQuenmarLib::Performance::NanosecondsSinceLibraryLoad()) *
            kSecondsPerNanosecond;
        mOwner.GetPerformanceManager().SetNamedDataPoint("First CreateView finished", "s",
                                                         static_cast<float>(sinceLoad));
    }
    reportDuration();
    return mPlugView;
}

void ControllerEditor::NotifyUnsupportedSampleRate()
{
    if (mOwner.IsSampleRateSupported())
        return;
    if (JucedUIBuilder* builder = mBuilders[0].get())
    {
        auto* popup =
            dynamic_cast<JuceQuenmarLib::MessagePopup*>(builder->FindComponentByName(kMessagePopup));
        if (popup == nullptr)
        {
            // A GUI without the pop-up still runs: the user only misses the explanation.
            Log().Log(kGuiCategory, LogLevel::Error, "Mandatory component ", kMessagePopup, " not found");
        }
        else
        {
            const int minimum = static_cast<int>(mOwner.GetMinSampleRate());
            const int maximum = static_cast<int>(mOwner.GetMaxSampleRate());
            popup->SetType(JuceQuenmarLib::IMessagePopup::kError);
            if (auto* title = popup->GetTitlePart())
                title->SetText(kUnsupportedRateTitle);
            const std::string text = MakeUnsupportedSampleRateText(minimum, maximum);
            if (auto* message = popup->GetMessagePart())
            {
                message->setVisible(!text.empty());
                message->SetText(text);
            }
            popup->SetMessageText(text);
            JuceQuenmarLib::IMessagePopup::ButtonSlot& ok = popup->GetButtonSlot(0);
            if (ok.mButton != nullptr)
            {
                ok.mButton->SetText("Ok");
                ok.mButton->setVisible(true);
            }
            ok.mCallback = [this, minimum, maximum]
            {
                // The standalone host offers the supported range in its audio settings.
                if (mHostType == HostType::kStandalone && mRootView)
                    mOwner.SetSampleRateRange(minimum, maximum);
                return true;
            };
            ok.mCloses = true;
            popup->Show();
        }
    }
    mBridge->restartComponent(Steinberg::Vst::kLatencyChanged);
}

void ControllerEditor::OpenPresetBrowser()
{
    if (JucedUIBuilder* builder = mBuilders[0].get())
        builder->OpenPresetBrowser();
}

void ControllerEditor::OfferPortRetry(const std::string& controllerName)
{
    if (mBuilders[0] != nullptr)
        ShowPortRetryDialog(controllerName);
    else
        QueueGuiAction([controllerName](BaseController& owner)
                       { owner.GetEditor().ShowPortRetryDialog(controllerName); });
}

void ControllerEditor::ShowPortRetryDialog(const std::string& controllerName)
{
    JucedUIBuilder* builder = mBuilders[0].get();
    auto* popup =
        builder != nullptr
            ? dynamic_cast<JuceQuenmarLib::MessagePopup*>(builder->FindComponentByName(kMessagePopup))
            : nullptr;
    const OutputMidiManager* output = mOwner.GetOutputMidiManager();
    if (popup == nullptr || output == nullptr)
        return;
    popup->SetType(JuceQuenmarLib::IMessagePopup::kError);
    if (auto* title = popup->GetTitlePart())
        title->SetText("Information");
    // The device when one was found, else what the definition asked for, else the keyboard's name.
    std::string port = output->GetOutputDeviceName();
    if (port.empty())
        port = output->GetRequestedOutputName();
    if (port.empty())
        port = controllerName;
    const std::string text = mOwner.IsStandaloneHost() ? "Couldn't open port " + port + "."
                                                       : output->GetPortFactory().GetOpenFailureMessage(port);
    if (auto* message = popup->GetMessagePart())
    {
        message->setVisible(!text.empty());
        message->SetText(text);
    }
    popup->SetMessageText(text);
    const auto offer = [popup](int index, const char* label, std::function<bool()> action)
    {
        JuceQuenmarLib::IMessagePopup::ButtonSlot& slot = popup->GetButtonSlot(index);
        if (slot.mButton != nullptr)
        {
            slot.mButton->SetText(label);
            slot.mButton->setVisible(true);
            slot.mButton->setEnabled(true);
        }
        slot.mCallback = std::move(action);
        slot.mCloses = true;
    };
    offer(0, "Cancel", [] { return true; });
    offer(1, "Retry",
          [this, controllerName]
          {
              mOwner.OpenControllerPort(controllerName);
              return true;
          });
    popup->Show();
}

namespace
{
/// The builder's message overlay, which its parameter tooltips are shown on; null when it has none.
JuceQuenmarLib::ITooltipMessageDisplay* MessageOverlayOf(JucedUIBuilder& builder)
{
    const auto* tooltips = dynamic_cast<const JuceQuenmarLib::ParamTooltipManager*>(
        builder.GetNodeBuilder().GetParamTooltipManager());
    auto* overlay = tooltips != nullptr
                        ? dynamic_cast<JuceQuenmarLib::ITooltipMessageDisplay*>(tooltips->GetDisplay())
                        : nullptr;
    return overlay != nullptr ? &overlay->GetActiveTarget() : nullptr;
}
} // namespace

void ControllerEditor::HideSlotTooltips()
{
    for (const std::unique_ptr<JucedUIBuilder>& builder : mBuilders)
    {
        if (!builder)
            continue;
        builder->HideTooltip(kTooltipHideDelayMs);
        if (JuceQuenmarLib::ITooltipMessageDisplay* overlay = MessageOverlayOf(*builder))
            overlay->SetHoveredView(nullptr);
    }
}

void ControllerEditor::ShowMessageOverlayText(const std::string& text)
{
    if (JucedUIBuilder* builder = FindSlotUIBuilder(0))
        if (JuceQuenmarLib::ITooltipMessageDisplay* overlay = MessageOverlayOf(*builder))
            overlay->ShowMessage(text);
}

std::string ControllerEditor::MakeUnsupportedSampleRateText(int minimum, int maximum)
{
    return "This sample rate is not supported. Please select a sample rate between " +
           std::to_string(minimum) + " Hz and " + std::to_string(maximum) + " Hz.";
}

std::string ControllerEditor::FindGuiFile() const
{
    std::string name = mOwner.GetGUIXML();
    if (name.empty())
    {
        std::string module = GetFileNameFromPath(GetDyLibFullPath());
        if (const std::size_t dot = module.rfind('.'); dot != std::string::npos)
            module.erase(dot);
        name = module + kGuiFileSuffix;
    }
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, false))
    {
        Log().Log("description", LogLevel::Error, "[XML] File not found ", name);
        return name;
    }
    return folder + name;
}

namespace
{
constexpr const char* kTutoEditorKey = "tutoeditor";

/// Lets the GUI's preset toolbars open the tutorial editor over this GUI on
/// a machine with the tutorial editor's marker file.
void InstallTutoEditorHook(JuceQuenmarLib::DeclarativeUI::UIBuilder& builder,
                           JuceQuenmarLib::IPresetManager* presetManager)
{
    using JuceQuenmarLib::DeclarativeUI::DeveloperMode;
    for (const auto& [name, holder] : builder.GetShared().GetComponents())
        if (auto* toolbar = dynamic_cast<JuceQuenmarLib::BrowserToolbarPreset*>(holder))
            toolbar->SetTutoEditorHook(
                {[] { return DeveloperMode::IsModeFilePresent(kTutoEditorKey); },
                 [&builder, presetManager](JuceQuenmarLib::BrowserToolbarPreset&, std::function<void()> close)
                 {
                     return JuceQuenmarLib::TutoEditor::OpenTutoEditorWindow(
                         builder, presetManager, DeveloperMode::IsModeFilePresent(DeveloperMode::kDebugKey),
                         std::move(close));
                 }});
}
} // namespace

bool ControllerEditor::LoadGUI(bool keepCaches)
{
    mShared.mSlots[0].mPreferences.Load();
    CreateRootView();
    CreateSlotUIBuilder(0, "", mRootView.get());
    JucedUIBuilder& builder = *mBuilders[0];
    builder.SetNksHost(mOwner.GetNksHostNotifier().IsNKSHost());
    const std::string file = FindGuiFile();
    builder.SetBuildFlags(keepCaches ? kBuildModeKeepCaches : kBuildModeFresh);
    builder.SetStandaloneHost(mHostType == HostType::kStandalone);
    bool ok = builder.BuildUI(file, "", "", true, nullptr);
    InstallTutoEditorHook(builder, mOwner.GetPresetManager());
    const std::string resources = mOwner.GetResourcesVersion();
    const std::string instrument = BuildVersionText();
    if (resources != instrument)
    {
        const std::string text = MakeVersionMismatchText(instrument, resources);
        Log().Log("init", LogLevel::Error, text);
        if (!IsTestModule())
            builder.SetVersionError(text);
    }
    if (mPlugView != nullptr)
    {
        // A reload with the editor open: the open view shows the new GUI.
        mPlugView->ShowRootView(mRootView.get(), &builder);
        mOwner.NotifySlotParameters(0, kGuiRefreshNotice, {});
    }
    // The pop-up of the new GUI learns what each part's samples manager misses.
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        if (const auto* samples = dynamic_cast<const SlotSamplesManager*>(
                mOwner.GetSlot(slot).mActionSet.mSamplesManager.get()))
            ShowMissingSamplesOf(samples->GetManager());
    if (mRootView)
    {
        mRootView->mGuiLoaded();
        if (BaseControllerMessageListener* listener = mOwner.GetMessageListener())
            listener->SwitchTimer(BaseControllerMessageListener::kEditorFocusTimer, true, kEditorFocusPollMs);
    }
    ok = BuildLightGui(1) && ok;
    ok = BuildLightGui(2) && ok;
    return ok;
}

bool ControllerEditor::PollEditorFocus()
{
    if (!mRootView)
        return true;
    // The editor holds the focus when it is anywhere in the editor's window:
    // the view around the root takes it for the editor's key commands.
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    const juce::Component* window = mRootView->getTopLevelComponent();
    if (focused == window || (focused != nullptr && window->isParentOf(focused)))
        return true;
    // Only a shown component takes the focus: until the editor is on screen the poll goes on.
    if (JuceQuenmarLib::DeclarativeUI::IsShownOnScreen(*mRootView))
        mRootView->grabKeyboardFocus();
    return false;
}

bool ControllerEditor::RebuildGui(JucedBaseView& view)
{
    LoadingScope loading(mOwner);
    HideRootFromViews();
    UnloadPartGuis();
    // The view that asked shows the rebuilt GUI.
    if (std::find(mViews.begin(), mViews.end(), &view) != mViews.end())
        mPlugView = &view;
    const bool loaded = LoadGUI(false);
    if (mPlugView != &view)
        view.ShowRootView(mRootView.get(), mBuilders[0].get());
    if (mRootView)
        mRootView->mSetAudioSettingsEnabled(0);
    RebuildHardwareScreens();
    return loaded;
}

void ControllerEditor::SetReservedInternal(std::uint32_t index, std::uint32_t slot, float value)
{
    if (const std::optional<ParamId> id = mOwner.GetReservedInternalParamId(index, slot))
        mOwner.SetParamValue(kControllerOrigin, *id, ParamValue(value));
}

bool ControllerEditor::SlotVisibleParamExists(std::uint32_t slot) const
{
    return mOwner.GetReservedInternalParamId(ReservedParams::kGuiVisible, slot).has_value();
}

void ControllerEditor::SetGUIVisible(bool visible)
{
    mShared.mGuiVisible[0].exchange(visible);
    if (!mOwner.IsInitialized())
        return;
    SetReservedInternal(ReservedParams::kGuiVisible, 0, visible ? 1.0f : 0.0f);
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    const std::uint32_t part = presets != nullptr ? static_cast<std::uint32_t>(presets->GetCurrentPart()) : 0;
    if (part == 0 || part >= kSlotCount || !mBuilders[part])
        return;
    mShared.mGuiVisible[part].exchange(visible);
    if (SlotVisibleParamExists(part))
        SetReservedInternal(ReservedParams::kGuiVisible, part, visible ? 1.0f : 0.0f);
}

void ControllerEditor::EditorAttached()
{
    Log().Log("init", LogLevel::Debug, "editorAttached");
    SetGUIVisible(true);
}

void ControllerEditor::EditorRemoved()
{
    Log().Log("exit", LogLevel::Debug, "editorRemoved");
    SetGUIVisible(false);
}

void ControllerEditor::EditorDestroyed(Steinberg::IPlugView* view)
{
    Log().Log("exit", LogLevel::Debug, "editorDestroyed");
    if (view == nullptr)
        Log().Log(kGuiCategory, LogLevel::Error, "inView is null");
    RunOnMessageThread(
        [this, view]
        {
            if (mPlugView == nullptr)
            {
                Log().Log(kGuiCategory, LogLevel::Error, "mPlugView already destroyed and null");
                return;
            }
            JucedBaseView* gone = nullptr;
            if (view == nullptr)
            {
                Log().Log(kGuiCategory, LogLevel::Warning,
                          "mPlugView != null but inView == null -> we delete mPlugView anyway");
                // That view lives on without the GUI: the root view is not its to keep.
                gone = mPlugView;
                gone->ShowRootView(nullptr, nullptr);
            }
            else
            {
                const auto found = std::find(mViews.begin(), mViews.end(), view);
                if (found == mViews.end())
                {
                    Log().Log(kGuiCategory, LogLevel::Error,
                              "editorDestroyed for a view this editor does not hold");
                    return;
                }
                gone = *found;
            }
            mViews.erase(std::find(mViews.begin(), mViews.end(), gone));
            if (mPlugView != gone)
                return;
            // The newest view left still open shows the GUI again.
            mPlugView = mViews.empty() ? nullptr : mViews.back();
            if (mPlugView != nullptr && mRootView)
                mPlugView->ShowRootView(mRootView.get(), mBuilders[0].get());
            Log().Log("exit", LogLevel::Debug, "Out : editorDestroyed");
        });
}

void ControllerEditor::CreateRootView()
{
    // JUCE's default look-and-feel is installed with the first GUI rather
    // than at initialize: installing it makes JUCE's desktop, which asks the
    // desktop settings through a child process, a cost an instance that
    // never shows an editor should not pay.
    JuceQuenmarLib::ALookAndFeel::InstallAsDefault();
    HideRootFromViews();
    mRootView.reset();
    mRootView = std::make_unique<JucedViewComp>();
    mRootView->SetFrameRate(kEditorFramesPerSecond);
    mRootView->SetPerformanceManager(&mOwner.GetPerformanceManager());
}

std::unique_ptr<JucedUIBuilder>
ControllerEditor::MakeUIBuilder(std::uint32_t slot, const std::string& /*name*/,
                                JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    auto builder = std::make_unique<JucedUIBuilder>(mOwner, &mOwner.GetMappingManager(),
                                                    mOwner.GetPresetManager(), root, slot);
    builder->SetMidiAssignmentManager(&mOwner);
    builder->SetHostKind(mOwner.GetHostKind());
    builder->SetOpeningPresetPath(mOwner.GetFrontEndServices().UserDefaultPresetPath(""));
    // The sample views and memories of the slot's GUI work through the
    // slot's own samples manager, made by its actions file; without one a
    // manager is made the first time the GUI declares such a widget.
    if (slot < kSlotCount)
    {
        const auto* samples =
            dynamic_cast<const SlotSamplesManager*>(mOwner.GetSlot(slot).mActionSet.mSamplesManager.get());
        UseSamplesManager(*builder, slot, samples != nullptr ? samples->GetManager() : nullptr);
    }
    return builder;
}

void ControllerEditor::UseSamplesManager(JucedUIBuilder& builder, std::uint32_t slot,
                                         JuceQuenmarLib::ISamplesManager* manager)
{
    JuceQuenmarLib::DeclarativeUI::SShared& shared = builder.GetShared();
    shared.SetSamplesManager(manager);
    if (manager == nullptr)
        shared.SetSamplesManagerProvider([this, slot]() -> JuceQuenmarLib::ISamplesManager*
                                         { return ViewSamplesManager(slot); });
}

void ControllerEditor::SlotSamplesManagerChanged(std::uint32_t slot, JuceQuenmarLib::ISamplesManager* manager)
{
    // The part's widgets made from now on (pop-ups, lists, a rebuilt GUI)
    // must not reach the manager the exchange destroyed.
    if (slot < kSlotCount && mBuilders[slot])
        UseSamplesManager(*mBuilders[slot], slot, manager);
    ShowMissingSamplesOf(manager);
}

JuceQuenmarLib::ISamplesManager* ControllerEditor::ViewSamplesManager(std::uint32_t slot)
{
    std::unique_ptr<SlotSamplesManager>& samples = mViewSamplesManagers[slot];
    if (samples == nullptr || mViewSamplesInstruments[slot] != mOwner.SlotInstrument(slot))
    {
        samples.reset();
        samples = SlotSamplesManager::CreateForViews(slot, mOwner, mOwner.GetFrontEndServices());
        mViewSamplesInstruments[slot] = mOwner.SlotInstrument(slot);
    }
    return samples->GetManager();
}

void ControllerEditor::ShowMissingSamplesOf(JuceQuenmarLib::ISamplesManager* manager)
{
    if (manager == nullptr || !mBuilders[0])
        return;
    const std::string name(JuceQuenmarLib::DeclarativeUI::kSampleMissingPopupName);
    if (auto* popup =
            dynamic_cast<JuceQuenmarLib::SampleMissingPopup*>(mBuilders[0]->GetShared().FindComponent(name)))
        popup->AddSamplesManager(manager);
}

void ControllerEditor::CreateSlotUIBuilder(std::uint32_t slot, const std::string& name,
                                           JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    if (slot >= kSlotCount)
        return;
    ResetSlotUIBuilder(slot);
    mBuilders[slot] = MakeUIBuilder(slot, name, root);
    if (slot == 0)
        mBuilders[slot]->AddResolutionListener(mGuiSizeKeeper.get());
}

void ControllerEditor::ResetSlotUIBuilder(std::uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    // The parts' registries look names up in the main GUI's: they let go of it first.
    if (slot == 0)
        for (std::uint32_t part = 1; part < kSlotCount; ++part)
            if (mBuilders[part])
                mBuilders[part]->GetShared().SetParent(nullptr);
    mBuilders[slot].reset();
}

JucedUIBuilder* ControllerEditor::FindSlotUIBuilder(std::uint32_t slot) const
{
    return slot < kSlotCount ? mBuilders[slot].get() : nullptr;
}

JuceQuenmarLib::DeclarativeUI::UIBuilder& ControllerEditor::GetSlotUIBuilder(std::uint32_t slot)
{
    JucedUIBuilder* builder = FindSlotUIBuilder(slot);
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(slot));
    return *builder;
}

void ControllerEditor::PresetListener::CurrentPresetChanged()
{
    mOwner.OnCurrentPresetChanged();
}

void ControllerEditor::PresetListener::PartPresetChanged(const JuceQuenmarLib::PresetDataId&, unsigned, int)
{
    mOwner.OnCurrentPresetChanged();
}

void ControllerEditor::ListenToCurrentPresets()
{
    if (JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager())
        ListenToPresets(*presets);
}

JuceQuenmarLib::PresetData ControllerEditor::GetCurrentPresetData() const
{
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    return presets != nullptr ? presets->GetCurrentPreset() : JuceQuenmarLib::PresetData();
}

void ControllerEditor::PlayKeyboardNote(int note, bool on, bool force)
{
    mOwner.PlayKeyboardNote(note, on, force);
}

bool ControllerEditor::PlaysComputerKeyboard() const
{
    // This product is an instrument: only the host decides.
    return mOwner.IsStandaloneHost();
}

bool ControllerEditor::RunsInStandaloneApplication() const
{
    return mOwner.IsStandaloneHost();
}

void ControllerEditor::OpenAudioSettings()
{
    mOwner.SendToStandalone(kOpenAudioSettingsMessage, {});
}

void ControllerEditor::Automap()
{
    SlotLoadOptions options;
    options.mLoadMacroDefaults = true;
    mOwner.GetMappingManager().LoadCurrentSlot(kControllerOrigin, 0, options);
}

std::string ControllerEditor::GetProductNameWithVersion() const
{
    return mOwner.GetInstrumentName(ProductInfo::kInstrumentId, true);
}

} // namespace Quenmar::WrapperLib

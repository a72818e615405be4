#include "wrapperlib/src/GUI/ControllerEditor.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetData.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "Preset/PresetManager.h"
#include "log/LogHelpers.h"
#include "resources/Resources.h"
#include "KnownFolders.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/GUI/HostDetection.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kGuiCategory = "gui";
/// The re-notification that refreshes every view of a slot's parameters.
constexpr int kGuiRefreshNotice = 2;
/// Set from the controller, not from a view.
constexpr int kControllerOrigin = 2;
constexpr std::uint32_t kPluginHostTypeIndex = 15;
/// Build mode of a fresh build (caches emptied) and of one keeping the caches.
constexpr std::uint32_t kBuildModeFresh = 2;
constexpr std::uint32_t kBuildModeKeepCaches = 6;

/// The build's own version as the resources write it: major.minor.patch.
std::string BuildVersionText()
{
    const std::string full = ProductInfo::GetVersionText();
    const std::size_t last = full.rfind('.');
    const std::size_t dots = static_cast<std::size_t>(std::count(full.begin(), full.end(), '.'));
    return dots == 3 && last != std::string::npos ? full.substr(0, last) : full;
}
} // namespace

ControllerEditor::ControllerEditor(BaseController& owner)
    : mOwner(owner), mBridge(Steinberg::owned(new HostCallBridge())), mHostType(DetectHostName())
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
            if (mPlugView != nullptr)
                mPlugView->ShowRootView(nullptr, nullptr);
            for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
                mBuilders[slot].reset();
            mRootView.reset();
            mBuilders[0].reset();
        });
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

Steinberg::IPlugView* ControllerEditor::CreateViewOnMessageThread()
{
    Log().Log("init", LogLevel::Debug, "In : BaseController::createView");
    const bool loaded = (mRootView && mBuilders[0]) ? true : LoadGUI(false);
    try
    {
        auto* view = new JucedBaseView(&mOwner, *this, mRootView.get(), mBuilders[0].get(), loaded);
        mPlugView = view;
        if (mRootView && mBuilders[0] && loaded)
        {
            // Fit the GUI to the screen it opens on.
            const juce::Displays::Display* display =
                juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
            if (display != nullptr)
                mBuilders[0]->SelectInitialResolution(display->userArea.getWidth(),
                                                      display->userArea.getHeight(),
                                                      static_cast<float>(display->scale));
        }
        mOwner.NotifySlotParameters(0, kGuiRefreshNotice, {});
        if (mRootView)
            mRootView->FitEditorToRoot();
    }
    catch (const std::exception& error)
    {
        Log().Log("internal", LogLevel::Error, "exception caught when creating view :", error.what());
    }
    catch (...)
    {
        Log().Log("internal", LogLevel::Error, "non std exception caught when creating view");
    }
    if (mPlugView == nullptr)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "gui not loaded");
        return nullptr;
    }
    SetReservedInternal(kPluginHostTypeIndex, 0, static_cast<float>(mHostType) * kHostTypeScale);
    Log().Log("init", LogLevel::Debug, "Out : BaseController::createView");
    return mPlugView;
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

bool ControllerEditor::LoadGUI(bool keepCaches)
{
    CreateRootView();
    CreateSlotUIBuilder(0, "", mRootView.get());
    JucedUIBuilder& builder = *mBuilders[0];
    const std::string file = FindGuiFile();
    builder.SetBuildFlags(keepCaches ? kBuildModeKeepCaches : kBuildModeFresh);
    builder.SetHostType(mHostType);
    builder.SetStandaloneHost(mHostType == HostType::kStandalone);
    bool ok = builder.BuildUI(file, "", "", true, nullptr);
    const std::string resources = mOwner.GetResourcesVersion();
    const std::string instrument = BuildVersionText();
    if (!resources.empty() && resources != instrument)
        Log().Log("init", LogLevel::Error, MakeVersionMismatchText(instrument, resources));
    if (mRootView)
        mRootView->mGuiLoaded();
    ok = BuildLightGui(1) && ok;
    ok = BuildLightGui(2) && ok;
    return ok;
}

bool ControllerEditor::RebuildGui(JucedBaseView& view)
{
    view.ShowRootView(nullptr, nullptr);
    UnloadPartGuis();
    const bool loaded = LoadGUI(false);
    view.ShowRootView(mRootView.get(), mBuilders[0].get());
    mOwner.NotifySlotParameters(0, kGuiRefreshNotice, {});
    if (mRootView)
        mRootView->mSetAudioSettingsEnabled(0);
    return loaded;
}

bool ControllerEditor::ReloadGUI()
{
    if (mPlugView == nullptr)
        return false;
    bool loaded = false;
    RunOnMessageThread([this, &loaded] { loaded = mPlugView != nullptr && mPlugView->RebuildGui(); });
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
    mOwner.mSlotGuiVisible[0].exchange(visible);
    if (!mOwner.IsInitialized())
        return;
    SetReservedInternal(ReservedParams::kGuiVisible, 0, visible ? 1.0f : 0.0f);
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    const std::uint32_t part = presets != nullptr ? static_cast<std::uint32_t>(presets->GetCurrentPart()) : 0;
    if (part == 0 || part >= kSlotCount || !mBuilders[part])
        return;
    mOwner.mSlotGuiVisible[part].exchange(visible);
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
            if (view == nullptr)
                Log().Log(kGuiCategory, LogLevel::Warning,
                          "mPlugView != null but inView == null -> we delete mPlugView anyway");
            mPlugView = nullptr;
        });
}

void ControllerEditor::CreateRootView()
{
    // JUCE's default look-and-feel is installed with the first GUI rather
    // than at initialize: installing it makes JUCE's desktop, which asks the
    // desktop settings through a child process, a cost an instance that
    // never shows an editor should not pay.
    JuceQuenmarLib::ALookAndFeel::InstallAsDefault();
    mRootView.reset();
    mRootView = std::make_unique<JucedViewComp>();
}

std::unique_ptr<JucedUIBuilder>
ControllerEditor::MakeUIBuilder(std::uint32_t slot, const std::string& /*name*/,
                                JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    return std::make_unique<JucedUIBuilder>(mOwner, &mOwner.GetMappingManager(), mOwner.GetPresetManager(),
                                            root, slot);
}

void ControllerEditor::CreateSlotUIBuilder(std::uint32_t slot, const std::string& name,
                                           JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    if (slot >= kSlotCount)
        return;
    mBuilders[slot].reset();
    mBuilders[slot] = MakeUIBuilder(slot, name, root);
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

JuceQuenmarLib::PresetData ControllerEditor::GetCurrentPresetData() const
{
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    return presets != nullptr ? presets->GetCurrentPreset() : JuceQuenmarLib::PresetData();
}

bool ControllerEditor::LoadSlotGui(std::uint32_t slot, const std::string& instrumentName, bool /*lightOnly*/,
                                   bool /*keepCaches*/)
{
    if (slot == 0 || slot >= kSlotCount)
        return false;
    std::string folder;
    const std::string file = instrumentName + kGuiFileSuffix;
    if (!mRootView || !Resources::GetInstance().FindFile(file, folder, false))
        return false;
    const std::string n = std::to_string(slot);
    auto* holder = mRootView->FindChild("Slot " + n + " View", true);
    if (holder == nullptr)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "The GUI file does not contain any instrument View");
        return false;
    }
    holder->DeleteAllSmartChildren();
    mBuilders[slot].reset();
    auto slotRoot =
        std::make_unique<JuceQuenmarLib::DeclarativeUI::SmartComponent>("Slot " + n + " View Comp");
    JuceQuenmarLib::DeclarativeUI::SmartComponent* slotRootPointer = slotRoot.get();
    CreateSlotUIBuilder(slot, instrumentName, slotRootPointer);
    JucedUIBuilder& builder = *mBuilders[slot];
    builder.SetBuildFlags(kBuildModeFresh);
    builder.SetStandaloneHost(mHostType == HostType::kStandalone);
    const bool ok = builder.BuildUI(folder + file, instrumentName, "", true, nullptr);
    if (ok)
    {
        holder->setSize(slotRootPointer->getWidth(), slotRootPointer->getHeight());
        slotRootPointer->setBounds(0, 0, holder->getWidth(), holder->getHeight());
    }
    slotRootPointer->setVisible(true);
    holder->AddSmartChild(std::move(slotRoot));
    mOwner.NotifySlotParameters(slot, kGuiRefreshNotice, {});
    mOwner.mSlotGuiVisible[slot] = true;
    if (SlotVisibleParamExists(slot))
        SetReservedInternal(ReservedParams::kGuiVisible, slot, 1.0f);
    return ok;
}

bool ControllerEditor::UnloadSlotGui(std::uint32_t slot, bool notify)
{
    if (slot == 0 || slot >= kSlotCount || !mRootView)
        return false;
    const std::string n = std::to_string(slot);
    if (auto* holder = mRootView->FindChild("Slot " + n + " View", true))
    {
        holder->DeleteAllSmartChildren();
        mBuilders[slot].reset();
    }
    const bool old = mOwner.mSlotGuiVisible[slot].exchange(false);
    if (!notify)
        return old;
    if (SlotVisibleParamExists(slot))
        SetReservedInternal(ReservedParams::kGuiVisible, slot, 0.0f);
    return old;
}

void ControllerEditor::UnloadPartGuis()
{
    for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
    {
        if (mBuilders[slot])
            UnloadSlotGui(slot, true);
        mBuilders[slot].reset();
    }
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

bool ControllerEditor::IsDeveloperMode() const
{
    std::string root;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, root))
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(root) / Resources::kMakerFolder /
                                                ProductInfo::kProductName / kDeveloperModeFile,
                                            error);
}

std::string ControllerEditor::GetProductNameWithVersion() const
{
    return mOwner.GetInstrumentName(ProductInfo::kInstrumentId, true);
}

} // namespace Quenmar::WrapperLib

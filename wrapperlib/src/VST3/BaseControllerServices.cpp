// The instance's preset manager and browser, its output managers, its start
// state, the default preset, mono routing and the accessibility option.
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stlutils/PathUtils.h"
#include "jucequenmarlib/src/Preset/Catalogue/InstrumentCatalogue.h"
#include "jucequenmarlib/src/PresetBrowser/PresetBrowserController.h"
#include "platform/ModulePath.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/VST3/DefaultPreset.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "jucequenmarlib/src/Preset/PresetManager.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::PresetData;

namespace
{
CLog& Log()
{
    return CLog::GetInstance();
}

/// Read by the widgets and dialogs that build accessibility layers.
std::atomic<bool> gAccessibilityEnabled{false};

// Reserved-table indexes of the mono routing.
constexpr size_t kMono = 9;
constexpr size_t kMonoInput = 10;
constexpr size_t kMonoOutput = 11;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

/// The plug-in instance as the preset manager's host.
class ControllerPresetHost : public JuceQuenmarLib::PresetManager::IHost
{
public:
    explicit ControllerPresetHost(BaseController& controller) : mController(controller) {}

    bool IsRestoringState() const override { return mController.IsSettingState(); }
    void BeforePresetLoad(int part) override { mController.BeforePresetLoad(part); }
    void AfterPresetLoad() override { mController.AfterPresetLoad(); }
    void CancelPresetLoad() override { mController.CancelPresetLoadUndo(); }
    void OnPresetValuesApplied() override { mController.OnPresetValuesApplied(); }

private:
    BaseController& mController;
};

FrontEndServices::FrontEndServices() = default;

FrontEndServices::~FrontEndServices()
{
    // The history's preset changes point to the preset manager: they go first.
    mUndoSystem.Clear();
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void BaseController::CreateFrontEndServices()
{
    FrontEndServices& services = mServices;
    services.mUndoSystem.Clear();
    if (mPresetManager == nullptr)
    {
        mPresetManager = std::make_unique<JuceQuenmarLib::PresetManager>();
        mPresetManager->SetPresetsFolder(JuceQuenmarLib::GetPresetsFolder());
    }
    JuceQuenmarLib::PresetManager& manager = *mPresetManager;
    services.mPresetHost = std::make_unique<ControllerPresetHost>(*this);
    manager.SetHost(services.mPresetHost.get());
    manager.SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(&manager, *this));

    // The preset browser and its database.
    const std::string database = manager.GetPresetsFolder() + "/db.db3";
    std::error_code error;
    const bool existed = std::filesystem::exists(database, error);
    auto browser = std::make_shared<JuceQuenmarLib::PresetBrowserController>(
        database, &manager, std::vector<std::string>{GetInstrumentName(mMainInstrumentId, true)});
    browser->SetLoadHandler(
        [this](PresetData& preset, const std::string& path)
        {
            JuceQuenmarLib::PresetManager* owner = mPresetManager.get();
            JuceQuenmarLib::PresetLoader::Request request;
            request.mPath = path;
            return owner != nullptr && owner->LoadPresetData(preset, request);
        });
    if (!IsTestModule())
        browser->Start(true);
    browser->SetDatabaseExisted(existed);
    manager.SetPresetBrowserController(std::move(browser));

    CreateOutputHWManager();

    const std::string host = GetFileNameFromPath(Platform::GetExecutablePath());
    services.mHostApplication = DetectHostKind(host) == kHostFL ? kFlStudioApplication : 0;
    services.mHostIsBitwig = Lower(host).find("bitwig") != std::string::npos;
}

void BaseController::StartFrontEndServices()
{
    InitUnitsAndProgramLists();

    PresetData& start = mServices.mDefaultPresetData;
    if (!start.mId.mName.empty() && !start.mId.mPack.empty())
        mInitialStateApplied = setStateFromPresetData(start, true);

    if (const auto accessibility = GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0))
    {
        const auto [value, ok] = ReadAccessibilityState();
        if (ok)
        {
            gAccessibilityEnabled = value;
            SetParamValue(kSourceProgram, *accessibility, ParamValue(value ? 1.0f : 0.0f));
        }
        else
        {
            WriteAccessibilityState(GetParamFloatValue(*accessibility) > 0.5f);
        }
    }
}

void BaseController::StopFrontEndServices()
{
    FrontEndServices& services = mServices;
    ClearUnitsAndProgramLists();
    // The history's preset changes point to the preset manager, which goes at terminate.
    services.mUndoSystem.Clear();
    if (mPresetManager != nullptr)
        mPresetManager->SetHost(nullptr);
    services.mDefaultPresetData = PresetData();
    services.mLoadInProgress = false;
}

// ---- Default preset ---------------------------------------------------------------------------

bool BaseController::InitDefaultPreset(const std::string& pack)
{
    const std::string presets = mPresetManager != nullptr ? mPresetManager->GetPresetsFolder()
                                                                    : JuceQuenmarLib::GetPresetsFolder();
    // The user's default preset lives in this user's working folder.
    const std::string working = WorkingFolder();
    const std::string userDefault =
        working.empty() ? std::string() : working + "/tmp/defaultpreset" + (IsEffect() ? pack : "") + ".pref";
    const std::string path = DefaultPreset::FindInitPresetPath(ProductInfo::kProductName, presets,
                                                               DefaultPreset::kFeaturedFileName, pack, userDefault);
    Log().Log("state", LogLevel::Info, "[InitDefaultPreset] Bank:", pack, " Preset:", path);
    return DefaultPreset::LoadDefaultPreset(path, presets, mServices.mDefaultPresetData);
}

// ---- Mono routing -------------------------------------------------------------------------------

bool BaseController::SetMonoIO(bool monoIn, bool monoOut)
{
    bool any = false;
    auto set = [&](size_t index, bool on)
    {
        if (const auto id = GetReservedParamId(index, 0))
        {
            SetParamValue(kSourceEngine, *id, ParamValue(on ? 1.0f : 0.0f));
            any = true;
        }
    };
    set(kMono, monoIn && monoOut);
    set(kMonoInput, monoIn);
    set(kMonoOutput, monoOut);
    return any;
}

// ---- Accessibility ----------------------------------------------------------------------------------

void BaseController::WriteAccessibilityState(bool on)
{
    if (!mAccessibilityStatePath.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(mAccessibilityStatePath).parent_path(), error);
        std::ofstream file(mAccessibilityStatePath, std::ios::binary | std::ios::trunc);
        if (file)
            file << (on ? "1" : "0");
    }
    gAccessibilityEnabled = on;
}

std::pair<bool, bool> BaseController::ReadAccessibilityState() const
{
    std::ifstream file(mAccessibilityStatePath, std::ios::binary);
    if (mAccessibilityStatePath.empty() || !file)
        return {false, false};
    std::string line;
    std::getline(file, line);
    return {line == "1", true};
}

bool BaseController::GetProcessAccessibilityFlag()
{
    return gAccessibilityEnabled.load();
}

bool BaseController::IsEffect() const
{
    return JuceQuenmarLib::InstrumentTables::GetDefault().IsEffect(mMainInstrumentId);
}

// ---- Output managers --------------------------------------------------------------------------------

void BaseController::CreateOutputHWManager()
{
    JuceQuenmarLib::IUndoSystem* undo = GetUndoSystem();
    if (mServices.mOutputHWManager != nullptr)
        undo->RemoveListener(mServices.mOutputHWManager.get());
    mServices.mOutputHWManager = std::make_unique<OutputHWManager>(this);
    mServices.mOutputHWManager->UndoSystemChanged();
    undo->AddListener(mServices.mOutputHWManager.get());
}

} // namespace Quenmar::WrapperLib

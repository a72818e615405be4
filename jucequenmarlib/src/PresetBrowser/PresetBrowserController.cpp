#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/PresetLog.h"

namespace Quenmar::JuceQuenmarLib
{

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* manager,
                                                 std::vector<std::string> instrumentNames)
    : mDatabasePath(std::move(databasePath)), mPresetManager(manager),
      mInstrumentNames(std::move(instrumentNames))
{
}

PresetBrowserController::~PresetBrowserController() = default;

void PresetBrowserController::Start(bool)
{
    mStarted = true;
}

void PresetBrowserController::SetBrowserMode(int mode, bool)
{
    mMode = mode;
}

void PresetBrowserController::ShowStageView(bool show)
{
    mStageViewShown = show;
}

bool PresetBrowserController::LoadPresetFromPath(int, int, const std::string& path, int, bool)
{
    PresetData preset;
    if (!PresetData::ReadPresetFile(path, preset, PresetData::eReadConvert))
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not read preset file ", path);
        return false;
    }
    if (!mLoadHandler)
        return false;
    return mLoadHandler(preset, path);
}

} // namespace Quenmar::JuceQuenmarLib

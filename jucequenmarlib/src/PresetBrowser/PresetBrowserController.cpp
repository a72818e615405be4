#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/TagFile.h"

#include "resources/Resources.h"

#include <boost/filesystem/operations.hpp>

namespace Quenmar::JuceQuenmarLib
{

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* manager,
                                                 std::vector<std::string> instrumentNames)
    : mModel(databasePath, instrumentNames), mDatabasePath(std::move(databasePath)), mPresetManager(manager),
      mInstrumentNames(std::move(instrumentNames))
{
}

PresetBrowserController::~PresetBrowserController() = default;

void PresetBrowserController::Start(bool)
{
    mStarted = true;
}

void PresetBrowserController::InitDefaultTags()
{
    boost::filesystem::create_directories(mModel.GetPresetsFolder() / "Shared" / "Tags");
    for (const DefaultTag& tag : DefaultTags())
    {
        TagFile file(tag.mName, *this);
        if (file.SyncDatabase())
        {
            TagFile::SerializeJsonFile(file.GetPath(), file.GetData());
        }
    }
    mModel.DeleteNonDefaultTags();
}

bool PresetBrowserController::LoadDescriptions()
{
    const boost::filesystem::path folder =
        boost::filesystem::canonical(Resources::GetInstance().GetResourcesFolder());
    return mModel.LoadDescriptions(folder / "descriptions.xml");
}

void PresetBrowserController::DeletePreset(std::int64_t key, const std::string& path)
{
    mModel.DeletePresetRows(key, true);
    boost::system::error_code error;
    if (boost::filesystem::exists(path, error) && !boost::filesystem::remove(path, error))
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not delete preset file ", path, ": ",
                       error.message());
    }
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

#include "LoadedPlugin.h"

#include "BundleLibrary.h"
#include "PluginLoader.h"

namespace Quenmar::Vst3Host
{

LoadedPlugin::LoadedPlugin(const std::string& path, bool vst2)
{
    if (vst2)
    {
        mFormat = std::make_unique<juce::VSTPluginFormat>();
        mClasses = FindVst2Plugins(*mFormat, path);
        mPath = path;
        return;
    }
    mBundle = std::make_unique<BundleLibrary>(path);
    mFormat = std::make_unique<juce::VST3PluginFormat>();
    mClasses = FindAudioModules(*mFormat, *mBundle);
    mPath = mBundle->GetBundlePath();
}

LoadedPlugin::~LoadedPlugin() = default;

} // namespace Quenmar::Vst3Host

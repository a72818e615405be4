#pragma once

#include <string>

namespace Quenmar::Vst3Host
{

/// Opens the library of a VST3 bundle for this machine
/// (<name>.vst3/Contents/<machine>-linux/<name>.so) and checks that it exports
/// GetPluginFactory, so that every failure gets a precise message (JUCE's
/// loader only reports that it found nothing). Throws HostError(kExitLoad).
/// The library stays loaded while the object lives. Main thread.
class BundleLibrary
{
public:
    explicit BundleLibrary(const std::string& bundlePath);
    ~BundleLibrary();

    BundleLibrary(const BundleLibrary&) = delete;
    BundleLibrary& operator=(const BundleLibrary&) = delete;

    /// The bundle folder, without a trailing separator.
    const std::string& GetBundlePath() const { return mBundlePath; }
    const std::string& GetLibraryPath() const { return mLibraryPath; }

private:
    std::string mBundlePath;
    std::string mLibraryPath;
    void* mHandle = nullptr;
};

} // namespace Quenmar::Vst3Host

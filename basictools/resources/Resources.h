#pragma once

#include "singleton/CSingleton.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar
{

/// Where this library's files lie: the resources folder (of the description
/// files), an ordered list of further search folders, the machine-wide
/// application data folder and the product name (the library's file name
/// without extension). One per loaded library.
///
/// Folders end in '/'. The search list, built once by EnsureInitialized:
///   1. the library's own folder;
///   2. its "resources" subfolder;
///   3. inside a VST3 bundle (<name>.vst3/Contents/<arch>/), Contents/Resources;
///   4. the "resources" folder beside the library's folder;
///   5. the current working folder, only in developer mode ("debugmode.txt"
///      in the maker's folder): a host's working folder is not ours to read;
///   6. the working-copy folder <library>/../../../data/resources;
///   7. <app data>/Quenmar/<product>/ and 8. its "resources" subfolder.
///
/// Threads: discovery and AddNewResourcesPath take the object's mutex; the
/// folders change only while an instance and its GUI are being set up.
class Resources : public CSingleton<Resources>
{
public:
    /// The maker's folder under the application data folder.
    static constexpr const char* kMakerFolder = "Quenmar";

    /// Uses this library's path and the platform's application data root.
    Resources();
    /// Uses the given facts (an empty text stands for "not found").
    Resources(std::string programDataPath, std::string modulePath);
    ~Resources() override;

    /// Builds the search list once.
    void EnsureInitialized();

    /// Looks the name up: an absolute name as it is (the out folder is then
    /// empty); otherwise in the resources folder, then in each search folder.
    /// On success the out folder followed by the name is the file. A miss is
    /// logged at "warning" when warnIfMissing, else at "info".
    bool FindFile(const std::string& name, std::string& folder, bool warnIfMissing,
                  const std::string& resourcesFolder, const std::vector<std::string>& searchPaths) const;
    /// FindFile with this object's own folders (discovery runs first).
    bool FindFile(const std::string& name, std::string& folder, bool warnIfMissing = true);

    /// Stores the folder with a trailing '/' (an empty text stays empty).
    void SetResourcesFolder(const std::string& folder);
    /// The resources folder; logs "Resources Folder not yet defined" when empty.
    std::string GetResourcesFolder() const;
    /// The resources folder as it is, without complaint when empty.
    std::string GetResourcesFolderIfSet() const;
    /// Makes the folder the resources folder and the first search folder.
    void AddNewResourcesPath(const std::string& folder);
    /// A copy of the search list.
    std::vector<std::string> GetSearchPaths() const;

    /// The maker's shared folder (ending in '/'): the working copy's
    /// data/Shared, else <app data>/Quenmar/Shared. Throws std::runtime_error
    /// "ERROR : unable to find Shared folder" when neither exists.
    std::string GetSharedFolder() const;

    /// The folder and full path of one of the maker's run-time libraries
    /// (defined with the library loader).
    std::string GetLibraryFolder(const std::string& name) const;
    std::string GetLibraryPath(const std::string& name) const;

    /// <app data>/Quenmar/<key>mode.txt exists (keys "debug", "tutoeditor", ...).
    bool IsDeveloperModeOn(std::string_view key) const;

    const std::string& GetProgramDataPath() const { return mProgramDataPath; }
    /// Points this process at another application-data folder (trailing
    /// separators dropped). The folder is read once, at the first use, so a
    /// process that moves its user folders afterwards says so here; call it
    /// only while no instrument instance exists.
    void SetProgramDataPath(std::string path);
    const std::string& GetProductName() const { return mProductName; }
    const std::string& GetModulePath() const { return mModulePath; }

private:
    void Discover();

    std::string mProgramDataPath;
    std::string mProductName;
    std::vector<std::string> mSearchPaths;
    std::string mResourcesFolder;
    mutable std::mutex mMutex;
    std::atomic<bool> mInitialized{false};
    std::string mModulePath;
    bool mDeveloperMode = false;
};

/// The shared folder followed by "/images/lumo8_images/packs" (throws as
/// GetSharedFolder).
std::string GetSharedPackImagesFolder();

/// The folder that holds the path; when that folder is named "data", the
/// folder above it instead, and the result is true.
bool GetParentSkippingData(const std::string& path, std::string& folder);

namespace WrapperLib
{
/// True inside the wrapper library's own test program.
bool IsTestModule();
} // namespace WrapperLib

namespace JuceQuenmarLib
{
/// True inside the UI framework's own test program.
bool IsTestModule();
} // namespace JuceQuenmarLib

} // namespace Quenmar

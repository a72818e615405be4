#include "resources/Resources.h"

#include "log/CLog.h"
#include "stlutils/PathUtils.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Quenmar
{

namespace
{

constexpr std::string_view kCategory = "description";

bool PathExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool EndsWithSeparator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

std::string WithTrailingSeparator(std::string folder)
{
    if (!folder.empty() && !EndsWithSeparator(folder))
    {
        folder += '/';
    }
    return folder;
}

std::string PlatformProgramDataPath()
{
    std::string path;
    GetKnownFolderPath(Platform::KnownFolder::AppData, path);
    return path;
}

/// Names written with a drive or a leading backslash are absolute, and so is
/// a '/' name that exists as it is; other '/' names ("/controllers/x.xml")
/// are relative to the resource folders.
bool IsAbsoluteName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    if (name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
    {
        return true;
    }
    return name[0] == '/' && PathExists(name);
}

} // namespace

Resources::Resources() : Resources(PlatformProgramDataPath(), GetDyLibFullPath()) {}

void Resources::SetProgramDataPath(std::string path)
{
    while (EndsWithSeparator(path))
        path.pop_back();
    mProgramDataPath = std::move(path);
}

Resources::Resources(std::string programDataPath, std::string modulePath)
    : mProgramDataPath(std::move(programDataPath)), mModulePath(std::move(modulePath))
{
    CLog& log = CLog::GetInstance();
    if (!mProgramDataPath.empty())
    {
        log.Log(kCategory, LogLevel::Info, "[CONF] ProgramData Path : ", mProgramDataPath);
    }
    else
    {
        log.Log(kCategory, LogLevel::Error, "[CONF] ProgramData not found - Path : ", mProgramDataPath);
    }
    while (EndsWithSeparator(mProgramDataPath))
    {
        mProgramDataPath.pop_back();
    }

    log.Log(kCategory, LogLevel::Notice, "[CONF] GetDyLibFullPath filename:", mModulePath);
    if (!mModulePath.empty())
    {
        mProductName = RemoveExtension(GetFileNameFromPath(mModulePath));
        if (mProductName == "Corvane 3")
        {
            mProductName = "Corvane 4";
        }
        log.Log(kCategory, LogLevel::Notice, "[CONF] productname:", mProductName);
    }
    else
    {
        log.Log(kCategory, LogLevel::Notice, "[CONF] DyLibFullPath not found - Path : ");
    }
}

Resources::~Resources() = default;

bool Resources::IsDeveloperModeOn(std::string_view key) const
{
    return PathExists(mProgramDataPath + "/" + kMakerFolder + "/" + std::string(key) + "mode.txt");
}

void Resources::EnsureInitialized()
{
    if (mInitialized.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (mInitialized.load(std::memory_order_relaxed))
    {
        return;
    }
    Discover();
    mInitialized.store(true, std::memory_order_release);
}

void Resources::Discover()
{
    CLog& log = CLog::GetInstance();
    mDeveloperMode = IsDeveloperModeOn("debug");
    if (!mModulePath.empty())
    {
        const std::string binaryFolder = GetFolderFromPath(mModulePath) + "/";
        log.Log(kCategory, LogLevel::Notice, "[CONF] Get Current Binary Folder absolute path:", binaryFolder);
        mSearchPaths.push_back(binaryFolder);
        mSearchPaths.push_back(binaryFolder + "resources/");
        const std::string besideBinary = GetFolderFromPath(binaryFolder);
        if (GetFileNameFromPath(besideBinary) == "Contents")
        {
            // A VST3 bundle keeps its resources in Contents/Resources.
            mSearchPaths.push_back(besideBinary + "/Resources/");
        }
        mSearchPaths.push_back(besideBinary + "/resources/");
    }
    if (mDeveloperMode)
    {
        mSearchPaths.emplace_back();
    }
    const std::string up3 = GetFolderFromPath(GetFolderFromPath(GetFolderFromPath(mModulePath)));
    if (!up3.empty())
    {
        const std::string workingCopy = up3 + "/data/resources/";
        log.Log(kCategory, LogLevel::Notice, "[CONF] Get Working copy resources folder:", workingCopy);
        mSearchPaths.push_back(workingCopy);
    }
    const std::string productFolder = mProgramDataPath + "/" + kMakerFolder + "/" + mProductName + "/";
    log.Log(kCategory, LogLevel::Notice, "[CONF] Get Program Data Product Absolute path:", productFolder);
    mSearchPaths.push_back(productFolder);
    mSearchPaths.push_back(productFolder + "resources/");
}

bool Resources::FindFile(const std::string& name, std::string& folder, bool warnIfMissing,
                         const std::string& resourcesFolder,
                         const std::vector<std::string>& searchPaths) const
{
    CLog& log = CLog::GetInstance();
    const int missLevel = warnIfMissing ? LogLevel::Warning : LogLevel::Info;
    if (IsAbsoluteName(name))
    {
        folder.clear();
        if (PathExists(name))
        {
            return true;
        }
        log.Log(kCategory, missLevel, "[CONF] File not found: ", name);
        return false;
    }
    // An empty folder would mean the current working folder, which is only
    // searched in developer mode.
    if (!resourcesFolder.empty() || mDeveloperMode)
    {
        const std::string candidate = resourcesFolder + name;
        if (PathExists(candidate))
        {
            folder = resourcesFolder;
            log.Log(kCategory, LogLevel::Info, "[CONF] File found on ", candidate);
            return true;
        }
    }
    std::string tried;
    for (const std::string& searchFolder : searchPaths)
    {
        if (searchFolder.empty() && !mDeveloperMode)
        {
            continue;
        }
        const std::string candidate = searchFolder + name;
        if (PathExists(candidate))
        {
            folder = searchFolder;
            log.Log(kCategory, LogLevel::Info, "[CONF] File found on ", candidate);
            return true;
        }
        tried += candidate;
        tried += '\n';
    }
    log.Log(kCategory, missLevel, "[CONF] File not found on ", tried);
    return false;
}

bool Resources::FindFile(const std::string& name, std::string& folder, bool warnIfMissing)
{
    EnsureInitialized();
    std::string resourcesFolder;
    std::vector<std::string> searchPaths;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resourcesFolder = mResourcesFolder;
        searchPaths = mSearchPaths;
    }
    return FindFile(name, folder, warnIfMissing, resourcesFolder, searchPaths);
}

void Resources::SetResourcesFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResourcesFolder = WithTrailingSeparator(folder);
}

std::string Resources::GetResourcesFolder() const
{
    std::string folder = GetResourcesFolderIfSet();
    if (folder.empty())
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "Resources Folder not yet defined");
    }
    return folder;
}

std::string Resources::GetResourcesFolderIfSet() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mResourcesFolder;
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    CLog::GetInstance().Log(kCategory, LogLevel::Info, "AddNewResourcesPath : ", folder);
    EnsureInitialized();
    if (folder.empty())
    {
        return;
    }
    const std::string normalized = WithTrailingSeparator(folder);
    std::lock_guard<std::mutex> lock(mMutex);
    mSearchPaths.erase(std::remove(mSearchPaths.begin(), mSearchPaths.end(), normalized), mSearchPaths.end());
    mSearchPaths.insert(mSearchPaths.begin(), normalized);
    mResourcesFolder = normalized;
}

std::vector<std::string> Resources::GetSearchPaths() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSearchPaths;
}

std::string Resources::GetSharedFolder() const
{
    const std::string up3 = GetFolderFromPath(GetFolderFromPath(GetFolderFromPath(mModulePath)));
    if (!up3.empty())
    {
        const std::string workingCopy = up3 + "/data/Shared/";
        if (PathExists(workingCopy))
        {
            return workingCopy;
        }
    }
    const std::string installed = mProgramDataPath + "/" + kMakerFolder + "/Shared/";
    if (PathExists(installed))
    {
        return installed;
    }
    throw std::runtime_error("ERROR : unable to find Shared folder");
}

std::string GetSharedPackImagesFolder()
{
    return Resources::GetInstance().GetSharedFolder() + "/images/lumo8_images/packs";
}

bool GetParentSkippingData(const std::string& path, std::string& folder)
{
    const std::string parent = GetFolderFromPath(path);
    if (GetFileNameFromPath(parent) == "data")
    {
        folder = GetFolderFromPath(parent);
        return true;
    }
    folder = parent;
    return false;
}

namespace
{

std::string ModuleStem()
{
    return RemoveExtension(GetFileNameFromPath(GetDyLibFullPath()));
}

} // namespace

bool WrapperLib::IsTestModule()
{
    const std::string stem = ModuleStem();
    return stem == "wrapperlibtests" || stem == "libwrapperlibtests";
}

bool JuceQuenmarLib::IsTestModule()
{
    const std::string stem = ModuleStem();
    return stem == "jucequenmarlibtests" || stem == "libjucequenmarlibtests";
}

} // namespace Quenmar

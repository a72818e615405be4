#include "Samples/SampleExport.h"

#include "Samples/AudioSample.h"
#include "Samples/SamplePaths.h"
#include "Samples/SamplesLog.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <iterator>

namespace Quenmar::JuceQuenmarLib
{

// Sample files travel with their presets: export lists them and points the
// records at where the files will be on the receiving side; import matches
// the carried files to the records and avoids overwriting what is there.

namespace fs = boost::filesystem;

namespace
{
const char* const kFactoryFolder = "Factory";
const char* const kUserFolder = "User";
/// Formats whose existing file is always reused rather than duplicated under a new name.
const std::vector<std::string> kReusedExtensions = {".wav", ".qnma", ".qnmx", ".sfz"};

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsIgnoredExtension(const fs::path& path, const SampleExportInfo& info)
{
    return Contains(info.mIgnoredExtensions, path.extension().string());
}

bool IsInIgnoredFolder(const fs::path& path, const SampleExportInfo& info)
{
    const std::string text = path.generic_string();
    return std::any_of(info.mIgnoredFolders.begin(), info.mIgnoredFolders.end(),
                       [&text](const std::string& folder) { return text.find(folder) != std::string::npos; });
}

std::string Subfolder(const SampleExportInfo& info, std::size_t index)
{
    return index < info.mExportSubfolders.size() ? info.mExportSubfolders[index] : std::string();
}

/// "User" or "Factory" / subfolder (when any) / pack / file name.
fs::path PackDestination(const char* root, const std::string& subfolder, const std::string& pack,
                         const fs::path& file)
{
    fs::path destination = root;
    if (!subfolder.empty())
        destination /= subfolder;
    return destination / pack / file.filename();
}

void StoreRecord(PresetData& preset, const std::string& key, AudioSample& sample, const fs::path& path,
                 bool resetFolder)
{
    sample.SetPath(path.generic_string());
    sample.mState = 0;
    if (resetFolder)
        sample.mFolderIndex = 0;
    preset.mData[key] = AudioSample::Serialize(sample);
}

bool HasContents(const fs::path& path, const std::string& contents)
{
    boost::system::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != contents.size() || error)
        return false;
    fs::ifstream in(path, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return existing == contents;
}

/// Calls `visit(index, key, sample)` for each sample parameter of `info`
/// that the preset (its part of `keyPrefix`) holds a value for.
template <typename Visit>
void ForEachStoredSample(const PresetData& preset, const SampleExportInfo& info, const std::string& keyPrefix,
                         Visit visit)
{
    for (std::size_t i = 0; i < info.mSampleParams.size(); ++i)
    {
        const std::string key = keyPrefix + info.mSampleParams[i];
        const auto value = preset.mData.find(key);
        if (value != preset.mData.end())
            visit(i, key, AudioSample::Deserialize(value->second));
    }
}

bool StartsWithFactory(const fs::path& path)
{
    return !path.empty() && *path.begin() == kFactoryFolder;
}

/// `wanted`, numbered while the list holds another file there: files of the
/// same name from different folders would otherwise land on one place on the
/// receiving side, and every record would read the one written last.
fs::path FreeDestination(const std::vector<SampleFileEntry>& files, const fs::path& source,
                         const fs::path& wanted)
{
    const auto takenByOther = [&files, &source](const fs::path& destination)
    {
        return std::any_of(files.begin(), files.end(),
                           [&](const SampleFileEntry& entry)
                           { return entry.mDestination == destination && entry.mSource != source; });
    };
    fs::path destination = wanted;
    for (int number = 1; takenByOther(destination); ++number)
        destination = MakeNumberedFileName(wanted, number);
    return destination;
}
} // namespace

fs::path MakeNumberedFileName(const fs::path& path, int number)
{
    const std::string suffix = "_" + std::to_string(number);
    if (!path.has_extension())
        return fs::path(path.string() + suffix);
    return path.parent_path() / (path.stem().string() + suffix + path.extension().string());
}

void CollectSamplesForExport(PresetData& preset, std::vector<SampleFileEntry>& files,
                             const SampleExportInfo& info, const std::string& keyPrefix, bool inApp)
{
    const auto collectOne = [&](std::size_t i, const std::string& key, AudioSample sample)
    {
        const fs::path path(sample.GetPath());
        if (path.empty())
            return;
        const bool factory = path.generic_string().find(std::string(kFactoryFolder) + "/" +
                                                        preset.mId.mPack) != std::string::npos;
        const bool inAppOverride = inApp && (info.mFullInAppExport || factory);
        if (IsIgnoredExtension(path, info) && !inAppOverride)
            return;
        fs::path source;
        fs::path base;
        if (SamplePaths::IsCompletePath(sample.GetPath()))
        {
            source = path;
        }
        else
        {
            if (IsInIgnoredFolder(path, info) && !inAppOverride)
                return;
            base = info.mSamplesFolder;
            source = base / path;
        }
        const fs::path destination =
            FreeDestination(files, source,
                            StartsWithFactory(path)
                                ? path
                                : PackDestination(kUserFolder, Subfolder(info, i), preset.mId.mPack, path));
        StoreRecord(preset, key, sample, destination, true);
        files.push_back({source, destination, base});
    };
    ForEachStoredSample(preset, info, keyPrefix, collectOne);
}

namespace
{
fs::path Resolved(const fs::path& path)
{
    boost::system::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::path() : resolved;
}

bool IsInside(const fs::path& file, const fs::path& folder)
{
    if (folder.empty() || file.empty())
        return false;
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
    {
        // A trailing separator of the folder reads as a last "." element.
        if (*d == "." && std::next(d) == folder.end())
            break;
        if (f == file.end() || *f != *d)
            return false;
    }
    return f != file.end();
}

/// Whether the resolved file lies inside one of the sample folders.
bool IsInSampleFolders(const fs::path& source, const SampleExportInfo& info)
{
    const fs::path file = Resolved(source);
    if (IsInside(file, Resolved(fs::path(info.mSamplesFolder))))
        return true;
    return std::any_of(info.mOtherSampleFolders.begin(), info.mOtherSampleFolders.end(),
                       [&file](const std::string& folder)
                       { return IsInside(file, Resolved(fs::path(folder))); });
}
} // namespace

void CollectSamplesForHardware(PresetData& preset, std::vector<SampleFileEntry>& files,
                               const SampleExportInfo& info, const std::string& keyPrefix)
{
    const fs::path base = Resolved(fs::path(info.mSamplesFolder));
    for (const std::string& name : info.mSampleParams)
    {
        const std::string key = keyPrefix + name;
        const auto value = preset.mData.find(key);
        if (value == preset.mData.end())
            continue;
        AudioSample sample = AudioSample::Deserialize(value->second);
        const fs::path path(sample.GetPath());
        if (path.empty() || IsIgnoredExtension(path, info))
            continue;
        SampleFileEntry entry;
        entry.mBase = base;
        const bool complete = SamplePaths::IsCompletePath(sample.GetPath());
        entry.mSource = complete ? path : base / path;
        if (!IsInSampleFolders(entry.mSource, info))
        {
            // The record is left as it was: the preset does not point at a file the hardware lacks.
            SamplesLog::Log("preset", LogLevel::Warning, "A sample outside the sample folders is not sent: ",
                            entry.mSource.generic_string());
            continue;
        }
        entry.mDestination = FreeDestination(
            files, entry.mSource,
            complete ? PackDestination(kUserFolder, std::string(), preset.mId.mPack, path) : path);
        // A sample of the samples folder keeps its record unless its place was taken.
        if (complete || entry.mDestination != path)
            StoreRecord(preset, key, sample, entry.mDestination, true);
        if (std::find(files.begin(), files.end(), entry) == files.end())
            files.push_back(entry);
    }
}

void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, const SampleExportInfo& info,
                         const std::string& keyPrefix)
{
    const fs::path samples(info.mSamplesFolder);
    std::vector<FileToImport> kept;
    std::vector<bool> matched(files.size(), false);
    const auto importOne = [&](std::size_t i, const std::string& key, AudioSample sample)
    {
        // A preset made on another system may write its paths with backslashes.
        const std::string wanted = SamplePaths::NormalizePathLexically(sample.GetPath());
        if (wanted.empty())
            return;
        const auto carried =
            std::find_if(files.begin(), files.end(),
                         [&wanted](const FileToImport& file)
                         { return SamplePaths::NormalizePathLexically(file.mPath) == wanted; });
        if (carried == files.end())
            return;
        matched[static_cast<std::size_t>(carried - files.begin())] = true;
        FileToImport file = *carried;
        fs::path relative(SamplePaths::NormalizePathLexically(file.mPath));
        boost::system::error_code error;
        if (!fs::exists(samples / relative, error) && !StartsWithFactory(relative))
        {
            const fs::path renamed = PackDestination(preset.mId.mIsFactory ? kFactoryFolder : kUserFolder,
                                                     Subfolder(info, i), preset.mId.mPack, relative);
            if (renamed != relative)
            {
                StoreRecord(preset, key, sample, renamed, false);
                relative = renamed;
            }
        }
        const fs::path destination = samples / relative;
        if (fs::exists(destination, error))
        {
            if (fs::is_regular_file(destination, error) &&
                (HasContents(destination, file.mContents) ||
                 Contains(kReusedExtensions, relative.extension().string())))
                return; // the existing file serves
            int number = 1;
            bool identical = false;
            for (; fs::exists(MakeNumberedFileName(destination, number), error); ++number)
            {
                if (HasContents(MakeNumberedFileName(destination, number), file.mContents))
                {
                    identical = true;
                    break;
                }
            }
            relative = MakeNumberedFileName(relative, number);
            StoreRecord(preset, key, sample, relative, false);
            if (identical)
                return;
        }
        file.mPath = relative.generic_string();
        kept.push_back(std::move(file));
    };
    ForEachStoredSample(preset, info, keyPrefix, importOne);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!matched[i])
            SamplesLog::Log("preset", LogLevel::Warning,
                            "Carried file that no sample of the preset uses, dropped: ", files[i].mPath);
    files = std::move(kept);
}

} // namespace Quenmar::JuceQuenmarLib

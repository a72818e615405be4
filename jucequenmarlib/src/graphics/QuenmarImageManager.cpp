#include "graphics/QuenmarImageManager.h"
#include "graphics/ImageFileDecoder.h"

#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "graphics/GraphicsLog.h"
#include "graphics/ImageHeader.h"
#include "graphics/ImageStripFile.h"
#include "graphics/ResourceLimits.h"
#include "graphics/ResourcePathConfinement.h"
#include "graphics/SvgFile.h"

#include <chrono>
#include <filesystem>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Confinement = ResourcePathConfinement;

constexpr const char* kSizeConstant = "__SIZE__";
constexpr const char* kSharedConstant = "__SHARED__";
constexpr const char* kStripExtension = ".astr";
constexpr const char* kSharedFolderName = "Shared";

const juce::Image& NullImage()
{
    static const juce::Image null;
    return null;
}

std::int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The extension from the last '.' of the last path element, else empty.
std::string ExtensionOf(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    {
        return {};
    }
    return path.substr(dot);
}

std::string WithoutExtension(const std::string& path)
{
    return path.substr(0, path.size() - ExtensionOf(path).size());
}

/// The text before the last '[' when the text ends with ']'.
std::string WithoutFrameReference(const std::string& text)
{
    if (!EndsWith(text, "]"))
    {
        return text;
    }
    const std::size_t bracket = text.find_last_of('[');
    return bracket == std::string::npos ? text : text.substr(0, bracket);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string CurrentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string() + "/";
}

std::string LexicallyNormal(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().string();
}

bool FileTooLarge(const std::string& path, std::uint64_t limit, const char* what)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), error);
    if (!error && size > limit)
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] ", what, " file ", path,
                         " is too large: ", size, " bytes (max ", limit, ")");
        return true;
    }
    return false;
}

} // namespace

QuenmarImageManager::QuenmarImageManager() = default;
QuenmarImageManager::~QuenmarImageManager() = default;

// ---- Names and files --------------------------------------------------------------

std::string QuenmarImageManager::Substitute(const std::string& name, const ImageNameContext& context) const
{
    StringConstants constants;
    if (!mSharedFolder.empty())
    {
        constants[kSharedConstant] = mSharedFolder;
    }
    if (context.GetSizeName())
    {
        constants[kSizeConstant] = *context.GetSizeName();
    }
    return constants.empty() ? name : stlutils::ReplaceConstants(name, constants);
}

std::vector<std::string> QuenmarImageManager::AllowedFolders() const
{
    Resources& resources = Resources::GetInstance();
    std::vector<std::string> folders{resources.GetResourcesFolderIfSet(), mSharedFolder};
    for (const std::string& folder : resources.GetSearchPaths())
    {
        // An empty search folder stands for the working folder, which the
        // resource lookup only searches in developer mode.
        folders.push_back(folder.empty() ? CurrentFolder() : folder);
    }
    return folders;
}

std::vector<std::string> QuenmarImageManager::CandidatePaths(const std::string& relativeName) const
{
    std::vector<std::string> candidates;
    for (const std::string& folder : AllowedFolders())
    {
        if (!folder.empty() && folder != mSharedFolder)
        {
            candidates.push_back(folder + "/" + relativeName);
        }
    }
    return candidates;
}

bool QuenmarImageManager::IsRefused(const std::string& text, bool log) const
{
    if (!text.empty() && text[0] == '/')
    {
        if (Confinement::IsInsideAnyFolder(text, AllowedFolders()))
        {
            return false;
        }
        if (log)
        {
            GraphicsLog::Log(
                LogLevel::Error,
                "[QuenmarImageManager] Image name refused (outside the resource and shared folders): ", text);
        }
        return true;
    }
    const auto refusal = Confinement::CheckRelativeName(text);
    if (refusal == Confinement::Refusal::None)
    {
        return false;
    }
    if (log)
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] Image name refused (",
                         Confinement::Describe(refusal), "): ", text);
    }
    return true;
}

std::string QuenmarImageManager::LookUp(const std::string& text, bool reportMissing,
                                        std::string& folder) const
{
    folder.clear();
    if (text[0] == '/')
    {
        if (IsExistingFile(text))
        {
            return LexicallyNormal(text);
        }
        if (reportMissing)
        {
            GraphicsLog::Log(LogLevel::Warning, "[QuenmarImageManager] Image file not found: ", text);
        }
        return {};
    }
    if (!Resources::GetInstance().FindFile(text, folder, reportMissing))
    {
        return {};
    }
    if (folder.empty())
    {
        folder = CurrentFolder();
    }
    return LexicallyNormal(folder + text);
}

std::vector<std::string> QuenmarImageManager::MissingCandidates(const std::string& text) const
{
    return text[0] == '/' ? std::vector<std::string>{text} : CandidatePaths(text);
}

std::string QuenmarImageManager::FindConfined(const std::string& name, bool reportMissing) const
{
    const std::string text = Confinement::WithForwardSlashes(name);
    if (IsRefused(text, true))
    {
        return {};
    }
    std::string folder;
    const std::string found = LookUp(text, reportMissing, folder);
    if (found.empty())
    {
        // Only LocateImage may throw; the other lookups keep the logged report.
        try
        {
            ExplainMissing(MissingCandidates(text));
        }
        catch (const CException&)
        {
        }
    }
    return found;
}

std::string QuenmarImageManager::ResolveImagePath(const std::string& name,
                                                  const ImageNameContext& context) const
{
    return FindConfined(WithoutFrameReference(Substitute(name, context)), true);
}

bool QuenmarImageManager::LocateImage(const std::string& name, std::string& outPath, bool allowStrips,
                                      bool reportMissing, const ImageNameContext& context)
{
    const std::string substituted = Confinement::WithForwardSlashes(Substitute(name, context));
    struct Search
    {
        std::string mText;
        bool mReport;
    };
    std::vector<Search> searches;
    if (allowStrips && ExtensionOf(substituted) == kStripExtension)
    {
        searches.push_back({substituted, false});
    }
    if (allowStrips)
    {
        searches.push_back({WithoutExtension(substituted) + "1" + ExtensionOf(substituted), reportMissing});
    }
    searches.push_back({WithoutFrameReference(substituted), reportMissing});

    for (const Search& search : searches)
    {
        const bool last = (&search == &searches.back());
        if (IsRefused(search.mText, last))
        {
            continue;
        }
        std::string folder;
        const std::string found = LookUp(search.mText, search.mReport, folder);
        if (found.empty())
        {
            if (last)
            {
                // On a case-sensitive disk a wrongly cased name is simply
                // missing: say so (and throw when case checking is on).
                ExplainMissing(MissingCandidates(search.mText));
            }
            continue;
        }
        outPath = folder + name;
        CheckPath(found);
        return true;
    }
    return false;
}

std::string QuenmarImageManager::GetStripFilePath(const std::string& name,
                                                  const ImageNameContext& context) const
{
    if (ExtensionOf(name) == kStripExtension)
    {
        return Substitute(name, context);
    }
    const std::string stem = WithoutExtension(name);
    const std::size_t separator = stem.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string() : stem.substr(0, separator + 1);
    return Substitute(folder + kStripExtension, context);
}

// ---- Loading ------------------------------------------------------------------------

void QuenmarImageManager::AddLoadTime(std::int64_t startMicroseconds)
{
    const std::int64_t total = mLoadTime + (NowMicroseconds() - startMicroseconds);
    mLoadTime =
        static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

juce::Image QuenmarImageManager::DecodeImageFile(const std::string& path)
{
    if (FileTooLarge(path, ResourceLimits::kMaxImageFileBytes, "Image"))
    {
        return {};
    }
    if (!ReadImageSizeFromHeader(path))
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] Image file ", path,
                         " has no acceptable size in its header, not decoded");
        return {};
    }
    return ImageFileDecoder::ReadFileCached(juce::File(juce::String::fromUTF8(path.c_str())));
}

juce::Image QuenmarImageManager::LoadImageFromFile(const std::string& name, const ImageNameContext& context)
{
    GraphicsLog::Log(LogLevel::Info, "[QuenmarImageManager] Load image from file ", name);
    const std::int64_t start = NowMicroseconds();
    if (!EndsWith(name, "]"))
    {
        const std::string path = ResolveImagePath(name, context);
        if (path.empty())
        {
            return {};
        }
        juce::Image image = DecodeImageFile(path);
        AddLoadTime(start);
        return image;
    }
    const std::size_t bracket = name.find_last_of('[');
    if (bracket == std::string::npos)
    {
        GraphicsLog::Log(LogLevel::Error,
                         "[QuenmarImageManager] Cannot load specific image from strip file defined as \"",
                         name, "\" : missing [ ");
        return {};
    }
    int frame = 0;
    try
    {
        frame = std::stoi(name.substr(bracket + 1));
    }
    catch (const std::exception&)
    {
        GraphicsLog::Log(LogLevel::Error,
                         "[QuenmarImageManager] Cannot load specific image from strip file defined as ",
                         name);
        return {};
    }
    // The character before "[" separates the strip name from the frame.
    const std::string stripName = bracket == 0 ? std::string() : name.substr(0, bracket - 1);
    juce::Image image = GetImageFromStrip(stripName, frame, context);
    AddLoadTime(start);
    return image;
}

juce::Image QuenmarImageManager::LoadImageFromStripFile(const std::string& path, int index,
                                                        const ImageNameContext& context)
{
    GraphicsLog::Log(LogLevel::Info, "[QuenmarImageManager] Load image from strip file ", path);
    const std::int64_t start = NowMicroseconds();
    const std::string resolved = ResolveImagePath(path, context);
    if (resolved.empty())
    {
        return {};
    }
    const juce::String key = juce::String::fromUTF8(resolved.c_str()) + ":" + juce::String(index);
    const juce::int64 hash = key.hashCode64();
    juce::Image image = juce::ImageCache::getFromHashCode(hash);
    if (!image.isValid())
    {
        image = ReadStripImage(resolved, index);
        if (image.isValid())
        {
            juce::ImageCache::addImageToCache(image, hash);
        }
    }
    AddLoadTime(start);
    return image;
}

// ---- Image cache ----------------------------------------------------------------------

const juce::Image& QuenmarImageManager::GetImage(const std::string& name,
                                                 const ImageNameContext& context) const
{
    const auto found = mImages.find(Substitute(name, context));
    return found == mImages.end() ? NullImage() : found->second.mImage;
}

void QuenmarImageManager::ReloadImage(const std::string& name, const ImageNameContext& context)
{
    if (name.empty())
    {
        return;
    }
    const std::string key = Substitute(name, context);
    try
    {
        juce::Image image = LoadImageFromFile(key, context);
        CachedImage& entry = mImages[key];
        entry.mWidth = image.isValid() ? image.getWidth() : 0;
        entry.mHeight = image.isValid() ? image.getHeight() : 0;
        entry.mImage = std::move(image);
    }
    catch (const std::exception&)
    {
        GRAPHICS_LOG_LOCATED(LogLevel::Error, "image was not found : ", key, "(", name, ")");
    }
}

bool QuenmarImageManager::GetImageSize(const std::string& name, int& width, int& height, bool useCache,
                                       const ImageNameContext& context)
{
    const std::string key = Substitute(name, context);
    if (useCache)
    {
        if (const auto found = mImages.find(key); found != mImages.end())
        {
            width = found->second.mWidth;
            height = found->second.mHeight;
            return true;
        }
    }
    const std::string path = ResolveImagePath(name, context);
    const std::optional<ImageSize> size = path.empty() ? std::nullopt : ReadImageSizeFromHeader(path);
    if (!size)
    {
        return false;
    }
    width = size->mWidth;
    height = size->mHeight;
    if (useCache)
    {
        CachedImage& entry = mImages[key];
        entry.mWidth = width;
        entry.mHeight = height;
    }
    return true;
}

void QuenmarImageManager::ForgetImagesNamed(const std::string& path)
{
    const std::string fileName = FileNameOf(path);
    for (auto it = mImages.begin(); it != mImages.end();)
    {
        it = FileNameOf(it->first) == fileName ? mImages.erase(it) : std::next(it);
    }
}

// ---- Strips ---------------------------------------------------------------------------

void QuenmarImageManager::ReloadImageStrip(const std::string& name, const ImageNameContext& context)
{
    const std::string path = Substitute(name, context);
    ImageStripEntry& entry = mStrips[path];
    entry.mPath = path;
    entry.mFrames.clear();
}

const juce::Image& QuenmarImageManager::GetImageFromStrip(const std::string& name, int frame,
                                                          const ImageNameContext& context)
{
    const std::string key = Substitute(name, context);
    auto found = mStrips.find(key);
    if (found == mStrips.end())
    {
        ReloadImageStrip(name, context);
        found = mStrips.find(key);
        if (found == mStrips.end())
        {
            return NullImage();
        }
    }
    ImageStripEntry& entry = found->second;
    if (const auto cached = entry.mFrames.find(frame); cached != entry.mFrames.end())
    {
        return cached->second;
    }
    // The strip file is looked for in the resource folders like any image,
    // never beside the working folder.
    const std::string stripFile = GetStripFilePath(entry.mPath, context);
    const bool ownStripFile = ExtensionOf(entry.mPath) == kStripExtension;
    const bool useStripFile = ownStripFile || !FindConfined(stripFile, false).empty();
    const std::string tried =
        useStripFile ? stripFile
                     : WithoutExtension(entry.mPath) + std::to_string(frame) + ExtensionOf(entry.mPath);
    juce::Image image = useStripFile ? LoadImageFromStripFile(stripFile, frame - 1, context)
                                     : LoadImageFromFile(tried, context);
    if (!image.isValid())
    {
        GRAPHICS_LOG_LOCATED(LogLevel::Error, "image was not found : ", tried, "(", name, ")");
        return NullImage();
    }
    return entry.mFrames[frame] = std::move(image);
}

bool QuenmarImageManager::GetStripFrameSize(const std::string& name, int frame, int& width, int& height,
                                            const ImageNameContext& context)
{
    const std::string stripFile = FindConfined(GetStripFilePath(name, context), false);
    const std::string path =
        (ExtensionOf(name) == kStripExtension || !stripFile.empty())
            ? stripFile
            : ResolveImagePath(WithoutExtension(name) + std::to_string(frame) + ExtensionOf(name), context);
    const std::optional<ImageSize> size = path.empty() ? std::nullopt : ReadImageSizeFromHeader(path);
    if (!size)
    {
        return false;
    }
    width = size->mWidth;
    height = size->mHeight;
    return true;
}

// ---- SVG --------------------------------------------------------------------------------

juce::Drawable* QuenmarImageManager::GetDrawable(const std::string& name, const ImageNameContext& context)
{
    const std::string key = Substitute(name, context);
    if (const auto found = mDrawables.find(key); found != mDrawables.end())
    {
        return found->second.get();
    }
    try
    {
        const std::string path = ResolveImagePath(name, context);
        if (path.empty())
        {
            return nullptr;
        }
        std::unique_ptr<juce::Drawable> drawable;
        if (!FileTooLarge(path, ResourceLimits::kMaxSvgFileBytes, "SVG"))
        {
            if (const std::unique_ptr<juce::XmlElement> svg = ReadSvgFile(path))
            {
                drawable = juce::Drawable::createFromSVG(*svg);
            }
        }
        std::unique_ptr<juce::Drawable>& slot = mDrawables[key];
        slot = std::move(drawable);
        return slot.get();
    }
    catch (const std::exception&)
    {
        GRAPHICS_LOG_LOCATED(LogLevel::Error, "drawable image was not found : ", name);
        return nullptr;
    }
}

// ---- Constants --------------------------------------------------------------------------

void QuenmarImageManager::SetSizeConstant(ImageNameContext& context, const std::string& sizeName)
{
    // The caches are keyed by the names with the size put in: the images of
    // the new size are loaded when first asked for, those of the old one stay
    // for the editors that still show it.
    if (context.SetSizeName(sizeName))
    {
        juce::ImageCache::releaseUnusedImages();
    }
}

void QuenmarImageManager::SetSizeConstant(const std::string& sizeName)
{
    SetSizeConstant(mDefaultContext, sizeName);
}

void QuenmarImageManager::SetSharedFolder(const std::string& folder)
{
    std::string normal = LexicallyNormal(folder);
    while (normal.size() > 1 && normal.back() == '/')
    {
        normal.pop_back();
    }
    mSharedFolder = normal;
}

void QuenmarImageManager::UpdateSharedFolder()
{
    Resources& resources = Resources::GetInstance();
    const std::string resourcesFolder = resources.GetResourcesFolderIfSet();
    std::error_code error;
    std::string shared;
    // Every candidate is built from a known absolute folder: an unset
    // resources folder must not make the working folder's "../Shared" count.
    if (!resourcesFolder.empty())
    {
        const std::string beside = resourcesFolder + "/../" + kSharedFolderName;
        if (std::filesystem::is_directory(std::filesystem::u8path(beside), error))
        {
            shared = beside;
        }
    }
    if (shared.empty() && !resources.GetProgramDataPath().empty())
    {
        const std::string machineWide =
            resources.GetProgramDataPath() + "/" + Resources::kMakerFolder + "/" + kSharedFolderName;
        if (std::filesystem::is_directory(std::filesystem::u8path(machineWide), error))
        {
            shared = machineWide;
        }
    }
    if (shared.empty() && !resourcesFolder.empty())
    {
        shared = GetFolderFromPath(resourcesFolder) + "/" + kSharedFolderName;
    }
    if (!shared.empty() && LexicallyNormal(shared) != mSharedFolder)
    {
        SetSharedFolder(shared);
    }
}

void QuenmarImageManager::Reset()
{
    mLoadTime = 0;
    mImages.clear();
    mStrips.clear();
    CaseChecker::Reset();
}

// ---- Forms with the default context -------------------------------------------------

std::string QuenmarImageManager::ResolveImagePath(const std::string& name) const
{
    return ResolveImagePath(name, mDefaultContext);
}

bool QuenmarImageManager::LocateImage(const std::string& name, std::string& outPath, bool allowStrips,
                                      bool reportMissing)
{
    return LocateImage(name, outPath, allowStrips, reportMissing, mDefaultContext);
}

std::string QuenmarImageManager::GetStripFilePath(const std::string& name) const
{
    return GetStripFilePath(name, mDefaultContext);
}

juce::Image QuenmarImageManager::LoadImageFromFile(const std::string& name)
{
    return LoadImageFromFile(name, mDefaultContext);
}

juce::Image QuenmarImageManager::LoadImageFromStripFile(const std::string& path, int index)
{
    return LoadImageFromStripFile(path, index, mDefaultContext);
}

const juce::Image& QuenmarImageManager::GetImage(const std::string& name) const
{
    return GetImage(name, mDefaultContext);
}

void QuenmarImageManager::ReloadImage(const std::string& name)
{
    ReloadImage(name, mDefaultContext);
}

bool QuenmarImageManager::GetImageSize(const std::string& name, int& width, int& height, bool useCache)
{
    return GetImageSize(name, width, height, useCache, mDefaultContext);
}

void QuenmarImageManager::ReloadImageStrip(const std::string& name)
{
    ReloadImageStrip(name, mDefaultContext);
}

const juce::Image& QuenmarImageManager::GetImageFromStrip(const std::string& name, int frame)
{
    return GetImageFromStrip(name, frame, mDefaultContext);
}

bool QuenmarImageManager::GetStripFrameSize(const std::string& name, int frame, int& width, int& height)
{
    return GetStripFrameSize(name, frame, width, height, mDefaultContext);
}

juce::Drawable* QuenmarImageManager::GetDrawable(const std::string& name)
{
    return GetDrawable(name, mDefaultContext);
}

} // namespace Quenmar::JuceQuenmarLib

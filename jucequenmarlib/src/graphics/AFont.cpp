#include "graphics/AFont.h"

#include "error/CException.h"
#include "resources/Resources.h"
#include "graphics/FontDataCheck.h"
#include "graphics/GraphicsLog.h"
#include "graphics/ResourceLimits.h"
#include "graphics/ResourcePathConfinement.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kOrigin = "Quenmar::JuceQuenmarLib::AFont::LoadFont";
constexpr const char* kFontFolder = "fonts/";
/// The height of a font made from a file, as JUCE's own default.
constexpr float kFileFontHeight = 14.0f;

std::vector<std::string> CandidatePaths(const std::string& relativeName)
{
    Resources& resources = Resources::GetInstance();
    std::vector<std::string> candidates;
    const std::string resourcesFolder = resources.GetResourcesFolderIfSet();
    if (!resourcesFolder.empty())
    {
        candidates.push_back(resourcesFolder + relativeName);
    }
    for (const std::string& folder : resources.GetSearchPaths())
    {
        if (!folder.empty())
        {
            candidates.push_back(folder + relativeName);
        }
    }
    return candidates;
}

/// The names asked for are filed under the typeface's family and style, and
/// under the family alone; a family name holds no line break, so the two never
/// meet.
std::string StyledTypefaceKey(const juce::Font& font)
{
    return (font.getTypefaceName() + "\n" + font.getTypefaceStyle()).toStdString();
}

} // namespace

AFont::AFont()
{
    mSystemNames = juce::Font::findAllTypefaceNames();
    mSystemNames.add(juce::Font::getDefaultSansSerifFontName());
    mSystemNames.add(juce::Font::getDefaultSerifFontName());
    mSystemNames.add(juce::Font::getDefaultMonospacedFontName());
}

AFont::~AFont() = default;

bool AFont::IsSystemFontName(const std::string& name) const
{
    // Exact comparison: a name that differs in case is looked for as a file.
    return mSystemNames.contains(juce::String::fromUTF8(name.c_str()), false);
}

juce::Font AFont::GetFont(const std::string& name)
{
    if (const auto cached = mFontCache.find(name); cached != mFontCache.end())
    {
        return cached->second;
    }
    // A file that failed is told once: the fonts are asked for at every paint.
    if (mFailedNames.count(name) != 0)
    {
        return juce::Font();
    }
    juce::Font font;
    if (IsSystemFontName(name))
    {
        font.setTypefaceName(juce::String::fromUTF8(name.c_str()));
    }
    else
    {
        GraphicsLog::Log(LogLevel::Info, "Font ", name, " not available on the system");
        const juce::Typeface::Ptr typeface = LoadFont(name);
        if (typeface == nullptr)
        {
            GraphicsLog::Log(LogLevel::Error, "Font ", name, " could not be loaded.");
            mFailedNames.insert(name);
            return juce::Font();
        }
        font = juce::Font(typeface);
        font.setHeight(kFileFontHeight);
    }
    mRequestedNames.emplace(StyledTypefaceKey(font), name);
    mRequestedNames.emplace(font.getTypefaceName().toStdString(), name);
    mFontCache[name] = font;
    return font;
}

std::string AFont::GetFontName(const juce::Font& font) const
{
    // The files of one family (DejaVuSans.ttf, DejaVuSans-Bold.ttf) share the
    // typeface name: the style tells them apart. A style never asked for (a
    // font made bold from a cached one) is named by its family.
    for (const std::string& key : {StyledTypefaceKey(font), font.getTypefaceName().toStdString()})
    {
        if (const auto found = mRequestedNames.find(key); found != mRequestedNames.end())
        {
            return found->second;
        }
    }
    return font.getTypefaceName().toStdString();
}

juce::Typeface::Ptr AFont::LoadFont(const std::string& name)
{
    Resources& resources = Resources::GetInstance();
    resources.EnsureInitialized();

    const auto refusal = ResourcePathConfinement::CheckRelativeName(name);
    if (refusal != ResourcePathConfinement::Refusal::None)
    {
        GraphicsLog::Log(LogLevel::Error, "[AFont] Font name refused (",
                         ResourcePathConfinement::Describe(refusal), "): ", name);
        return nullptr;
    }
    const std::string relativeName = kFontFolder + ResourcePathConfinement::WithForwardSlashes(name);
    std::string folder;
    if (!resources.FindFile(relativeName, folder, true))
    {
        ExplainMissing(CandidatePaths(relativeName));
        throw CException("Font " + name + " not existing on folder fonts/", kOrigin, __LINE__);
    }
    const std::string path = folder + relativeName;
    CheckPath(path);

    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), error);
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    if (error || !file)
    {
        throw CException("Failed to open file " + path, kOrigin, __LINE__);
    }
    if (size > ResourceLimits::kMaxFontFileBytes)
    {
        GraphicsLog::Log(LogLevel::Error, "[AFont] Font file ", path, " is too large: ", size, " bytes (max ",
                         ResourceLimits::kMaxFontFileBytes, ")");
        return nullptr;
    }
    juce::MemoryBlock data(static_cast<size_t>(size));
    file.read(static_cast<char*>(data.getData()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(file.gcount()) != size)
    {
        throw CException("Failed to open file " + path, kOrigin, __LINE__);
    }
    ++mLoadedFileCount;
    if (!IsUsableFontData(data.getData(), data.getSize()))
    {
        GraphicsLog::Log(LogLevel::Error, "[AFont] File ", path, " holds no font");
        return nullptr;
    }
    juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    if (typeface == nullptr || typeface->getName().isEmpty())
    {
        GraphicsLog::Log(LogLevel::Error, "[AFont] File ", path, " holds no font");
        return nullptr;
    }
    return typeface;
}

} // namespace Quenmar::JuceQuenmarLib

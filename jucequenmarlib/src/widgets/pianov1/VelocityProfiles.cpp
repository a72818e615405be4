#include "widgets/pianov1/VelocityProfiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Utils/ValidateConfigName.h"
#include "log/LogHelpers.h"
#include "resources/Resources.h"
#include "stlutils/NumberText.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* kProfilesFolder = "resources/vel_profiles";
constexpr const char* kPointElement = "velocity-curve-point";
constexpr const char* kLogCategory = "midi";

std::string FileExtension()
{
    return std::string(".") + VelocityProfiles::kExtension;
}

/// The standard decimal conversion (std::stof's, whatever the locale): its
/// failures named as that conversion names them; "nan" fails as a text that
/// is no number, a handle there has no pixel.
float ParseNumber(const char* text)
{
    const float value = Stof(text);
    if (std::isnan(value))
        throw std::invalid_argument("stof");
    return value;
}

std::vector<fs::path> SortedProfileFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension().string() == FileExtension())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

/// A path with a ".." step could name a file anywhere; a full path is
/// judged by the folder it names.
bool ClimbsOut(const fs::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

/// Whether the file lies directly in the folder, links in the folders
/// resolved; the file's own name stays as it is (a link is deleted, never
/// what it points to).
bool IsDirectlyIn(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    const fs::path parent = fs::weakly_canonical(file.parent_path(), error);
    if (error)
        return false;
    const fs::path expected = fs::weakly_canonical(folder, error);
    return !error && parent == expected;
}
} // namespace

std::string VelocityProfiles::DefaultRoot()
{
    const fs::path base(GetFolderFromPath(Resources::GetInstance().GetResourcesFolder()));
    return (base / kProfilesFolder).string();
}

std::string VelocityProfiles::FolderPath(bool user) const
{
    return (fs::path(mRoot) / (user ? kUserFolder : kFactoryFolder)).string();
}

std::vector<VelocityProfiles::Entry> VelocityProfiles::List() const
{
    std::vector<Entry> entries;
    std::error_code error;
    if (!fs::is_directory(mRoot, error) || !fs::is_directory(FolderPath(false), error))
        return entries;
    for (bool user : {false, true})
        for (const fs::path& file : SortedProfileFiles(FolderPath(user)))
            entries.push_back({file.stem().string(), user});
    return entries;
}

VelocityProfiles::LoadResult VelocityProfiles::Load(const std::string& name, bool user, Points& points,
                                                    std::string& error) const
{
    fs::path found;
    for (const fs::path& file : SortedProfileFiles(FolderPath(user)))
        if (file.stem().string() == name)
            found = file;
    if (found.empty())
        return LoadResult::kMissing;
    error = found.string();
    xml_tools::Document document;
    std::string text;
    xml_tools::Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(found.string(), document, text);
    }
    catch (const std::exception& parseError)
    {
        error += std::string(": ") + parseError.what();
        return LoadResult::kUnreadable;
    }
    if (root == nullptr)
        return LoadResult::kUnreadable;
    Points read;
    try
    {
        for (const xml_tools::Node* point = root->first_node(kPointElement); point != nullptr;
             point = point->next_sibling(kPointElement))
        {
            const xml_tools::Attribute* x = point->first_attribute("x");
            const xml_tools::Attribute* y = point->first_attribute("y");
            if (x == nullptr || y == nullptr)
                return LoadResult::kIncomplete;
            read.emplace_back(ParseNumber(x->value()), ParseNumber(y->value()));
        }
    }
    catch (const std::invalid_argument&)
    {
        error += " : invalid stof argument";
        return LoadResult::kBadNumber;
    }
    catch (const std::out_of_range&)
    {
        error += " : stof argument out of range";
        return LoadResult::kBadNumber;
    }
    points = std::move(read);
    return LoadResult::kLoaded;
}

bool VelocityProfiles::Save(const std::string& name, const Points& points, std::string& error) const
{
    // The name becomes a file name: only the dialog's name alphabet, so no
    // separator or other path syntax can reach the path.
    if (!ValidateConfigName(name, kMaxNameLength, error))
        return false;
    const fs::path folder = FolderPath(true);
    std::error_code fsError;
    if (!fs::is_directory(folder, fsError))
        fs::create_directory(folder, fsError);
    xml_tools::Document document;
    xml_tools::Node* root = xml_tools::NewDocument(&document);
    if (root == nullptr)
    {
        error = " Error on opening XML document.";
        return false;
    }
    for (const auto& [x, y] : points)
    {
        xml_tools::Node* point = xml_tools::AddChildNode(document, kPointElement, root);
        xml_tools::AddAttribute(document, point, "x", FormatFixed(x, kFixedDecimals));
        xml_tools::AddAttribute(document, point, "y", FormatFixed(y, kFixedDecimals));
    }
    const std::string file = (folder / (name + FileExtension())).string();
    if (!xml_tools::SaveDocument(file, &document))
    {
        error = "Could not write the velocity curve file " + file;
        return false;
    }
    return true;
}

Resources& VelocityProfiles::GetResources() const
{
    return mResources != nullptr ? *mResources : Resources::GetInstance();
}

bool VelocityProfiles::RemoveUserFile(const std::string& relativePath) const
{
    // The path carries a profile's name, which comes from a file name or from
    // the user: it may only ever delete a profile of this user folder.
    if (ClimbsOut(fs::path(relativePath)))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Velocity profile path refused: ", relativePath);
        return false;
    }
    Resources& resources = GetResources();
    resources.EnsureInitialized();
    std::string folder;
    if (!resources.FindFile(relativePath, folder))
        return false;
    const fs::path found(folder + relativePath);
    if (!IsDirectlyIn(found, FolderPath(true)))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error,
                    "Velocity profile outside the user profiles folder not deleted: ", found.string());
        return false;
    }
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(found, error)) || !fs::remove(found, error))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Could not delete the velocity profile ", found.string(),
                    error ? " : " + error.message() : std::string());
        return false;
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib

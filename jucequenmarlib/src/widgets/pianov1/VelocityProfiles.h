#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Quenmar
{
class Resources;
}

namespace Quenmar::JuceQuenmarLib
{

/// The velocity-curve profile files: small XML files ("rootnode" holding one
/// "velocity-curve-point" with "x" and "y" per handle) in a "Factory" and a
/// "User" folder under the profiles folder. Message thread only.
class VelocityProfiles
{
public:
    using Points = std::vector<std::pair<float, float>>;
    static constexpr const char* kExtension = "vel";
    static constexpr const char* kFactoryFolder = "Factory";
    static constexpr const char* kUserFolder = "User";
    /// The longest name the Save As dialog takes.
    static constexpr int kMaxNameLength = 32;

    struct Entry
    {
        std::string name;
        bool user = false;
    };

    enum class LoadResult
    {
        kLoaded,
        /// No such folder or file: nothing happens.
        kMissing,
        /// Not XML, or no "rootnode": logged by the caller.
        kUnreadable,
        /// A point without "x" or "y": the load stops without a word.
        kIncomplete,
        /// A number that does not convert: logged with the conversion's text.
        kBadNumber
    };

    /// The profiles folder: "resources/vel_profiles" beside the resources folder.
    static std::string DefaultRoot();

    /// The resource folders that deletion looks user profiles up in: the
    /// library's own unless given.
    explicit VelocityProfiles(std::string root, Resources* resources = nullptr)
        : mRoot(std::move(root)), mResources(resources)
    {
    }

    const std::string& GetRoot() const { return mRoot; }
    std::string FolderPath(bool user) const;

    /// Factory names first, then user names, each in sorted listing order;
    /// nothing at all without a factory folder.
    std::vector<Entry> List() const;
    /// The points of a profile (the last matching file when several match);
    /// error receives the file and the reason of a failure.
    LoadResult Load(const std::string& name, bool user, Points& points, std::string& error) const;
    /// Writes a user profile (creating the user folder); false with error for
    /// a name outside the name alphabet or a file that cannot be written.
    bool Save(const std::string& name, const Points& points, std::string& error) const;
    /// Deletes the user profile that a path relative to the resource folders
    /// names, as the resource look-up finds it. Refuses, with a log line, a
    /// path that climbs out of its folder or a file found anywhere but
    /// directly in this user folder; false when nothing was deleted.
    bool RemoveUserFile(const std::string& relativePath) const;

private:
    Resources& GetResources() const;

    std::string mRoot;
    Resources* mResources;
};

} // namespace Quenmar::JuceQuenmarLib

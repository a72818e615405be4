#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The GUI files a developer's rebuild copies into place, read from
/// "tmp/xml_files.txt" of the resources folder: one "source;destination"
/// pair a line (the destination may itself hold ';').
///
/// The list is a plain file any process of the user may write, so copying
/// is confined: it happens only in developer mode ("debug" marker), and a
/// pair is copied only when both paths, symbolic links resolved, lie inside
/// the resource folders. Refused pairs are logged.
class XmlFileList
{
public:
    static constexpr const char* kListFile = "xml_files.txt";
    static constexpr const char* kListFolder = "tmp";

    using Map = std::unordered_map<std::string, std::set<std::string>>;

    /// Reads the list from the resources folder (an absent file: empty list).
    void Read();
    /// Reads the list from this file.
    void ReadFrom(const std::string& path);
    /// Copies every allowed pair (developer mode only); returns how many were copied.
    int CopyAll() const;
    /// The same with explicit rules, for tests and tools.
    int CopyAll(bool developerMode, const std::vector<std::string>& allowedFolders) const;
    /// The resources folder and the further resource search folders.
    static std::vector<std::string> ResourceFolders();

    const Map& GetEntries() const { return mEntries; }

private:
    Map mEntries;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

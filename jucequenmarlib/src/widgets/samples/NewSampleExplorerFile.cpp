#include "widgets/samples/NewSampleExplorerFile.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <system_error>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib::NewSampleExplorerFile
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kFileName = "folder_explorer_path.xml";
constexpr const char* kEntryName = "folderpath";
constexpr const char* kPathAttribute = "path";
constexpr const char* kLogCategory = "internal";

/// The document held with the text its tree points into.
struct Loaded
{
    xml_tools::Document document;
    std::string text;
    xml_tools::Node* root = nullptr;
};

/// False on a parse failure; an empty file or one without "rootnode"
/// leaves root null.
bool Load(const fs::path& file, Loaded& loaded)
{
    try
    {
        loaded.root =
            xml_tools::LoadRootNode(SampleBrowserFolders::ToUtf8(file), loaded.document, loaded.text);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

xml_tools::Node* FirstEntry(xml_tools::Node* root)
{
    return root == nullptr ? nullptr : root->first_node(kEntryName);
}

bool Names(const xml_tools::Node& entry, const std::string& folder)
{
    const xml_tools::Attribute* path = entry.first_attribute(kPathAttribute);
    return path != nullptr && folder == path->value();
}

Result Save(const fs::path& file, const xml_tools::Document& document)
{
    std::error_code error;
    return xml_tools::SaveDocument(SampleBrowserFolders::ToUtf8(file), &document, error)
               ? Result::kChanged
               : Result::kWriteFailed;
}

} // namespace

bool Read(const fs::path& file, Entries& entries)
{
    // A file that is there but cannot be read (a folder of that name, no
    // permission) fails like a broken one; an empty file holds no entry.
    std::error_code error;
    if (!fs::is_regular_file(file, error) || !std::ifstream(file, std::ios::binary).is_open())
        return false;
    Loaded loaded;
    if (!Load(file, loaded))
        return false;
    for (xml_tools::Node* entry = FirstEntry(loaded.root); entry != nullptr; entry = entry->next_sibling())
        if (const xml_tools::Attribute* path = entry->first_attribute(kPathAttribute))
            entries.emplace_back(path->value(), path->value_size());
    return true;
}

Result Add(const fs::path& file, const std::string& folder)
{
    Loaded loaded;
    std::error_code error;
    // An empty file holds no folder to keep: it is started again like a missing one.
    const bool empty = fs::is_regular_file(file, error) && fs::file_size(file, error) == 0 && !error;
    if (!fs::exists(file, error) || empty)
    {
        loaded.root = xml_tools::NewDocument(&loaded.document);
        if (loaded.root == nullptr)
            return Result::kCreateFailed;
    }
    else if (!Load(file, loaded))
        return Result::kParseFailed;
    if (loaded.root == nullptr)
        return Result::kUnchanged;
    for (xml_tools::Node* entry = FirstEntry(loaded.root); entry != nullptr; entry = entry->next_sibling())
        if (Names(*entry, folder))
            return Result::kUnchanged;
    xml_tools::Node* entry = xml_tools::AddChildNode(loaded.document, kEntryName, loaded.root);
    xml_tools::AddAttribute(loaded.document, entry, kPathAttribute, folder);
    return Save(file, loaded.document);
}

Result Remove(const fs::path& file, const std::string& folder)
{
    std::error_code error;
    if (!fs::exists(file, error))
        return Result::kUnchanged;
    Loaded loaded;
    if (!Load(file, loaded))
        return Result::kParseFailed;
    for (xml_tools::Node* entry = FirstEntry(loaded.root); entry != nullptr; entry = entry->next_sibling())
        if (Names(*entry, folder))
        {
            loaded.root->remove_node(entry);
            return Save(file, loaded.document);
        }
    return Result::kUnchanged;
}

void LogFailure(Result result)
{
    switch (result)
    {
    case Result::kParseFailed:
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot parse ", kFileName, " file. File is corupted.");
        break;
    case Result::kCreateFailed:
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Error on creating ", kFileName, " file.");
        break;
    case Result::kWriteFailed:
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot write ", kFileName, " file.");
        break;
    case Result::kChanged:
    case Result::kUnchanged:
        break;
    }
}

} // namespace Quenmar::JuceQuenmarLib::NewSampleExplorerFile

#include "widgets/editors/FilePathFormatter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
std::string ForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::vector<int> Ids(int paramId)
{
    return paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId};
}
} // namespace

FilePathFormatter::FilePathFormatter(const std::string& title,
                                     DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                     Settings settings)
    : ISmartComponentListener(title), IViewControlled(generator, Ids(paramId), nullptr), mParamId(paramId),
      mSettings(std::move(settings))
{
    RegisterSignal<const std::string&>("FilePath", &mFilePath);
    RegisterSignal<const std::string&>("FileNameWithExt", &mFileNameWithExt);
    RegisterSignal<const std::string&>("FileName", &mFileName);
    RegisterSignal<const std::string&>("ParentFolderName", &mParentFolderName);
    if (mParamId == -1)
        RegisterSlot<const std::string&>(
            "FormatFilePath",
            std::function<void(const std::string&)>([this](const std::string& path) { Format(path); }));
    else if (!GetParameterController(mParamId).IsData())
        QUENMAR_THROW("[FilePathFormatter] Parameter " + GetParameterController(mParamId).GetName() +
                      " is not a data.");
}

FilePathFormatter::~FilePathFormatter() = default;

std::unique_ptr<DeclarativeUI::ISmartComponentListener>
FilePathFormatter::Create(const rapidxml::xml_node<>& node, const std::string& title,
                          DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, title, shared, "param");
    Settings settings;
    settings.emptyFileName =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("empty-path-file-name", &node, nullptr, ""));
    settings.emptyFolderName = shared.ResolveConstants(
        XMLUtils::GetStringAttribute("empty-path-parent-folder-name", &node, nullptr, ""));
    settings.checkExistence =
        XMLUtils::GetBoolAttribute("check-if-path-exists", &node, nullptr, true, shared.GetDoubleConstants());
    return std::make_unique<FilePathFormatter>(title, shared.GetParamControllerGenerator(), binding.id,
                                               std::move(settings));
}

bool FilePathFormatter::CreateSlot(const std::string&)
{
    return false;
}

void FilePathFormatter::onAllGUILoaded()
{
    if (mParamId != -1)
        FormatParameter();
}

void FilePathFormatter::UpdateViewFromModel(int)
{
    if (mParamId != -1)
        FormatParameter();
}

void FilePathFormatter::FormatParameter()
{
    const auto [bytes, size] = GetParameterController(mParamId).GetDataValue();
    std::string text =
        bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    // A fixed-size data value holds the path followed by zeros.
    text.resize(std::min(text.size(), text.find('\0')));
    Format(text);
}

void FilePathFormatter::Format(const std::string& utf8Path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path;
    if (!utf8Path.empty())
    {
        path = fs::weakly_canonical(fs::u8path(ForwardSlashes(utf8Path)), error);
        if (error)
            path = fs::u8path(ForwardSlashes(utf8Path));
    }
    if (mSettings.checkExistence && !path.empty())
    {
        const fs::file_status status = fs::status(path, error);
        if (error || status.type() == fs::file_type::not_found)
            path.clear();
    }
    mFilePath(ForwardSlashes(path.u8string()));
    const fs::path name = path.filename();
    if (!name.empty())
    {
        mFileNameWithExt(ForwardSlashes(name.u8string()));
        mFileName(name.stem().u8string());
    }
    else
    {
        mFileNameWithExt(mSettings.emptyFileName);
        mFileName(mSettings.emptyFileName);
    }
    const fs::path parent = path.parent_path();
    mParentFolderName(!parent.empty() ? parent.filename().u8string() : mSettings.emptyFolderName);
}

} // namespace Quenmar::JuceQuenmarLib

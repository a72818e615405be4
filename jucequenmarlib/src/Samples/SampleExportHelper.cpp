#include "Samples/SampleExportHelper.h"

#include "Samples/SamplesFolder.h"
#include "Samples/SamplesLog.h"
#include "error/CException.h"
#include "stlutils/PathUtils.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kSamplesManagerTag = "samplesmanager";
const char* const kSampleTag = "sample";
const char* const kIncludeTag = "xmlfile_actions";
const char* const kRootNodeTag = "rootnode";
const char* const kDefaultExtension = ".wav";
const char kListSeparator = ';';

std::string NodeName(const SampleExportHelper::Node& node)
{
    return std::string(node.name(), node.name_size());
}

std::optional<std::string> Attribute(const SampleExportHelper::Node& node, const char* name,
                                     const SampleExportHelper::Substitution& substitute)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    if (attribute == nullptr)
        return std::nullopt;
    const std::string value(attribute->value(), attribute->value_size());
    return substitute ? substitute(value) : value;
}

std::vector<std::string> SplitList(const std::string& text)
{
    return stlutils::Split(text, kListSeparator);
}

void WalkWrittenChildren(const SampleExportHelper::Node& node,
                         const std::function<void(const SampleExportHelper::Node&)>& visit)
{
    for (const SampleExportHelper::Node* child = node.first_node(); child != nullptr;
         child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            visit(*child);
}

bool IsPositiveInteger(const std::string& text)
{
    try
    {
        return std::stoi(text) > 0;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

SampleExportHelper::Description SampleExportHelper::GetAllParametersAndExtensions(
    const Node& node, const Substitution& substitute, const std::string& instrumentName,
    const std::optional<std::string>& samplesFolder, const ChildWalk& walk)
{
    Description description;
    SampleExportInfo& info = description.mInfo;
    info.mSamplesFolder = samplesFolder ? *samplesFolder : FindSamplesFolder(instrumentName);
    if (const auto extensions = Attribute(node, "extension", substitute))
        description.mExtensions = SplitList(*extensions);
    if (const auto ignored = Attribute(node, "ignore-export-ext", substitute))
        info.mIgnoredExtensions = SplitList(*ignored);
    if (const auto folders = Attribute(node, "ignore-export-folders", substitute))
        info.mIgnoredFolders = SplitList(*folders);
    if (const auto fullExport = Attribute(node, "full-inapp-export", substitute))
        info.mFullInAppExport = IsPositiveInteger(*fullExport);
    const auto readSample = [&](const Node& child)
    {
        const std::string name = NodeName(child);
        if (name != kSampleTag)
            QUENMAR_THROW("[SAMPLES MANAGER] unknown tag name " + name);
        const auto param = Attribute(child, "param", substitute);
        const auto processor = Attribute(child, "processor_param", substitute);
        if (!param || !processor)
            QUENMAR_THROW("[SAMPLES MANAGER] missing param id for sample and/or processor path " + name);
        info.mSampleParams.push_back(*param);
        info.mProcessorParams.push_back(*processor);
        info.mExportSubfolders.push_back(
            Attribute(child, "export-subfolder", substitute).value_or(std::string()));
    };
    if (walk)
        walk(node, readSample);
    else
        WalkWrittenChildren(node, readSample);
    if (description.mExtensions.empty())
        description.mExtensions.push_back(kDefaultExtension);
    return description;
}

SampleExportHelper::ParamIds SampleExportHelper::ResolveParamIds(const Description& description,
                                                                 const Resolver& resolver)
{
    auto resolve = [&resolver](const std::string& name)
    {
        const std::int32_t id = resolver ? resolver(name) : -1;
        if (id == -1)
            QUENMAR_THROW("[SAMPLES MANAGER] unknown parameter " + name);
        return id;
    };
    ParamIds ids;
    for (const std::string& name : description.mInfo.mSampleParams)
        ids.mSampleParamIds.push_back(resolve(name));
    for (const std::string& name : description.mInfo.mProcessorParams)
        ids.mProcessorParamIds.push_back(resolve(name));
    return ids;
}

std::optional<SampleExportInfo> SampleExportHelper::ReadExportInfo(const Node& root,
                                                                   const ReaderContext& context)
{
    std::optional<SampleExportInfo> result;
    std::vector<std::string> openFiles;
    ReadChildren(root, context, result, openFiles);
    return result;
}

void SampleExportHelper::ReadChildren(const Node& root, const ReaderContext& context,
                                      std::optional<SampleExportInfo>& result,
                                      std::vector<std::string>& openFiles)
{
    for (const Node* child = root.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NodeName(*child);
        if (name == kSamplesManagerTag)
        {
            result = GetAllParametersAndExtensions(*child, context.mSubstitute, context.mInstrumentName,
                                                   context.mSamplesFolder)
                         .mInfo;
            continue;
        }
        if (name != kIncludeTag || result)
            continue;
        const auto fileName = Attribute(*child, "filename", context.mSubstitute);
        if (!fileName)
            QUENMAR_THROW("Attribute (filename) required not defined");
        const std::optional<std::string> path =
            context.mFindFile ? context.mFindFile(*fileName) : std::nullopt;
        if (!path)
        {
            SamplesLog::Log("description", LogLevel::Error, "[XML] Could not get file: ", *fileName);
            continue;
        }
        if (std::find(openFiles.begin(), openFiles.end(), *path) != openFiles.end())
            QUENMAR_THROW("[XML] actions file includes itself: " + *path);
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* fileRoot = nullptr;
        if (xml_tools::LoadDocument(*path, document, text))
            fileRoot = document.first_node(kRootNodeTag);
        if (fileRoot == nullptr)
            QUENMAR_THROW(std::string("Node (") + kRootNodeTag + ") required not defined ");
        if (context.mReadConstants)
            context.mReadConstants(*fileRoot, GetFolderFromPath(*path));
        openFiles.push_back(*path);
        std::optional<SampleExportInfo> included;
        ReadChildren(*fileRoot, context, included, openFiles);
        openFiles.pop_back();
        if (included)
            result = std::move(included);
    }
}

} // namespace Quenmar::JuceQuenmarLib

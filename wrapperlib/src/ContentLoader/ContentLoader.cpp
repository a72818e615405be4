#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "math/mapping/PotardMappingUtils.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

namespace
{
/// Parameters the reader adds itself after the file's own: 94 host-visible
/// ones (2,174 with the MIDI-controller helpers) and 63 internal ones, and
/// the 128 keyboard notes when the file has none.
constexpr size_t kBuiltInVstCount = 94;
constexpr size_t kBuiltInVstCountWithHelpers = 2174;
constexpr size_t kBuiltInInternalCount = 63 + 128;

/// Reserved parameter names that answer a MIDI controller.
const std::pair<const char*, uint32_t> kReservedMidiControllerNames[] = {
    {"VST3_PitchBend", 129},         {"VST3_AfterTouch", 128},        {"VST3_CtrlSustainOnOff", 64},
    {"VST3_CtrlSustenutoOnOff", 66}, {"VST3_CtrlSoftPedalOnOff", 67}, {"VST3_CtrlExpression", 11},
    {"VST3_CtrlModWheel", 1},        {"VST3_CtrlBreath", 2},          {"VST3_CtrlAllNotesOff", 123},
    {"VST3_CtrlAllSoundsOff", 120},  {"VST3_CtrlOmniModeOff", 124},   {"VST3_CtrlOmniModeOn", 125},
    {"VST3_CtrlPolyModeOnOff", 126}, {"VST3_CtrlPolyModeOn", 127},
};

/// Logs how long the read took when it ends.
class ReadTimer
{
public:
    explicit ReadTimer(std::string label) : mLabel(std::move(label)), mStart(std::chrono::steady_clock::now())
    {
    }
    ~ReadTimer()
    {
        const auto elapsed = std::chrono::steady_clock::now() - mStart;
        const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
        if (ParamsLog::IsEnabled("timing", ParamsLog::kInfo))
            ParamsLog::Log("timing", ParamsLog::kInfo, mLabel + " : " + std::to_string(ms) + " ms");
    }

private:
    std::string mLabel;
    std::chrono::steady_clock::time_point mStart;
};

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
} // namespace

// ---- ParametersParsingHelper ------------------------------------------------

ContentLoader::ParametersParsingHelper::ParametersParsingHelper(InstrumentParamDesc& descriptions, bool isVst,
                                                                bool readProcessors,
                                                                bool allowAssignableInternal,
                                                                bool midiAssignableByDefault)
    : mDescriptions(descriptions), mIsVst(isVst), mReadProcessors(readProcessors),
      mAllowAssignableInternal(allowAssignableInternal), mMidiAssignableByDefault(midiAssignableByDefault)
{
}

void ContentLoader::ParametersParsingHelper::InsertParamDescriptor(ParamDescriptor descriptor)
{
    if (descriptor.mDisplayName.empty())
        descriptor.mDisplayName = descriptor.mName;
    if (mIsVst)
    {
        const bool automatable = (descriptor.mVstFlags & VstFlags::kCanAutomate) != 0;
        if (!mAllAutomatableSoFar && automatable)
            QUENMAR_THROW("Parameter " + descriptor.mName +
                          " can't be automatable because the previous parameter  is non automatable.");
        if (mAllAutomatableSoFar && !automatable)
            mAllAutomatableSoFar = false;
        mDescriptions.AddDescriptor(descriptor,
                                    static_cast<uint32_t>(mDescriptions.GetVstParamDescriptors().size()));
    }
    else
    {
        mDescriptions.AddDescriptor(
            descriptor,
            static_cast<uint32_t>(mDescriptions.GetInternalParamDescriptors().size()) | kInternalParamBit);
    }
}

// ---- ContentLoader ----------------------------------------------------------

ContentLoader::ContentLoader(uint32_t instrumentId, bool readProcessors,
                             std::vector<std::string> controllerNames)
    : mInstrumentId(instrumentId), mReadProcessors(readProcessors),
      mControllerNames(std::move(controllerNames)),
      mParseContext(InstrumentParamDescArray::GetInstance().FindOrNull(instrumentId), this)
{
}

ContentLoader::~ContentLoader() = default;

MappingTools::RangedPotardMapping ContentLoader::CreateMappingByName(const std::string& name)
{
    MappingTools::RangedPotardMapping mapping;
    mapping.SetMapping(MappingTools::MakePotardMappingByName(name));
    mapping.SetRange(0.0f, 1.0f);
    return mapping;
}

std::unique_ptr<ContentLoader::ParametersParsingHelper>
ContentLoader::CreateParametersParsingHelper(InstrumentParamDesc& descriptions, bool isVst,
                                             bool readProcessors, bool allowAssignableInternal,
                                             bool midiAssignableByDefault)
{
    return std::make_unique<ParametersParsingHelper>(descriptions, isVst, readProcessors,
                                                     allowAssignableInternal, midiAssignableByDefault);
}

int32_t ContentLoader::ReadContent(void* hostName)
{
    static const std::string kNoHost;
    return ReadContent(hostName != nullptr ? *static_cast<const std::string*>(hostName) : kNoHost);
}

int ContentLoader::ReadContent(const std::string& hostName)
{
    mHostName = hostName;
    mParseContext.mCurrentFile = mFilePath;
    ReadTimer timer("Read Parameter XML " + GetFileNameFromPath(mFilePath));

    InstrumentParamDesc& descriptions = InstrumentParamDescArray::GetInstance().AddInstrument(mInstrumentId);
    if (mFilePath.empty())
    {
        ParamsLog::Log("description", ParamsLog::kNotice, "[XML] File not initialized, unlock and exit.");
        return kFailed;
    }
    ParamsLog::Log("description", ParamsLog::kNotice, "Parsing processor contents file " + mFilePath);

    try
    {
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = xml_tools::LoadRootNode(mFilePath, document, text);
        if (root == nullptr)
            ThrowMissingNode(xml_tools::kRootNodeName);
        mParseContext.mDescriptions = &descriptions;
        mParseContext.mOpenFiles.assign(1, AbsolutePath(mFilePath));
        mRootNode = root;
        ReadRoot(root);
        mRootNode = nullptr;
    }
    catch (const std::exception& e)
    {
        mRootNode = nullptr;
        mParseContext.FreeIncludedDocuments();
        ParamsLog::Log("description", ParamsLog::kError,
                       "[XML] Error on parse file " + mFilePath + " : " + e.what());
        return kFailed;
    }
    catch (...)
    {
        mRootNode = nullptr;
        mParseContext.FreeIncludedDocuments();
        ParamsLog::Log("description", ParamsLog::kError, "[XML] Error on parse file " + mFilePath);
        return kFailed;
    }

    ParamsLog::Log("description", ParamsLog::kInfo, "[XML] Check Internal Params Mandatory.");
    const bool complete = CheckQuenmarMandatoryParameterDescriptors(*this);
    mParseContext.FreeIncludedDocuments();
    if (!complete)
    {
        ParamsLog::Log("description", ParamsLog::kNotice,
                       "[XML] CheckQuenmarMandatoryParameterDescriptors failed, exit." + mFilePath);
        return kFailed;
    }
    return kRead;
}

void ContentLoader::ReadRoot(const xml_tools::Node* root)
{
    InstrumentParamDesc& descriptions = *mParseContext.mDescriptions;

    int major = 0;
    int minor = 0;
    int bugfix = 0;
    try
    {
        xml_tools::ReadVersionAttribute(root, major, minor, bugfix);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoi argument out of range");
    }
    if (major > 127)
        QUENMAR_THROW("Version major should be inferior to 127");
    if (minor > 127)
        QUENMAR_THROW("Version minor should be inferior to 127");
    if (bugfix > 127)
        QUENMAR_THROW("Version bugfix should be inferior to 127");
    if (major < 0 || minor < 0 || bugfix < 0)
        QUENMAR_THROW("Version numbers can't be negative: " + RequiredValue(root, "version"));
    descriptions.SetVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(minor),
                            static_cast<uint8_t>(bugfix));

    const xml_tools::Attribute* generated = FindAttribute(root, "instrument_version_generated");
    descriptions.SetGeneratedVersion(generated != nullptr ? ValueOf(generated) : std::string());
    auto readFlag = [root](const char* name, bool& flag)
    {
        if (const xml_tools::Attribute* attribute = FindAttribute(root, name))
            flag = xml_tools::ParseBool(ValueOf(attribute), NameOf(root), name);
    };
    readFlag("corvane_params", mCorvaneParams);
    readFlag("allow-assignable-internal-param", mAllowAssignableInternal);
    readFlag("midi-assignable-by-default", mMidiAssignableByDefault);

    std::vector<const xml_tools::Node*> processors;
    for (const xml_tools::Node* child = root->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child) && NameIs(child, "processor"))
            processors.push_back(child);
    const bool single = processors.size() == 1;
    if (mReadProcessors)
        for (const xml_tools::Node* processor : processors)
            ReadProcessorNode(processor, single);
    if (single)
        mMainProcessorName = RequiredValue(processors.front(), "instance");
    else
        mMainProcessorName = ProcessorDescriptors::GetInstance().GetMainProcessor().mProcessorInstanceName;

    mParseContext.mArithmeticConstants.clear();
    if (!ParseConstants(root, mParseContext))
        QUENMAR_THROW("[Param XML] Couldn't parse constants node.");
    AddArithmeticConstants(mParseContext.mArithmeticConstants);

    mParseContext.mDescriptions = &descriptions;
    ReadItemLists(root, mParseContext, true);
    ReadMappingTables(root, mParseContext);
    PostProcessContext(mParseContext);
    ReadParameterNodes(root);
}

void ContentLoader::ReadProcessorNode(const xml_tools::Node* node, bool single)
{
    const std::string instance = RequiredValue(node, "instance");
    const std::string libraryName = RequiredValue(node, "libname");
    RequiredValue(node, "libpath");
    const std::string libraryFolder = RequiredValue(node, "libpath64");
    const std::string libraryPath = libraryFolder + "\\" + libraryName + ".dll";
    bool isMain = single;
    if (const xml_tools::Attribute* attribute = FindAttribute(node, "is_main"))
        isMain = xml_tools::ParseBool(ValueOf(attribute), NameOf(node), "is_main");

    ProcessorDescriptors& processors = ProcessorDescriptors::GetInstance();
    if (processors.Contains(instance))
        QUENMAR_THROW("Duplicate processor name " + instance);
    if (!processors.AddDescriptor(libraryPath, instance, isMain))
        ParamsLog::Log("description", ParamsLog::kError,
                       "processor descriptor could not be added" +
                           ParamsLog::Detail("instance_name", instance));
    ParamsLog::Log("description", ParamsLog::kInfo, "Processor : id=" + instance + ", name=" + libraryPath);
}

void ContentLoader::ReadParameterNodes(const xml_tools::Node* root)
{
    auto findSingle = [root](const char* name, const char* duplicateMessage)
    {
        const xml_tools::Node* found = nullptr;
        for (const xml_tools::Node* child = root->first_node(); child != nullptr;
             child = child->next_sibling())
        {
            if (!IsElement(child) || !NameIs(child, name))
                continue;
            if (found != nullptr)
                QUENMAR_THROW(duplicateMessage);
            found = child;
        }
        if (found == nullptr)
            ThrowMissingNode(name);
        return found;
    };
    const xml_tools::Node* vst = findSingle("vst", "Only one vst node is allowed");
    const xml_tools::Node* internal = findSingle("internal", "Only one internal node is allowed");

    InstrumentParamDesc& descriptions = *mParseContext.mDescriptions;
    std::unique_ptr<ParametersParsingHelper> helper = CreateParametersParsingHelper(
        descriptions, true, mReadProcessors, mAllowAssignableInternal, mMidiAssignableByDefault);
    helper->mMainProcessorName = mMainProcessorName;

    const size_t vstCount = CountParams(vst, mParseContext, *helper);
    const size_t internalCount = CountParams(internal, mParseContext, *helper);
    descriptions.Reserve(vstCount + (mReadProcessors ? kBuiltInVstCountWithHelpers : kBuiltInVstCount),
                         internalCount + kBuiltInInternalCount);

    ReadParamsOfNode(vst, mParseContext, *helper, mHostName);

    if (mReadProcessors && ParamsLog::IsEnabled("parameters", ParamsLog::kInfo))
    {
        std::string list = "VST Parameters:\n";
        const auto& vstList = descriptions.GetVstParamDescriptors();
        for (size_t i = 0; i < vstList.size() && (vstList[i].mVstFlags & VstFlags::kCanAutomate) != 0; ++i)
            list += std::to_string(i) + ": " + vstList[i].mName + "\n";
        ParamsLog::Log("parameters", ParamsLog::kInfo, list);
    }

    for (const auto& [name, controller] : kReservedMidiControllerNames)
        descriptions.RegisterMidiControllerParam(name, controller);

    ParamsLog::Log("description", ParamsLog::kInfo, "[XML] Init Vst Reserved parameters.");
    AddBuiltInVstParameters(*helper, mReadProcessors);
    ParamsLog::Log("description", ParamsLog::kInfo, "[XML] Init Vst Reserved parameters done.");

    helper->SwitchToInternal();
    ReadParamsOfNode(internal, mParseContext, *helper, mHostName);
    AddBuiltInInternalParameters(*helper);
}

void ContentLoader::ReadParamsOfNode(const xml_tools::Node* node, ContentParseContext& context,
                                     ParametersParsingHelper& helper, const std::string& hostName)
{
    WalkContext walk;
    walk.hostName = hostName;
    ReadAndInsertParamsTags(node, walk, context, helper);
}

bool IsStudioOneHost(const std::string& hostName)
{
    return stlutils::ToLowerAscii(hostName).find("studio one") != std::string::npos;
}

} // namespace Quenmar::WrapperLib

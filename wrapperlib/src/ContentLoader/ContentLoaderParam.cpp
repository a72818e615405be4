// Longer than 600 lines: one reader for every attribute and child node a parameter of the description may
// have.

#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "xml/XmlConstantReaders.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include "Samples/AudioSample.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

namespace
{
/// Bytes of the data of a sample-path parameter (zeros by default).
constexpr size_t kSamplePathDataSize = 260;

/// The attributes a param element may carry, in the order they are filed.
enum ParamAttribute : size_t
{
    kName,
    kDisplayName,
    kShortDisplayName,
    kGroupName,
    kParentGroupName,
    kTextDesc,
    kProcessorInstance,
    kProcessorParamName,
    kUnit,
    kResetable,
    kResetValNorm,
    kDefaultValNorm,
    kDefaultValNormEval,
    kDefaultValMapped,
    kDefaultItem,
    kMidiAssignable,
    kMidiPrefixName,
    kMappable,
    kMappingParam,
    kNbMapping,
    kMappedSlot,
    kMapAssignable,
    kIsMappingParam,
    kIsMappingAmountParam,
    kIsMappingAmountEnvParam,
    kIsMappingBaseValueParam,
    kIsMappingTotalValueParam,
    kIsMappingMinValueParam,
    kIsMappingMaxValueParam,
    kMappableParam,
    kMappingIndex,
    kIsMacroNameParam,
    kIgnoreOnLoad,
    kResetOnLoad,
    kNotSetModified,
    kSendAtEndLoading,
    kSingleId,
    kEngineListener,
    kCanLoseMessageFromProcessor,
    kStream,
    kOptimizeSave,
    kOptimizeLoad,
    kOptimizeSaveLoad,
    kHideOnMono,
    kDataSize,
    kVariableSize,
    kDataInitVal,
    kDataInitType,
    kVstNoFlag,
    kBypass,
    kAutomatable,
    kMidiCC,
    kIsMeterValue,
    kIsProgramChange,
    kSavedInState,
    kSavedInPreset,
    kSavedInPrefFile,
    kSavedInPresetIfUserChangeMacro,
    kTransmittedToProcessor,
    kUpdatePresetChangeFromEngine,
    kHistoryIgnoreFromUI,
    kHistoryIgnoreFromProcessor,
    kIsFileIndexer,
    kIndexerMaxPathsCount,
    kIsAudioSampleObject,
    kDefaultSamplePath,
    kIsAudioSamplePath,
    kRpnScaleFactor,
    kRealTimeMidi,
    kMappingAttr,
    kMappingMin,
    kMappingMax,
    kMappingPrecision,
    kMappingPrecisionFinetune,
    kMappingFlipped,
    kMappingTable,
    kParamTransferTarget,
    kPreprocessor,
    kSharedByPreAndProcessor,
    kSendToPreproDuringTransition,
    kTriggerTransition,
    kParamAttributeCount,
};

constexpr const char* kParamAttributeNames[kParamAttributeCount] = {
    "name",
    "display_name",
    "short_display_name",
    "group_name",
    "parent_group_name",
    "text_desc",
    "processor_instance",
    "processor_paramname",
    "unit",
    "resetable",
    "resetvalnorm",
    "defaultvalnorm",
    "defaultvalnormeval",
    "defaultvalmapped",
    "default_item",
    "midiassignable",
    "midiprefixname",
    "mappable",
    "mapping_param",
    "nb_mapping",
    "mapped_slot",
    "map_assignable",
    "is_mapping_param",
    "is_mapping_amount_param",
    "is_mapping_amount_env_param",
    "is_mapping_basevalue_param",
    "is_mapping_totalvalue_param",
    "is_mapping_minvalue_param",
    "is_mapping_maxvalue_param",
    "mappable_param",
    "mapping_index",
    "is_macro_name_param",
    "ignoreonload",
    "resetonload",
    "notsetmodified",
    "sendatendloading",
    "singleid",
    "enginelistener",
    "can-lose-message-from-processor",
    "stream",
    "optimizesave",
    "optimizeload",
    "optimizesaveload",
    "hide-on-mono",
    "datasize",
    "variablesize",
    "datainitval",
    "datainittype",
    "vstnoflag",
    "bypass",
    "automatable",
    "midicc",
    "ismetervalue",
    "isprogramchange",
    "savedinstate",
    "savedinpreset",
    "savedinpreffile",
    "savedinpresetifuserchangemacro",
    "transmittedtoprocessor",
    "updatepresetchangefromengine",
    "historyignorefromUI",
    "historyignorefromprocessor",
    "is_file_indexer",
    "indexer_max_paths_count",
    "is_audio_sample_object",
    "default_sample_path",
    "is_audio_sample_path",
    "rpnscalefactor",
    "realtimemidi",
    "mapping",
    "mapping-min",
    "mapping-max",
    "mapping-precision",
    "mapping-precision-finetune",
    "mapping-flipped",
    "mapping-table",
    "param-transfer-target",
    "preprocessor",
    "shared_by_pre_and_processor",
    "send_to_prepro_during_transition",
    "trigger_transition",
};

/// Name -> position, built once per process (static initialisation is thread-safe).
const std::unordered_map<std::string, size_t>& AttributeTable()
{
    static const std::unordered_map<std::string, size_t> sTable = []
    {
        std::unordered_map<std::string, size_t> table;
        for (size_t i = 0; i < kParamAttributeCount; ++i)
            table.emplace(kParamAttributeNames[i], i);
        return table;
    }();
    return sTable;
}

/// The data sizes a description may ask for; beyond is a mistake, not a parameter.
constexpr double kMaxDataSize = 64.0 * 1024 * 1024;

/// The attributes of one param element filed by position; the later of two equal names wins.
class FiledAttributes
{
public:
    explicit FiledAttributes(const xml_tools::Node* element)
    {
        mAttributes.fill(nullptr);
        const auto& table = AttributeTable();
        for (const xml_tools::Attribute* a = element->first_attribute(); a != nullptr;
             a = a->next_attribute())
        {
            auto it = table.find(std::string(a->name(), a->name_size()));
            if (it != table.end())
                mAttributes[it->second] = a;
        }
    }
    const xml_tools::Attribute* operator[](ParamAttribute position) const { return mAttributes[position]; }
    bool Has(ParamAttribute position) const { return mAttributes[position] != nullptr; }
    std::string Value(ParamAttribute position) const { return ValueOf(mAttributes[position]); }

private:
    std::array<const xml_tools::Attribute*, kParamAttributeCount> mAttributes;
};

/// Reads the whole parameter element with the parse context's constants.
class ParamReader
{
public:
    ParamReader(const FiledAttributes& attributes, ContentParseContext& context, ParamDescriptor& descriptor)
        : mAttributes(attributes), mContext(context), mDescriptor(descriptor)
    {
    }

    bool Bool(ParamAttribute position) const
    {
        return xml_tools::ParseBool(mAttributes.Value(position), mDescriptor.mName,
                                    kParamAttributeNames[position]);
    }
    bool BoolOrConstant(ParamAttribute position) const
    {
        return xml_tools::GetAttributeValue<bool>(mAttributes[position], mDescriptor.mName,
                                                  mContext.mArithmeticConstants);
    }
    double Expression(ParamAttribute position) const
    {
        return ArithmeticExpression::Evaluate(mAttributes.Value(position), mContext.mArithmeticConstants);
    }
    double Number(ParamAttribute position) const
    {
        return NumberText::ParseLeadingDouble(mAttributes.Value(position));
    }
    std::string IndexedText(ParamAttribute position) const
    {
        return ContentLoader::ResolveBlockIndexes(mAttributes.Value(position), mDescriptor.mName, 0);
    }
    /// Sets or clears a flag from a bool-or-constant attribute when it is written.
    void FlagFromBoolOrConstant(ParamAttribute position, uint32_t flag) const
    {
        if (mAttributes.Has(position))
            mDescriptor.SetFlag(flag, BoolOrConstant(position));
    }
    void FlagFromBool(ParamAttribute position, uint32_t flag) const
    {
        if (mAttributes.Has(position))
            mDescriptor.SetFlag(flag, Bool(position));
    }
    /// A normalized value that must be a number.
    float NormalizedValue(double value, ParamAttribute position) const
    {
        if (std::isnan(value))
            QUENMAR_THROW("Param " + mDescriptor.mName + ": " + kParamAttributeNames[position] +
                          " is not a number");
        return static_cast<float>(value);
    }

    const FiledAttributes& mAttributes;
    ContentParseContext& mContext;
    ParamDescriptor& mDescriptor;
};

std::string JoinPrefix(const std::string& prefix, const std::string& text, bool join, const char* separator)
{
    if (prefix.empty())
        return text;
    if (text.empty())
        return prefix;
    return prefix + (join ? separator : "") + text;
}

std::string Backquoted(const std::string& text)
{
    return "`" + text + "`";
}

void ReadData(const ParamReader& r, bool isVst)
{
    const FiledAttributes& a = r.mAttributes;
    ParamDescriptor& d = r.mDescriptor;
    const std::string type = a.Has(kDataInitType) ? a.Value(kDataInitType) : std::string("float");

    if (type == "string")
    {
        if (isVst)
            QUENMAR_THROW("Param Data not allowed in vst params " + d.mName);
        const std::string text = a.Has(kDataInitVal) ? a.Value(kDataInitVal) : std::string();
        d.mDefaultValue.SetData(text.data(), text.size());
        d.SetFlag(ParamFlags::kTextData, true);
        return;
    }
    if (!a.Has(kDataSize))
        return;
    if (isVst)
        QUENMAR_THROW("Param Data not allowed in vst params " + d.mName);
    const double sizeValue = r.Expression(kDataSize);
    if (!(sizeValue >= 0.0) || sizeValue > kMaxDataSize)
        QUENMAR_THROW(d.mName + ": datasize must lie between 0 and " +
                      std::to_string(static_cast<long>(kMaxDataSize)));
    const auto size = static_cast<size_t>(sizeValue);
    std::vector<uint8_t> bytes(size, 0);

    if (a.Has(kDataInitVal))
    {
        const std::string init = a.Value(kDataInitVal);
        if (type == "float")
        {
            if (size % 4 != 0)
                QUENMAR_THROW(d.mName + ": When using datainitval, the datasize should be a multiple of 4");
            const auto value = static_cast<float>(NumberText::ParseLeadingDouble(init));
            for (size_t i = 0; i < size; i += 4)
                std::memcpy(bytes.data() + i, &value, 4);
        }
        else if (type == "byte")
        {
            const int value = ParseLeadingInt(init);
            if (value < 0 || value > 255)
                QUENMAR_THROW(d.mName + ": byte datainitval must be between 0 and 255.");
            std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(value));
        }
        else if (type == "bytes")
        {
            std::vector<std::string> pieces;
            stlutils::Split(init, pieces, ",");
            if (pieces.size() != size)
                QUENMAR_THROW(
                    d.mName +
                    ": you need to provide as many values as there are bytes in the data. Expected " +
                    Backquoted(std::to_string(size)) + " but found " +
                    Backquoted(std::to_string(pieces.size())));
            for (size_t i = 0; i < size; ++i)
            {
                const int value = ParseLeadingInt(pieces[i]);
                if (value < 0 || value > 255)
                    QUENMAR_THROW(d.mName + ": bytes datainitval must be between 0 and 255.");
                bytes[i] = static_cast<uint8_t>(value);
            }
        }
        else
        {
            QUENMAR_THROW(d.mName + ": unknown value " + Backquoted(type) + " for attribute " +
                          Backquoted("datainittype"));
        }
    }
    d.mDefaultValue.SetData(bytes.data(), bytes.size());
}

void ReadMappingRoleAttribute(const ParamReader& r, ParamAttribute position, uint32_t roleBit)
{
    const FiledAttributes& a = r.mAttributes;
    ParamDescriptor& d = r.mDescriptor;
    if (!a.Has(position))
        return;
    const bool on = r.Bool(position);
    d.mMappingFlags = on ? (d.mMappingFlags | roleBit) : (d.mMappingFlags & ~roleBit);
    if (on && (d.mMappingFlags & MappingFlags::kIsMappingParam) != 0)
        QUENMAR_THROW("Param " + d.mName + " can't have is_mapping_param and " +
                      kParamAttributeNames[position] + " at the same time.");
    if (!a.Has(kMappableParam))
        ThrowMissingAttribute(kParamAttributeNames[kMappableParam]);
    if (!a.Has(kMappingIndex))
        ThrowMissingAttribute(kParamAttributeNames[kMappingIndex]);
}

void ReadVstFlags(const ParamReader& r, bool isVst, const std::string& hostName)
{
    const FiledAttributes& a = r.mAttributes;
    ParamDescriptor& d = r.mDescriptor;
    const int exclusive = int(a.Has(kVstNoFlag)) + int(a.Has(kBypass)) + int(a.Has(kMidiCC)) +
                          int(a.Has(kIsMeterValue)) + int(a.Has(kIsProgramChange)) +
                          int(a.Has(kAutomatable) && a.Value(kAutomatable) == "1");
    if (exclusive > 1)
        QUENMAR_THROW(
            "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
    const bool anyVstFlag = a.Has(kVstNoFlag) || a.Has(kBypass) || a.Has(kAutomatable) || a.Has(kMidiCC) ||
                            a.Has(kIsMeterValue) || a.Has(kIsProgramChange);
    if (!isVst)
    {
        d.mVstFlags = 0;
        if (anyVstFlag)
            QUENMAR_THROW("Internal parameter " + d.mName + " can't have vst flags.");
        return;
    }

    if (a.Has(kVstNoFlag))
    {
        if (a.Value(kVstNoFlag) != "1")
            QUENMAR_THROW("Useless parameters vstnoflag");
        d.mVstFlags = 0;
    }
    if (a.Has(kBypass))
    {
        if (a.Value(kBypass) != "1")
            QUENMAR_THROW("Useless parameters bypass");
        d.mVstFlags = VstFlags::kCanAutomate | VstFlags::kBypass;
    }
    if (a.Has(kAutomatable))
    {
        if (r.Expression(kAutomatable) != 0.0)
            ParamsLog::Log("description", ParamsLog::kNotice,
                           "Useless parameters CanAutomate for param " + d.mName);
        else if (IsStudioOneHost(hostName))
            d.mVstFlags &= ~VstFlags::kCanAutomate;
        else
            d.mVstFlags = VstFlags::kReadOnly;
    }
    if (a.Has(kMidiCC))
    {
        if (a.Value(kMidiCC) == "0")
            QUENMAR_THROW("Useless parameters IsMidiCCHelper");
        d.mVstFlags = VstFlags::kMidiCCHelper;
    }
    if (a.Has(kIsMeterValue))
    {
        if (a.Value(kIsMeterValue) == "0")
            QUENMAR_THROW("Useless parameters metervalue");
        d.mVstFlags = VstFlags::kReadOnly | VstFlags::kMeterValue;
        d.SetFlag(ParamFlags::kNotSetModified, true);
        d.SetFlag(ParamFlags::kSavedInState, false);
        d.SetFlag(ParamFlags::kSavedInPreset, false);
    }
    if (a.Has(kIsProgramChange) && r.Bool(kIsProgramChange))
        d.mVstFlags = VstFlags::kProgramChange;
}

void ReadSavingFlags(const ParamReader& r)
{
    const FiledAttributes& a = r.mAttributes;
    ParamDescriptor& d = r.mDescriptor;
    if (a.Has(kSavedInPrefFile))
    {
        const bool on = r.BoolOrConstant(kSavedInPrefFile);
        d.SetFlag(ParamFlags::kSavedInPrefFile, on);
        if (on)
        {
            d.SetFlag(ParamFlags::kNotSetModified, true);
            d.SetFlag(ParamFlags::kSavedInState, false);
            d.SetFlag(ParamFlags::kSavedInPreset, false);
        }
    }
    if (a.Has(kNotSetModified))
    {
        const bool on = r.BoolOrConstant(kNotSetModified);
        d.SetFlag(ParamFlags::kNotSetModified, on);
        if (on)
        {
            d.SetFlag(ParamFlags::kSavedInState, false);
            d.SetFlag(ParamFlags::kSavedInPreset, false);
        }
    }
    r.FlagFromBoolOrConstant(kSavedInState, ParamFlags::kSavedInState);
    r.FlagFromBoolOrConstant(kSavedInPreset, ParamFlags::kSavedInPreset);
    r.FlagFromBoolOrConstant(kSavedInPresetIfUserChangeMacro, ParamFlags::kSavedInPresetIfUserChangeMacro);
    r.FlagFromBoolOrConstant(kHistoryIgnoreFromUI, ParamFlags::kHistoryIgnoreFromUI);
    r.FlagFromBoolOrConstant(kHistoryIgnoreFromProcessor, ParamFlags::kHistoryIgnoreFromProcessor);
    r.FlagFromBool(kIgnoreOnLoad, ParamFlags::kIgnoreOnLoad);
    r.FlagFromBool(kResetOnLoad, ParamFlags::kResetOnLoad);
    if (a.Has(kEngineListener))
        d.mEngineListener = r.Bool(kEngineListener) ? 1 : 0;
    if (a.Has(kCanLoseMessageFromProcessor))
        d.mCanLoseMessageFromProcessor = r.Bool(kCanLoseMessageFromProcessor) ? 1 : 0;

    if (a.Has(kOptimizeSaveLoad) && (a.Has(kOptimizeSave) || a.Has(kOptimizeLoad)))
        QUENMAR_THROW(d.mName + ": Can't have " + (a.Has(kOptimizeSave) ? "optimizesave" : "optimizeload") +
                      " if optimizesaveload is present.");
    r.FlagFromBool(kOptimizeSave, ParamFlags::kOptimizeSave);
    r.FlagFromBool(kOptimizeLoad, ParamFlags::kOptimizeLoad);
    if (a.Has(kOptimizeSaveLoad))
    {
        const bool on = r.Bool(kOptimizeSaveLoad);
        d.SetFlag(ParamFlags::kOptimizeSave, on);
        d.SetFlag(ParamFlags::kOptimizeLoad, on);
    }
    if (d.HasFlag(ParamFlags::kOptimizeLoad) && d.HasFlag(ParamFlags::kIgnoreOnLoad))
        QUENMAR_THROW(d.mName + ": Can't have optimizeload and ignoreonload on a parameter.");

    if (a.Has(kStream))
    {
        d.mHasStream = 1;
        d.mStreamIndex = Stoi(a.Value(kStream));
    }
    r.FlagFromBool(kHideOnMono, ParamFlags::kHideOnMono);
}

void ReadSamples(const ParamReader& r)
{
    const FiledAttributes& a = r.mAttributes;
    ParamDescriptor& d = r.mDescriptor;
    if (a.Has(kIsAudioSampleObject) && r.Bool(kIsAudioSampleObject))
    {
        d.SetFlag(ParamFlags::kAudioSampleObject, true);
        d.SetFlag(ParamFlags::kVariableSize, true);
        if (d.IsTransmitted())
            QUENMAR_THROW(
                d.mName +
                ": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
        // The samples manager reads the default as it reads every stored
        // record: a path with state 0, or the empty record.
        const std::string path = a.Has(kDefaultSamplePath) ? a.Value(kDefaultSamplePath) : std::string();
        const JuceQuenmarLib::AudioSample sample =
            path.empty() ? JuceQuenmarLib::AudioSample() : JuceQuenmarLib::AudioSample(path, 0);
        const std::string bytes = JuceQuenmarLib::AudioSample::Serialize(sample);
        d.mDefaultValue.SetData(bytes.data(), bytes.size());
        return;
    }
    if (a.Has(kIsAudioSamplePath) && r.Bool(kIsAudioSamplePath))
    {
        if (a.Has(kDefaultSamplePath))
            QUENMAR_THROW(
                d.mName +
                ": default_sample_path must be on the audio_sample_object, not on the audio_sample_path.");
        d.SetFlag(ParamFlags::kAudioSamplePath, true);
        d.mDefaultValue.SetData(nullptr, kSamplePathDataSize);
    }
}
} // namespace

ParamDescriptor ContentLoader::ReadParamAttributes(const xml_tools::Node* element,
                                                   ContentParseContext& context, bool isVst,
                                                   const WalkContext& walk,
                                                   const std::string& mainProcessorName,
                                                   bool allowAssignableInternal, bool midiAssignableByDefault)
{
    ParamDescriptor d;
    const FiledAttributes a(element);
    const ParamReader r(a, context, d);

    // Names and texts.
    if (!a.Has(kName))
        ThrowMissingAttribute(kParamAttributeNames[kName]);
    const std::string ownName = a.Value(kName);
    d.mName = JoinPrefix(walk.namePrefix, ownName, walk.join, "_");
    const std::string displayName = a.Has(kDisplayName) ? r.IndexedText(kDisplayName) : ownName;
    d.mDisplayName = JoinPrefix(walk.displayPrefix, displayName, true, " ");
    if (a.Has(kShortDisplayName))
        d.mShortDisplayName = r.IndexedText(kShortDisplayName);
    d.mGroupName = a.Has(kGroupName) ? a.Value(kGroupName) : std::string();
    if (d.mGroupName.empty())
        d.mGroupName = walk.groupName;
    d.mParentGroupName = a.Has(kParentGroupName) ? a.Value(kParentGroupName) : std::string();
    if (d.mParentGroupName.empty())
        d.mParentGroupName = walk.parentGroupName;
    if (a.Has(kTextDesc))
        d.mTextDesc = a.Value(kTextDesc);

    // Processor and transmission.
    const std::string instance = a.Has(kProcessorInstance) ? a.Value(kProcessorInstance) : mainProcessorName;
    if (instance.empty())
        ThrowMissingAttribute(kParamAttributeNames[kProcessorInstance]);
    const ProcessorDescriptor& processor = ProcessorDescriptors::GetInstance().GetProcessor(instance);
    if (processor.mProcessorInstanceName.empty())
        QUENMAR_THROW("Processor name not defined " + instance);
    d.mProcessorIndex = processor.mProcessorId;
    if (a.Has(kTransmittedToProcessor) && !r.Bool(kTransmittedToProcessor))
        d.mTransmission = Transmission::NotTransmitted;
    if (d.IsTransmitted())
    {
        if (a.Has(kProcessorParamName))
        {
            const std::string& prefix = !walk.processorNamePrefix.empty()
                                            ? walk.processorNamePrefix
                                            : (walk.noPrefix ? std::string() : walk.namePrefix);
            d.mProcessorParamName = JoinPrefix(prefix, a.Value(kProcessorParamName), walk.join, "_");
        }
        else
        {
            d.mProcessorParamName = d.mName;
        }
        if (a.Has(kUpdatePresetChangeFromEngine))
            d.mUpdatePresetChangeFromEngine = r.Bool(kUpdatePresetChangeFromEngine) ? 1 : 0;
    }

    const bool preprocessor = a.Has(kPreprocessor) && r.Bool(kPreprocessor);
    if (preprocessor)
    {
        if (!d.IsTransmitted())
            QUENMAR_THROW(d.mName + ": `preprocessor` param MUST have transmittedtoprocessor=\"1\"");
        d.mTransmission = Transmission::PreProcessor;
    }
    if (a.Has(kSharedByPreAndProcessor) && r.Bool(kSharedByPreAndProcessor))
    {
        if (!d.IsTransmitted())
            QUENMAR_THROW(d.mName +
                          ": `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"");
        if (preprocessor)
            QUENMAR_THROW(d.mName +
                          ": `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive");
        d.mTransmission = Transmission::Shared;
    }
    if (a.Has(kSendToPreproDuringTransition))
    {
        if (d.mTransmission != Transmission::PreProcessor && d.mTransmission != Transmission::Shared)
            QUENMAR_THROW(d.mName +
                          ": `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` "
                          "or `shared_by_pre_and_processor=\"1\"`");
        d.mSendToPreproDuringTransition = 1;
    }
    if (a.Has(kTriggerTransition))
    {
        if (!d.IsTransmitted())
            QUENMAR_THROW(d.mName +
                          ": `trigger_transition=\"1\"` requires to be sent to processor or preprocessor");
        d.mTriggerTransition = 1;
    }

    // Data parameters, or the items of a discrete one.
    ReadData(r, isVst);
    if (d.mDefaultValue.IsFloat())
    {
        bool hasItems = false;
        for (const xml_tools::Node* child = element->first_node(); child != nullptr;
             child = child->next_sibling())
            hasItems =
                hasItems || (IsElement(child) && (NameIs(child, "item") || NameIs(child, "item_list")));
        if (hasItems)
            ReadParamItems(element, d, context);
    }
    else if (a.Has(kVariableSize) && r.Bool(kVariableSize))
    {
        if (d.IsTransmitted())
            QUENMAR_THROW(d.mName + ": variablesize param MUST have transmittedtoprocessor=\"0\"");
        d.SetFlag(ParamFlags::kVariableSize, true);
    }

    if (a.Has(kSingleId))
        d.mSingleId = Stoi(r.IndexedText(kSingleId));
    if (isVst)
    {
        d.SetFlag(ParamFlags::kMidiAssignable,
                  a.Has(kMidiAssignable) ? r.Bool(kMidiAssignable) : midiAssignableByDefault);
    }
    else
    {
        d.SetFlag(ParamFlags::kMidiAssignable, false);
        if (a.Has(kMidiAssignable))
        {
            if (!allowAssignableInternal)
                QUENMAR_THROW("An internal parameter cannot be midiassignable : " + d.mName);
            d.SetFlag(ParamFlags::kMidiAssignable, r.Bool(kMidiAssignable));
        }
    }
    if (a.Has(kMidiPrefixName))
        d.mMidiPrefixName = a.Value(kMidiPrefixName);

    // Macro mapping roles.
    if (a.Has(kMappable))
    {
        if (r.Bool(kMappable))
            d.mMappingFlags |= MappingFlags::kMappable;
        if (!a.Has(kMappingParam))
            ThrowMissingAttribute(kParamAttributeNames[kMappingParam]);
        d.mMappingParam = r.IndexedText(kMappingParam);
        if (a.Has(kNbMapping))
        {
            const double count = r.Expression(kNbMapping);
            if (!(count >= 0.0) || count > 1e9)
                QUENMAR_THROW(d.mName + ": nb_mapping must be a positive number");
            d.mNbMapping = static_cast<uint64_t>(count);
        }
        if (a.Has(kMappedSlot))
            d.mMappedSlot = Stoi(r.IndexedText(kMappedSlot));
        const bool mapAssignable = a.Has(kMapAssignable) ? r.Bool(kMapAssignable) : true;
        if (mapAssignable)
            d.mMappingFlags |= MappingFlags::kMapAssignable;
    }
    if (a.Has(kIsMappingParam))
    {
        if (r.Bool(kIsMappingParam))
        {
            d.mMappingFlags |= MappingFlags::kIsMappingParam;
            d.SetFlag(ParamFlags::kSavedInState, true);
            d.SetFlag(ParamFlags::kSavedInPreset, true);
            const int32_t none = -1;
            d.mDefaultValue.SetData(&none, sizeof(none));
        }
        if (!a.Has(kMappableParam))
            ThrowMissingAttribute(kParamAttributeNames[kMappableParam]);
    }
    const std::pair<ParamAttribute, uint32_t> roles[] = {
        {kIsMappingAmountParam, MappingFlags::kIsMappingAmountParam},
        {kIsMappingAmountEnvParam, MappingFlags::kIsMappingAmountEnvParam},
        {kIsMappingBaseValueParam, MappingFlags::kIsMappingBaseValueParam},
        {kIsMappingTotalValueParam, MappingFlags::kIsMappingTotalValueParam},
        {kIsMappingMinValueParam, MappingFlags::kIsMappingMinValueParam},
        {kIsMappingMaxValueParam, MappingFlags::kIsMappingMaxValueParam},
    };
    for (const auto& [position, bit] : roles)
        ReadMappingRoleAttribute(r, position, bit);
    if (a.Has(kMappableParam))
        d.mMappableParam = r.IndexedText(kMappableParam);
    if (a.Has(kMappingIndex))
    {
        const std::string text = r.IndexedText(kMappingIndex);
        d.mMappingIndex =
            static_cast<int32_t>(ArithmeticExpression::Evaluate(text, context.mArithmeticConstants));
    }
    if (a.Has(kIsMacroNameParam) && r.Bool(kIsMacroNameParam))
    {
        if ((d.mMappingFlags & (MappingFlags::kIsMappingParam | MappingFlags::kIsMappingAmountParam)) != 0)
            QUENMAR_THROW(
                "Param " + d.mName +
                " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the "
                "same time.");
        if (d.mDefaultValue.IsFloat())
            QUENMAR_THROW(
                "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)");
        d.mMappingFlags |= MappingFlags::kIsMacroNameParam;
    }

    // Value mapping, then the default value it converts.
    MappingAttributes mappingAttributes{};
    for (size_t i = 0; i < kMappingAttributeCount; ++i)
        mappingAttributes[i] = a[static_cast<ParamAttribute>(kMappingAttr + i)];
    ReadParamMappings(element, mappingAttributes, d, context);

    if (a.Has(kDefaultValNorm) && a.Has(kDefaultValNormEval))
        QUENMAR_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalnormeval.");
    if ((a.Has(kDefaultValNorm) || a.Has(kDefaultValNormEval)) && a.Has(kDefaultValMapped))
        QUENMAR_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
    std::optional<float> defaultValue;
    if (a.Has(kDefaultValNorm))
        defaultValue = r.NormalizedValue(r.Number(kDefaultValNorm), kDefaultValNorm);
    else if (a.Has(kDefaultValNormEval))
        defaultValue = r.NormalizedValue(r.Expression(kDefaultValNormEval), kDefaultValNormEval);
    else if (a.Has(kDefaultValMapped))
        defaultValue =
            d.mMapping.ValueToNormalized(r.NormalizedValue(r.Number(kDefaultValMapped), kDefaultValMapped));
    if (defaultValue)
    {
        d.mDefaultValue.SetFloat(*defaultValue);
        d.mResetValue = *defaultValue;
    }
    if (a.Has(kResetable))
        d.mResetable = r.Bool(kResetable) ? 1 : 0;
    if (a.Has(kResetValNorm))
        d.mResetValue = r.NormalizedValue(r.Number(kResetValNorm), kResetValNorm);

    ReadVstFlags(r, isVst, walk.hostName);

    if (a.Has(kUnit))
    {
        d.mUnit = a.Value(kUnit);
        if (d.mUnit == "noUnit")
            d.mUnit.clear();
    }

    ReadSavingFlags(r);
    ReadSamples(r);

    if (a.Has(kRpnScaleFactor))
    {
        const auto factor = static_cast<float>(r.Number(kRpnScaleFactor));
        if (factor != 0.0f && !std::isnan(factor))
            d.mRpnScaleFactor = factor;
    }
    r.FlagFromBoolOrConstant(kRealTimeMidi, ParamFlags::kRealTimeMidi);
    r.FlagFromBoolOrConstant(kParamTransferTarget, ParamFlags::kParamTransferTarget);
    return d;
}

} // namespace Quenmar::WrapperLib

#pragma once

#include "loader/MultiThreadLoader.h"
#include "math/mapping/RangedPotardMapping.h"
#include "xml/xml_tools.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/ContentLoader/ContentParseContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

class InstrumentParamDesc;

/// Reads the processor and parameter description file of one instrument into
/// the process-wide descriptions (the instrument's InstrumentParamDesc and the
/// ProcessorDescriptors). Strict: any format error throws CException with the
/// offending name, which ends the read; ReadContent catches everything, logs
/// it in "description" and answers 2. Runs on the thread that initialises a
/// plug-in instance, once per file and process: Load (of the parse-once
/// loader) reads a path the first time and answers its stored result after.
class ContentLoader : public MultiThreadLoader
{
public:
    /// Read results.
    static constexpr int kRead = 1;
    static constexpr int kFailed = 2;

    /// Names of the seven value-mapping attributes, in the order they are filed.
    enum MappingAttribute : size_t
    {
        kMapping = 0,
        kMappingMin,
        kMappingMax,
        kMappingPrecision,
        kMappingPrecisionFinetune,
        kMappingFlipped,
        kMappingTable,
        kMappingAttributeCount,
    };
    using MappingAttributes = std::array<const xml_tools::Attribute*, kMappingAttributeCount>;

    /// What a node hands to the parameters below it.
    struct WalkContext
    {
        std::string hostName;
        std::string namePrefix;
        std::string displayPrefix;
        std::string processorNamePrefix;
        bool join = true;
        bool noPrefix = false;
        std::string parentGroupName;
        std::string groupName;
    };

    /// Carries the per-node flags through the walk of the two parameter nodes
    /// and is the single door through which descriptions enter the instrument.
    class ParametersParsingHelper
    {
    public:
        ParametersParsingHelper(InstrumentParamDesc& descriptions, bool isVst, bool readProcessors,
                                bool allowAssignableInternal, bool midiAssignableByDefault);
        virtual ~ParametersParsingHelper() = default;

        /// Called for every param element once its descriptor is read.
        virtual void OnParamRead(ParamDescriptor&, const xml_tools::Node*) {}
        /// Inserts the description: a missing display name becomes the name;
        /// in VST mode every automatable parameter must come before the first
        /// non-automatable one (CException otherwise).
        void InsertParamDescriptor(ParamDescriptor descriptor);

        void SwitchToInternal()
        {
            mIsVst = false;
            mAllAutomatableSoFar = true;
        }

        InstrumentParamDesc& mDescriptions;
        std::unordered_map<const xml_tools::Node*, size_t> mParamCountByNode;
        bool mIsVst;
        bool mReadProcessors;
        bool mAllAutomatableSoFar = true;
        bool mAllowAssignableInternal;
        bool mMidiAssignableByDefault;
        std::string mMainProcessorName;
    };

    /// instrumentId selects the InstrumentParamDesc filled; readProcessors
    /// reads the processor elements (the main description file).
    ContentLoader(uint32_t instrumentId, bool readProcessors, std::vector<std::string> controllerNames);
    ~ContentLoader() override;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    /// The file ReadContent reads (Load sets it too).
    void SetPath(const std::string& path) { mFilePath = path; }
    const std::string& GetPath() const { return mFilePath; }

    /// Reads path once per process with the host application's name: the
    /// first call reads, later ones (from any instance or thread) answer the
    /// stored kRead or kFailed.
    int Load(const std::string& path, const std::string& hostName)
    {
        return MultiThreadLoader::Load(path, const_cast<std::string*>(&hostName));
    }

    /// Reads the file at the path: kRead when it was read and passed the
    /// mandatory check, kFailed otherwise. Never throws.
    virtual int ReadContent(const std::string& hostName);

    /// The curve of that name over 0..1 (CException for an unknown name).
    virtual MappingTools::RangedPotardMapping CreateMappingByName(const std::string& name);
    /// Hook after the root's item lists and mapping tables are read.
    virtual void PostProcessContext(ContentParseContext&) {}
    /// Hook right after the constants are read.
    virtual void AddArithmeticConstants(ExpressionHashConstants&) {}
    virtual std::unique_ptr<ParametersParsingHelper>
    CreateParametersParsingHelper(InstrumentParamDesc& descriptions, bool isVst, bool readProcessors,
                                  bool allowAssignableInternal, bool midiAssignableByDefault);

    // ---- File level ----------------------------------------------------------
    /// Reads the "constants" child of node; false when it met an unsupported element.
    bool ParseConstants(const xml_tools::Node* node, ContentParseContext& context);
    /// Resolves the "filename" attribute against the current file's folder and
    /// parses the file once per read; returns its root and absolute path.
    std::pair<xml_tools::Node*, std::string> LoadIncludedXmlFile(const xml_tools::Node* node,
                                                                 ContentParseContext& context);
    void ReadMappingTables(const xml_tools::Node* node, ContentParseContext& context);
    void ReadProcessorNode(const xml_tools::Node* node, bool single);
    void ReadParameterNodes(const xml_tools::Node* root);
    void ReadParamsOfNode(const xml_tools::Node* node, ContentParseContext& context,
                          ParametersParsingHelper& helper, const std::string& hostName);

    // ---- Parameter walk, blocks and items ----------------------------------
    /// Reads and inserts every parameter below node: param elements, blocks
    /// (repeated with derived names and groups), if elements and included
    /// parameter files.
    void ReadAndInsertParamsTags(const xml_tools::Node* node, const WalkContext& walk,
                                 ContentParseContext& context, ParametersParsingHelper& helper);
    /// The number of parameters node produces (recorded in the helper's map);
    /// reads the constants of included parameter files.
    size_t CountParams(const xml_tools::Node* node, ContentParseContext& context,
                       ParametersParsingHelper& helper);
    void ReadItemLists(const xml_tools::Node* node, ContentParseContext& context, bool clear);
    void ReadParamItems(const xml_tools::Node* element, ParamDescriptor& descriptor,
                        ContentParseContext& context);
    void AddVersionedItemList(ContentParseContext& context, ParamDescriptor& descriptor,
                              const xml_tools::Node* element);
    const ItemList* ReadUnversionnedItemList(const xml_tools::Node* node, const std::string& paramName,
                                             bool processorValuesRequired, ContentParseContext& context);
    static std::string ResolveBlockIndexes(const std::string& text, const std::string& referenceName,
                                           int offset);

    // ---- Generated item ranges ----------------------------------------------
    /// The items of a from/to or from/nb range: appended to target when one is
    /// given, else the range's own list, kept in the item-list table under a
    /// key made from the range so that equal ranges share one list. counter is
    /// the caller's running processor value, returned advanced.
    static const ItemList* GetPrecomputedFromToList(ItemList* target, const xml_tools::Node* element,
                                                    const std::string& name, ContentParseContext& context,
                                                    int32_t& counter);
    /// The most items one range may generate.
    static constexpr uint64_t kMaxGeneratedItems = 1000000;

    // ---- Parameter element ---------------------------------------------------
    ParamDescriptor ReadParamAttributes(const xml_tools::Node* element, ContentParseContext& context,
                                        bool isVst, const WalkContext& walk,
                                        const std::string& mainProcessorName, bool allowAssignableInternal,
                                        bool midiAssignableByDefault);

    // ---- Value mappings --------------------------------------------------------
    void ReadParamMappings(const xml_tools::Node* element, const MappingAttributes& attributes,
                           ParamDescriptor& descriptor, ContentParseContext& context);
    static std::optional<MappingTools::RangedPotardMapping>
    BuildMappingFromAttributes(const MappingAttributes& attributes, const std::string& paramName,
                               ContentParseContext& context);
    static std::optional<MappingTools::RangedPotardMapping>
    ReadMappingChildAttributes(const xml_tools::Node* element, const std::string& paramName,
                               ContentParseContext& context);

    // ---- Built-in and mandatory parameters -----------------------------------
    /// Program changes, controller-keyboard controls, MPE expression and (when
    /// reading processors) the MIDI-controller helpers, after the file's own.
    bool AddBuiltInVstParameters(ParametersParsingHelper& helper, bool readProcessors);
    /// The internal state every instrument has (MIDI channel and learn, host
    /// type, voice limits...), after the file's own internal parameters.
    bool AddBuiltInInternalParameters(ParametersParsingHelper& helper);
    static void MakeProgramChangeDescriptor(ParamDescriptor& descriptor, ParametersParsingHelper& helper,
                                            int channel);
    /// The description file's name without folder and extension.
    std::string GetProductName() const;

    uint32_t GetInstrumentId() const { return mInstrumentId; }
    bool GetReadProcessors() const { return mReadProcessors; }
    const std::vector<std::string>& GetControllerNames() const { return mControllerNames; }
    const std::string& GetHostName() const { return mHostName; }
    const std::string& GetMainProcessorName() const { return mMainProcessorName; }
    bool GetCorvaneParams() const { return mCorvaneParams; }
    ContentParseContext& GetParseContext() { return mParseContext; }

protected:
    /// The parse-once loader's entry: the argument is the host name (a std::string).
    int32_t ReadContent(void* hostName) override;

private:
    void ReadRoot(const xml_tools::Node* root);
    void ExpandBlock(const xml_tools::Node* block, const WalkContext& walk, ContentParseContext& context,
                     ParametersParsingHelper& helper);
    /// Loads a parameter file of an xmlfile_parameters element and runs the
    /// walk on its root while it is the current file.
    template <class Walk>
    void WithIncludedParameterFile(const xml_tools::Node* element, ContentParseContext& context, Walk&& walk);

    uint32_t mInstrumentId;
    bool mReadProcessors;
    std::vector<std::string> mControllerNames;
    ContentParseContext mParseContext;
    const xml_tools::Node* mRootNode = nullptr;
    std::string mHostName;
    std::string mMainProcessorName;
    bool mCorvaneParams = true;
    bool mAllowAssignableInternal = false;
    bool mMidiAssignableByDefault = true;
};

/// The check that the instrument declares the parameters the rest of the
/// system relies on; false makes the read fail.
bool CheckQuenmarMandatoryParameterDescriptors(ContentLoader& loader);

/// Whether the host application is the one that shows read-only parameters
/// badly (there a non-automatable parameter only loses its automation flag).
bool IsStudioOneHost(const std::string& hostName);

} // namespace Quenmar::WrapperLib

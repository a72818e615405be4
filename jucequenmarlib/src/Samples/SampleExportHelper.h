#pragma once

#include "Samples/SampleExport.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Reads the "samplesmanager" element of an instrument's actions description,
/// for a samples manager or, without building one, for the sample export.
class SampleExportHelper
{
public:
    using Node = rapidxml::xml_node<char>;
    /// The description's constants substituted into a text.
    using Substitution = std::function<std::string(const std::string& text)>;
    /// A parameter name of the instrument turned into its id (-1 when unknown).
    using Resolver = std::function<std::int32_t(const std::string& name)>;
    /// Hands each child element of a node to the visitor, in document order.
    /// The actions reader's walk expands its loops and bindings first; without
    /// one the children are taken as they are written.
    using ChildWalk = std::function<void(const Node& parent, const std::function<void(const Node&)>& visit)>;

    /// Everything the element says, with its parameter names.
    struct Description
    {
        SampleExportInfo mInfo;
        std::vector<std::string> mExtensions; ///< accepted; ".wav" alone when the element names none
    };

    /// The id form of the sample and processor parameters.
    struct ParamIds
    {
        std::vector<std::int32_t> mSampleParamIds;
        std::vector<std::int32_t> mProcessorParamIds;
    };

    /// Reads the element (name form). The samples folder is the one of the
    /// named instrument (`samplesFolder` when given, else FindSamplesFolder).
    /// Throws CException on a child that is not "sample" or lacks a name.
    static Description GetAllParametersAndExtensions(const Node& node, const Substitution& substitute,
                                                     const std::string& instrumentName,
                                                     const std::optional<std::string>& samplesFolder = {},
                                                     const ChildWalk& walk = {});
    /// The id form: the names of `description` through the resolver; throws
    /// CException "[SAMPLES MANAGER] unknown parameter <name>" for a name it does not know.
    static ParamIds ResolveParamIds(const Description& description, const Resolver& resolver);

    /// What the reader needs besides the document.
    struct ReaderContext
    {
        Substitution mSubstitute;
        /// Reads the constants of an included actions file (its "rootnode", its folder); may be empty.
        std::function<void(const Node& root, const std::string& folder)> mReadConstants;
        /// Finds an included file by name; the full path, or nothing.
        std::function<std::optional<std::string>(const std::string& name)> mFindFile;
        std::string mInstrumentName;
        std::optional<std::string> mSamplesFolder;
    };

    /// Runs the reader over the top-level children of an actions description:
    /// the last "samplesmanager" gives the result; "xmlfile_actions" files
    /// are read in place while no result was found (a file that includes
    /// itself, directly or through others, is refused). Throws CException on
    /// a bad element; a missing included file is logged and skipped.
    static std::optional<SampleExportInfo> ReadExportInfo(const Node& root, const ReaderContext& context);

private:
    static void ReadChildren(const Node& root, const ReaderContext& context,
                             std::optional<SampleExportInfo>& result, std::vector<std::string>& openFiles);
};

} // namespace Quenmar::JuceQuenmarLib

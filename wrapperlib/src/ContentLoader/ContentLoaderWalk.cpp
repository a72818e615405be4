#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <cctype>
#include <cmath>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

namespace
{
bool IsSkippedByWalk(const xml_tools::Node* node)
{
    return NameIs(node, "constants") || NameIs(node, "item_list") || NameIs(node, "mapping-table");
}

/// A structural number of a block: an expression truncated toward zero.
int32_t ReadBlockNumber(const xml_tools::Node* block, std::string_view attribute, int32_t fallback,
                        ContentParseContext& context)
{
    const xml_tools::Attribute* found = FindAttribute(block, attribute);
    if (found == nullptr)
        return fallback;
    const double value =
        std::trunc(ArithmeticExpression::Evaluate(ValueOf(found), context.mArithmeticConstants));
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        QUENMAR_THROW("Bad " + std::string(attribute) + " in block " + RequiredValue(block, "name") + ": " +
                      ValueOf(found));
    return static_cast<int32_t>(value);
}

/// nbblock, which may be 0 and never negative.
int32_t ReadBlockCount(const xml_tools::Node* block, ContentParseContext& context)
{
    const int32_t count = ReadBlockNumber(block, "nbblock", 1, context);
    if (count < 0)
    {
        const xml_tools::Attribute* name = FindAttribute(block, "name");
        QUENMAR_THROW("Bad nbblock in block " + (name != nullptr ? ValueOf(name) : std::string()) + ": " +
                      std::to_string(count));
    }
    return count;
}

/// A named list that gives one text per block instance.
const ItemList* ReadBlockNameList(const xml_tools::Node* block, std::string_view attribute,
                                  const std::string& blockName, int32_t count, ContentParseContext& context)
{
    const xml_tools::Attribute* found = FindAttribute(block, attribute);
    if (found == nullptr)
        return nullptr;
    const std::string listName = ValueOf(found);
    auto it = context.mItemLists.find(listName);
    if (it == context.mItemLists.end())
        QUENMAR_THROW("can't find item_list " + listName + " for block " + blockName);
    if (it->second->Size() != static_cast<size_t>(count))
        QUENMAR_THROW("item_list " + listName + " has " + std::to_string(it->second->Size()) +
                      " values but block " + blockName + " expects " + std::to_string(count));
    return it->second;
}

/// prefix + separator + text, the separator only when joining; the text alone without a prefix.
std::string Joined(const std::string& prefix, const std::string& text, bool join, const char* separator)
{
    if (prefix.empty())
        return text;
    return prefix + (join ? separator : "") + text;
}
} // namespace

bool ContentLoaderInternal::ReadIfConstant(const xml_tools::Node* element, ContentParseContext& context)
{
    const std::string text =
        stlutils::ReplaceConstants(RequiredValue(element, "constant", "if"), context.mStringConstants);
    const double value = std::trunc(ArithmeticExpression::Evaluate(text, context.mArithmeticConstants));
    if (value == 0.0)
        return false;
    if (value == 1.0)
        return true;
    QUENMAR_THROW("<if>: constant must evaluate to 0 or 1.");
}

template <class Walk>
void ContentLoader::WithIncludedParameterFile(const xml_tools::Node* element, ContentParseContext& context,
                                              Walk&& walk)
{
    const auto [includedRoot, path] = LoadIncludedXmlFile(element, context);
    ContentParseContext::IncludedFileScope scope(context, path);
    walk(includedRoot);
}

void ContentLoader::ReadAndInsertParamsTags(const xml_tools::Node* node, const WalkContext& walk,
                                            ContentParseContext& context, ParametersParsingHelper& helper)
{
    ParamsLog::Log("description", ParamsLog::kInfo,
                   "ReadAndInsertParamsTags " + NameOf(node) + ", inBlockNodeName:" + walk.namePrefix);
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        if (NameIs(child, "if"))
        {
            ReadIfElement(child, context,
                          [&](const xml_tools::Node* element)
                          { ReadAndInsertParamsTags(element, walk, context, helper); });
        }
        else if (NameIs(child, "param"))
        {
            ParamDescriptor descriptor =
                ReadParamAttributes(child, context, helper.mIsVst, walk, helper.mMainProcessorName,
                                    helper.mAllowAssignableInternal, helper.mMidiAssignableByDefault);
            if (descriptor.mName == "PluginEnabled")
                ParamsLog::Log(
                    "description", ParamsLog::kWarning,
                    "Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                    "removing it.");
            helper.OnParamRead(descriptor, child);
            helper.InsertParamDescriptor(std::move(descriptor));
        }
        else if (NameIs(child, "block"))
        {
            ExpandBlock(child, walk, context, helper);
        }
        else if (NameIs(child, "xmlfile_parameters"))
        {
            WithIncludedParameterFile(child, context,
                                      [&](const xml_tools::Node* includedRoot)
                                      {
                                          ReadItemLists(includedRoot, context, false);
                                          ReadMappingTables(includedRoot, context);
                                          ReadAndInsertParamsTags(includedRoot, walk, context, helper);
                                      });
        }
        else if (!IsSkippedByWalk(child))
        {
            QUENMAR_THROW("Node not enabled " + NameOf(child) + " under parent " + NameOf(node));
        }
    }
}

void ContentLoader::ExpandBlock(const xml_tools::Node* block, const WalkContext& outer,
                                ContentParseContext& context, ParametersParsingHelper& helper)
{
    const std::string name = RequiredValue(block, "name");
    const xml_tools::Attribute* displayName = FindAttribute(block, "display_name");
    const xml_tools::Attribute* parentGroupName = FindAttribute(block, "parent_group_name");
    const xml_tools::Attribute* groupName = FindAttribute(block, "group_name");
    const int32_t count = ReadBlockCount(block, context);
    const int32_t first = ReadBlockNumber(block, "firstblock", 1, context);

    bool join = true;
    if (const xml_tools::Attribute* underscore = FindAttribute(block, "underscore"))
        join = xml_tools::AttributeToBool(underscore, NameOf(block));
    // An unnamed single block only groups its parameters: nothing to join.
    if (name.empty() && (groupName != nullptr || parentGroupName != nullptr) && count == 1)
        join = false;
    bool noPrefix = false;
    if (const xml_tools::Attribute* attribute = FindAttribute(block, "block_procname_no_prefix"))
        noPrefix = xml_tools::AttributeToBool(attribute, NameOf(block));
    const xml_tools::Attribute* procName = FindAttribute(block, "block_procname");
    const std::string processorName = procName != nullptr ? ValueOf(procName) : std::string();
    const ItemList* names = ReadBlockNameList(block, "name_list", name, count, context);
    const ItemList* displayNames = ReadBlockNameList(block, "display_name_list", name, count, context);

    for (int32_t i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i + 1);
        const std::string index =
            count == 1 ? std::string() : std::to_string(static_cast<int64_t>(i) + first);

        std::string instance;
        if (const xml_tools::Attribute* own = FindAttribute(block, "block" + n + "_name"))
            instance = ValueOf(own);
        else if (names != nullptr)
            instance = names->mItems[static_cast<size_t>(i)];
        else
            instance = name + index;
        const std::string fullName = Joined(outer.namePrefix, instance, outer.join, "_");

        std::string display;
        if (const xml_tools::Attribute* own = FindAttribute(block, "block" + n + "_displayname"))
            display = ResolveBlockIndexes(ValueOf(own), fullName, 0);
        else if (displayNames != nullptr)
            display = displayNames->mItems[static_cast<size_t>(i)];
        else if (displayName != nullptr)
        {
            display = ResolveBlockIndexes(ValueOf(displayName), fullName, 0);
            if (!display.empty())
                display += index;
        }
        else
            display = instance;

        WalkContext inner;
        inner.hostName = outer.hostName;
        inner.namePrefix = fullName;
        inner.displayPrefix =
            display.empty() ? outer.displayPrefix : Joined(outer.displayPrefix, display, outer.join, " ");
        const std::string ownProcessorName = processorName.empty() ? std::string() : processorName + index;
        inner.processorNamePrefix =
            outer.processorNamePrefix.empty()
                ? ownProcessorName
                : outer.processorNamePrefix + (outer.join ? "_" : "") + ownProcessorName;
        inner.join = join;
        inner.noPrefix = noPrefix;

        const std::string group = display.empty() ? instance : display;
        auto resolvedGroupName = [&] { return ResolveBlockIndexes(ValueOf(groupName), fullName, 0); };
        if (parentGroupName != nullptr)
        {
            inner.groupName = groupName != nullptr ? resolvedGroupName() : group;
            inner.parentGroupName = ValueOf(parentGroupName);
            if (inner.parentGroupName.empty())
            {
                inner.parentGroupName = Joined(outer.parentGroupName, inner.groupName, true, " ");
                inner.groupName.clear();
            }
        }
        else if (!outer.parentGroupName.empty())
        {
            inner.parentGroupName = outer.parentGroupName;
            inner.groupName = groupName != nullptr ? resolvedGroupName()
                                                   : (outer.groupName.empty() ? group : outer.groupName);
        }
        else
        {
            inner.parentGroupName = groupName != nullptr ? resolvedGroupName() : group;
            inner.groupName = outer.groupName;
        }
        ReadAndInsertParamsTags(block, inner, context, helper);
    }
}

size_t ContentLoader::CountParams(const xml_tools::Node* node, ContentParseContext& context,
                                  ParametersParsingHelper& helper)
{
    size_t count = 0;
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        if (NameIs(child, "param"))
            ++count;
        else if (NameIs(child, "block"))
        {
            const auto instances = static_cast<size_t>(ReadBlockCount(child, context));
            count += CountParams(child, context, helper) * instances;
        }
        else if (NameIs(child, "if"))
            ReadIfElement(child, context,
                          [&](const xml_tools::Node* element)
                          { count += CountParams(element, context, helper); });
        else if (NameIs(child, "xmlfile_parameters"))
        {
            // An included file's constants are read here, before any parameter.
            WithIncludedParameterFile(child, context,
                                      [&](const xml_tools::Node* includedRoot)
                                      {
                                          if (!ParseConstants(includedRoot, context))
                                              QUENMAR_THROW("[Param XML] Couldn't parse constants node.");
                                          count += CountParams(includedRoot, context, helper);
                                      });
        }
    }
    helper.mParamCountByNode[node] = count;
    return count;
}

std::string ContentLoader::ResolveBlockIndexes(const std::string& text, const std::string& referenceName,
                                               int offset)
{
    static const std::string kMarker = "IDX_";
    std::string result = text;
    size_t position = 0;
    while ((position = result.find(kMarker, position)) != std::string::npos)
    {
        const size_t nameStart = position + kMarker.size();
        size_t nameEnd = nameStart;
        while (nameEnd < result.size() && result[nameEnd] != '_' && result[nameEnd] != ' ' &&
               result.compare(nameEnd, kMarker.size(), kMarker) != 0)
            ++nameEnd;
        const std::string blockName = result.substr(nameStart, nameEnd - nameStart);
        if (blockName.empty())
            QUENMAR_THROW("Empty block name in '" + text + "' for parameter " + referenceName);

        size_t found = referenceName.find(blockName);
        while (found != std::string::npos)
        {
            const size_t after = found + blockName.size();
            if (after < referenceName.size() &&
                std::isdigit(static_cast<unsigned char>(referenceName[after])))
                break;
            found = referenceName.find(blockName, found + 1);
        }
        if (found == std::string::npos)
        {
            // A name at the very end (no digits) is a conversion failure, as is a missing one.
            if (referenceName.size() >= blockName.size() &&
                referenceName.compare(referenceName.size() - blockName.size(), blockName.size(), blockName) ==
                    0)
                QUENMAR_THROW("Bad block index for parameter " + referenceName + ": ");
            QUENMAR_THROW("Couldn't find idx in block " + blockName + " for parameter " + referenceName);
        }
        size_t digitsEnd = found + blockName.size();
        while (digitsEnd < referenceName.size() &&
               std::isdigit(static_cast<unsigned char>(referenceName[digitsEnd])))
            ++digitsEnd;
        const std::string digits =
            referenceName.substr(found + blockName.size(), digitsEnd - found - blockName.size());
        long long index = 0;
        try
        {
            index = std::stoll(digits);
        }
        catch (const std::exception&)
        {
            QUENMAR_THROW("Bad block index for parameter " + referenceName + ": " + digits);
        }
        if (index > INT32_MAX)
            QUENMAR_THROW("Bad block index for parameter " + referenceName + ": " + digits);
        const std::string replacement = std::to_string(index + offset);
        result.replace(position, nameEnd - position, replacement);
        position += replacement.size();
    }
    return result;
}

} // namespace Quenmar::WrapperLib

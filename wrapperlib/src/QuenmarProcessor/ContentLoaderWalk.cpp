#include "wrapperlib/src/QuenmarProcessor/ContentLoader.h"

#include "basictools/stlutils/NumberText.h"
#include "basictools/stlutils/Version.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/NumberText.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/QuenmarProcessor/ContentLoaderInternal.h"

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

/// The "constant" of an if element, which must evaluate to 0 or 1.
bool ReadIfConstant(const xml_tools::Node* element, ContentParseContext& context)
{
    const std::string text = stlutils::ReplaceConstants(RequiredValue(element, "constant", "if"),
                                                        context.mStringConstants);
    const double value = std::trunc(ArithmeticExpression::Evaluate(text, context.mArithmeticConstants));
    if (value == 0.0)
        return false;
    if (value == 1.0)
        return true;
    QUENMAR_THROW("<if>: constant must evaluate to 0 or 1.");
}

DescriptionVersion ReadVersion(const xml_tools::Node* element, ContentParseContext& context)
{
    const std::string text =
        stlutils::ReplaceConstants(RequiredValue(element, "version"), context.mStringConstants);
    const Version version = ParseVersion(text);
    return {version.mMajor, version.mMinor, version.mPatch};
}

[[noreturn]] void ThrowGeneratedRangesUnsupported(const std::string& paramName)
{
    QUENMAR_THROW(paramName + ": generated item ranges (from/to/nb) are not supported by this reader");
}

class ItemListBuilder
{
public:
    ItemListBuilder(ItemList& list, const std::string& paramName, bool processorValuesRequired,
                    ContentParseContext& context)
        : mList(list), mParamName(paramName), mProcessorValuesRequired(processorValuesRequired), mContext(context)
    {
    }

    void ReadItems(const xml_tools::Node* node)
    {
        for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (!IsElement(child))
                continue;
            if (NameIs(child, "if"))
            {
                if (ReadIfConstant(child, mContext))
                    ReadItems(child);
            }
            else if (NameIs(child, "item_list"))
            {
                AppendList(child);
            }
            else if (NameIs(child, "item"))
            {
                if (FindAttribute(child, "from") != nullptr)
                    ThrowGeneratedRangesUnsupported(mParamName);
                AddItem(child);
            }
        }
    }

private:
    void AppendList(const xml_tools::Node* element)
    {
        if (FindAttribute(element, "version") != nullptr)
            QUENMAR_THROW(mParamName + ": can't have versionned item_list inside another item_list.");
        const std::string name = RequiredValue(element, "name");
        auto it = mContext.mItemLists.find(name);
        if (it == mContext.mItemLists.end())
            QUENMAR_THROW("Item List " + name + " not existing");
        mList.Append(*it->second);
        mCounter = mList.mProcessorValues.empty() ? 0 : mList.mProcessorValues.back() + 1;
    }

    void AddItem(const xml_tools::Node* element)
    {
        const std::string text = RequiredValue(element, "text");
        if (text.size() > ItemList::kMaxItemTextLength)
            QUENMAR_THROW("Item too long " + text);

        int32_t value = mCounter;
        if (const xml_tools::Attribute* processorValue = FindAttribute(element, "processorvalue"))
        {
            mList.mAutomaticValues = false;
            const double number = NumberText::ParseLeadingDouble(ValueOf(processorValue));
            if (std::trunc(number) != number || std::fabs(number) > 2147483647.0)
            {
                const std::string message =
                    mParamName + " uses a non int discrete value, the items should be mapped to int values for the processor";
                ParamsLog::Log("description", ParamsLog::kError, "Node " + NameOf(element) + " in " + message);
                QUENMAR_THROW(message);
            }
            value = static_cast<int32_t>(number);
        }
        else if (!mList.mAutomaticValues)
        {
            ParamsLog::Log("description", ParamsLog::kError,
                           "Node " + NameOf(element) + " in " + mParamName +
                               " uses item without specifying the value for the processor\nIf you prefer to have "
                               "automatic values use just never set the processor value for any of the items and "
                               "values will be starting at zero like an enum");
            if (mProcessorValuesRequired)
                ThrowMissingAttribute("processorvalue");
        }
        mList.AddItem(text, value);
        ++mCounter;
    }

    ItemList& mList;
    const std::string& mParamName;
    bool mProcessorValuesRequired;
    ContentParseContext& mContext;
    int32_t mCounter = 0;
};

size_t CountElementChildren(const xml_tools::Node* node)
{
    size_t count = 0;
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child))
            ++count;
    return count;
}

const xml_tools::Node* FirstElementChild(const xml_tools::Node* node)
{
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child))
            return child;
    return nullptr;
}

bool IsItemChild(const xml_tools::Node* child)
{
    return IsElement(child) && (NameIs(child, "item") || NameIs(child, "item_list") || NameIs(child, "if"));
}
} // namespace

void ContentLoader::ReadAndInsertParamsTags(const xml_tools::Node* node, const WalkContext& walk,
                                            ContentParseContext& context, ParametersParsingHelper& helper)
{
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        if (NameIs(child, "param"))
        {
            ParamDescriptor descriptor =
                ReadParamAttributes(child, context, helper.mIsVst, walk, helper.mMainProcessorName,
                                    helper.mAllowAssignableInternal, helper.mMidiAssignableByDefault);
            if (descriptor.mName == "PluginEnabled")
                ParamsLog::Log("description", ParamsLog::kWarning,
                               "Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                               "removing it.");
            helper.OnParamRead(descriptor, child);
            helper.InsertParamDescriptor(std::move(descriptor));
        }
        else if (!IsSkippedByWalk(child))
        {
            QUENMAR_THROW("Node not enabled " + NameOf(child) + " under parent " + NameOf(node));
        }
    }
}

size_t ContentLoader::CountParams(const xml_tools::Node* node, ContentParseContext&, ParametersParsingHelper& helper)
{
    size_t count = 0;
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child) && NameIs(child, "param"))
            ++count;
    helper.mParamCountByNode[node] = count;
    return count;
}

void ContentLoader::ReadItemLists(const xml_tools::Node* node, ContentParseContext& context, bool clear)
{
    if (clear)
        context.mItemLists.clear();
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsElement(child) || !NameIs(child, "item_list"))
            continue;
        const std::string name = RequiredValue(child, "name");
        if (context.mItemLists.count(name) != 0)
            QUENMAR_THROW("Duplicated Item List name " + name);
        context.mItemLists[name] = ReadUnversionnedItemList(child, name, false, context);
    }
}

const ItemList* ContentLoader::ReadUnversionnedItemList(const xml_tools::Node* node, const std::string& paramName,
                                                        bool processorValuesRequired, ContentParseContext& context)
{
    if (CountElementChildren(node) == 1)
    {
        const xml_tools::Node* only = FirstElementChild(node);
        if (NameIs(only, "item_list"))
        {
            const std::string name = RequiredValue(only, "name");
            auto it = context.mItemLists.find(name);
            if (it == context.mItemLists.end())
                QUENMAR_THROW("Item List " + name + " not existing");
            return it->second;
        }
        if (FindAttribute(only, "from") != nullptr)
            ThrowGeneratedRangesUnsupported(paramName);
    }
    if (context.mDescriptions == nullptr)
        QUENMAR_THROW(paramName + ": item lists need the instrument's descriptions");
    ItemList& list = context.mDescriptions->AddItemList();
    list.mItems.reserve(CountElementChildren(node));
    ItemListBuilder(list, paramName, processorValuesRequired, context).ReadItems(node);
    return &list;
}

void ContentLoader::ReadParamItems(const xml_tools::Node* element, ParamDescriptor& descriptor,
                                   ContentParseContext& context)
{
    descriptor.mIsDiscrete = 1;
    descriptor.mItemList = nullptr;
    descriptor.mVersionedItemLists.clear();
    descriptor.mVersionedMappings.clear();

    bool versioned = false;
    bool other = false;
    for (const xml_tools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsItemChild(child))
            continue;
        if (NameIs(child, "item_list") && FindAttribute(child, "version") != nullptr)
            versioned = true;
        else
            other = true;
    }
    if (versioned && other)
        QUENMAR_THROW(descriptor.mName + ": can't have versionned item_list and normal items in the same param.");

    if (versioned)
    {
        for (const xml_tools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (!IsItemChild(child))
                continue;
            const std::string name = RequiredValue(child, "name");
            auto it = context.mItemLists.find(name);
            if (it == context.mItemLists.end())
                QUENMAR_THROW("Item List " + name + " not existing");
            const DescriptionVersion version = ReadVersion(child, context);
            if (!descriptor.mVersionedItemLists.empty() && version < descriptor.mVersionedItemLists.back().first)
                QUENMAR_THROW("Versionned item lists must be ordered by version number");
            descriptor.mVersionedItemLists.emplace_back(version, it->second);
            descriptor.mItemList = it->second;
        }
    }
    else
    {
        descriptor.mItemList =
            ReadUnversionnedItemList(element, descriptor.mName, descriptor.IsTransmitted(), context);
    }

    const size_t count = descriptor.GetItemList().Size();
    const xml_tools::Attribute* defaultItem = FindAttribute(element, "default_item");
    if (defaultItem != nullptr && count > 0)
    {
        const int item = Stoi(ValueOf(defaultItem));
        if (item < 0 || static_cast<size_t>(item) >= count)
            QUENMAR_THROW(descriptor.mName + ": default_item " + std::to_string(item) + " invalid. Parameter has " +
                          std::to_string(count) + " discrete values.");
        const float value = count == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
        descriptor.mDefaultValue.SetFloat(value);
        descriptor.mResetValue = value;
    }
    else
    {
        descriptor.mDefaultValue.SetFloat(0.0f);
    }
}

std::string ContentLoader::ResolveBlockIndexes(const std::string& text, const std::string& referenceName, int offset)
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
            if (after < referenceName.size() && std::isdigit(static_cast<unsigned char>(referenceName[after])))
                break;
            found = referenceName.find(blockName, found + 1);
        }
        if (found == std::string::npos)
        {
            // A name at the very end (no digits) is a conversion failure, as is a missing one.
            if (referenceName.size() >= blockName.size() &&
                referenceName.compare(referenceName.size() - blockName.size(), blockName.size(), blockName) == 0)
                QUENMAR_THROW("Bad block index for parameter " + referenceName + ": ");
            QUENMAR_THROW("Couldn't find idx in block " + blockName + " for parameter " + referenceName);
        }
        size_t digitsEnd = found + blockName.size();
        while (digitsEnd < referenceName.size() && std::isdigit(static_cast<unsigned char>(referenceName[digitsEnd])))
            ++digitsEnd;
        const std::string digits = referenceName.substr(found + blockName.size(), digitsEnd - found - blockName.size());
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

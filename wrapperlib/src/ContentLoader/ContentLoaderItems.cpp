#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "stlutils/Version.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

// The values of discrete parameters: named item lists at a file's root, lists
// written inside a parameter (with references, conditions and generated
// ranges), and lists that change with the instrument's version.

namespace
{
DescriptionVersion ReadVersion(const xml_tools::Node* element, ContentParseContext& context)
{
    const std::string text =
        stlutils::ReplaceConstants(RequiredValue(element, "version"), context.mStringConstants);
    const Version version = ParseVersion(text);
    return {version.mMajor, version.mMinor, version.mPatch};
}

class ItemListBuilder
{
public:
    ItemListBuilder(ItemList& list, const std::string& paramName, bool processorValuesRequired,
                    ContentParseContext& context)
        : mList(list), mParamName(paramName), mProcessorValuesRequired(processorValuesRequired),
          mContext(context)
    {
    }

    void ReadItems(const xml_tools::Node* node)
    {
        for (const xml_tools::Node* child = node->first_node(); child != nullptr;
             child = child->next_sibling())
        {
            if (!IsElement(child))
                continue;
            if (NameIs(child, "if"))
            {
                ReadIfElement(child, mContext,
                              [this](const xml_tools::Node* element) { ReadItems(element); });
            }
            else if (NameIs(child, "item_list"))
            {
                AppendList(child);
            }
            else if (NameIs(child, "item"))
            {
                if (FindAttribute(child, "from") != nullptr)
                    ContentLoader::GetPrecomputedFromToList(&mList, child, mParamName, mContext, mCounter);
                else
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
                const std::string message = mParamName + " uses a non int discrete value, the items should "
                                                         "be mapped to int values for the processor";
                ParamsLog::Log("description", ParamsLog::kError,
                               "Node " + NameOf(element) + " in " + message);
                QUENMAR_THROW(message);
            }
            value = static_cast<int32_t>(number);
        }
        else if (!mList.mAutomaticValues)
        {
            ParamsLog::Log(
                "description", ParamsLog::kError,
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

const ItemList* ContentLoader::ReadUnversionnedItemList(const xml_tools::Node* node,
                                                        const std::string& paramName,
                                                        bool processorValuesRequired,
                                                        ContentParseContext& context)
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
        {
            int32_t counter = 0;
            return GetPrecomputedFromToList(nullptr, only, paramName, context, counter);
        }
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
    for (const xml_tools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (!IsItemChild(child))
            continue;
        if (NameIs(child, "item_list") && FindAttribute(child, "version") != nullptr)
            versioned = true;
        else
            other = true;
    }
    if (versioned && other)
        QUENMAR_THROW(descriptor.mName +
                      ": can't have versionned item_list and normal items in the same param.");

    if (versioned)
    {
        for (const xml_tools::Node* child = element->first_node(); child != nullptr;
             child = child->next_sibling())
            if (IsItemChild(child))
                AddVersionedItemList(context, descriptor, child);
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
        const double item =
            std::trunc(ArithmeticExpression::Evaluate(ValueOf(defaultItem), context.mArithmeticConstants));
        if (!(item >= 0.0 && item < static_cast<double>(count)))
            QUENMAR_THROW(
                descriptor.mName + ": default_item " +
                (std::isfinite(item) ? std::to_string(static_cast<long long>(item)) : ValueOf(defaultItem)) +
                " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        const float value = count == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
        descriptor.mDefaultValue.SetFloat(value);
        descriptor.mResetValue = value;
    }
    else
    {
        descriptor.mDefaultValue.SetFloat(0.0f);
    }
}

void ContentLoader::AddVersionedItemList(ContentParseContext& context, ParamDescriptor& descriptor,
                                         const xml_tools::Node* element)
{
    const std::string name = RequiredValue(element, "name");
    auto it = context.mItemLists.find(name);
    if (it == context.mItemLists.end())
        QUENMAR_THROW("Item List " + name + " not existing");
    const DescriptionVersion version = ReadVersion(element, context);
    if (!descriptor.mVersionedItemLists.empty() && version < descriptor.mVersionedItemLists.back().first)
        QUENMAR_THROW("Versionned item lists must be ordered by version number");
    descriptor.mVersionedItemLists.emplace_back(version, it->second);
    descriptor.mItemList = it->second;
}

} // namespace Quenmar::WrapperLib

#include "Editor/Builder/Nodes/TagTable.h"

#include "Editor/Builder/Nodes/TagHash.h"
#include "DeclarativeUI/TagCreators.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

template <class Row>
const Row* FindRowByHash(const std::unordered_map<std::uint64_t, const Row*>& index, std::uint64_t hash)
{
    const auto found = index.find(hash);
    return found == index.end() ? nullptr : found->second;
}

template <class Row>
const Row* FindRow(const std::unordered_map<std::uint64_t, const Row*>& index, std::string_view tag)
{
    return tag.empty() ? nullptr : FindRowByHash(index, TagHash(tag));
}

template <class Maker> void TakeIfUnset(Maker& maker, Maker offered)
{
    if (maker == nullptr)
        maker = offered;
}

void AddMakers(SharedComponentMakers& makers, const SharedComponentMakers& offered)
{
    TakeIfUnset(makers.mTooltipDisplay, offered.mTooltipDisplay);
    TakeIfUnset(makers.mTextTooltips, offered.mTextTooltips);
    TakeIfUnset(makers.mMessageManager, offered.mMessageManager);
    TakeIfUnset(makers.mParamTooltips, offered.mParamTooltips);
    TakeIfUnset(makers.mAccessibilityLayers, offered.mAccessibilityLayers);
    TakeIfUnset(makers.mSampleMemory, offered.mSampleMemory);
    TakeIfUnset(makers.mTooltipOverlay, offered.mTooltipOverlay);
}

} // namespace

TagTable::TagTable(const std::vector<TagSpans>& spans)
{
    for (const TagSpans& span : spans)
    {
        mComponentRows.insert(mComponentRows.end(), span.mComponents.begin(), span.mComponents.end());
        mActionRows.insert(mActionRows.end(), span.mActions.begin(), span.mActions.end());
        if (span.mFallback != nullptr)
            mFallbacks.push_back(span.mFallback);
        if (span.mSharedComponents != nullptr)
            AddMakers(mSharedComponents, *span.mSharedComponents);
    }
    // Indexed once the rows no longer move.
    for (const ComponentTagRow& row : mComponentRows)
    {
        mComponentIndex.emplace(TagHash(row.mTag), &row);
        if (row.mKnownHash != 0)
            mComponentIndex.emplace(row.mKnownHash, &row);
    }
    for (const ActionTagRow& row : mActionRows)
        mActionIndex.emplace(TagHash(row.mTag), &row);
}

const ComponentTagRow* TagTable::FindComponentRow(std::string_view tag) const
{
    return FindRow(mComponentIndex, tag);
}

const ComponentTagRow* TagTable::FindComponentRowByHash(std::uint64_t hash) const
{
    return FindRowByHash(mComponentIndex, hash);
}

const ActionTagRow* TagTable::FindActionRow(std::string_view tag) const
{
    return FindRow(mActionIndex, tag);
}

bool TagTable::CreateFallbackComponent(std::unique_ptr<SmartComponent>& widget, ITagBuildContext& context,
                                       const rapidxml::xml_node<>& element, const std::string& tag,
                                       const std::string& name, std::set<std::string>* usedNames) const
{
    for (const FallbackComponentCreator fallback : mFallbacks)
        if (fallback(widget, context, element, tag, name, usedNames))
            return true;
    return false;
}

std::unique_ptr<SmartComponent> CreateFromRow(const ComponentCreation& creation)
{
    const ComponentCreator create =
        creation.mRow.mCreate != nullptr ? creation.mRow.mCreate : TagCreators::StandIn;
    std::unique_ptr<SmartComponent> widget = create(creation);
    if ((creation.mRow.mFlags & ComponentTagFlags::kClearsChildren) != 0)
        creation.mBuildChildren = 0;
    return widget;
}

std::unique_ptr<ISmartComponentListener> CreateActionFromRow(const ActionCreation& creation)
{
    const ActionCreator create =
        creation.mRow.mCreate != nullptr ? creation.mRow.mCreate : TagCreators::ActionStandIn;
    return create(creation);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

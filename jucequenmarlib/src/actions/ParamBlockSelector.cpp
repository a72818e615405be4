#include "actions/ParamBlockSelector.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "actions/ParamBlockNames.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kStartAttribute = ParamBlockNames::kStartAttribute;
constexpr const char* kIncludeChildren = "include-children";
constexpr int kDefaultStart = 1;
/// The second block's number must stay one digit.
constexpr int kLastStart = 8;

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

std::string TagOf(const Node& node)
{
    return std::string(node.name(), node.name_size());
}

/// Defines the blocks from their start texts.
class BlockStarts
{
public:
    BlockStarts(const std::string& title, DeclarativeUI::SShared& registry, int start)
        : mNames(title, registry, "param_block_selector"), mStart(start)
    {
    }

    void Add(const std::string& text)
    {
        mNames.CheckStartText(text);
        const std::string first = std::to_string(mStart);
        const ParamBlockNames::Block block = mNames.ResolveBlock(text, first, std::to_string(mStart + 1));
        mNames.CheckFirstOfBlock(text, first, block);
        mBlocks.push_back({block.firstId, block.size});
        mTexts.push_back(text);
    }

    /// How many blocks, up to limit + 1, have every family's start parameter
    /// where its block would put it: the blocks a switch may safely reach.
    int CountPresentBlocks(int limit) const
    {
        std::vector<ParamBlockNames::Block> blocks;
        for (const BlockRange& range : mBlocks)
            blocks.push_back({range.firstId, range.size});
        return mNames.CountPresentBlocks(
            mTexts, blocks, [this](int block) { return std::to_string(mStart + block); }, limit);
    }

    std::vector<BlockRange>& Blocks() { return mBlocks; }
    void Fail(const std::string& text) const { mNames.Fail(text); }

private:
    ParamBlockNames mNames;
    int mStart;
    std::vector<BlockRange> mBlocks;
    std::vector<std::string> mTexts;
};

void ReadBlocks(const Node& element, const std::string& title, BlockStarts& starts)
{
    for (const rapidxml::xml_attribute<>* attribute = element.first_attribute(kStartAttribute);
         attribute != nullptr; attribute = attribute->next_attribute(kStartAttribute))
    {
        std::vector<std::string> entries;
        stlutils::Split(Text(*attribute), entries, ",", true);
        // A trailing comma leaves no further block.
        if (!entries.empty() && entries.back().empty())
            entries.pop_back();
        for (const std::string& entry : entries)
            starts.Add(entry);
    }
    for (const Node* child = element.first_node("block"); child != nullptr;
         child = child->next_sibling("block"))
    {
        const auto* start = child->first_attribute(kStartAttribute);
        if (start == nullptr)
            QUENMAR_THROW((title.empty() ? std::string() : title + ": ") + "Attribute (" + kStartAttribute +
                          ") required not defined");
        starts.Add(Text(*start));
    }
    if (starts.Blocks().empty())
        starts.Fail(std::string(": param_block_selector needs at least one ") + kStartAttribute +
                    " attribute.");
}

int SelectorValueCount(const DeclarativeUI::IViewControlled& view)
{
    if (view.GetEntryCount() == 0 || view.GetEntry(0).controller == nullptr)
        return 0;
    return view.GetEntry(0).controller->GetNbValues();
}

std::vector<std::string> ReadExcludes(const Node& child, DeclarativeUI::SShared& registry)
{
    std::vector<std::string> excludes;
    for (const rapidxml::xml_attribute<>* attribute = child.first_attribute("exclude"); attribute != nullptr;
         attribute = attribute->next_attribute("exclude"))
    {
        std::vector<std::string> entries;
        stlutils::Split(registry.ResolveConstants(Text(*attribute)), entries, ",", true);
        for (const std::string& entry : entries)
            excludes.push_back(registry.ResolveConstants(entry));
    }
    return excludes;
}

} // namespace

ParamBlockSelector::ParamBlockSelector(const std::string& title,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       int selectorId, std::vector<BlockRange> blocks, bool firstItemNone,
                                       bool ignoreOutsideBlocks)
    : ISmartComponentListener(title), IViewControlled(generator, selectorId, nullptr),
      mBlocks(std::move(blocks)), mSelectorId(selectorId), mFirstItemNone(firstItemNone),
      mIgnoreOutsideBlocks(ignoreOutsideBlocks)
{
    const std::int64_t steps = SelectorValueCount(*this);
    for (const BlockRange& block : mBlocks)
        if (steps * static_cast<std::int64_t>(block.size) > INT_MAX)
            QUENMAR_THROW(title +
                          ": Block size is way too big, there must be a problem in the parameters you gave.");
    RegisterSignal<>(kUpdatedSignal, &mBlockUpdated);
    RegisterSignal<int>(kUpdatingSignal, &mBlockUpdating);
}

std::unique_ptr<ParamBlockSelector> ParamBlockSelector::Create(const Node& element, const std::string& title,
                                                               DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    const int selectorId = binding.MainOrFirstId();
    const int start = XMLUtils::GetIntAttributeWithMax("start-value", &element, nullptr, kDefaultStart,
                                                       registry.GetDoubleConstants(), INT_MAX);
    if (start < 0)
        QUENMAR_THROW(title + ": invalid start value.");
    if (start > kLastStart)
        QUENMAR_THROW(title + ": can't have a start value greater than 8 (the code needs to be changed).");
    BlockStarts starts(title, registry, start);
    ReadBlocks(element, title, starts);
    const bool firstItemNone = XMLUtils::GetBoolAttribute("param-first-item-none", &element, nullptr, false,
                                                          registry.GetDoubleConstants());
    const bool ignoreOutside = XMLUtils::GetBoolAttribute("ignore-params-outside-block-range", &element,
                                                          nullptr, false, registry.GetDoubleConstants());
    auto selector =
        std::make_unique<ParamBlockSelector>(title, registry.GetParamControllerGenerator(), selectorId,
                                             starts.Blocks(), firstItemNone, ignoreOutside);

    // Never beyond the selector's last item, nor onto parameters that are
    // not the same family's next blocks.
    const int count = SelectorValueCount(*selector);
    const int selectable = std::max(0, count - (firstItemNone ? 2 : 1));
    const int present = starts.CountPresentBlocks(selectable) - 1;
    int maxIndex = present;
    const int maxBlock = XMLUtils::GetIntAttributeWithMax("max-block", &element, nullptr, 0,
                                                          registry.GetDoubleConstants(), INT_MAX);
    if (maxBlock > 0 && maxBlock - 1 < present)
        maxIndex = maxBlock - 1;
    else if (maxBlock > 0 && maxBlock - 1 > present)
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[param_block_selector] ", title, ": max-block ",
                    maxBlock, " kept to the ", present + 1, " blocks that exist");
    selector->SetMaxBlockIndex(maxIndex);

    DeclarativeUI::UIBuilderUtils::ForEachChild(
        element, registry, [&](Node& child) { selector->ReadTarget(child, registry); }, 0);
    return selector;
}

void ParamBlockSelector::ReadTarget(const Node& child, DeclarativeUI::SShared& registry)
{
    const std::string tag = TagOf(child);
    const std::string& name = GetListenerName();
    if (tag == "smartcomponent")
    {
        const std::string title = XMLUtils::GetRequiredAttribute(registry, "title", &child, nullptr, "");
        DeclarativeUI::SmartComponent* component = ActionSupport::FindComponent(registry, title);
        if (component == nullptr)
            QUENMAR_THROW(name + ": smartcomponent " + title + " not found.");
        const bool includeChildren = XMLUtils::GetBoolAttribute(kIncludeChildren, &child, nullptr, false,
                                                                registry.GetDoubleConstants());
        auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
        if (!includeChildren && view == nullptr)
            QUENMAR_THROW(name + ": if include-children is false, smartcomponent \"" + title +
                          "\" must be a IViewControlled.");
        if (view != nullptr)
            AddTarget(title, *view);
        const std::vector<std::string> excludes = ReadExcludes(child, registry);
        if (includeChildren)
            AddChildTargets(*component, excludes);
        else if (!excludes.empty())
            QUENMAR_THROW(name + ": exclude is accepted only if include-children is true");
    }
    else if (tag == "action")
    {
        const std::string title = XMLUtils::GetRequiredAttribute(registry, "title", &child, nullptr, "");
        const auto found = registry.GetActions().find(title);
        if (found == registry.GetActions().end() || found->second == nullptr)
            QUENMAR_THROW(name + ": action " + title + " not found.");
        DeclarativeUI::ISignalSlotHolder& holder = *found->second;
        auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(holder.GetSignalsPart());
        if (view == nullptr)
            view = dynamic_cast<DeclarativeUI::IViewControlled*>(holder.GetSlotsPart());
        if (view == nullptr)
            QUENMAR_THROW(name + ": action \"" + title + "\" is not a IViewControlled.");
        if (child.first_attribute(kIncludeChildren) != nullptr)
            QUENMAR_THROW(name + ": include-children is not accepted on actions.");
        AddTarget(title, *view);
    }
}

void ParamBlockSelector::AddChildTargets(DeclarativeUI::SmartComponent& component,
                                         const std::vector<std::string>& excludes)
{
    for (std::size_t index = 0; index < component.GetSmartChildCount(); ++index)
    {
        DeclarativeUI::SmartComponent* child = component.GetSmartChildAt(index);
        if (child == nullptr)
            continue;
        const std::string childName = child->getName().toStdString();
        if (std::find(excludes.begin(), excludes.end(), childName) != excludes.end())
            continue;
        if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(child))
            AddTarget(childName, *view);
        AddChildTargets(*child, excludes);
    }
}

void ParamBlockSelector::AddTarget(const std::string& name, DeclarativeUI::IViewControlled& view)
{
    BlockTarget target{&view, view.GetLifetimeToken(), {}};
    for (std::size_t entry = 0; entry < view.GetEntryCount(); ++entry)
    {
        const int id = view.GetEntry(entry).paramId;
        int containing = kNoBlock;
        for (std::size_t block = 0; id != -1 && block < mBlocks.size(); ++block)
        {
            const std::uint64_t first = mBlocks[block].firstId;
            const auto at = static_cast<std::uint64_t>(static_cast<std::uint32_t>(id));
            if (at < first || at >= first + mBlocks[block].size)
                continue;
            if (containing != kNoBlock)
                QUENMAR_THROW(GetListenerName() +
                              ": blocks managed by the same param_block_selector can't overlap !");
            containing = static_cast<int>(block);
        }
        if (id != -1 && containing == kNoBlock && !mIgnoreOutsideBlocks)
            QUENMAR_THROW("ParamBlockSelector '" + GetListenerName() + "': Bad parameter in target \"" +
                          name + "\":\n" + "  Got param " +
                          ParamBlockNames::NameOf(GetGenerator(), static_cast<std::uint32_t>(id)) + " (id " +
                          std::to_string(id) + ").\n" + "  But expected a param " + DescribeBlocks() +
                          "  You might want to add \"" + name +
                          "\" to the exclude list, or check the block-start-param attributes.\n");
        target.blocks.push_back(containing);
    }
    mTargets.push_back(std::move(target));
}

std::string ParamBlockSelector::DescribeBlocks() const
{
    std::string text;
    for (const BlockRange& block : mBlocks)
    {
        const std::uint32_t end = block.firstId + block.size;
        text += (text.empty() ? "" : "  or ") + std::string("between ") +
                ParamBlockNames::NameOf(GetGenerator(), block.firstId) + " (id " +
                std::to_string(block.firstId) + ") and " + ParamBlockNames::NameOf(GetGenerator(), end) +
                " (id " + std::to_string(end) + ").\n";
    }
    return text;
}

void ParamBlockSelector::UpdateViewFromModel(int paramId)
{
    if (paramId != mSelectorId)
        return;
    int index = ActionSupport::DiscreteIndexOf(*this);
    if (mFirstItemNone)
    {
        if (index == 0)
            return;
        --index;
    }
    if (index == mCurrentBlock || (mMaxBlockIndex >= 0 && index > mMaxBlockIndex))
        return;
    SelectBlock(index);
}

void ParamBlockSelector::SelectBlock(int index)
{
    mBlockUpdating(1);
    const std::int64_t delta = static_cast<std::int64_t>(index) - mCurrentBlock;
    for (BlockTarget& target : mTargets)
    {
        if (target.alive.expired())
            continue;
        for (std::size_t entry = 0; entry < target.blocks.size(); ++entry)
        {
            const int block = target.blocks[entry];
            const int id = target.view->GetEntry(entry).paramId;
            if (id == -1 || (mIgnoreOutsideBlocks && block == kNoBlock))
                continue;
            const BlockRange& range =
                mBlocks.size() == 1 ? mBlocks.front() : mBlocks[static_cast<std::size_t>(block)];
            target.view->SetParamIdAtIdx(entry, static_cast<int>(id + delta * range.size));
        }
        target.view->RefreshAllParams();
    }
    mCurrentBlock = index;
    mBlockUpdating(0);
    mBlockUpdated();
}

void ParamBlockSelector::onAllGUILoaded()
{
    for (BlockTarget& target : mTargets)
    {
        auto* slots = target.alive.expired() ? nullptr : dynamic_cast<DeclarativeUI::Slots*>(target.view);
        DeclarativeUI::SignalSlotEntry entry;
        if (slots == nullptr || !slots->GetSlot(kEditorSlot, entry))
            continue;
        DeclarativeUI::SignalConnector connector(*this, *slots);
        if (!connector.Connect(kUpdatingSignal, kEditorSlot))
            QUENMAR_THROW(std::string("Cannot connect signal ") + kUpdatingSignal +
                          " from ParamBlockSelector to slot " + kEditorSlot +
                          " from BasicMultiPointEnvelopEditor");
    }
}

} // namespace Quenmar::JuceQuenmarLib

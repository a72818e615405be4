#include "actions/ParamBlockModifier.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "actions/ParamBlockNames.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kMacro = ParamBlockNames::kMacro;
constexpr const char* kStartAttribute = ParamBlockNames::kStartAttribute;
constexpr const char* kGroupAttribute = "first-param-block-";
constexpr int kLastDigitStart = 8;
constexpr int kLastLetter = 'Z';

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// Reads the blocks of one element; the macro is defined in the registry
/// only for the length of each expansion.
class BlockReader
{
public:
    BlockReader(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
        : mElement(element), mTitle(title), mRegistry(registry),
          mStyle(registry.GetPredefinedStyleNode(&element)), mNames(title, registry, "param_block_modifier")
    {
        mStart = XMLUtils::GetIntAttributeWithMax("start-value", &element, nullptr, 1,
                                                  registry.GetDoubleConstants(), INT_MAX);
        mAlphabetical = XMLUtils::GetBoolAttribute("use-alphabetical-index", &element, nullptr, false,
                                                   registry.GetDoubleConstants());
        if (mStart < 0)
            Fail(": invalid start value.");
        if (mStart > kLastDigitStart && !mAlphabetical)
            Fail(": can't have a start value greater than 8 (the code needs to be changed).");
        mHasBlockSize = XMLUtils::FindAttribute("block-size", &element, mStyle) != nullptr;
    }

    void ReadBlocks()
    {
        for (const rapidxml::xml_attribute<>* attribute = mElement.first_attribute(kStartAttribute);
             attribute != nullptr; attribute = attribute->next_attribute(kStartAttribute))
        {
            std::vector<std::string> pieces;
            stlutils::Split(Text(*attribute), pieces, ",", true);
            if (!pieces.empty() && pieces.back().empty())
                pieces.pop_back();
            for (const std::string& piece : pieces)
                DefineBlock(piece);
        }
        for (const Node* child = mElement.first_node(); child != nullptr; child = child->next_sibling())
        {
            const std::string tag(child->name(), child->name_size());
            if (tag == "block")
            {
                const auto* start = child->first_attribute(kStartAttribute);
                if (start == nullptr)
                    Fail(std::string(": ") + "Attribute (" + kStartAttribute + ") required not defined");
                DefineBlock(Text(*start));
            }
            else if (tag == "copy_ignore" || tag == "swap_ignore")
                ReadIgnoreList(*child, tag == "copy_ignore");
        }
        if (mBlocks.empty())
            Fail(std::string(": param_block_modifier needs at least one ") + kStartAttribute + " attribute.");
    }

    /// One group per "group" child; the main list when there is none.
    ParamBlockModifier::Groups ReadGroups() const
    {
        ParamBlockModifier::Groups groups;
        for (const Node* child = mElement.first_node("group"); child != nullptr;
             child = child->next_sibling("group"))
        {
            std::vector<ParamBlock> group;
            for (std::size_t k = 1;; ++k)
            {
                const auto* attribute =
                    XMLUtils::FindAttribute(kGroupAttribute + std::to_string(k), child, mStyle);
                const std::string name =
                    attribute != nullptr ? mRegistry.ResolveConstants(Text(*attribute)) : "";
                if (name.empty())
                    break;
                // Each numbered start pairs with the main block of that rank.
                if (k > mBlocks.size())
                    Fail(": group has more " + std::string(kGroupAttribute) + " attributes than blocks (" +
                         std::to_string(mBlocks.size()) + ")");
                const ParamBlock& main = mBlocks[k - 1];
                const auto first = static_cast<std::uint32_t>(Resolve(name));
                ParamBlock block{first, main.stride, main.copyIgnore, main.swapIgnore};
                for (auto* list : {&block.copyIgnore, &block.swapIgnore})
                    for (std::uint32_t& id : *list)
                        id = id - main.firstId + first;
                group.push_back(block);
            }
            groups.push_back(std::move(group));
        }
        if (groups.empty())
            groups.push_back(mBlocks);
        return groups;
    }

    /// How many of the main blocks, up to limit + 1, exist: each start
    /// text names a parameter where its block's stride puts it.
    int CountPresentBlocks(int limit) const
    {
        std::vector<ParamBlockNames::Block> blocks;
        for (const ParamBlock& block : mBlocks)
            blocks.push_back({block.firstId, block.stride});
        // Letters stop at "Z".
        const int last = mAlphabetical ? std::min(limit, kLastLetter - 'A') : limit;
        const auto numberOf = [this](int block) {
            return mAlphabetical ? std::string(1, static_cast<char>('A' + block))
                                 : std::to_string(mStart + block);
        };
        return mNames.CountPresentBlocks(mStarts, blocks, numberOf, last);
    }

    const Node* Style() const { return mStyle; }
    void Fail(const std::string& text) const { QUENMAR_THROW(mTitle + text); }

private:
    int Resolve(const std::string& name) const { return mNames.Resolve(name); }
    void DefineBlock(const std::string& text)
    {
        mNames.CheckStartText(text);
        const std::string c1 = mAlphabetical ? "A" : std::string(1, static_cast<char>('0' + mStart));
        const std::string c2 = mAlphabetical ? "B" : std::string(1, static_cast<char>('0' + mStart + 1));
        const ParamBlockNames::Block block = mNames.ResolveBlock(text, c1, c2);
        // A given block size says where the block ends: no first-parameter check.
        if (!mHasBlockSize)
            mNames.CheckFirstOfBlock(text, c1, block);
        mBlocks.push_back({block.firstId, block.size, {}, {}});
        mStarts.push_back(text);
    }
    void ReadIgnoreList(const Node& child, bool copy)
    {
        const std::string start = XMLUtils::GetRequiredStringAttribute(kStartAttribute, &child, nullptr, "");
        const auto found = std::find(mStarts.begin(), mStarts.end(), start);
        if (found == mStarts.end())
            QUENMAR_THROW(start + " is not a valid param name");
        ParamBlock& block = mBlocks[static_cast<std::size_t>(found - mStarts.begin())];
        std::vector<std::uint32_t>& list = copy ? block.copyIgnore : block.swapIgnore;
        auto& constants = mRegistry.GetStringConstants();
        constants[kMacro] = std::string(1, static_cast<char>('0' + mStart));
        try
        {
            for (const Node* param = child.first_node("multiple_params"); param != nullptr;
                 param = param->next_sibling("multiple_params"))
                list.push_back(static_cast<std::uint32_t>(
                    Resolve(XMLUtils::GetRequiredAttribute(mRegistry, "param", param, nullptr, ""))));
        }
        catch (...)
        {
            constants.erase(kMacro);
            throw;
        }
        constants.erase(kMacro);
        if (list.empty())
            QUENMAR_THROW("No parameters found to add to the list of parameters to ignore");
        std::sort(list.begin(), list.end());
    }

    const Node& mElement;
    const std::string& mTitle;
    DeclarativeUI::SShared& mRegistry;
    const Node* mStyle;
    ParamBlockNames mNames;
    int mStart = 1;
    bool mAlphabetical = false;
    bool mHasBlockSize = false;
    std::vector<ParamBlock> mBlocks;
    std::vector<std::string> mStarts;
};

std::vector<int> BindingOf(const ParamBlockModifier::Groups& groups, int maxIndex, int blockSize)
{
    std::vector<int> ids;
    const auto count = [blockSize](const ParamBlock& block)
    { return blockSize > 0 ? static_cast<std::uint32_t>(blockSize) : block.stride; };
    if (groups.size() > 1)
    {
        for (const auto& group : groups)
            for (const ParamBlock& block : group)
                for (std::uint32_t j = 0; j < count(block); ++j)
                    ids.push_back(static_cast<int>(block.firstId + j));
        return ids;
    }
    for (const ParamBlock& block : groups.front())
        for (int index = 0; index <= maxIndex; ++index)
            for (std::uint32_t j = 0; j < count(block); ++j)
                ids.push_back(
                    static_cast<int>(block.firstId + static_cast<std::uint32_t>(index) * block.stride + j));
    return ids;
}

bool Contains(const std::vector<std::uint32_t>& sorted, std::uint32_t id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

} // namespace

ParamBlockModifier::ParamBlockModifier(const std::string& title,
                                       DeclarativeUI::IParameterControllerGenerator* generator, Groups groups,
                                       int maxIndex, int blockSize)
    : ISmartComponentListener(title),
      IViewControlled(generator, BindingOf(groups, maxIndex, blockSize), nullptr), mGroups(std::move(groups)),
      mMultiGroup(mGroups.size() > 1), mMaxIndex(maxIndex), mBlockSize(blockSize)
{
    RegisterSlot<int>("ResetBlock", std::function<void(int)>([this](int index) { ResetBlock(index); }));
    RegisterSlot<int, int>("CopyPasteBlock", std::function<void(int, int)>([this](int from, int to)
                                                                           { PasteBlock(from, to, false); }));
    RegisterSlot<int, int>("CutPasteBlock", std::function<void(int, int)>([this](int from, int to)
                                                                          { PasteBlock(from, to, true); }));
    RegisterSlot<int, int>(
        "SwapBlock", std::function<void(int, int)>([this](int left, int right) { SwapBlock(left, right); }));
}

std::unique_ptr<ParamBlockModifier> ParamBlockModifier::Create(const Node& element, const std::string& title,
                                                               DeclarativeUI::SShared& registry)
{
    BlockReader reader(element, title, registry);
    reader.ReadBlocks();
    const auto maxBlock = XMLUtils::GetRequiredAttributeWithMax<std::uint32_t>(
        "max-block", &element, nullptr, registry.GetDoubleConstants(), "",
        static_cast<std::uint32_t>(INT_MAX));
    const int blockSize = XMLUtils::GetIntAttributeWithMax("block-size", &element, reader.Style(), -1,
                                                           registry.GetDoubleConstants(), INT_MAX);
    Groups groups = reader.ReadGroups();
    // With several groups an index selects a group: none past the last.
    if (groups.size() > 1 && maxBlock > groups.size())
        reader.Fail(": max-block " + std::to_string(maxBlock) + " is greater than the number of groups (" +
                    std::to_string(groups.size()) + ")");
    for (const auto& group : groups)
        for (const ParamBlock& block : group)
            if (blockSize > 0 && block.stride < static_cast<std::uint32_t>(blockSize))
                reader.Fail(": param_block_modifier block-size is greater than the size of the block");
    int maxIndex = maxBlock > 0 ? static_cast<int>(maxBlock) - 1 : -1;
    // The slots and the binding never reach past the blocks that exist.
    if (element.first_node("group") == nullptr && maxIndex > 0)
    {
        const int present = reader.CountPresentBlocks(maxIndex) - 1;
        if (present < maxIndex)
        {
            QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[param_block_modifier] ", title, ": max-block ",
                        maxBlock, " kept to the ", present + 1, " blocks that exist");
            maxIndex = present;
        }
    }
    return std::make_unique<ParamBlockModifier>(title, registry.GetParamControllerGenerator(),
                                                std::move(groups), maxIndex, blockSize);
}

bool ParamBlockModifier::CreateSignal(const std::string& name)
{
    std::unique_ptr<boost::signals2::signal<void()>>* handle = nullptr;
    if (name == "BeforePaste")
        handle = &mBeforePaste;
    else if (name == "AfterPaste")
        handle = &mAfterPaste;
    else if (name == "BeforeSwap")
        handle = &mBeforeSwap;
    else if (name == "AfterSwap")
        handle = &mAfterSwap;
    if (handle == nullptr)
        return false;
    *handle = std::make_unique<boost::signals2::signal<void()>>();
    RegisterSignal<>(name, handle->get());
    return true;
}

void ParamBlockModifier::Emit(std::unique_ptr<boost::signals2::signal<void()>>& signal)
{
    if (signal)
        (*signal)();
}

std::uint32_t ParamBlockModifier::CountOf(const ParamBlock& block) const
{
    return mBlockSize > 0 ? static_cast<std::uint32_t>(mBlockSize) : block.stride;
}

bool ParamBlockModifier::IsValid(int index) const
{
    if (index >= 0 && index <= mMaxIndex)
        return true;
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Trying to reset slot: ", index,
                " whereas mMaxIndex=", mMaxIndex);
    return false;
}

std::vector<ParamBlockModifier::Addressed> ParamBlockModifier::BlocksAt(int index) const
{
    std::vector<Addressed> blocks;
    if (mMultiGroup)
    {
        for (const ParamBlock& block : mGroups[static_cast<std::size_t>(index)])
            blocks.push_back({&block, block.firstId});
        return blocks;
    }
    for (const ParamBlock& block : mGroups.front())
        blocks.push_back({&block, block.firstId + static_cast<std::uint32_t>(index) * block.stride});
    return blocks;
}

void ParamBlockModifier::Reset(std::uint32_t id)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(static_cast<int>(id));
    if (!controller.IsResettable())
        return;
    if (controller.IsData())
        controller.SetDataValue({}, true);
    else
        controller.SetValue(controller.GetDefaultValue(), true);
}

void ParamBlockModifier::ResetBlock(int index)
{
    if (!IsValid(index))
        return;
    for (const Addressed& at : BlocksAt(index))
        for (std::uint32_t j = 0; j < CountOf(*at.block); ++j)
            Reset(at.base + j);
}

void ParamBlockModifier::PasteBlock(int source, int destination, bool cut)
{
    if (!IsValid(source) || !IsValid(destination))
        return;
    if (source == destination)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "inSrcIdx: ", source,
                    "must be different than inDestIdx:", destination);
        return;
    }
    if (!cut)
        Emit(mBeforePaste);
    const std::vector<Addressed> from = BlocksAt(source);
    const std::vector<Addressed> to = BlocksAt(destination);
    for (std::size_t pair = 0; pair < std::min(from.size(), to.size()); ++pair)
    {
        const ParamBlock& block = *from[pair].block;
        for (std::uint32_t j = 0; j < CountOf(block); ++j)
        {
            DeclarativeUI::IParameterController& read =
                GetParameterController(static_cast<int>(from[pair].base + j));
            if (!Contains(block.copyIgnore, block.firstId + j))
            {
                DeclarativeUI::IParameterController& write =
                    GetParameterController(static_cast<int>(to[pair].base + j));
                if (read.IsData())
                {
                    const auto [bytes, length] = read.GetDataValue();
                    write.SetDataValue(std::vector<std::uint8_t>(bytes, bytes + length), true);
                }
                else
                    write.SetValue(read.GetValue(), true);
            }
            if (cut)
                Reset(from[pair].base + j);
        }
    }
    if (!cut)
        Emit(mAfterPaste);
}

void ParamBlockModifier::SwapBlock(int left, int right)
{
    if (!IsValid(left) || !IsValid(right))
        return;
    if (left == right)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "inLIdx: ", left, "must be different than inRIdx:", right);
        return;
    }
    Emit(mBeforeSwap);
    const std::vector<Addressed> lefts = BlocksAt(left);
    const std::vector<Addressed> rights = BlocksAt(right);
    for (std::size_t pair = 0; pair < std::min(lefts.size(), rights.size()); ++pair)
    {
        const ParamBlock& block = *lefts[pair].block;
        std::vector<std::pair<std::uint32_t, float>> values;
        std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> data;
        for (std::uint32_t j = 0; j < CountOf(block); ++j)
        {
            if (Contains(block.swapIgnore, block.firstId + j))
                continue;
            const std::uint32_t l = lefts[pair].base + j;
            const std::uint32_t r = rights[pair].base + j;
            DeclarativeUI::IParameterController& lc = GetParameterController(static_cast<int>(l));
            DeclarativeUI::IParameterController& rc = GetParameterController(static_cast<int>(r));
            if (lc.IsData())
            {
                const auto [lb, ll] = lc.GetDataValue();
                const auto [rb, rl] = rc.GetDataValue();
                data.emplace_back(r, std::vector<std::uint8_t>(lb, lb + ll));
                data.emplace_back(l, std::vector<std::uint8_t>(rb, rb + rl));
            }
            else
            {
                values.emplace_back(r, lc.GetValue());
                values.emplace_back(l, rc.GetValue());
            }
        }
        for (const auto& [id, value] : values)
            GetParameterController(static_cast<int>(id)).SetValue(value, false);
        for (const auto& [id, bytes] : data)
            GetParameterController(static_cast<int>(id)).SetDataValue(bytes, false);
    }
    Emit(mAfterSwap);
}

} // namespace Quenmar::JuceQuenmarLib

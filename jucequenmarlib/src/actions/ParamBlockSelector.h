#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// One family of a bank of identically built parameter blocks: the first id
/// of the block the descriptions name, and the distance to the next block.
struct BlockRange
{
    std::uint32_t firstId = 0;
    std::uint32_t size = 0;
};

/// Moves the parameter bindings of its target widgets and actions by whole
/// blocks when its discrete selector parameter picks another block, so that
/// one set of controls edits the chosen block. Announces each switch with
/// "BlockUpdating" (1, then 0) and "BlockUpdated". Message thread only.
class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    static constexpr const char* kUpdatingSignal = "BlockUpdating";
    static constexpr const char* kUpdatedSignal = "BlockUpdated";
    static constexpr const char* kEditorSlot = "UpdatingParamBlock";

    /// Faults raise CException.
    ParamBlockSelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                       int selectorId, std::vector<BlockRange> blocks, bool firstItemNone,
                       bool ignoreOutsideBlocks);

    /// The creator of "param_block_selector". Faults raise CException. The
    /// selectable blocks are bounded when built: by "max-block", by the
    /// selector's values and by the blocks whose parameters exist.
    static std::unique_ptr<ParamBlockSelector>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// Handles one child of the description ("smartcomponent" or "action").
    void ReadTarget(const rapidxml::xml_node<>& child, DeclarativeUI::SShared& registry);
    void AddTarget(const std::string& name, DeclarativeUI::IViewControlled& view);
    void AddChildTargets(DeclarativeUI::SmartComponent& component, const std::vector<std::string>& excludes);

    void UpdateViewFromModel(int paramId) override;
    void SelectBlock(int index);
    void onAllGUILoaded() override;

    /// The highest selectable block index; -1: no limit.
    void SetMaxBlockIndex(int index) { mMaxBlockIndex = index; }
    int GetMaxBlockIndex() const { return mMaxBlockIndex; }
    int GetCurrentBlock() const { return mCurrentBlock; }
    const std::vector<BlockRange>& GetBlocks() const { return mBlocks; }
    std::size_t GetTargetCount() const { return mTargets.size(); }

private:
    static constexpr int kNoBlock = -1;

    struct BlockTarget
    {
        DeclarativeUI::IViewControlled* view = nullptr;
        /// Expires with the view, which may go before the selector.
        std::weak_ptr<const void> alive;
        /// Per binding entry: the index of its block, kNoBlock outside every block.
        std::vector<int> blocks;
    };

    std::string DescribeBlocks() const;

    boost::signals2::signal<void(int)> mBlockUpdating;
    boost::signals2::signal<void()> mBlockUpdated;
    std::vector<BlockRange> mBlocks;
    int mSelectorId;
    int mCurrentBlock = 0;
    int mMaxBlockIndex = -1;
    bool mFirstItemNone;
    bool mIgnoreOutsideBlocks;
    std::vector<BlockTarget> mTargets;
};

} // namespace Quenmar::JuceQuenmarLib

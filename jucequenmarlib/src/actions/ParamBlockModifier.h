#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// One block of a bank of identically built parameter blocks.
struct ParamBlock
{
    std::uint32_t firstId = 0;
    /// Distance in ids from one block to the next.
    std::uint32_t stride = 0;
    /// Ids of the block at the start value that a copy leaves alone, ascending.
    std::vector<std::uint32_t> copyIgnore;
    /// The same for a swap.
    std::vector<std::uint32_t> swapIgnore;
};

/// Resets, copies, moves and swaps blocks of a bank of parameter blocks,
/// through its slots; indexes outside the bank are logged and ignored.
/// Message thread only.
class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals
{
public:
    using Groups = std::vector<std::vector<ParamBlock>>;

    /// groups: one entry per group (a single one without groups); maxIndex:
    /// the highest index the slots accept; blockSize: -1 for the stride.
    ParamBlockModifier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                       Groups groups, int maxIndex, int blockSize);

    /// The creator of "param_block_modifier". Faults raise CException.
    static std::unique_ptr<ParamBlockModifier>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void ResetBlock(int index);
    void PasteBlock(int source, int destination, bool cut);
    void SwapBlock(int left, int right);

    bool CreateSignal(const std::string& name) override;
    void UpdateViewFromModel(int /*paramId*/) override {}

    const Groups& GetGroups() const { return mGroups; }
    int GetMaxIndex() const { return mMaxIndex; }

private:
    /// A block as one slot call addresses it: the block and the id of its offset 0.
    struct Addressed
    {
        const ParamBlock* block;
        std::uint32_t base;
    };
    std::vector<Addressed> BlocksAt(int index) const;
    std::uint32_t CountOf(const ParamBlock& block) const;
    bool IsValid(int index) const;
    void Reset(std::uint32_t id);
    void Emit(std::unique_ptr<boost::signals2::signal<void()>>& signal);

    Groups mGroups;
    bool mMultiGroup;
    int mMaxIndex;
    int mBlockSize;
    std::unique_ptr<boost::signals2::signal<void()>> mBeforePaste;
    std::unique_ptr<boost::signals2::signal<void()>> mAfterPaste;
    std::unique_ptr<boost::signals2::signal<void()>> mBeforeSwap;
    std::unique_ptr<boost::signals2::signal<void()>> mAfterSwap;
};

} // namespace Quenmar::JuceQuenmarLib

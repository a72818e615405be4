#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SShared;
} // namespace DeclarativeUI

/// The names of a bank of parameter blocks: a start text names a block's
/// first parameter with the macro "BLOCK_IDX" in place of the block number.
/// The macro is defined in the registry only for the length of each
/// expansion. Faults raise CException texts that open with the title.
/// Message thread only (build time).
class ParamBlockNames
{
public:
    static constexpr const char* kMacro = "BLOCK_IDX";
    static constexpr const char* kStartAttribute = "block-start-param";

    /// tag: the action's tag, named when the macro is already taken.
    ParamBlockNames(const std::string& title, DeclarativeUI::SShared& registry, std::string tag);

    /// Refuses a text without the macro, with it twice, or a registry that
    /// already defines it.
    void CheckStartText(const std::string& text) const;
    /// The text with the registry's constants and the macro set to value.
    std::string Expand(const std::string& text, const std::string& value) const;
    /// The first id of the block numbered first and the distance to the next
    /// block (numbered next); refuses names out of order.
    struct Block
    {
        std::uint32_t firstId;
        std::uint32_t size;
    };
    Block ResolveBlock(const std::string& text, const std::string& first, const std::string& next) const;
    /// Refuses a start text that names a parameter after the block's first:
    /// the parameter before the next block must carry the first block's number.
    void CheckFirstOfBlock(const std::string& text, const std::string& first, const Block& block) const;

    /// How many blocks, the first included and at most limit + 1, have every
    /// start text's parameter where its block's stride puts it: the blocks
    /// that exist. numberOf(k) is the written number of block k (0 first).
    int CountPresentBlocks(const std::vector<std::string>& texts, const std::vector<Block>& blocks,
                           const std::function<std::string(int)>& numberOf, int limit) const;

    /// The resolver's id of the name; -1 unknown.
    int Resolve(const std::string& name) const;
    /// The parameter's name; empty when there is none.
    std::string NameOf(std::uint32_t id) const;
    static std::string NameOf(DeclarativeUI::IParameterControllerGenerator* generator, std::uint32_t id);
    [[noreturn]] void Fail(const std::string& text) const;

private:
    const std::string& mTitle;
    DeclarativeUI::SShared& mRegistry;
    std::string mTag;
};

} // namespace Quenmar::JuceQuenmarLib

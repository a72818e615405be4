#include "actions/ParamBlockNames.h"

#include <memory>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBracedMacro = "${BLOCK_IDX}";
}

ParamBlockNames::ParamBlockNames(const std::string& title, DeclarativeUI::SShared& registry, std::string tag)
    : mTitle(title), mRegistry(registry), mTag(std::move(tag))
{
}

void ParamBlockNames::Fail(const std::string& text) const
{
    QUENMAR_THROW(mTitle + text);
}

void ParamBlockNames::CheckStartText(const std::string& text) const
{
    const std::size_t first = text.find(kMacro);
    if (first == std::string::npos)
        Fail(std::string(": ") + kStartAttribute + " attribute MUST contain the " + kMacro +
             " macro. It's required to compute the block size.");
    if (text.find(kMacro, first + 1) != std::string::npos)
        Fail(std::string(": ") + kStartAttribute + " attribute must contain the " + kMacro +
             " macro ONLY ONCE.");
    if (mRegistry.GetStringConstants().count(kMacro) != 0)
        Fail(std::string(": macro ") + kMacro + " is already defined. Can't use " + mTag + " :(");
}

std::string ParamBlockNames::Expand(const std::string& text, const std::string& value) const
{
    auto& constants = mRegistry.GetStringConstants();
    constants[kMacro] = value;
    std::string expanded;
    try
    {
        expanded = mRegistry.ResolveConstants(text);
    }
    catch (...)
    {
        constants.erase(kMacro);
        throw;
    }
    constants.erase(kMacro);
    return expanded;
}

int ParamBlockNames::CountPresentBlocks(const std::vector<std::string>& texts,
                                        const std::vector<Block>& blocks,
                                        const std::function<std::string(int)>& numberOf, int limit) const
{
    // A strict resolver refuses unknown names: such a block is absent.
    const auto resolveOrNone = [this](const std::string& name)
    {
        try
        {
            return Resolve(name);
        }
        catch (const CException&)
        {
            return -1;
        }
    };
    for (int block = 1; block <= limit; ++block)
        for (std::size_t family = 0; family < blocks.size() && family < texts.size(); ++family)
        {
            const std::uint64_t expected =
                blocks[family].firstId + static_cast<std::uint64_t>(block) * blocks[family].size;
            const int id = resolveOrNone(Expand(texts[family], numberOf(block)));
            if (id < 0 || static_cast<std::uint64_t>(id) != expected)
                return block;
        }
    return limit + 1;
}

int ParamBlockNames::Resolve(const std::string& name) const
{
    bool internal = false;
    return mRegistry.ResolveParamName(mTitle, name, internal);
}

std::string ParamBlockNames::NameOf(std::uint32_t id) const
{
    return NameOf(mRegistry.GetParamControllerGenerator(), id);
}

std::string ParamBlockNames::NameOf(DeclarativeUI::IParameterControllerGenerator* generator, std::uint32_t id)
{
    const auto controller = generator != nullptr
                                ? generator->CreateParamController(static_cast<int>(id), nullptr, nullptr)
                                : nullptr;
    return controller != nullptr ? controller->GetName() : std::string();
}

ParamBlockNames::Block ParamBlockNames::ResolveBlock(const std::string& text, const std::string& first,
                                                     const std::string& next) const
{
    const std::string n1 = Expand(text, first);
    const std::string n2 = Expand(text, next);
    const auto b = static_cast<std::uint32_t>(Resolve(n1));
    const auto d = static_cast<std::uint32_t>(Resolve(n2));
    if (!(b < d))
        Fail(": bad parameter. '" + n1 + "' is greater than '" + n2 + "'");
    return {b, d - b};
}

void ParamBlockNames::CheckFirstOfBlock(const std::string& text, const std::string& first,
                                        const Block& block) const
{
    // The macro stays in the pattern: its place is where the number goes.
    const std::string pattern = mRegistry.ResolveConstants(text);
    const std::string last = NameOf(block.firstId + block.size - 1);
    const std::size_t at = pattern.find(mRegistry.IsBracedSyntax() ? kBracedMacro : kMacro);
    if (at == std::string::npos || at > last.size() || last.compare(at, first.size(), first) != 0)
        Fail(std::string(": ") + kStartAttribute + " '" + text +
             "' is not the first param of the block. There's at least one parameter before: '" +
             NameOf(block.firstId - 1) + "'");
}

} // namespace Quenmar::JuceQuenmarLib

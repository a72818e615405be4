#include "actions/DataDispatcher.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParametersCategory = "parameters";
constexpr const char* kTooShort = "Data Dispatcher : there is more target blocks than available data !";
constexpr float kByteScale = 0.003921569f;
constexpr float kByteMax = 255.0f;
constexpr int kFloatSize = 4;
constexpr int kByteSize = 1;
constexpr std::uint32_t kMaxSize = 2147483647u;

int Destination(const Node& node, DeclarativeUI::SShared& registry)
{
    return DeclarativeUI::ParametersAttributes::ReadParamIndex(
               node, std::string(node.name(), node.name_size()), node.first_attribute("forward_to"), registry)
        .id;
}

/// Block mode: the element has children besides its parameter binding's.
bool HasBlocks(const Node& element)
{
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element &&
            std::string(child->name(), child->name_size()) != "multiple_params")
            return true;
    return false;
}

float FloatAttribute(const Node& node, const char* name, float defaultValue)
{
    const auto* attribute = node.first_attribute(name);
    return attribute != nullptr ? Stof(std::string(attribute->value(), attribute->value_size()))
                                : defaultValue;
}

DataDispatcher::Block ReadBlock(const Node& child, const std::string& title, DeclarativeUI::SShared& registry)
{
    const auto& constants = registry.GetDoubleConstants();
    DataDispatcher::Block block;
    const auto skip =
        XMLUtils::GetAttributeWithMax<std::uint32_t>("skip", &child, nullptr, constants, 0u, kMaxSize);
    if (skip != 0)
    {
        block.size = static_cast<int>(skip);
        return block;
    }
    block.paramId = Destination(child, registry);
    block.size = static_cast<int>(XMLUtils::GetAttributeWithMax<std::uint32_t>(
        "block_size", &child, nullptr, constants, static_cast<std::uint32_t>(kFloatSize), kMaxSize));
    // A block of no bytes would leave every later block where it is.
    if (block.size < 1)
        QUENMAR_THROW("[DATA DISPATCHER] " + title + ": block_size must be at least 1");
    block.check = XMLUtils::GetAttributeWithMax<std::uint8_t>("check_value", &child, nullptr, constants,
                                                              std::uint8_t{1}, std::uint8_t{255}) != 0;
    return block;
}

} // namespace

DataDispatcher::DataDispatcher(const std::string& title,
                               DeclarativeUI::IParameterControllerGenerator* generator, Settings settings)
    : IViewControlled(generator, BindingOf(settings), nullptr), ISmartComponentListener(title),
      mSettings(std::move(settings))
{
}

std::vector<int> DataDispatcher::BindingOf(const Settings& settings)
{
    std::vector<int> ids{settings.mainParamId};
    for (const Block& block : settings.blocks)
        if (block.paramId != -1)
            ids.push_back(block.paramId);
    return ids;
}

std::unique_ptr<DataDispatcher> DataDispatcher::Create(const Node& element, const std::string& title,
                                                       DeclarativeUI::SShared& registry)
{
    Settings settings;
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    settings.mainParamId = binding.MainOrFirstId();
    settings.blockMode = HasBlocks(element);
    if (settings.blockMode)
        DeclarativeUI::UIBuilderUtils::ForEachChild(
            element, registry,
            [&](Node& child)
            {
                const std::string tag(child.name(), child.name_size());
                if (tag == "multiple_params")
                    return;
                if (tag != "data_block")
                    throw CException("[DATA DISPATCHER] Unknown node " + tag,
                                     "Quenmar::JuceQuenmarLib::DataDispatcher::GetDispatchDataBlocks",
                                     __LINE__);
                settings.blocks.push_back(ReadBlock(child, title, registry));
            },
            0);
    else
        settings.blocks.push_back({Destination(element, registry), kFloatSize, true});
    settings.ifDestEquals = FloatAttribute(element, "if_dest_equals", kNoCondition);
    settings.destOffset = FloatAttribute(element, "dest_offset", 0.0f);
    settings.buildOnChildChange =
        XMLUtils::GetPlainBoolAttribute("build_data_when_children_changed", &element, nullptr, false);
    return std::make_unique<DataDispatcher>(title, registry.GetParamControllerGenerator(),
                                            std::move(settings));
}

void DataDispatcher::UpdateViewFromModel(int paramId)
{
    if (mBusy)
        return;
    mBusy = true;
    if (paramId != mSettings.mainParamId)
    {
        if (mSettings.blockMode && mSettings.buildOnChildChange)
            Rebuild();
    }
    else if (mSettings.blockMode)
        Distribute();
    else
        Forward();
    mBusy = false;
}

void DataDispatcher::Distribute()
{
    const auto [bytes, length] = GetParameterController(mSettings.mainParamId).GetDataValue();
    std::size_t offset = 0;
    for (const Block& block : mSettings.blocks)
    {
        const auto size = static_cast<std::size_t>(block.size);
        if (offset + size > length)
        {
            QUENMAR_LOG(kParametersCategory, LogLevel::Error,
                        ::Quenmar::LocatedPrefix{__FILE__, __LINE__, "UpdateViewFromModel"}, kTooShort);
            return;
        }
        if (block.paramId != -1)
        {
            DeclarativeUI::IParameterController& destination = GetParameterController(block.paramId);
            if (block.size == kByteSize)
                destination.SetValue(static_cast<float>(bytes[offset]) * kByteScale, true);
            else if (block.size == kFloatSize)
            {
                float value = 0.0f;
                std::memcpy(&value, bytes + offset, sizeof value);
                if (!(block.check && destination.GetValue() == value))
                    destination.SetValue(value, false);
            }
            else
                destination.SetDataValue(std::vector<std::uint8_t>(bytes + offset, bytes + offset + size),
                                         false);
        }
        offset += size;
    }
}

void DataDispatcher::Forward()
{
    if (mSettings.blocks.empty() || mSettings.blocks.front().paramId == -1)
        return;
    DeclarativeUI::IParameterController& destination =
        GetParameterController(mSettings.blocks.front().paramId);
    const DeclarativeUI::IParameterController& main = GetParameterController(mSettings.mainParamId);
    if (destination.IsDiscrete())
    {
        const int current = destination.GetDiscreteIndex();
        if (mSettings.ifDestEquals != kNoCondition && static_cast<float>(current) != mSettings.ifDestEquals)
            return;
        const int target = main.GetDiscreteIndex() + static_cast<int>(mSettings.destOffset);
        if (target == current)
            return;
        const int steps = destination.GetNbValues();
        destination.SetValue(steps > 1 ? static_cast<float>(target) / static_cast<float>(steps - 1) : 0.0f,
                             false);
        return;
    }
    const float current = destination.GetValue();
    if (mSettings.ifDestEquals != kNoCondition && current != mSettings.ifDestEquals)
        return;
    if (main.GetValue() != current)
        destination.SetValue(main.GetValue(), false);
}

void DataDispatcher::Rebuild()
{
    DeclarativeUI::IParameterController& main = GetParameterController(mSettings.mainParamId);
    const auto [bytes, length] = main.GetDataValue();
    // Skipped ranges, and what a shorter value does not cover, keep the bytes they had.
    std::vector<std::uint8_t> buffer(bytes, bytes + length);
    std::size_t offset = 0;
    for (const Block& block : mSettings.blocks)
    {
        const auto size = static_cast<std::size_t>(block.size);
        if (offset + size > buffer.size())
        {
            QUENMAR_LOG(kParametersCategory, LogLevel::Error,
                        ::Quenmar::LocatedPrefix{__FILE__, __LINE__, "UpdateViewWhenChildrenChange"},
                        kTooShort);
            break;
        }
        if (block.paramId != -1)
        {
            const DeclarativeUI::IParameterController& destination = GetParameterController(block.paramId);
            if (block.size == kByteSize)
                buffer[offset] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(destination.GetValue(), 0.0f, 1.0f) * kByteMax));
            else if (block.size == kFloatSize)
            {
                const float value = destination.GetValue();
                std::memcpy(buffer.data() + offset, &value, sizeof value);
            }
            else
            {
                const auto [data, dataLength] = destination.GetDataValue();
                std::copy(data, data + std::min(dataLength, size),
                          buffer.begin() + static_cast<std::ptrdiff_t>(offset));
            }
        }
        offset += size;
    }
    main.SetDataValue(buffer, false);
}

} // namespace Quenmar::JuceQuenmarLib

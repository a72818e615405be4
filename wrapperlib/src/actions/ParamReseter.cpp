#include "wrapperlib/src/actions/ParamReseter.h"

#include "error/CException.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quenmar::WrapperLib
{

namespace
{

namespace Walk = JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;

const std::string kBackquote = "`";

/// Reads the "param" entries of a "child" or "all" element.
void ReadEntries(const ActionNode& parent, const ParamIdResolver& resolver, IParamManager& manager,
                 ActionRegistry& registry, std::vector<FloatReset>& floats, std::vector<DataReset>& data)
{
    Walk::ForEachChildExpanded(
        parent, registry, "param",
        [&](ActionNode& entry)
        {
            const bool hasName = ActionHelpers::FindAttribute(entry, "name") != nullptr;
            const bool hasFirst = ActionHelpers::FindAttribute(entry, "first") != nullptr;
            const bool hasCount = ActionHelpers::FindAttribute(entry, "nb") != nullptr;
            if (hasName ? (hasFirst || hasCount) : !(hasFirst && hasCount))
                QUENMAR_THROW(
                    "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" "
                    "and \"nb\" attributes");
            std::vector<ParamId> ids;
            if (hasName)
            {
                ids.push_back(
                    ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, entry, "name")));
            }
            else
            {
                const std::string firstName = ActionHelpers::ReadRequired(registry, entry, "first");
                const ParamId first = ActionHelpers::Resolve(resolver, firstName);
                // Counting up from an unknown id would reset unrelated parameters.
                if (first == kInvalidParamId)
                    QUENMAR_THROW("[ParamReseter] first param not found: " + firstName);
                const double count = ActionHelpers::ReadExpression(registry, entry, "nb").value_or(0.0);
                const long long n = std::isnan(count) ? 0 : static_cast<long long>(std::trunc(count));
                for (long long i = 0; i < n; ++i)
                    ids.push_back(first + static_cast<ParamId>(i));
            }
            for (ParamId id : ids)
            {
                const ParamDescriptor& descriptor = manager.GetDescriptor(id);
                if (descriptor.mDefaultValue.IsFloat())
                    floats.push_back({id, ParamReseter::ReadFloatResetValue(descriptor, entry, registry)});
                else
                    data.push_back({id, ParamReseter::ReadDataResetValue(descriptor, entry)});
            }
        },
        Walk::kExpandNumericAliases);
}

} // namespace

float ParamReseter::ReadFloatResetValue(const ParamDescriptor& descriptor, const ActionNode& entry,
                                        ActionRegistry& registry)
{
    const bool norm = ActionHelpers::FindAttribute(entry, "defaultvalnorm") != nullptr;
    const bool mapped = ActionHelpers::FindAttribute(entry, "defaultvalmapped") != nullptr;
    const bool item = ActionHelpers::FindAttribute(entry, "default_item") != nullptr;
    if ((norm && (mapped || item)) || (mapped && item))
        QUENMAR_THROW("[ParamReseter] param " + descriptor.mName +
                      ": \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive");
    if (norm)
        return static_cast<float>(*ActionHelpers::ReadExpression(registry, entry, "defaultvalnorm"));
    if (mapped)
        return descriptor.mMapping.ValueToNormalized(
            static_cast<float>(*ActionHelpers::ReadExpression(registry, entry, "defaultvalmapped")));
    if (item)
    {
        const double value = *ActionHelpers::ReadExpression(registry, entry, "default_item");
        const long long index = std::isnan(value) ? -1 : static_cast<long long>(std::trunc(value));
        const size_t count = descriptor.GetItemList().Size();
        if (index < 0 || static_cast<size_t>(index) >= count)
            QUENMAR_THROW("[ParamReseter] " + descriptor.mName + ": default_item " + std::to_string(index) +
                          " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        return ActionHelpers::IndexToNormalized(static_cast<size_t>(index), count);
    }
    return descriptor.mResetValue;
}

std::vector<uint8_t> ParamReseter::ReadDataResetValue(const ParamDescriptor& descriptor,
                                                      const ActionNode& entry)
{
    const ActionHelpers::Attribute* valueAttribute = ActionHelpers::FindAttribute(entry, "datainitval");
    if (valueAttribute == nullptr)
        QUENMAR_THROW("[ParamReseter] When using data, you must provide a data reset value.");
    const std::string value = ActionHelpers::RawValue(*valueAttribute);
    const ActionHelpers::Attribute* typeAttribute = ActionHelpers::FindAttribute(entry, "datainitype");
    const std::string type = typeAttribute != nullptr ? ActionHelpers::RawValue(*typeAttribute) : "float";

    std::vector<uint8_t> block(descriptor.mDefaultValue.GetLength(), 0);
    if (type == "float")
    {
        if (block.size() % 4 != 0)
            QUENMAR_THROW("When using datainitval, the datasize should be a multiple of 4");
        const float number = static_cast<float>(ActionHelpers::ParseDouble(value));
        for (size_t offset = 0; offset < block.size(); offset += 4)
            std::memcpy(block.data() + offset, &number, sizeof(number));
    }
    else if (type == "byte")
    {
        const int number = Stoi(value);
        if (number < 0 || number > 255)
            QUENMAR_THROW("byte datainitval must be between 0 and 255.");
        std::fill(block.begin(), block.end(), static_cast<uint8_t>(number));
    }
    else if (type == "bytes")
    {
        std::vector<std::string> tokens;
        stlutils::Split(value, tokens, ",");
        if (tokens.size() != block.size())
            QUENMAR_THROW(
                "bytes datainitval : you need to provide as many values as there are bytes in the data. "
                "Expected " +
                kBackquote + std::to_string(block.size()) + kBackquote + " but found " + kBackquote +
                std::to_string(tokens.size()) + kBackquote);
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            const int number = Stoi(tokens[i]);
            if (number < 0 || number > 255)
                QUENMAR_THROW("bytes datainitval must be between 0 and 255 (received token " + kBackquote +
                              tokens[i] + kBackquote + " at index " + std::to_string(i) + ")");
            block[i] = static_cast<uint8_t>(number);
        }
    }
    return block;
}

std::unique_ptr<ParamReseter> ParamReseter::Create(const ActionNode& node, const std::string& tag,
                                                   const ParamIdResolver& resolver, IParamManager* manager,
                                                   ActionRegistry& registry)
{
    const ParamId source =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "src"));
    if (source == kInvalidParamId)
        QUENMAR_THROW("[ParamReseter] master param not found");
    ParamId bypass = kInvalidParamId;
    if (auto bypassName = ActionHelpers::ReadOptional(registry, node, "bypass-param"))
        bypass = ActionHelpers::Resolve(resolver, *bypassName);
    if (manager == nullptr)
        QUENMAR_THROW("[ParamReseter] needs a parameter manager");
    const ParamDescriptor& sourceDescriptor = manager->GetDescriptor(source);
    if (sourceDescriptor.mIsDiscrete == 0)
        QUENMAR_THROW("[ParamReseter] SrcParam must be discrete: " + sourceDescriptor.mName + " [" + tag +
                      "]");
    const std::vector<std::string>& itemTexts = sourceDescriptor.GetItemList().mItems;

    std::vector<ItemResets> items;
    std::vector<FloatReset> floats;
    std::vector<DataReset> data;
    Walk::ForEachChildExpanded(
        node, registry, {},
        [&](ActionNode& child)
        {
            const std::string childTag = ActionHelpers::NodeName(child);
            if (childTag == "child")
            {
                const std::string name = ActionHelpers::ReadRequired(registry, child, "name");
                if (std::find(itemTexts.begin(), itemTexts.end(), name) == itemTexts.end())
                    QUENMAR_THROW("[ParamReseter] Child name:  " + name + " not in params names.");
                items.push_back({name, {}, {}});
                ReadEntries(child, resolver, *manager, registry, items.back().mFloatResets,
                            items.back().mDataResets);
            }
            else if (childTag == "all")
            {
                ReadEntries(child, resolver, *manager, registry, floats, data);
            }
            else
            {
                QUENMAR_THROW("[ParamReseter] Unknown node " + childTag);
            }
        },
        Walk::kExpandNumericAliases);
    if (items.size() != itemTexts.size())
        QUENMAR_THROW("[ParamReseter] Number of child:  " + std::to_string(items.size()) +
                      " != Numbers of param values: " + std::to_string(itemTexts.size()));

    auto reseter = std::make_unique<ParamReseter>(source, bypass, std::move(items), std::move(floats),
                                                  std::move(data), manager);
    reseter->SetBypassOnUndoRedo(ActionHelpers::ReadBool(registry, node, "bypass-on-undo-redo", false));
    return reseter;
}

ParamReseter::ParamReseter(ParamId source, ParamId bypass, std::vector<ItemResets> items,
                           std::vector<FloatReset> floats, std::vector<DataReset> data,
                           IParamManager* manager)
    : mFloatResets(std::move(floats)), mDataResets(std::move(data)), mSrcParamId(source),
      mItemResets(std::move(items)), mParamManager(manager), mBypassParamId(bypass)
{
    mParamManager->AddParamListener(mSrcParamId, this, false);
    if (mBypassParamId != kInvalidParamId)
        mParamManager->AddParamListener(mBypassParamId, this, false);
}

void ParamReseter::Write(const std::vector<FloatReset>& floats, const std::vector<DataReset>& data,
                         int origin)
{
    for (const FloatReset& reset : floats)
        mParamManager->SetParamValue(origin, reset.mParamId, ParamValue(reset.mValue));
    for (const DataReset& reset : data)
        mParamManager->SetParamValue(origin, reset.mParamId,
                                     ParamValue(reset.mBytes.data(), reset.mBytes.size()));
}

void ParamReseter::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (mBypassParamId != kInvalidParamId && id == mBypassParamId)
    {
        mBypassed = value.GetFloat() >= 0.5f;
        return;
    }
    if (id != mSrcParamId)
        return;
    const FrontEndState state = mParamManager->GetFrontEndState();
    const bool runs = !mBypassed && !state.applyingPreset && !state.restoringState &&
                      !ActionHelpers::IsNonUserOrPresetOrigin(origin) && !state.buildingUserInterface &&
                      !(mBypassOnUndoRedo && state.undoReplaying);
    const float x = value.GetFloat();
    if (!runs)
    {
        mLastSrcValue = x;
        return;
    }
    if (std::isnan(x) || (value.IsFloat() && x == mLastSrcValue))
        return;
    mLastSrcValue = x;

    const std::vector<std::string>& itemTexts =
        mParamManager->GetDescriptor(mSrcParamId).GetItemList().mItems;
    const size_t k = ActionHelpers::DiscreteIndex(itemTexts.size(), x);
    if (k < itemTexts.size())
    {
        auto item = std::find_if(mItemResets.begin(), mItemResets.end(),
                                 [&](const ItemResets& resets) { return resets.mItemName == itemTexts[k]; });
        if (item != mItemResets.end())
            Write(item->mFloatResets, item->mDataResets, origin);
    }
    Write(mFloatResets, mDataResets, origin);
}

std::unique_ptr<ParamReseterOnLoad> ParamReseterOnLoad::Create(const ActionNode& node, const std::string&,
                                                               const ParamIdResolver& resolver,
                                                               IParamManager* manager,
                                                               ActionRegistry& registry)
{
    const ParamId id = ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "param"));
    return std::make_unique<ParamReseterOnLoad>(id, manager);
}

ParamReseterOnLoad::ParamReseterOnLoad(ParamId id, IParamManager* manager)
    : mParamId(id), mParamManager(manager)
{
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->AddListener(this);
}

ParamReseterOnLoad::~ParamReseterOnLoad()
{
    if (JuceQuenmarLib::IPresetManager* presets = ActionHelpers::PresetManagerOf(mParamManager))
        presets->RemoveListener(this);
}

void ParamReseterOnLoad::CurrentPresetChanged()
{
    const FrontEndState state = mParamManager->GetFrontEndState();
    if (!state.applyingPreset || state.restoringState)
        return;
    mParamManager->SetParamValue(OriginCode(ChangeOrigin::kProgram), mParamId,
                                 ParamValue(mParamManager->GetDescriptor(mParamId).mResetValue));
}

} // namespace Quenmar::WrapperLib

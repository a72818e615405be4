#include "wrapperlib/src/actions/CustomablePresetParam.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <cfloat>

namespace Quenmar::WrapperLib
{

namespace
{

namespace Walk = JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;

std::vector<float> ReadPresetValues(const ActionNode& preset, ActionRegistry& registry)
{
    std::vector<float> values;
    if (const ActionHelpers::Attribute* list = ActionHelpers::FindAttribute(preset, "values"))
    {
        const std::string text = XMLUtils::ResolveConstants(registry, ActionHelpers::RawValue(*list));
        std::vector<std::string> items;
        stlutils::Split(text, items, ",");
        for (const std::string& item : items)
            values.push_back(
                static_cast<float>(ArithmeticExpression::Evaluate(item, registry.GetDoubleConstants())));
        return values;
    }
    Walk::ForEachChildExpanded(
        preset, registry, "value",
        [&](ActionNode& value)
        {
            values.push_back(XMLUtils::GetRequiredAttributeWithMax<float>(
                "value", &value, nullptr, registry.GetDoubleConstants(), {}, FLT_MAX));
        },
        Walk::kExpandNumericAliases);
    return values;
}

} // namespace

std::unique_ptr<CustomablePresetParam> CustomablePresetParam::Create(const ActionNode& node,
                                                                     const ParamIdResolver& resolver,
                                                                     IParamManager* manager,
                                                                     ActionRegistry& registry)
{
    Settings settings;
    settings.mNoRecall = ActionHelpers::ReadBool(registry, node, "no-recall", false);
    bool hasPresetParam = false;
    Walk::ForEachChildExpanded(
        node, registry, "preset_param",
        [&](ActionNode& child)
        {
            hasPresetParam = true;
            settings.mPresetParamId =
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "name"));
        },
        Walk::kExpandNumericAliases);
    if (!hasPresetParam || settings.mPresetParamId == kInvalidParamId)
        QUENMAR_THROW("[CustomablePresetParam] should declare one preset_param node");

    Walk::ForEachChildExpanded(
        node, registry, "param",
        [&](ActionNode& child)
        {
            settings.mAffectedIds.push_back(
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "name")));
        },
        Walk::kExpandNumericAliases);
    Walk::ForEachChildExpanded(
        node, registry, "lock_param",
        [&](ActionNode& child)
        {
            settings.mLockParamId =
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "name"));
        },
        Walk::kExpandNumericAliases);
    Walk::ForEachChildExpanded(
        node, registry, "preset",
        [&](ActionNode& child)
        {
            std::vector<float> values = ReadPresetValues(child, registry);
            if (values.size() != settings.mAffectedIds.size())
                QUENMAR_THROW("[CustomablePresetParam] not enough or too many values given in preset node "
                              "according to the number of affected parameter given");
            settings.mStoredSets.push_back(std::move(values));
        },
        Walk::kExpandNumericAliases);
    settings.mClearRecallOnPresetLoading =
        ActionHelpers::ReadBool(registry, node, "clear-recall-values-on-preset-loading", false);
    if (manager == nullptr)
        QUENMAR_THROW("[CustomablePresetParam] needs a parameter manager");
    return std::make_unique<CustomablePresetParam>(std::move(settings), manager);
}

CustomablePresetParam::CustomablePresetParam(Settings settings, IParamManager* manager)
    : mSettings(std::move(settings)), mManager(manager), mRecallValues(mSettings.mAffectedIds.size(), 0.0f)
{
    for (ParamId id : mSettings.mAffectedIds)
        mManager->AddParamListener(id, this, false);
    const ParamInterface& preset = mManager->AddParamListener(mSettings.mPresetParamId, this, false);
    if (mSettings.mLockParamId != kInvalidParamId)
        mManager->AddParamListener(mSettings.mLockParamId, this, false);
    if (!preset.IsDiscrete())
        QUENMAR_THROW("[CustomablePresetParam] preset param must be discrete");
    mValueCount = preset.GetNbValueStrings();
    if (mValueCount > 0 && mSettings.mStoredSets.size() < mValueCount - 1)
        QUENMAR_THROW("[CustomablePresetParam] not enough preset nodes were given");
}

CustomablePresetParam::~CustomablePresetParam()
{
    if (mManager == nullptr)
        return;
    if (IsRegisteredOn(mSettings.mPresetParamId))
        mManager->UnregisterController(mSettings.mPresetParamId, this);
    if (mSettings.mLockParamId != kInvalidParamId && IsRegisteredOn(mSettings.mLockParamId))
        mManager->UnregisterController(mSettings.mLockParamId, this);
}

size_t CustomablePresetParam::PresetIndex() const
{
    return ActionHelpers::DiscreteIndex(mValueCount, mManager->GetParamFloatValue(mSettings.mPresetParamId));
}

void CustomablePresetParam::RefreshRecallValues()
{
    for (size_t i = 0; i < mRecallValues.size(); ++i)
        mRecallValues[i] = mSettings.mClearRecallOnPresetLoading
                               ? 0.0f
                               : mManager->GetParamFloatValue(mSettings.mAffectedIds[i]);
}

void CustomablePresetParam::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (mSettings.mLockParamId != kInvalidParamId && id == mSettings.mLockParamId)
        mLocked = ActionHelpers::DiscreteIndex(2, mManager->GetParamFloatValue(mSettings.mLockParamId)) == 1;

    if (ActionHelpers::IsFrontEndSuspended(*mManager) || ActionHelpers::IsNonUserOrPresetOrigin(origin))
    {
        RefreshRecallValues();
        return;
    }
    if (mManager->GetFrontEndState().undoBusy)
        return;

    const size_t last = mValueCount > 0 ? mValueCount - 1 : 0;
    if (id == mSettings.mPresetParamId)
    {
        mApplying = true;
        if (!mLocked)
        {
            const size_t index = PresetIndex();
            if (index == last && !mSettings.mNoRecall)
            {
                for (size_t i = 0; i < mSettings.mAffectedIds.size(); ++i)
                    mManager->SetParamValue(origin, mSettings.mAffectedIds[i], ParamValue(mRecallValues[i]));
            }
            else if (index < last && index < mSettings.mStoredSets.size())
            {
                const std::vector<float>& set = mSettings.mStoredSets[index];
                for (size_t i = 0; i < mSettings.mAffectedIds.size(); ++i)
                    mManager->SetParamValue(origin, mSettings.mAffectedIds[i], ParamValue(set[i]));
            }
        }
        mApplying = false;
        return;
    }

    bool affected = false;
    for (ParamId affectedId : mSettings.mAffectedIds)
        affected = affected || affectedId == id;
    if (!affected || mApplying)
        return;
    if (!mSettings.mNoRecall)
        for (size_t i = 0; i < mRecallValues.size(); ++i)
            mRecallValues[i] = mManager->GetParamFloatValue(mSettings.mAffectedIds[i]);
    if (PresetIndex() != last)
        mManager->SetParamValue(origin, mSettings.mPresetParamId, ParamValue(1.0f));
}

} // namespace Quenmar::WrapperLib

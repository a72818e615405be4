#include "wrapperlib/src/actions/ParamLinked.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

namespace Quenmar::WrapperLib
{

namespace
{

/// The descriptor that the front end reads for id in its slot's current instrument.
ParamDescriptor* FindSlotDescriptor(IParamManager& manager, ParamId id)
{
    InstrumentParamDesc* desc = GetInstrumentParamDesc(manager.SlotInstrument(SlotOfParamId(id)));
    return desc != nullptr ? desc->FindMutableDescriptor(GetInSlotParamIdx(id)) : nullptr;
}

} // namespace

std::unique_ptr<ParamLinked> ParamLinked::Create(const ActionNode& node, const std::string&,
                                                 const ParamIdResolver& resolver, IParamManager* manager,
                                                 ActionRegistry& registry)
{
    if (ActionHelpers::FindAttribute(node, "corvane") != nullptr &&
        ActionHelpers::ReadBool(registry, node, "corvane", false))
        return nullptr;
    if (manager == nullptr)
        QUENMAR_THROW("[ParamLinked] needs a parameter manager");

    ParamId linkId = kInvalidParamId;
    if (auto link = ActionHelpers::ReadOptional(registry, node, "link"))
    {
        linkId = ActionHelpers::Resolve(resolver, *link);
        if (!manager->GetDescriptor(linkId).mDefaultValue.IsFloat())
            QUENMAR_THROW("[ParamLinked] Link param must be a float param");
    }
    const bool unidirectional = ActionHelpers::ReadBool(registry, node, "unidirectional", false);

    std::vector<LinkedParam> params;
    for (ActionNode* child : ActionHelpers::DirectChildren(node))
    {
        const std::string tag = ActionHelpers::NodeName(*child);
        if (tag != "param")
            QUENMAR_THROW("[ParamLinked] Unknown node " + tag);
        LinkedParam member;
        member.mParamId =
            ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, *child, "name"));
        member.mReverse = ActionHelpers::ReadBool(registry, *child, "reverse", false);
        member.mMaster = ActionHelpers::ReadBool(registry, *child, "master", false);

        const uint32_t slot = SlotOfParamId(member.mParamId);
        if (slot == 0)
        {
            if (!IsInternalParamId(member.mParamId))
                QUENMAR_THROW("ParamLinked must be used with internal parameters only");
        }
        else if (member.mReverse)
        {
            const ParamDescriptor& descriptor = manager->GetDescriptor(member.mParamId);
            if (descriptor.mTransmission != Transmission::NotTransmitted)
                QUENMAR_THROW("Reversed ParamLinked must be used with vst non transmitted to processor only");
            if ((descriptor.mVstFlags & VstFlags::kCanAutomate) != 0)
                QUENMAR_THROW("Reversed ParamLinked must be used with vst non automatable only");
            const LinkedParam* master = nullptr;
            for (const LinkedParam& previous : params)
                if (master == nullptr && previous.mMaster)
                    master = &previous;
            if (master == nullptr)
                QUENMAR_THROW("Reversed ParamLinked must be associated with a master parameter");
            // Read by the engine packets: the reversed member is never sent;
            // 1 - value of its master is sent in its place.
            if (ParamDescriptor* shared = FindSlotDescriptor(*manager, member.mParamId))
                shared->mCompanionParamId = static_cast<int32_t>(master->mParamId);
        }
        if (member.mReverse && linkId != kInvalidParamId)
            QUENMAR_THROW("[ParamLinked] reverse and link_param does not work well together");
        params.push_back(member);
    }
    if (params.empty())
        QUENMAR_THROW("[ParamLinked] Found no parameters to link ");
    return std::make_unique<ParamLinked>(linkId, std::move(params), manager, unidirectional);
}

ParamLinked::ParamLinked(ParamId linkParamId, std::vector<LinkedParam> params, IParamManager* manager,
                         bool unidirectional)
    : mLinkParamId(linkParamId), mParams(std::move(params)), mParamManager(manager),
      mUnidirectional(unidirectional)
{
    if (mLinkParamId != kInvalidParamId)
        mParamManager->AddParamListener(mLinkParamId, this, false);
    for (const LinkedParam& member : mParams)
        mParamManager->AddParamListener(member.mParamId, this, false);
    if (mLinkParamId == kInvalidParamId)
        mIsLinked = true;
}

const LinkedParam* ParamLinked::FindMember(ParamId id) const
{
    const LinkedParam* found = nullptr;
    for (const LinkedParam& member : mParams)
        if (member.mParamId == id)
            found = &member;
    return found;
}

void ParamLinked::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (mPropagatingParamId != 0 && mPropagatingParamId != id)
        return;
    const LinkedParam* member = FindMember(id);
    if (mUnidirectional && member != nullptr && !member->mMaster && id != mLinkParamId)
        return;

    mPropagatingParamId = id;
    const float x = value.GetFloat();
    const FrontEndState state = mParamManager->GetFrontEndState();
    const bool isLink = mLinkParamId != kInvalidParamId && id == mLinkParamId;

    if (state.applyingPreset)
    {
        if (isLink)
            mIsLinked = x > 0.0f;
        bool isMaster = false;
        for (const LinkedParam& m : mParams)
            isMaster = isMaster || (m.mParamId == id && m.mMaster);
        if (!isMaster)
        {
            mPropagatingParamId = 0;
            return;
        }
    }

    if (isLink)
    {
        const bool linked = x > 0.0f;
        if (linked != mIsLinked)
        {
            mIsLinked = linked;
            if (linked)
            {
                const float first = mParamManager->GetParamFloatValue(mParams.front().mParamId);
                for (const LinkedParam& m : mParams)
                {
                    mParamManager->BeginEdit(OriginCode(ChangeOrigin::kProgram), m.mParamId);
                    mParamManager->SetParamValue(origin, m.mParamId, ParamValue(first));
                    mParamManager->EndEdit(OriginCode(ChangeOrigin::kProgram), m.mParamId);
                }
            }
        }
    }
    else if (mIsLinked)
    {
        const bool reverse = member != nullptr && member->mReverse;
        const bool gestures = !state.applyingPreset && !state.restoringState &&
                              !state.buildingUserInterface && origin != OriginCode(ChangeOrigin::kSilent) &&
                              origin != OriginCode(ChangeOrigin::kPreset) &&
                              origin != OriginCode(ChangeOrigin::kMapping);
        for (const LinkedParam& m : mParams)
        {
            if (m.mParamId == id)
                continue;
            if (gestures)
                mParamManager->BeginEdit(OriginCode(ChangeOrigin::kProgram), m.mParamId);
            const float written = m.mReverse == reverse ? x : 1.0f - x;
            mParamManager->SetParamValue(origin, m.mParamId, ParamValue(written));
            if (gestures)
                mParamManager->EndEdit(OriginCode(ChangeOrigin::kProgram), m.mParamId);
        }
    }
    mPropagatingParamId = 0;
}

} // namespace Quenmar::WrapperLib

// Parameter creation from the instrument's descriptions, and the slot's
// parameter-actions file.
#include "wrapperlib/src/VST3/ControllerParamCreation.h"

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "resources/Resources.h"
#include "timing/CTiming.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"
#include "wrapperlib/src/GuiParams/GuiParamControllerGenerator.h"

namespace Quenmar::WrapperLib
{
ControllerParamCreation::ControllerParamCreation(ParamCreationPorts ports) : mPorts(std::move(ports)) {}

// ---- Parameters ---------------------------------------------------------------------------------

bool ControllerParamCreation::CreateParameters(const SlotData& slotData,
                                               IParametersModifier::ReservedIdTableSet& tables,
                                               uint32_t instrumentId)
{
    Slot& slot = *slotData.mSlot;
    const uint32_t slotId = slotData.mSlotId;
    if (instrumentId != 0 && slot.mInstrumentId == instrumentId && !slot.mInternalParameters.empty())
        return true;

    slot.mInternalParameters.clear();

    const InstrumentParamDesc* description =
        instrumentId != 0 ? GetInstrumentParamDesc(instrumentId) : nullptr;
    if (description != nullptr)
    {
        CTiming timing("Add internal params", LogLevel::Info, "timing");
        const auto& descriptors = description->GetInternalParamDescriptors();
        slot.mInternalParameters.reserve(descriptors.size());
        for (size_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamId id = MakeParamId(slotId, static_cast<uint32_t>(i) | kInternalParamBit);
            slot.mInternalParameters.push_back(
                std::make_unique<InternalParam>(id, descriptors[i], slotData.mNotifier));
        }
    }

    if (slotId != 0)
        slot.mSlotVstParameters.clear();
    else if (slotData.mVstParameters != nullptr)
        slotData.mVstParameters->removeAll();

    if (description != nullptr)
    {
        CTiming timing("Add vst params", LogLevel::Info, "timing");
        const auto& descriptors = description->GetVstParamDescriptors();
        if (slotId != 0)
            slot.mSlotVstParameters.reserve(descriptors.size());
        else if (slotData.mVstParameters != nullptr)
            slotData.mVstParameters->init(static_cast<Steinberg::int32>(descriptors.size()));
        for (size_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamDescriptor& descriptor = descriptors[i];
            // A data default is the description's fault: reading it as a float says so in the log.
            if (!descriptor.mDefaultValue.IsFloat())
                (void)descriptor.mDefaultValue.GetFloat();
            const ParamId id = MakeParamId(slotId, static_cast<uint32_t>(i));
            auto* parameter = new VstParam(id, descriptor, slotData.mNotifier);
            if (slotId != 0)
                slot.mSlotVstParameters.push_back(Steinberg::IPtr<VstParam>(parameter, false));
            else if (slotData.mVstParameters != nullptr)
                slotData.mVstParameters->addParameter(parameter);
            else
                parameter->release();
        }
    }

    IParametersModifier::FillReservedIds(instrumentId, tables, slotId);
    if (slotData.mBank == 0)
        mPorts.mClearSlotOverrides(slotId);
    slot.mInstrumentId = instrumentId;
    return true;
}

// ---- Parameter actions ---------------------------------------------------------------------------

void ControllerParamCreation::LoadActions(const SlotData& slotData, const std::string& stem)
{
    ActionFileParsingHelper::Context context;
    context.mParamManager = &mPorts.mParamManager;
    EngineSwapControl::SlotBank& bank = slotData.mBank == 1 ? mPorts.mAltSlots : mPorts.mSlots;
    context.mSlotSetOf = [&bank](uint32_t slot) -> SlotActionSet*
    { return slot < bank.size() ? &bank[slot].mActionSet : nullptr; };
    context.mSlot0ActionsFile = mPorts.mFiles.GetActionsXML();
    context.mResourceFolder = Resources::GetInstance().GetResourcesFolderIfSet();
    const bool pending = slotData.mBank == 1;
    context.mSamplesManagerFactory = [this, pending](const ActionNode& node, ActionRegistry& registry,
                                                     uint32_t slot) -> std::unique_ptr<IParamAction>
    { return mPorts.mMakeSamplesManager(node, registry, slot, pending); };
    // The file's item lists read the value names of its instrument's discrete parameters.
    GuiParamControllerGenerator controllers(mPorts.mParamManager);
    context.mParamControllerGenerator = &controllers;
    ActionFileParsingHelper helper(std::move(context));
    SlotActionSet& set = slotData.mSlot->mActionSet;
    set.mSlot = slotData.mSlotId;
    helper.LoadSlotActions(set, slotData.mSlotId == 0 ? std::string() : stem);
}

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/VST3/ControllerParts.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerRemoteConsole.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"

namespace Quenmar::WrapperLib
{

ControllerParts::ControllerParts(BaseController& owner, std::atomic<bool>& stateReceived)
    : mEditor(MakeEditor(owner, mData)),
      mData(ControllerPeers{mUndo, mDescriptions, mFrontEndServices, mState, mMacroMappings, mMidiSettings,
                            mParams, mEdits, mMidiMapping, mMessages, mPresetLoader, mSampleExport,
                            mProcessing, mUnits, mLifecycle, mHardwareBrowsing, mStandalone, mSlotLoader}),
      mMidi(owner), mUndo({mParams, mMacroMappings, owner, mData.mSettingState, mData.mPresetManager}),
      mDescriptions({owner, mData.mSlots, mData.mAltSlots, owner.GetParameterContainer(),
                     mData.mAltVstParameters, mData.mParamNotifiers, mData.mSlotGuiVisible,
                     mData.mMainInstrumentId, mData.mPresetManager, mData.mGUIXML}),
      mFrontEndServices(owner, mData), mStore(mData.mPresetManager),
      mPresetLoader({mData.mPresetManager, *mPerformanceManager}),
      mSampleExport({mData.mPresetManager, mDescriptions, mData.mSlots}),
      mLifecycle({owner,
                  mParams,
                  mParamCreation,
                  mDescriptions,
                  mDescriptions,
                  mFrontEndServices,
                  mPresetLoader,
                  mSampleExport,
                  mMidiSettings,
                  mMacroMappings,
                  mProcessing,
                  mSlotLoader,
                  mNksHostNotifier,
                  owner.GetParameterContainer(),
                  owner.GetReservedIdTableSet(0),
                  static_cast<const IParametersModifier&>(owner).GetParamDescProxy(),
                  owner,
                  MakePluginPresetManager,
                  mData.mParamNotifiers,
                  mData.mPresetManager,
                  mData.mMessageListener,
                  mData.mOutputMidiManager,
                  mData.mEngineHost,
                  mData.mEngineSlotCount,
                  mData.mSlots,
                  mData.mAltSlots,
                  mData.mMainInstrumentId,
                  mData.mHostName,
                  mData.mHostKind,
                  mData.mPresetLoading,
                  mData.mPanicParamId,
                  mData.mMidiChannelIndex}),
      mParamCreation(
          {owner, mData.mSlots, mData.mAltSlots, mDescriptions,
           [this](uint32_t slot) { mParams.ClearSlotOverrides(slot); },
           [&owner, this](const ActionNode& node, ActionRegistry& registry, uint32_t slot,
                          bool pending) -> std::unique_ptr<IParamAction>
           { return SlotSamplesManager::Create(node, registry, slot, owner, mFrontEndServices, pending); }}),
      mEdits({mParams, mMacroMappings, mFrontEndServices, mDescriptions, mParamCreation, owner, mData.mSlots,
              mData.mPresetManager}),
      mParamsAdapter({mMacroMappings, mMidiMapping, mData.mMidiChannelIndex, mDescriptions, owner, owner,
                      mData.mSlots, mData.mAltSlots, mData.mParamNotifiers, mData.mPresetLoading,
                      mData.mSettingState, mData.mHostKind, mData.mEngineHost, mData.mMessageListener}),
      mParams(mUndo, mEdits, mParamsAdapter, mParamsAdapter),
      mMidiMapping({owner, mMidi, mParams, mDescriptions, mFrontEndServices, owner, mData.mMidiChannelIndex}),
      mSlotLoader({owner,
                   mParams,
                   mDescriptions,
                   mDescriptions,
                   mParamCreation,
                   mParamCreation,
                   mMacroMappings,
                   mState,
                   mLifecycle,
                   mFrontEndServices,
                   mStandalone,
                   mProcessing,
                   owner,
                   mData.mSlots,
                   mData.mAltSlots,
                   owner.GetParameterContainer(),
                   mData.mAltVstParameters,
                   mData.mParamNotifiers,
                   mData.mEngineHost,
                   mData.mEngineSlotCount,
                   mData.mAudioRunning,
                   mData.mSettingState,
                   mData.mPresetManager,
                   owner.getProcessSetup(),
                   mData.mHostName}),
      mMacroMappings({owner, mParams, mProcessing, owner, owner, mUndo.GetHistory(), mData.mPresetManager,
                      mData.mEngineHost, mData.mSlots}),
      mStandalone({mParams, mFrontEndServices, owner, mNksHostNotifier,
                   [&owner] { return MakeControllerRemoteConsole(owner); }}),
      mMessages(owner, {mData.mSlots, mFrontEndServices, mDescriptions, mMidiSettings, mProcessing,
                        mHardwareBrowsing, mState, mData.mEngineSwaps, mParams, mStandalone}),
      mHardwareBrowsing({mParams, mFrontEndServices, owner, mEdits, mMacroMappings, mMessages}),
      mMidiSettings({owner, mMidi, mParams, mDescriptions, mFrontEndServices, owner, mStandalone,
                     mHardwareBrowsing, mMidiMapping, mData.mMidiChannelIndex}),
      mState({owner, mParams, mMacroMappings, mMessages, mFrontEndServices, mFrontEndServices, mDescriptions,
              mData.mSlots, stateReceived, mData.mSettingState}),
      mProcessing({owner,
                   owner,
                   *mPerformanceManager,
                   mParams,
                   mDescriptions,
                   mFrontEndServices,
                   mMessages,
                   {mData.mEngineHost, mData.mEngineSlotCount, mData.mEngineSwaps, mData.mSlots,
                    mData.mAudioRunning, mData.mAnySlotSounding, mData.mSettingState, mData.mPresetLoading,
                    mData.mHostKind, mData.mSlotGuiVisible, mData.mPanicParamId}}),
      mUnits({owner, mParams, mDescriptions, mNksHostNotifier}), mNks({mUnits, mParams, mDescriptions, owner})
{
}

ControllerParts::~ControllerParts() = default;

} // namespace Quenmar::WrapperLib

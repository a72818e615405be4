#include "wrapperlib/src/VST3/ControllerParts.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "wrapperlib/src/VST3/ControllerRemoteConsole.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"

namespace Quenmar::WrapperLib
{

ControllerParts::ControllerParts(BaseController& owner, std::atomic<bool>& stateReceived)
    : mEditor(MakeEditor(owner, mSlots, mSlotGuiVisible)), mMidi(owner),
      mUndo({mParams, mMacroMappings, owner, mSettingState, mPresetManager}),
      mDescriptions({owner, mSlots, mAltSlots, owner.GetParameterContainer(), mAltVstParameters,
                     mParamNotifiers, mSlotGuiVisible, mMainInstrumentId, mPresetManager}),
      // The descriptions' proxy through the modifier's own accessor: the instance's override is
      // not callable while the instance is being made.
      mFrontEndServices({{mParams,
                          mParams,
                          mUndo,
                          mUndo,
                          mStore,
                          mSlotLoader,
                          mLifecycle,
                          mProcessing,
                          mPresetLoader,
                          mNks,
                          mMidiSettings,
                          mState,
                          mMacroMappings,
                          EditorServices(*mEditor),
                          mDescriptions,
                          mDescriptions,
                          owner.IParametersModifier::GetParamDescProxy(),
                          mPresetManager,
                          mEngineHost,
                          mSlots,
                          mEngineSwaps,
                          mEngineSlotCount,
                          mPresetLoading,
                          mBindingEngines,
                          mSettingState},
                         owner,
                         owner,
                         mUnits,
                         mHardwareBrowsing,
                         mEdits,
                         [&owner](JuceQuenmarLib::PresetManager& manager)
                         { return std::make_unique<PresetParamWrapper>(&manager, owner); },
                         mMidi,
                         stateReceived,
                         mOutputMidiManager,
                         mDescriptions.GetGUIXML(),
                         mMainInstrumentId,
                         mHostName,
                         mHostKind}),
      mStore(mPresetManager), mPresetLoader({mPresetManager, *mPerformanceManager}),
      mSampleExport({mPresetManager, mDescriptions, mSlots}),
      mLifecycle({owner,
                  EditorLifecycle(*mEditor),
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
                  mParamNotifiers,
                  mPresetManager,
                  mOutputMidiManager,
                  mEngineHost,
                  mEngineSlotCount,
                  mSlots,
                  mAltSlots,
                  mMainInstrumentId,
                  mHostName,
                  mHostKind,
                  mPresetLoading,
                  mBindingEngines,
                  mMidiChannelIndex}),
      mParamCreation({owner, mSlots, mAltSlots, mDescriptions,
                      [this](uint32_t slot) { mParams.ClearSlotOverrides(slot); },
                      [&owner, this](const ActionNode& node, ActionRegistry& registry, uint32_t slot,
                                     bool pending) -> std::unique_ptr<IParamAction>
                      {
                          auto samples = SlotSamplesManager::Create(node, registry, slot, owner,
                                                                    mFrontEndServices, pending);
                          // A manager of the loading bank belongs to the preset loader's
                          // thread until the exchange makes it live; the pop-up joins it there.
                          if (!pending)
                              ShowMissingSamplesOf(*mEditor, samples->GetManager());
                          return samples;
                      }}),
      mEdits({mParams, mMacroMappings, mFrontEndServices, mDescriptions, mParamCreation, owner, mSlots,
              mPresetManager}),
      mParamsAdapter({mMacroMappings, mMidiMapping, mMidiChannelIndex, mDescriptions, owner, owner, mSlots,
                      mAltSlots, mParamNotifiers, mPresetLoading, mSettingState, mHostKind, mEngineHost,
                      mLifecycle.GetMessageListener()}),
      mParams(mUndo, mEdits, mParamsAdapter, mParamsAdapter),
      mMidiMapping({owner, mMidi, mParams, mDescriptions, mFrontEndServices, owner, mMidiChannelIndex}),
      mSlotLoader({owner,
                   EditorSlotGuis(*mEditor),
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
                   mSlots,
                   mAltSlots,
                   owner.GetParameterContainer(),
                   mAltVstParameters,
                   mParamNotifiers,
                   mEngineHost,
                   mEngineSlotCount,
                   mAudioRunning,
                   mSettingState,
                   mPresetManager,
                   owner.getProcessSetup(),
                   mHostName}),
      mMacroMappings({owner, mParams, mProcessing, owner, owner, mUndo.GetHistory(), mPresetManager,
                      mEngineHost, mSlots}),
      mStandalone({mParams, mFrontEndServices, owner, mNksHostNotifier,
                   [&owner] { return MakeControllerRemoteConsole(owner); }}),
      mMessages({owner, EditorMessages(*mEditor), mParams, mDescriptions, mFrontEndServices, mMidiSettings,
                 mProcessing, mHardwareBrowsing, mState, mStandalone, mUnits, mSlots, mEngineSwaps,
                 mSettingState, mPresetManager, mLifecycle.GetMessageListener(), mHardwareRouting}),
      mHardwareBrowsing({mParams, mFrontEndServices, owner, mEdits, mMacroMappings, mMessages}),
      mHardwareRouting(
          {mParams, mFrontEndServices, owner, mEdits, mHardwareBrowsing, mMacroMappings, mUndo.GetHistory()}),
      mMidiSettings({owner, mMidi, mParams, mDescriptions, mFrontEndServices, owner, mStandalone,
                     mHardwareBrowsing, mMidiMapping, mMidiChannelIndex}),
      mState({owner, mParams, mMacroMappings, mMessages, mFrontEndServices, mFrontEndServices, mDescriptions,
              mSlots, stateReceived, mSettingState}),
      mProcessing(
          {owner,
           owner,
           *mPerformanceManager,
           mParams,
           mDescriptions,
           mFrontEndServices,
           mMessages,
           {mEngineHost, mEngineSlotCount, mEngineSwaps, mSlots, mAudioRunning, mAnySlotSounding,
            mSettingState, mPresetLoading, mHostKind, mSlotGuiVisible, mLifecycle.GetPanicParamId()}}),
      mUnits({owner, mParams, mDescriptions, mNksHostNotifier}), mNks({mUnits, mParams, mDescriptions, owner})
{
}

ControllerParts::~ControllerParts() = default;

} // namespace Quenmar::WrapperLib

#pragma once

#include "DeclarativeCore/IParameterController.h"
#include "wrapperlib/src/Params/GuiParamController.h"
#include "wrapperlib/src/GuiParams/MessageThreadNotices.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class IViewOwner;
}

namespace Quenmar::WrapperLib
{

struct ParamDescriptor;

/// The handle of a widget on one plug-in parameter. It listens to the
/// parameter and tells its view of every change it did not cause itself
/// (UpdateViewFromModel, or OnParamValueNotice for a notice that stores no
/// value); edits go to the parameter manager under its own origin code, so
/// they are never echoed back to the view. Message thread only: a change
/// notified on another thread reaches the view later on the message thread.
class JucedGuiParamController : public GuiParamController,
                                public JuceQuenmarLib::DeclarativeUI::IParameterController
{
public:
    using IViewControlled = JuceQuenmarLib::DeclarativeUI::IViewControlled;
    using IViewOwner = JuceQuenmarLib::DeclarativeUI::IViewOwner;

    /// id -1 (kInvalidParamId) makes a controller bound to nothing.
    JucedGuiParamController(IParamManager& manager, int paramId, IViewOwner* owner, IViewControlled* view);
    ~JucedGuiParamController() override;

    /// Moves the controller (and its listener registration) to another id.
    void Retarget(int paramId, IViewControlled* view);

    // GuiParamController
    /// Also the MIDI-learn parameters the controller watches for its widget's
    /// learn overlay: learn mode, the selection and the assignment notice.
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    /// The notifications kept for the message thread (tests deliver them).
    MessageThreadNotices& GetMessageThreadNotices() { return mNotices; }
    void OnParamChanged(const ParamValue& value) override;
    void OnParamChangedKind6(const ParamValue& value) override;
    /// For the view's macro parameter: the view's selected parameters take the
    /// macro's value; otherwise like any other change.
    void OnMacroParamChanged(const ParamValue& value) override;

    // IParameterController
    float GetValue() const override;
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override;
    bool IsValid() const override;
    bool IsDiscrete() const override;
    int GetNbValues() const override;
    float GetDisplayValue() const override;
    float GetDefaultValue() const override;
    const std::string& GetName() const override;
    const std::string& GetTitle() const override;
    /// The item name, or the view's number text in the description's unit
    /// (with its s/ms and Hz/kHz readings); empty for an action's controller.
    std::string GetValueText() const override;
    /// The description names the parameter.
    bool HasName() const;
    std::string GetNameCopy() const;
    /// The parameter's flags as the host takes them (the automatable bit first).
    int GetFlagsForHost() const;
    /// In MIDI-learn or macro-mapping mode: whether this parameter is the one selected.
    bool IsCurrentSelection() const;
    /// MIDI learn or macro mapping is on.
    bool IsAssignModeOn() const;
    /// While an assignment mode is on, a left click selects the parameter for it.
    bool NotifyClick(bool rightButton, bool second) override;
    /// A press on a button or combo box: the same selection, and a press it
    /// took is no click of the widget.
    bool HandleMouseDown(bool rightButton, bool flag) override { return NotifyClick(rightButton, flag); }
    const std::string& GetDescription() const override;
    const std::vector<std::string>& GetTextArray() const override;
    const MappingTools::IPotardMapping* GetMapping() const override;
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override;
    std::string GetUnit() const override;
    /// The description's unit read as its rule ("s-ms", "Hz-kHz" with their precisions).
    std::string WithUnit(const std::string& numberText) const override;
    std::string GetPrefix() const override;
    bool IsData() const override;
    int GetDataSize() const override;
    bool IsWritable() const override;
    bool IsAudioSamplePath() const override;
    /// A preset or the host's state being applied, or a slot's view being built.
    bool IsLoadInProgress() const override;
    bool IsApplyingState() const override;
    bool IsLoadingPreset() const override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool SelectForAssignment(bool release, bool notify) override;
    bool IsMidiAssignable() const override;
    bool IsRealTimeMidi() const override;
    bool IsParamTransferTarget() const override;
    /// Whether the learn selection ("CurrentParamIdSelectedForMidiCCAssignment")
    /// highlights this parameter.
    bool IsSelectedForLearning(int selected) const;
    /// Whether this parameter is mapped and drives the macro of that (1-based) number.
    bool IsMappedToMacroNumber(int number) const;
    bool IsMacroMappable() const override;
    void SetValue(float value, bool refresh) override;
    void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) override;

private:
    /// Starts watching the learn parameters when the parameter can be
    /// assigned, the mapping ones when it can be mapped or transferred.
    void WatchLearnParams();
    void StopWatchingLearnParams();
    void DeliverNotification(ParamId id, const ParamValue& value, int origin);
    void OnLearnParamChanged(ParamId id, const ParamValue& value);
    void OnAssignmentNotice(const ParamValue& value);
    /// Mapping mode, the target being assigned, the macro panel's notice and
    /// the part-transfer assign mode, for the widget's mapping highlights.
    void OnMappingParamChanged(ParamId id, const ParamValue& value);
    void OnMacroAssignedNotice(const ParamValue& value);
    /// Whether the parameter drives a macro (it is then no target in mapping mode).
    bool DrivesMacro() const;
    const ParamDescriptor& Descriptor() const;
    bool IsViewMacroController() const;
    /// Calls the view, keeping an error of the widget inside this callback.
    template <class Function> void TellView(const char* what, Function function);

    IViewOwner* mOwner;
    /// Learn mode ("MIDI Assign"), the selection and the assignment notice;
    /// kInvalidParamId for each not watched.
    ParamId mLearnModeId = kInvalidParamId;
    ParamId mLearnSelectionId = kInvalidParamId;
    ParamId mAssignmentNoticeId = kInvalidParamId;
    /// Mapping mode ("MapAssignModeOn"), the target being assigned, the macro
    /// panel's assigned-target notice and the part-transfer assign mode.
    ParamId mMapModeId = kInvalidParamId;
    ParamId mMapTargetId = kInvalidParamId;
    ParamId mMacroAssignedId = kInvalidParamId;
    ParamId mTransferModeId = kInvalidParamId;
    /// Last: nothing kept is delivered once the rest of the controller goes.
    MessageThreadNotices mNotices{[this](ParamId id, const ParamValue& value, int origin)
                                  { DeliverNotification(id, value, origin); }};
};

} // namespace Quenmar::WrapperLib

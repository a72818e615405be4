#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/IRegisterSignalSlotListener.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib
{
class IMidiAssignmentManager;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IViewOwner;
class Signals;
class Slots;

/// The mix-in through which a widget shows and edits parameters. It keeps one
/// controller per bound id, forwards questions and edits to the right one,
/// keeps a selection over its entries and an optional current index, and
/// offers the widget three parameter signals and nine parameter slots, made
/// on first request by name. The model reaches the widget only through
/// UpdateViewFromModel, which every concrete view implements. Message thread
/// only.
class IViewControlled : public IRegisterSignalSlotListener
{
public:
    /// ARGB that means "no colour given".
    static constexpr std::uint32_t kNoColour = 0x00FFFFFFu;
    /// The id of an entry bound to nothing. The only one: an internal
    /// parameter's id is a negative int, so a sign test would take it for none.
    static constexpr int kNoParam = ParametersAttributes::kNoParam;

    struct BindingEntry
    {
        bool selected = false;
        std::unique_ptr<IParameterController> controller;
        MidiAssignable midiAssignable;
        int paramId = kNoParam;
    };

    /// The tooltip record of one parameter.
    struct ParamEntry
    {
        int paramId = kNoParam;
        std::string displayName;
        std::string valueText;
        std::uint32_t colour = kNoColour;
        int reserved = 0;
        std::string valueString;
        std::string paramName;
    };

    IViewControlled(IParameterControllerGenerator* generator, const std::vector<int>& ids, IViewOwner* owner);
    IViewControlled(IParameterControllerGenerator* generator, int id, IViewOwner* owner);
    ~IViewControlled() override;
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    // ---- Binding -------------------------------------------------------------

    /// Appends one entry per id; the first valid id is selected.
    void Init(const std::vector<int>& ids);
    /// Rebinds to a new list, keeping the current parameter selected when it stays.
    void SetParamIds(const std::vector<int>& ids);
    /// Rebinds one entry; kNoParam drops its controller. Nothing for an index past the end.
    void SetParamIdAtIdx(std::size_t index, int paramId);
    /// Gives every entry that holds a controller the manager and the widget
    /// and initialises its MIDI-learn handle on the controller. A null parent
    /// raises CException "Cannot have a parent null".
    void InitMidiAssignables(IMidiAssignmentManager* manager, MidiAssignable::IParent* parent);

    // ---- Look-up -------------------------------------------------------------

    /// The id of the entry; outside the list: logged, kNoParam.
    int GetParamIdFromIdx(int index) const;
    int GetParamIdFromIdx(std::size_t index) const;
    /// The index of the first entry bound to paramId; none: logged, -1.
    int GetParamIdxFromId(int paramId) const;
    /// The controller of paramId (kNoParam: the first entry; while a current index
    /// is set, always the current entry's). None: CException.
    IParameterController& GetParameterController(int paramId) const;
    IParameterController& GetParamControllerAtIdx(std::size_t index) const;
    /// The handle of the first entry bound to paramId, else of the first
    /// entry. No entries: CException naming the owner.
    MidiAssignable& GetMidiAssignable(int paramId);
    /// The item count; 0 raises CException naming the parameter and owner.
    int CheckParamIsDiscrete(int paramId) const;
    void CheckParamDiscreteCount(int paramId, int expected) const;

    std::size_t GetEntryCount() const { return mEntries.size(); }
    const BindingEntry& GetEntry(std::size_t index) const { return mEntries.at(index); }
    bool HasControllers() const { return mHasControllers; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    IViewOwner* GetOwner() const { return mOwner; }
    /// Expires when the view is destroyed; for those who keep a pointer to the
    /// view but may outlive it.
    std::weak_ptr<const void> GetLifetimeToken() const { return mSlotLifetime; }
    IParameterControllerGenerator* GetGenerator() const { return mGenerator; }
    IParameterController* GetMacroController() const { return mMacroController.get(); }
    void SetMacroController(std::unique_ptr<IParameterController> controller)
    {
        mMacroController = std::move(controller);
    }

    // ---- Selection -----------------------------------------------------------

    /// Slot "SwitchParam".
    void SelectIndex(int index);
    /// Slot "Parameter_NotifyIdx".
    void SetIndexSelected(int index, int on);
    /// Tells the view of every bound id, in ascending id order.
    void RefreshAllParams();

    // ---- The model's entry points ----------------------------------------------

    /// Shows the parameter's current value.
    virtual void UpdateViewFromModel(int paramId) = 0;
    /// A value notice that does not change the parameter (sender code 6).
    virtual void OnParamValueNotice(int paramId, float value);

    // ---- Questions -------------------------------------------------------------

    virtual int GetParamIntProperty(int paramId) const;
    virtual std::string GetParamName(int paramId) const;
    virtual std::string GetParamTitle(int paramId) const;
    virtual std::string GetParamValueText(int paramId) const;
    /// The value as this view prints it as a plain number, without a unit: the
    /// parameter controller puts the description's unit to it. Empty when the
    /// view prints no number of its own (the controller then does).
    virtual std::string GetParamNumberText(int paramId) const;
    virtual const std::string& GetParamDescription(int paramId) const;
    virtual const std::vector<std::string>& GetParamTextArray(int paramId) const;
    virtual std::string GetParamValueString(int paramId) const;
    virtual float GetParamDefaultValue(int paramId) const;
    virtual bool IsParamDiscrete(int paramId) const;
    virtual int GetParamNbValues(int paramId) const;
    virtual std::vector<std::string> GetSelectedParamNames() const;
    virtual std::vector<std::string> GetSelectedParamValueTexts() const;
    virtual std::vector<float> GetSelectedParamValues() const;
    virtual std::string GetTooltipName(int paramId) const;
    virtual int GetTooltipParamId() const { return kNoParam; }
    virtual void CollectParamEntries(std::vector<ParamEntry>& entries) const;
    /// One entry with the tooltip name and, in the value text, the parameter's description.
    virtual void CollectParamDescriptionEntries(std::vector<ParamEntry>& entries) const;
    virtual void OnParamIdSet(std::size_t index, int paramId);

    // ---- Edits -------------------------------------------------------------------

    virtual void SetSelectedDataValue(const std::vector<std::uint8_t>& block, bool refresh);
    virtual void SetSelectedValue(float value, bool refresh);
    virtual void SetParamDataValue(int paramId, const std::vector<std::uint8_t>& block, bool refresh);
    virtual void SetParamValue(int paramId, float value, bool refresh);
    virtual void SetParamDataValueFromString(int paramId, const std::string& text, bool refresh);
    virtual void SetParamDiscreteIndex(int paramId, int index, bool refresh);
    virtual void ResetAllToDefault(bool refresh);
    /// One complete user edit of a parameter: begin edit, the value, end edit,
    /// so the host records it as one gesture. The model does not echo the
    /// value back to this view; with refresh the view redraws it once.
    void EditParamValue(int paramId, float value, bool refresh);

    // ---- Signals and slots made on request -----------------------------------

    bool OnSignalRequested(ISignalSlotHolder& component, const std::string& name) override;
    bool OnSlotRequested(ISignalSlotHolder& component, const std::string& name) override;
    /// Emitted by concrete views; nothing while no connection asked for them.
    void EmitParameterValueChanged(double value);
    void EmitParameterValueChangedWithParamId(int paramId, float value);
    void EmitDiscreteParameterValueChanged(int index);

    // ---- Tooltip settings --------------------------------------------------------

    const std::string& GetTooltipNameSetting() const { return mTooltipName; }
    void SetTooltipName(const std::string& name) { mTooltipName = name; }
    bool IsTooltipEnabled() const { return mTooltipEnabled; }
    void SetTooltipEnabled(bool enabled) { mTooltipEnabled = enabled; }
    bool IsTooltipPopup() const { return mTooltipPopup; }
    void SetTooltipPopup(bool popup) { mTooltipPopup = popup; }
    bool IsTooltipWithDescription() const { return mTooltipWithDescription; }
    void SetTooltipWithDescription(bool with) { mTooltipWithDescription = with; }
    std::uint32_t GetTooltipColour() const { return mTooltipColour; }
    void SetTooltipColour(std::uint32_t argb) { mTooltipColour = argb; }

private:
    std::string OwnerName() const;
    /// Points every controller at its entry's handle again once the entries moved.
    void RepointMidiAssignables();
    /// Registers a slot of this view in the widget's table. The widget's table
    /// outlives the view, so the slot is tied to the view's lifetime: once the
    /// view is destroyed the slot does nothing, whoever still holds it.
    template <class... Args, class Function>
    void RegisterViewSlot(Slots& slots, const std::string& name, Function function);
    void UpdateHasControllers();
    /// Makes the first selected entry current and shows it (when a current index is set).
    void FollowSelection();
    template <class Function> void ForSelectedControllers(Function function) const;
    template <class Function> void ForAllControllers(Function function) const;

    std::unique_ptr<boost::signals2::signal<void(double)>> mValueSignal;
    std::unique_ptr<boost::signals2::signal<void(int, float)>> mValueWithIdSignal;
    std::unique_ptr<boost::signals2::signal<void(int)>> mDiscreteSignal;
    int mCurrentIndex = -1;
    std::vector<BindingEntry> mEntries;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipName;
    bool mTooltipEnabled = true;
    bool mTooltipPopup = false;
    bool mTooltipWithDescription = true;
    bool mHasControllers = false;
    std::uint32_t mTooltipColour = kNoColour;
    IParameterControllerGenerator* mGenerator;
    IViewOwner* mOwner;
    /// The widget's table in which the view registered its signals.
    Signals* mSignalTable = nullptr;
    /// Ended first thing in the destructor: what the view's slots check.
    std::shared_ptr<char> mSlotLifetime = std::make_shared<char>(0);
};

/// A view whose widget declares a fixed, ordered list of named parameter
/// roles; the description gives each role's parameter by title.
class IViewControlledWithParamList : public IViewControlled
{
public:
    struct ParamListArgs
    {
        std::vector<std::string> roleNames;
        std::vector<std::string> titles;
        std::vector<int> ids;
        IParameterControllerGenerator* generator = nullptr;

        /// A copy whose role names are the fixed leading roles followed by these.
        ParamListArgs WithLeadingNames(const std::vector<std::string>& names) const
        {
            ParamListArgs copy = *this;
            copy.roleNames = names;
            copy.roleNames.insert(copy.roleNames.end(), roleNames.begin(), roleNames.end());
            return copy;
        }
    };

    IViewControlledWithParamList(const ParamListArgs& args, IViewOwner* owner);

    /// The ids in role order (kNoParam for a role without title). A count other
    /// than the roles', titles and ids of different counts or a title that
    /// names no role raise CException.
    static std::vector<int> BuildParamIds(const IViewOwner* owner, std::size_t count,
                                          const std::vector<std::string>& roleNames,
                                          const std::vector<int>& ids,
                                          const std::vector<std::string>& titles);

    const std::vector<int>& GetParamList() const { return mParamList; }
    void OnParamIdSet(std::size_t index, int paramId) override;

    /// Raises CException "<component>: Missing required parameter <role>."
    /// when no parameter is bound at that role position.
    void CheckRequiredParam(const std::string& componentName, std::size_t position) const;
    /// The same check, named after the owning component (empty without one).
    void RequireParam(std::size_t position) const;

private:
    std::vector<std::string> mRoleNames;
    std::vector<int> mParamList;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

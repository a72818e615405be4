#pragma once

// A keyboard button bound to one parameter of the instrument: it shows the
// parameter's value text, and either mirrors the parameter in its toggle
// state ("param-control-state": on above one half) or, while on and showing,
// lets the encoder move the parameter. A long press resets the parameter.

#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButton.h"

#include "wrapperlib/src/Params/IParamListener.h"

namespace Quenmar::WrapperLib
{

class OutputHWManager;

class Tsk3SysexButtonControlled : public Tsk3SysexButton, public IParamListener
{
public:
    /// CException "Tsk3SysexButtonControlled - Unknown parameter for comp <name>" for id -1.
    Tsk3SysexButtonControlled(std::string name, int32_t paramId, OutputHWManager& manager);
    /// Reads the required "param" (through the builder's parameter names) and the attributes.
    static std::unique_ptr<Tsk3SysexButtonControlled> Create(const rapidxml::xml_node<>& node,
                                                             const std::string& name, SysexShared& builder);

    void OnAllBuilt(SysexShared& builder) override;
    bool HandleControllerEvent(const ControllerEvent& event) override;
    void SetToggle(bool on, bool notify) override;
    /// The button attributes, then "unit" and "param-control-state".
    void SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder) override;
    void OnLongPress() override;
    std::string GetText(bool full) const override;
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::string& GetValueText() const { return mValueText; }
    int32_t GetParamId() const { return mParamId; }

private:
    void SendValueAndIndex();

    OutputHWManager& mManager;
    int32_t mParamId;
    std::string mValueText;
    bool mShowUnit = false;
    bool mParamControlsState = false;
    boost::signals2::signal<void(const std::string&, int)> mSendParamValueAndIndex;
    boost::signals2::signal<void()> mResetControl;
};

} // namespace Quenmar::WrapperLib

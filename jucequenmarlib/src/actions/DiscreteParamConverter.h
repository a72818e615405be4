#pragma once

#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "actions/DiscreteSignalConverter.h"

namespace Quenmar::JuceQuenmarLib
{

/// A converter whose index is the value index of one discrete parameter: it
/// converts on every change of the parameter (when asked to) and its slots
/// write the parameter. "int" and "string" converters without children get
/// one per value. Message thread only.
class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    /// A parameter that is not discrete, or children that do not match its
    /// values, raise CException.
    DiscreteParamConverter(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           int paramId, DiscreteConverterType type, std::vector<ChildInfo> children);

    void SetSignalOnParamChanged(bool signal) { mSignalOnParamChanged = signal; }
    /// The parameter's value index, kept inside the values.
    int IndexFromParameter() const;
    /// Writes value index i (outside the values does nothing).
    void SetParamValue(int index);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

private:
    int mParamId;
    bool mSignalOnParamChanged = true;
};

} // namespace Quenmar::JuceQuenmarLib

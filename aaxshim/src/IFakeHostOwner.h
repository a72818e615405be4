#pragma once

#include "aax/AAX_Controller.h"
#include "aax/AAX_Types.h"

#include <string>

namespace Quenmar::AAXShim
{

/// What an in-process host needs of the AAX data model that owns it: the AAX
/// controller and the AAX side of the parameters. AAXShim_Parameters is the
/// one owner; tests give their own.
class IFakeHostOwner
{
public:
    virtual ~IFakeHostOwner() = default;

    /// The AAX controller (sample rate, stems, latency); null before Initialize.
    virtual AAX_IController* GetAAXController() const = 0;
    /// The AAX side of a parameter, by its AAX identifier.
    virtual AAX_Result TouchAAXParameter(const std::string& id) = 0;
    virtual AAX_Result SetAAXParameterValue(const std::string& id, double value) = 0;
    virtual AAX_Result ReleaseAAXParameter(const std::string& id) = 0;
    /// False while an edit gesture of the hosted editor runs (its edits reach
    /// the plug-in directly; the AAX host's echo must not be forwarded back).
    virtual void SetForwardHostChanges(bool forward) = 0;
    /// The hosted plug-in renamed its parameters.
    virtual void RefreshParameterTitles() = 0;
};

} // namespace Quenmar::AAXShim

#pragma once

#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <functional>
#include <string>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class SShared;
}

namespace Quenmar::WrapperLib
{

class IParamManager;

/// An action element of a parameter-actions file.
using ActionNode = rapidxml::xml_node<>;
/// The registry of the actions file being read: its constants, syntax
/// version and slot. It lives only while the file is read.
using ActionRegistry = JuceQuenmarLib::DeclarativeUI::SShared;
/// Turns a parameter name of the slot whose file is read into its id
/// (kInvalidParamId when the slot's instrument has no such parameter).
using ParamIdResolver = std::function<ParamId(const std::string& name)>;

/// A non-visual object declared in the parameter-actions file: it listens to
/// parameters and, when they change, sets others, loads data into them,
/// limits polyphony or keeps values across preset loads; some only carry
/// configuration. Created while a slot's actions file is read, owned by the
/// slot's SlotActionSet. Message thread only; actions take no locks and guard
/// against the synchronous re-entry of their own writes (own origin code or a
/// flag).
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override = 0;
};

} // namespace Quenmar::WrapperLib

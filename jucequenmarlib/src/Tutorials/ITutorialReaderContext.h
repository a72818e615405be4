#pragma once

#include "xml/xml_tools.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What the tutorial reader takes from the GUI build it runs in: the GUI
/// constants, the expansion of children (loops, aliases, conditions), how a
/// widget's parameter attribute names a parameter, and where presets live.
/// Each may raise CException as the GUI build does for the same fault.
class ITutorialReaderContext
{
public:
    virtual ~ITutorialReaderContext() = default;
    /// The text with the GUI constants substituted.
    virtual std::string SubstituteConstants(const std::string& text) = 0;
    /// An integer attribute's text (an arithmetic expression over the
    /// constants), truncated towards zero; a value outside int raises
    /// CException naming the attribute ("attribute <name> too big: ...").
    virtual int EvaluateInteger(const std::string& name, const std::string& expression) = 0;
    /// The children of a node as a GUI file's children are expanded.
    virtual std::vector<const xml_tools::Node*> ExpandChildren(const xml_tools::Node& node) = 0;
    /// The parameter a node's "param" attribute names; -1 when it names none.
    virtual int ReadParamIndex(const xml_tools::Node& node) = 0;
    /// The presets root folder (without a trailing separator).
    virtual std::string GetPresetsFolder() = 0;
};

} // namespace Quenmar::JuceQuenmarLib

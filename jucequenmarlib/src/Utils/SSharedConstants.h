#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "constants/ConstantSubstitution.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class Signals;
class Slots;

/// The constant context of a built GUI description: its named text constants
/// and whether attribute texts use the braced notation ("${NAME}") or the
/// bare one. The attribute readers of XMLUtils substitute from it. Filled by
/// the GUI builder while it reads a description, then only read.
///
/// It is also the base of every registry that wires objects by name: the
/// registry answers which named object's signals and slots a connection
/// declaration refers to.
class SSharedConstants
{
public:
    virtual ~SSharedConstants() = default;

    /// The signals of the object called name. Null or CException when there
    /// is none, as the registry defines.
    virtual Signals* GetSignalsOf(const std::string& name) = 0;
    /// The slots of the object called name.
    virtual Slots* GetSlotsOf(const std::string& name) = 0;
    /// The text with the string constants substituted (braced or bare notation).
    virtual std::string ResolveConstants(const std::string& text) const;

    const StringConstants& GetStringConstants() const { return mStringConstants; }
    StringConstants& GetStringConstants() { return mStringConstants; }

    bool IsBracedSyntax() const { return mBracedSyntax; }

    /// The root's "syntax_version" (an int, 1 when absent): descriptions above
    /// version 1 use the braced notation. The one reader of every GUI and
    /// action description's version.
    static int ReadSyntaxVersion(const rapidxml::xml_node<>* root);

    // ---- Connection declarations --------------------------------------------
    // An element names a sender with "src" and "signal" and a receiver with
    // "dest" and "slot"; each value is read from the element only, with the
    // constants substituted, and an absent one reads as empty. Both out texts
    // are assigned before any failure. Failures are CExceptions whose text
    // begins with the element's tag.

    /// The signals of "src", or null when the element gives neither "src" nor
    /// "signal". Only one of them given, or a sender that cannot be found,
    /// raises CException.
    Signals* GetConnectorSource(const rapidxml::xml_node<>* element, std::string& signalName,
                                std::string& sourceName);
    /// The slots of "dest", or null when the element gives neither "dest" nor
    /// "slot". Only one of them given, or a receiver that cannot be found,
    /// raises CException.
    Slots* GetConnectorDestination(const rapidxml::xml_node<>* element, std::string& slotName,
                                   std::string& destinationName);

protected:
    StringConstants mStringConstants;
    bool mBracedSyntax = false;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

namespace Quenmar::JuceQuenmarLib
{
/// The registry base that constant resolution and connection declarations
/// need; the GUI's registry and the hardware screens' registry derive from it.
using BasicShared = DeclarativeUI::SSharedConstants;
} // namespace Quenmar::JuceQuenmarLib

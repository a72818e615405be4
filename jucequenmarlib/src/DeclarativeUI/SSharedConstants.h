#pragma once

#include <rapidxml/rapidxml.hpp>

#include "basictools/constants/ConstantSubstitution.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The constant context of a built GUI description: its named text constants
/// and whether attribute texts use the braced notation ("${NAME}") or the
/// bare one. The attribute readers of XMLUtils substitute from it. Filled by
/// the GUI builder while it reads a description, then only read.
class SSharedConstants
{
public:
    const StringConstants& GetStringConstants() const { return mStringConstants; }
    StringConstants& GetStringConstants() { return mStringConstants; }

    bool IsBracedSyntax() const { return mBracedSyntax; }
    void SetBracedSyntax(bool braced) { mBracedSyntax = braced; }

    /// Reads the root's "syntax_version" (int, default 1): descriptions above
    /// version 1 use the braced notation.
    void ReadSyntaxVersion(const rapidxml::xml_node<>* root);

protected:
    StringConstants mStringConstants;
    bool mBracedSyntax = false;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

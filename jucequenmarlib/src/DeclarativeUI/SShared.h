#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "basictools/math/ArithmeticExpression.h"
#include "jucequenmarlib/src/DeclarativeUI/SSharedConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The shared context of a built GUI or of one parameter-actions file, through
/// which actions and widgets find each other and the description's constants:
/// text constants (substituted into attribute texts), double constants (the
/// variables of arithmetic expressions), colour constants (named by colour
/// attributes), the syntax version, and for an
/// actions file its processor slot and resource folder. Used by one thread at
/// a time (the message thread for GUI builds, the initialising thread for
/// actions files); it lives only while its description is read.
class SShared : public SSharedConstants
{
public:
    const ExpressionHashConstants& GetDoubleConstants() const { return mDoubleConstants; }
    ExpressionHashConstants& GetDoubleConstants() { return mDoubleConstants; }

    /// Adds a double constant. A name that exists raises CException "Double
    /// constant <name>already exists !" unless ignoreIfExists, which keeps the
    /// old value.
    void AddDoubleConstant(const std::string& name, double value, bool ignoreIfExists);
    /// Adds a text constant. A name that exists raises CException "String
    /// constant <name> already exists !" unless ignoreIfExists (old value
    /// kept). With the bare syntax (version 1) a name that is part of another
    /// name, or the reverse, raises "Conflict in constant names (one is a
    /// substring of the other): <name> vs <other> ".
    void AddStringConstant(const std::string& name, const std::string& value, bool ignoreIfExists);

    /// Colour constants: name -> 32-bit ARGB.
    using ColourConstants = std::map<std::string, std::uint32_t>;
    const ColourConstants& GetColourConstants() const { return mColourConstants; }
    /// Adds a colour constant. A name that exists raises CException "Color
    /// constant <name> already exists !" unless ignoreIfExists (old value kept).
    void AddColourConstant(const std::string& name, std::uint32_t argb, bool ignoreIfExists);

    /// Loop variables and temporary bindings change and remove their constants.
    void SetStringConstant(const std::string& name, const std::string& value) { mStringConstants[name] = value; }
    void SetDoubleConstant(const std::string& name, double value) { mDoubleConstants[name] = value; }
    void RemoveStringConstant(const std::string& name) { mStringConstants.erase(name); }
    void RemoveDoubleConstant(const std::string& name) { mDoubleConstants.erase(name); }

    int GetSyntaxVersion() const { return mSyntaxVersion; }
    /// Version 2 and above select braced references ("${NAME}") and lift the
    /// substring rule of the bare notation.
    void SetSyntaxVersion(int version)
    {
        mSyntaxVersion = version;
        mBracedSyntax = version > 1;
    }

    uint32_t GetSlotIndex() const { return mSlotIndex; }
    void SetSlotIndex(uint32_t slot) { mSlotIndex = slot; }
    const std::string& GetResourceFolder() const { return mResourceFolder; }
    void SetResourceFolder(const std::string& folder) { mResourceFolder = folder; }

private:
    ExpressionHashConstants mDoubleConstants;
    ColourConstants mColourConstants;
    int mSyntaxVersion = 1;
    uint32_t mSlotIndex = 0;
    std::string mResourceFolder;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

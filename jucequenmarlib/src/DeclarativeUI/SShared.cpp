#include "jucequenmarlib/src/DeclarativeUI/SShared.h"

#include "basictools/error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void SShared::AddDoubleConstant(const std::string& name, double value, bool ignoreIfExists)
{
    if (mDoubleConstants.find(name) != mDoubleConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("Double constant " + name + "already exists !");
    }
    mDoubleConstants.emplace(name, value);
}

void SShared::AddStringConstant(const std::string& name, const std::string& value, bool ignoreIfExists)
{
    if (mStringConstants.find(name) != mStringConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("String constant " + name + " already exists !");
    }
    if (!mBracedSyntax)
    {
        // Bare names are replaced wherever they occur: a name inside another
        // would corrupt every use of the longer one.
        for (const auto& [other, otherValue] : mStringConstants)
        {
            if (other.find(name) != std::string::npos || name.find(other) != std::string::npos)
                QUENMAR_THROW("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                              other + " ");
        }
    }
    mStringConstants.emplace(name, value);
}

void SShared::AddColourConstant(const std::string& name, std::uint32_t argb, bool ignoreIfExists)
{
    if (mColourConstants.find(name) != mColourConstants.end())
    {
        if (ignoreIfExists)
            return;
        QUENMAR_THROW("Color constant " + name + " already exists !");
    }
    mColourConstants.emplace(name, argb);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

/// The product's description files as the instance found them
/// (ControllerDescriptions owns them; "" for a file it has not).
class IDescriptionFiles
{
public:
    virtual const std::string& GetParamXML() const = 0;
    virtual const std::string& GetActionsXML() const = 0;
    virtual const std::string& GetControllersPrefMidiXML() const = 0;

protected:
    ~IDescriptionFiles() = default;
};

} // namespace Quenmar::WrapperLib

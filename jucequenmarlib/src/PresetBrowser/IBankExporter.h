#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A preset toolbar that writes a whole bank to an archive the user chooses.
class IBankExporter
{
public:
    virtual ~IBankExporter() = default;
    virtual void ExportBank(const std::string& bank) = 0;
};

} // namespace Quenmar::JuceQuenmarLib

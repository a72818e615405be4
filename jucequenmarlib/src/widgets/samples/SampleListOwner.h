#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Where the sample lists of the sample browser send what the user does.
class SampleListOwner
{
public:
    virtual ~SampleListOwner() = default;
    virtual void FocusBankList() = 0;
    /// `isDefault`: the row standing for no sample; `depth`: how far below
    /// the shown folder the file lies (explorer trees).
    virtual void SampleChosen(const std::string& path, bool isDefault, std::uint64_t depth) = 0;
    virtual void SampleCued(const std::string& path, std::uint64_t depth) = 0;
    virtual void DeleteSample(const std::string& path) = 0;
    /// The list is done with the browser once a sample is chosen (a double click, Return in the pop-up).
    virtual void CloseAfterChoice(const std::string& name) = 0;
};

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Where the bank lists of both sample browsers send what the user does.
class SampleBankOwner
{
public:
    virtual ~SampleBankOwner() = default;
    /// `isFactory`: a factory bank's row (the default user bank is never one).
    virtual void BankSelected(const std::string& name, bool isFactory) = 0;
    virtual void RemoveBank(const std::string& name) = 0;
    virtual void FocusSampleList() = 0;
};

} // namespace Quenmar::JuceQuenmarLib

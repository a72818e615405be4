#include "DeclarativeCore/ExpansionBudget.h"

#include <string>

#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

void ExpansionBudget::Start(long long limit)
{
    mLimit = limit;
    mSpent = 0;
}

void ExpansionBudget::Stop()
{
    mLimit = -1;
}

void ExpansionBudget::Spend(std::string_view directive)
{
    if (mLimit < 0)
        return;
    if (mSpent >= mLimit)
        QUENMAR_THROW("[XML] The GUI expands more than " + std::to_string(mLimit) +
                      " loop rounds, array copies, template instances and elements (at <" +
                      std::string(directive) + ">): not built.");
    ++mSpent;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

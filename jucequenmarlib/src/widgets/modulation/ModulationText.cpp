#include "widgets/modulation/ModulationText.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib::ModulationText
{

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

std::vector<std::string> SplitResolved(const DeclarativeUI::SShared& shared, const std::string& text,
                                       char separator)
{
    return Split(XMLUtils::ResolveConstants(shared, text), separator);
}

double Evaluate(const DeclarativeUI::SShared& shared, const std::string& item)
{
    return ArithmeticExpression::Evaluate(item, shared.GetDoubleConstants());
}

} // namespace Quenmar::JuceQuenmarLib::ModulationText

#pragma once

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
namespace DeclarativeUI
{
class SShared;
}

/// Reading the lists of the modulation widgets' attributes.
namespace ModulationText
{

/// The text split at `separator`; every item kept, empty ones too.
std::vector<std::string> Split(const std::string& text, char separator);
/// The text with the build's constants substituted, then split.
std::vector<std::string> SplitResolved(const DeclarativeUI::SShared& shared, const std::string& text,
                                       char separator);
/// The item evaluated as an arithmetic expression with the build's constants.
double Evaluate(const DeclarativeUI::SShared& shared, const std::string& item);

} // namespace ModulationText
} // namespace Quenmar::JuceQuenmarLib

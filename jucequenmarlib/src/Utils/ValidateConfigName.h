#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Checks a name typed into a dialog (a configuration, a preset...): at most
/// maxLength bytes, not empty, and only ASCII letters, digits and the
/// characters . _ - space ( ) { } [ ] & ' (safe in file names). The first
/// failing check decides: on false, message holds the text the dialog shows;
/// on true, message is left as it was.
bool ValidateConfigName(const std::string& name, int maxLength, std::string& message);

} // namespace Quenmar::JuceQuenmarLib

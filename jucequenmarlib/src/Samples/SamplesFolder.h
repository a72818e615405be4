#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The samples folder of the instrument with this display name: below the
/// machine-wide application data folder (<data>/Quenmar/Samples/<name>),
/// unless that is missing, empty or closed to everyone while the plug-in's
/// own data/sample/<name> exists in its bundle. Given whether or not it
/// exists; logged.
std::string FindSamplesFolder(const std::string& instrumentName);

/// The user's own samples folder for the instrument with this display name
/// (<user data>/Quenmar/Samples/<name>), where an instrument that ships no
/// samples finds the user's files; empty when the system names no user data
/// folder. Not created here.
std::string FindUserSamplesFolder(const std::string& instrumentName);

/// The same from explicit facts (tests and other hosts): the application data
/// folder and the plug-in module's path.
std::string FindSamplesFolder(const std::string& instrumentName, const std::string& programDataFolder,
                              const std::string& modulePath);

} // namespace Quenmar::JuceQuenmarLib

#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The issue types up to this one are repaired by "Fix" and "Fix All".
constexpr int kLastFixableIssueType = 16;

/// What "Fix All" does for an issue type, shown on the status line while the
/// pointer is over the button; empty for types without a help text.
std::string GetIssueHelpText(int type);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

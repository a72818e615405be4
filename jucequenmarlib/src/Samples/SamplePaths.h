#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Path texts of the samples code: UTF-8, "/" separated. A backslash written
/// by another system reads as a separator.
namespace SamplePaths
{

/// Every backslash becomes "/".
std::string ToGenericText(std::string path);
/// Drops "." components and cancels each ".." against the component before
/// it; leading ".." of a relative path that nothing cancels stay. Touches no
/// file. A trailing separator is dropped (except for the root itself).
std::string NormalizePathLexically(const std::string& path);
/// The longest leading part that exists, made canonical (absolute, links
/// resolved), followed by the rest normalised lexically. A relative path is
/// taken against the current folder first.
std::string WeaklyCanonicalPath(const std::string& path);
/// A path that needs no folder to be found (on this system: it starts at the root).
bool IsCompletePath(const std::string& path);
/// The folder, one separator, then the text (also when the text is complete).
std::string JoinPath(const std::string& folder, const std::string& text);

} // namespace SamplePaths

} // namespace Quenmar::JuceQuenmarLib

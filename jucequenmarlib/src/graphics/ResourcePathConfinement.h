#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib::ResourcePathConfinement
{

// Image and font names come from GUI descriptions, which a user may edit or
// replace. A name may only reach files inside the resource folders and the
// maker's shared folder: these checks refuse names that would step out.

/// Why a name was refused, or None.
enum class Refusal
{
    None,
    Empty,
    Absolute,
    ParentReference,
    NulCharacter,
};

/// A relative name that stays inside any folder it is appended to: not
/// empty, not absolute ("/x", "\x", "c:x"), no ".." element (either separator
/// counts), no NUL character.
Refusal CheckRelativeName(std::string_view name);

/// A short English text for the refusal ("absolute name", ...).
const char* Describe(Refusal refusal);

/// Whether path (absolute) lies inside folder (absolute), comparing the
/// lexically normal forms element by element; a path with a ".." element is
/// never inside.
bool IsInsideFolder(const std::string& path, const std::string& folder);

/// Whether path lies inside one of the folders (empty folders are skipped).
bool IsInsideAnyFolder(const std::string& path, const std::vector<std::string>& folders);

/// The text with every '\' turned into '/'.
std::string WithForwardSlashes(std::string_view text);

} // namespace Quenmar::JuceQuenmarLib::ResourcePathConfinement

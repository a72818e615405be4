#pragma once

/// The names the mapping manager's parts find its control parameters and its
/// built-in families by.
namespace Quenmar::WrapperLib::MappingParamNames
{
/// The macro the GUI edits.
inline constexpr const char* kMacroEdited = "Macro Edited";
/// The target being assigned to a mapping entry.
inline constexpr const char* kAssignTarget = "CurrentMapAssignTargetParamId";
/// The parameter selected for a MIDI CC assignment.
inline constexpr const char* kMidiLearnTarget = "CurrentParamIdSelectedForMidiCCAssignment";
/// The part whose hardware mappings the GUI shows.
inline constexpr const char* kControllerTab = "MapControllerTab";
/// The built-in families: the GUI's mappings and the hardware's.
inline constexpr const char* kMappedFamily = "__Mapped__";
inline constexpr const char* kHardwareFamily = "__HW_Mapped__";
} // namespace Quenmar::WrapperLib::MappingParamNames

#pragma once

// The MIDI controllers the plug-in knows by name, and the layouts of the
// factory configurations. Constant tables built at load time.

#include <array>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::MidiControllerNames
{

constexpr std::size_t kNbKnownControllers = 16;
constexpr std::size_t kNbLayouts = 3;

/// The known-controller list, in row order. Rows 0 to 2 are the generic
/// controllers; the model names of the others are those of the output
/// controller definitions.
extern const std::array<std::string, kNbKnownControllers> kKnownControllers;
/// "Generic", "Pocketra 3", "Tessark".
extern const std::array<std::string, kNbLayouts> kLayouts;

extern const std::string kGenericMidiController; // "Generic MIDI Controller"
extern const std::string kGeneric9Knobs;         // "Generic 9 Knobs"
extern const std::string kGeneric9Knobs9Faders;  // "Generic 9 Knobs + 9 Faders"

/// The maker's keyboards that the hardware output recognises by their exact
/// controller name; one spelling each, shared with kKnownControllers.
extern const std::string kThirdGenKeyboard;        // "Tessark mk3"
extern const std::string kCompactThirdGenKeyboard; // "Tessark Dadedevor mk3"
extern const std::string kSmallThirdGenKeyboard;   // "Pocketra 3"

/// Configuration names with a fixed role.
extern const std::string kEmptyConfigName;   // "Empty"
extern const std::string kGenericConfigName; // "Generic"
extern const std::string kDefaultConfigName; // "Default"

/// The row of the name (exact match), or -1 for an unknown name.
int FindKnownController(std::string_view name);
/// Whether the name is one of the three generic controllers (rows 0 to 2).
bool IsGenericController(std::string_view name);
/// The index in kLayouts of the first layout name found inside the name; 0
/// ("Generic") when none is.
int GetLayoutIndex(std::string_view name);
/// Whether the name is one of kLayouts.
bool IsLayoutName(std::string_view name);

} // namespace Quenmar::JuceQuenmarLib::MidiControllerNames

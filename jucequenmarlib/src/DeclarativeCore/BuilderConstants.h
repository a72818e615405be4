#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

// ---- Geometry names: double constants that attribute expressions may use ----
inline constexpr std::string_view kParentWidthVariable = "PW";
inline constexpr std::string_view kParentHeightVariable = "PH";
inline constexpr std::string_view kPreviousLeftVariable = "PXB";
inline constexpr std::string_view kPreviousRightVariable = "PXE";
inline constexpr std::string_view kPreviousCentreXVariable = "PXC";
inline constexpr std::string_view kPreviousTopVariable = "PYB";
inline constexpr std::string_view kPreviousBottomVariable = "PYE";
inline constexpr std::string_view kPreviousCentreYVariable = "PYC";
inline constexpr std::string_view kFillVariable = "FILL";

// ---- Builder words -----------------------------------------------------------
/// The name under which the builder registers its root component.
inline constexpr std::string_view kRootComponentName = "View Component";
/// The skin files' folder, relative to the resources.
inline constexpr std::string_view kSkinsFolder = "gui_xml/skins/";
/// The components element's attribute naming the root view's OpenGL background.
inline constexpr std::string_view kAttrOpenGLBackground = "opengl-bg";

// ---- Names of the shared pop-up dialogs -------------------------------------------
inline constexpr std::string_view kProgressBarPopupName = "ProgressBarPopup";
inline constexpr std::string_view kSampleMissingPopupName = "SampleMissingPopup";
inline constexpr std::string_view kTextInputPopupName = "TextInputPopup";
inline constexpr std::string_view kBrowserComboboxMessagePopupName = "BrowserComboboxMessagePopup";

// ---- Words of the missing-sample pop-up ----------------------------------------------
inline constexpr std::string_view kAttrSampleBgColor = "sample-bg-color";
inline constexpr std::string_view kAttrSampleFont = "sample-font";
inline constexpr std::string_view kAttrSampleTextColor = "sample-text-color";
inline constexpr std::string_view kAttrSampleTextboxFontsize = "sample-textbox-fontsize";
inline constexpr std::string_view kAttrSampleButtonHover = "sample-button-hover";
inline constexpr std::string_view kAttrSampleButtonFontsize = "sample-button-fontsize";
inline constexpr std::string_view kAttrCopyNoRelocate = "copy-no-relocate";

// ---- Parameter-role lists of views with named roles ---------------------------------------
/// "CurentPosition" is spelled as the descriptions write it.
const std::vector<std::string>& GetPianoRollRoles();
const std::vector<std::string>& GetVelocityRollRoles();
/// The function editor's own roles; the data roles follow them.
const std::vector<std::string>& GetFunctionEditorRoles();
const std::vector<std::string>& GetFunctionDataRoles();

// ---- Notes and scales ----------------------------------------------------------
inline constexpr std::size_t kPitchClassCount = 12;
/// From C upward, sharps only.
inline constexpr std::array<std::string_view, kPitchClassCount> kNoteNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

/// The pitch class of a MIDI note, 0 (C) to 11 (B), for notes below 0 too.
inline constexpr int PitchClassOf(int note)
{
    const int pitch = note % static_cast<int>(kPitchClassCount);
    return pitch < 0 ? pitch + static_cast<int>(kPitchClassCount) : pitch;
}

/// Whether the note is a black key of a piano keyboard (C#, D#, F#, G#, A#).
inline constexpr bool IsBlackKeyNote(int note)
{
    constexpr std::uint32_t kBlackPitchClasses = (1u << 1) | (1u << 3) | (1u << 6) | (1u << 8) | (1u << 10);
    return ((kBlackPitchClasses >> PitchClassOf(note)) & 1u) != 0;
}

/// A musical scale: bit i of the mask is pitch class i (bit 0 = C); each
/// pitch class has a weight from 1 to 6.
struct ScaleDefinition
{
    std::uint32_t mask = 0;
    std::array<std::uint8_t, kPitchClassCount> weights{};
};

/// The scales by exact name (29 entries).
const std::unordered_map<std::string, ScaleDefinition>& GetScaleTable();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

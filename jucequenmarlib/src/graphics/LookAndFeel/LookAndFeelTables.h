#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib::LookAndFeelTables
{

/// The colour id of the pop-up menu separators. No JUCE class defines it: only
/// the program's pop-up menu drawing reads it.
inline constexpr int kSeparatorColourId = 0x2000500;

// The numeric settings of a look-and-feel, by name.
inline constexpr std::string_view kComboRoundedCorner = "combo-roundedcorner";
inline constexpr std::string_view kComboTwoTriangles = "combo-two-triangles";
inline constexpr std::string_view kComboTextPadding = "combo-txt-padding";
inline constexpr std::string_view kScrollbarRoundedCorner = "scrollbar-roundedcorner";
inline constexpr std::string_view kScrollbarThumbIndent = "scrollbar-thumbindent";
inline constexpr std::string_view kPopupMenuItemHeight = "popupmenu-item-height";
inline constexpr std::string_view kPopupMenuRoundedCornerSize = "popupmenu-rounded-corner-size";

// The text settings: glyphs of the symbol font drawn in place of JUCE's shapes.
inline constexpr std::string_view kPopupMenuSubmenuIcon = "popupmenu-submenu-icon";
inline constexpr std::string_view kPopupMenuTickIcon = "popupmenu-tick-icon";

/// A colour name that a "lookandfeel" node may set, with the JUCE colour ids
/// it drives.
struct CustomisableColour
{
    std::string mName;
    std::vector<int> mColourIds;
};

/// The ten customisable colours, in table order.
const std::vector<CustomisableColour>& CustomisableColours();
/// The colour ids of that customisable name; null for any other name.
const std::vector<int>* FindCustomisableColour(std::string_view name);

/// The 28 colour ids a look-and-feel copies from the one it derives from.
const std::vector<int>& CopiedColourIds();

/// The numeric settings with their defaults (exactly these keys).
const std::map<std::string, float, std::less<>>& DefaultNumericSettings();
/// The text settings with their defaults (exactly these keys, empty).
const std::map<std::string, std::string, std::less<>>& DefaultTextSettings();

} // namespace Quenmar::JuceQuenmarLib::LookAndFeelTables

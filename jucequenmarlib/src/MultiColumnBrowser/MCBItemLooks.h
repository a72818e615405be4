#pragma once

#include <functional>
#include <map>
#include <string>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// What a browser row shows, chosen from its text: the button images of an
/// image folder and an icon, mapped through an item conversion file whose
/// lines read "name;image base;icon name". Pure logic for the row widgets.
namespace MCBItemLooks
{

/// The icon of a factory row that the conversion file does not name.
constexpr const char* kDefaultFactoryIcon = "quenmar";

struct Conversion
{
    /// Lower-case node name -> image base name, and -> icon base name.
    std::map<std::string, std::string> mImageNames;
    std::map<std::string, std::string> mIconNames;
};

/// Reads the file into the maps; a missing file adds nothing. Lines of fewer
/// than three fields or with an empty first field are ignored; a name already
/// mapped keeps its first mapping. False when reading failed part-way (the
/// lines read before stay).
bool ReadConversion(const std::string& path, Conversion& conversion);

/// The row's key: its text in lower case (byte by byte, C locale).
std::string Key(const std::string& text);

/// The named images ("img-off", "img-hover-off", "img-on", "img-hover-on",
/// "img-pre-selected") of the key in the folder. Missing hover and
/// pre-selected images fall back to the off or on image; an image that
/// `loads` refuses is not set at all.
std::map<std::string, std::string> ChooseImages(const std::string& folder, const std::string& extension,
                                                const std::string& key, const Conversion& conversion,
                                                const std::function<bool(const std::string&)>& loads);

/// The icon's base name: the conversion's (the key when that is empty), else
/// the default factory icon for factory rows when asked, else the key.
std::string ChooseIconName(const std::string& key, const Conversion& conversion, bool useDefaultFactoryIcon,
                           bool factory);

struct Bounds
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

/// Where row `row` of a list lies: the template's size at the scale, one
/// row after the other with the separator between them, or `perLine` rows
/// side by side in each line.
Bounds LayoutRow(const Bounds& templateBounds, float scale, int row, int perLine, float separatorWidth,
                 float separatorHeight);

} // namespace MCBItemLooks

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser

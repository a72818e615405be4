#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

/// An integer rectangle as the tutorial files write it.
struct ZoneRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ZoneRect& other) const
    {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
    bool operator!=(const ZoneRect& other) const { return !(*this == other); }
};

/// One zone of a tutorial step while the tutorial editor edits it.
struct EditedZone
{
    /// The zone's label; empty for none.
    std::string id;
    /// As read from the file, in unscaled GUI units.
    ZoneRect rect;
    /// In GUI pixels at the current scale, in the main view's content
    /// coordinates (scrolling does not move it); what is shown and edited.
    ZoneRect scaledRect;
    /// Vertical offset from the top of the parent component, unscaled.
    int offsetY = 0;
    std::string parentName;
    /// parentName resolved; not owned.
    DeclarativeUI::SmartComponent* parent = nullptr;
};

/// The smallest integer rectangle holding rect times scale (single precision).
ZoneRect ScaleZoneRect(const ZoneRect& rect, float scale);

/// The unscaled rectangle to write for a zone: each value whose scaled form
/// is still what reading gave keeps the value read, so an unedited zone
/// writes back the same numbers at any scale; an edited value is the nearest
/// integer to the scaled one divided by the scale.
ZoneRect UnscaleZoneRect(const EditedZone& zone, float scale);

} // namespace Quenmar::JuceQuenmarLib

#include "Tutorials/TutoZoneSelection/EditedZone.h"

#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

int Unscale(int scaledValue, int scaledAsRead, int valueAsRead, float inverse)
{
    if (scaledValue == scaledAsRead)
        return valueAsRead;
    return static_cast<int>(std::lround(static_cast<float>(scaledValue) * inverse));
}

} // namespace

ZoneRect ScaleZoneRect(const ZoneRect& rect, float scale)
{
    const float left = static_cast<float>(rect.x) * scale;
    const float top = static_cast<float>(rect.y) * scale;
    const float right = left + static_cast<float>(rect.w) * scale;
    const float bottom = top + static_cast<float>(rect.h) * scale;
    const int x = static_cast<int>(std::floor(left));
    const int y = static_cast<int>(std::floor(top));
    return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
}

ZoneRect UnscaleZoneRect(const EditedZone& zone, float scale)
{
    const ZoneRect asRead = ScaleZoneRect(zone.rect, scale);
    const float inverse = 1.0f / scale;
    return {Unscale(zone.scaledRect.x, asRead.x, zone.rect.x, inverse),
            Unscale(zone.scaledRect.y, asRead.y, zone.rect.y, inverse),
            Unscale(zone.scaledRect.w, asRead.w, zone.rect.w, inverse),
            Unscale(zone.scaledRect.h, asRead.h, zone.rect.h, inverse)};
}

} // namespace Quenmar::JuceQuenmarLib

#include "base/AAX_CParameter.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace Quenmar::AAXShim
{

AAX_CParameter::AAX_CParameter(Description description) : mDescription(std::move(description))
{
    UpdateNormalizedValue(mDescription.mDefault);
}

bool AAX_CParameter::UpdateNormalizedValue(double value)
{
    double stored = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : mDescription.mDefault;
    if (mDescription.mKind == Kind::Bool)
    {
        stored = stored >= 0.5 ? 1.0 : 0.0;
    }
    const bool changed = stored != mValue;
    mValue = stored;
    return changed;
}

std::string AAX_CParameter::GetValueString() const
{
    if (mDescription.mKind == Kind::Bool)
    {
        return mValue >= 0.5 ? mDescription.mTrueText : mDescription.mFalseText;
    }
    // Independent of the process's locale (hosts may set one).
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, mValue, std::chars_format::fixed, mDescription.mDecimals);
    return std::string(text, written.ptr);
}

} // namespace Quenmar::AAXShim

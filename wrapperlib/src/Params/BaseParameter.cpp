#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/ParamsLog.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
const BaseParameter::ValueStrings& EmptyValueStrings()
{
    static const BaseParameter::ValueStrings sEmpty;
    return sEmpty;
}
} // namespace

BaseParameter::BaseParameter(ParamId id, const std::string& title, bool isDiscrete,
                             const ValueStrings* valueStrings, const std::string& units, float defaultValue,
                             ParameterNotifier* notifier)
    : mValue(0.0f), mTitle(title), mUnits(units),
      mValueStrings(valueStrings != nullptr ? valueStrings : &EmptyValueStrings()), mNotifier(notifier),
      mId(id), mDefaultValue(defaultValue), mReserved(-1), mIsDiscrete(isDiscrete ? 1 : 0),
      mChangedSinceNotify(0)
{
}

void BaseParameter::SetTitle(const std::string& title)
{
    mTitle = title;
}

void BaseParameter::SetDefaultValue(float value)
{
    mDefaultValue = value;
}

void BaseParameter::NotifyListeners(const ParamValue& value, int origin)
{
    if (mNotifier != nullptr)
        mNotifier->NotifyListeners(mId, value, origin);
}

bool BaseParameter::SetValue(ParamValue&& value, int origin, NotifyMode mode)
{
    if (value.IsFloat() && std::isnan(value.GetFloat()))
    {
        // A NaN would compare equal to every later value and never leave.
        ParamsLog::Log("parameters", ParamsLog::kError,
                       "Refused a value that is not a number for param " + std::to_string(mId) + " '" +
                           mTitle + "'");
        value.SetFloat(0.0f);
        return false;
    }

    if (!(mChangedSinceNotify == 0 && value.IsFloat() && value == mValue))
        mChangedSinceNotify = 1;
    mValue = std::move(value);
    OnValueChanged(mValue, origin);

    const bool notify =
        mode == NotifyMode::Always || (mode == NotifyMode::IfChanged && mChangedSinceNotify != 0);
    if (notify)
    {
        mChangedSinceNotify = 0;
        NotifyListeners(GetValue(), origin);
    }
    return true;
}

} // namespace Quenmar::WrapperLib

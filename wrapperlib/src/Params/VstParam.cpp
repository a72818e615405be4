#include "wrapperlib/src/Params/VstParam.h"

#include "wrapperlib/src/Params/UnitText.h"

#include "wrapperlib/src/Params/ChangeOrigin.h"

#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Quenmar::WrapperLib
{

using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;
using SdkValue = Steinberg::Vst::ParamValue;

namespace
{
std::u16string ToUtf16(const std::string& text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u16string result;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
    return result;
}

constexpr unsigned char kFirstNonAsciiByte = 0x80;

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < kFirstNonAsciiByte; });
}

std::string UnitsForHost(const std::string& units)
{
    if (units.compare(0, 4, "s-ms") == 0)
        return "s";
    if (units.compare(0, 4, "ms-s") == 0)
        return "ms";
    return units;
}

int PrecisionForMagnitude(double plain)
{
    const double magnitude = std::fabs(plain);
    if (magnitude >= 100.0)
        return 0;
    if (magnitude >= 10.0)
        return 1;
    if (magnitude >= 1.0)
        return 2;
    return 3;
}

/// The digits of a plain value as it will print: a value that rounds up into the next
/// magnitude (0.9999 to "1.00") takes that magnitude's digits, so the text reads back to a
/// value that prints the same.
int PrecisionForText(double plain)
{
    const int precision = PrecisionForMagnitude(plain);
    const double scale = std::pow(10.0, precision);
    return PrecisionForMagnitude(std::round(plain * scale) / scale);
}
} // namespace

/// Copies text into a 128-character SDK buffer, cut at 127 characters.
void CopyToSdk(const std::string& text, String128 out)
{
    // Nearly every title and unit is ASCII, where each byte is its own UTF-16 unit: thousands
    // of parameters are described at each instance's start, so that case skips the converter.
    if (IsAscii(text))
    {
        const size_t length = std::min(text.size(), static_cast<size_t>(VstParam::kMaxTextLength));
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), out);
        std::fill(out + length, out + 128, 0);
        return;
    }
    std::u16string wide = ToUtf16(text);
    if (wide.size() > static_cast<size_t>(VstParam::kMaxTextLength))
        wide.resize(VstParam::kMaxTextLength);
    std::fill(out, out + 128, 0);
    std::copy(wide.begin(), wide.end(), out);
}

std::string SdkTextToUtf8(const TChar* text)
{
    std::u16string wide;
    for (size_t i = 0; text[i] != 0; ++i)
        wide.push_back(static_cast<char16_t>(text[i]));
    std::string result;
    try
    {
        utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        result.clear(); // a broken surrogate pair: not a text we can read
    }
    return result;
}

VstParam::VstParam(ParamId id, bool isDiscrete, const std::string& title, const std::string& units,
                   float defaultValue, uint32_t vstFlags, const ValueStrings* itemTexts,
                   Steinberg::Vst::UnitID unitId, const MappingTools::RangedPotardMapping& mapping,
                   ParameterNotifier* notifier)
    : Steinberg::Vst::Parameter(),
      BaseParameter(id, title, isDiscrete, itemTexts, units, defaultValue, notifier), mMapping(mapping)
{
    info.id = id;
    CopyToSdk(title, info.title);
    CopyToSdk(title, info.shortTitle);
    CopyToSdk(UnitsForHost(units), info.units);
    info.stepCount = std::max<int32_t>(static_cast<int32_t>(GetNbValueStrings()) - 1, 0);
    // Hosts expect a default inside 0..1; a parameter that starts unset (below 0) reports 0.
    info.defaultNormalizedValue = std::clamp(static_cast<double>(defaultValue), 0.0, 1.0);
    info.unitId = unitId;
    info.flags = static_cast<int32_t>(vstFlags);
    precision = 4;

    setNormalized(defaultValue);
    mValue = ParamValue(static_cast<float>(getNormalized()));
}

VstParam::VstParam(ParamId id, const ParamDescriptor& descriptor, ParameterNotifier* notifier)
    : VstParam(id, descriptor.mIsDiscrete != 0, descriptor.mDisplayName, GetHostUnit(descriptor.mUnit),
               descriptor.GetDefaultFloat(), descriptor.mVstFlags, &descriptor.GetItemList().mItems,
               Steinberg::Vst::kRootUnitId, descriptor.mMapping, notifier)
{
}

bool VstParam::setNormalized(SdkValue value)
{
    if (std::isnan(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    if (value == valueNormalized)
        return false;
    valueNormalized = value;
    changed();
    return true;
}

SdkValue VstParam::toPlain(SdkValue valueNormalized) const
{
    if (IsDiscrete())
    {
        const auto n = static_cast<int>(GetNbValueStrings());
        if (n <= 0)
            return 0.0;
        int index = static_cast<int>(static_cast<float>(n) * static_cast<float>(valueNormalized));
        index = std::max(std::min(index, n - 1), 0);
        return index;
    }
    return mMapping.NormalizedToValue(static_cast<float>(valueNormalized));
}

SdkValue VstParam::toNormalized(SdkValue plainValue) const
{
    if (IsDiscrete())
    {
        const auto steps = static_cast<int64_t>(GetNbValueStrings()) - 1;
        if (steps <= 0)
            return 0.0;
        return static_cast<double>(static_cast<int64_t>(plainValue)) / static_cast<double>(steps);
    }
    return mMapping.ValueToNormalized(static_cast<float>(plainValue));
}

std::string VstParam::GetValueText(double valueNormalized) const
{
    const SdkValue plain = toPlain(valueNormalized);
    if (IsDiscrete())
    {
        const auto index = static_cast<size_t>(plain);
        return index < GetNbValueStrings() ? GetValueStrings()[index] : std::string();
    }
    return NumberText::FormatFixed(plain, PrecisionForText(plain));
}

void VstParam::toString(SdkValue valueNormalized, String128 string) const
{
    CopyToSdk(GetValueText(valueNormalized), string);
}

bool VstParam::fromString(const TChar* string, SdkValue& valueNormalized) const
{
    if (string == nullptr)
        return false;
    std::string text = SdkTextToUtf8(string);
    if (!IsDiscrete())
    {
        const auto number = NumberText::ParseDoublePrefix(text.c_str());
        if (!number || std::isnan(number->first))
            return false;
        valueNormalized = toNormalized(number->first);
        return true;
    }

    if (text.empty())
        return false;
    const auto steps = static_cast<int64_t>(info.stepCount);
    const auto& items = GetValueStrings();
    for (int64_t index = 0; index <= steps && static_cast<size_t>(index) < items.size(); ++index)
    {
        if (items[static_cast<size_t>(index)] == text)
        {
            valueNormalized = toNormalized(static_cast<double>(index));
            return true;
        }
    }

    if (text.size() > static_cast<size_t>(kMaxTextLength))
        text.resize(kMaxTextLength);
    size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos == text.size())
        return false;
    int64_t number = 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-')
        negative = text[pos++] == '-';
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    {
        number = number * 10 + (text[pos] - '0');
        if (number > steps)
            return false;
        ++pos;
    }
    if (negative && number != 0)
        return false; // an item position is never negative
    valueNormalized = toNormalized(static_cast<double>(number));
    return true;
}

void VstParam::SetTitle(const std::string& title)
{
    const std::string newTitle = title.empty() ? "Undefined" : title;
    BaseParameter::SetTitle(newTitle);
    CopyToSdk(newTitle, info.title);
    CopyToSdk(newTitle, info.shortTitle);
}

void VstParam::OnValueChanged(const ParamValue& value, int origin)
{
    const float normalized = value.IsFloat() ? value.GetFloat() : 0.0f;
    if (origin > OriginCode(ChangeOrigin::kSilent))
        setNormalized(normalized);
    else
        valueNormalized = normalized;
}

} // namespace Quenmar::WrapperLib

#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/ParamNumberText.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;

// Discrete parameters with many regular values (1 to 128, 0 to 10 by 0.5...)
// generate their items from one element. Each range generated on its own is
// kept under a key made from its bounds, so every later parameter with the
// same range shares the same list.

namespace
{
double Evaluate(const xml_tools::Attribute* attribute, ContentParseContext& context)
{
    return ArithmeticExpression::Evaluate(ValueOf(attribute), context.mArithmeticConstants);
}

/// An expression truncated to a 32-bit integer; a value beyond is a mistake of the file.
int32_t EvaluateInt(const xml_tools::Attribute* attribute, const std::string& name,
                    ContentParseContext& context)
{
    const double value = std::trunc(Evaluate(attribute, context));
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        QUENMAR_THROW(name + ": '" + std::string(attribute->name(), attribute->name_size()) +
                      "' out of range: " + ValueOf(attribute));
    return static_cast<int32_t>(value);
}

/// The leading decimal digits of a text (with an optional sign), as an integer.
int32_t LeadingInt(const std::string& text)
{
    const auto number = NumberText::ParseDoublePrefix(text.c_str());
    if (!number)
        return 0;
    const double value = std::trunc(number->first);
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}
} // namespace

const ItemList* ContentLoader::GetPrecomputedFromToList(ItemList* target, const xml_tools::Node* element,
                                                        const std::string& name, ContentParseContext& context,
                                                        int32_t& counter)
{
    const xml_tools::Attribute* from = FindAttribute(element, "from");
    const xml_tools::Attribute* to = FindAttribute(element, "to");
    const xml_tools::Attribute* nb = FindAttribute(element, "nb");
    const xml_tools::Attribute* step = FindAttribute(element, "step");
    const xml_tools::Attribute* textAttribute = FindAttribute(element, "text");
    const xml_tools::Attribute* firstValue = FindAttribute(element, "first-processor-value");
    if (from == nullptr)
        QUENMAR_THROW("Internal error in GetPrecomputedFromToList.");
    const std::string text = textAttribute != nullptr ? ValueOf(textAttribute) : std::string();

    int32_t fromInt = 0;
    int32_t toInt = 0;
    float fromFloat = 0.0f;
    double stepValue = 1.0;
    uint64_t count = 0;
    bool integerMode = true;
    std::string key;
    if (to != nullptr)
    {
        if (nb != nullptr)
            QUENMAR_THROW(name + ": 'to' and 'nb' are mutually exclusive.");
        if (step != nullptr)
            QUENMAR_THROW(name + ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
        fromInt = EvaluateInt(from, name, context);
        toInt = EvaluateInt(to, name, context);
        count = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(toInt) - fromInt)) + 1;
        key = "__From" + std::to_string(fromInt) + "_To" + std::to_string(toInt);
    }
    else if (nb != nullptr)
    {
        const double fromValue = Evaluate(from, context);
        fromFloat = static_cast<float>(fromValue);
        if (step != nullptr)
            stepValue = Evaluate(step, context);
        const double nbValue = std::trunc(Evaluate(nb, context));
        // A negative count would wrap to a huge one: refuse it, and any count
        // no parameter could use.
        if (!(nbValue >= 0.0))
            QUENMAR_THROW(name + ": 'nb' can't be negative: " + ValueOf(nb));
        count = static_cast<uint64_t>(std::min(nbValue, 1e19));
        if (!std::isfinite(fromFloat) || !std::isfinite(stepValue))
            QUENMAR_THROW(name + ": 'from' and 'step' must be finite numbers.");
        integerMode = fromFloat == std::floor(fromFloat) && stepValue == std::floor(stepValue);
        if (integerMode)
            key = "__From" + std::to_string(static_cast<int64_t>(fromFloat)) + "_Step" +
                  std::to_string(static_cast<int64_t>(stepValue)) + "_Nb" + std::to_string(count);
        else
            key = "__From" + NumberText::FormatFixed(fromFloat, kFixedDecimals) + "_Step" +
                  NumberText::FormatFixed(stepValue, kFixedDecimals) + "_Nb" + std::to_string(count);
    }
    else
    {
        QUENMAR_THROW(name + ": 'from' requires 'to' or 'nb'.");
    }
    if (count > kMaxGeneratedItems)
        QUENMAR_THROW(name + ": a generated range can't have more than " +
                      std::to_string(kMaxGeneratedItems) + " items (" + std::to_string(count) + " asked)");
    if (!text.empty())
        key += "_" + text;

    auto stored = context.mItemLists.find(key);
    if (stored != context.mItemLists.end())
    {
        const ItemList& list = *stored->second;
        if (target == nullptr)
        {
            if (!list.mProcessorValues.empty())
                counter = list.mProcessorValues.back() + 1;
            return &list;
        }
        target->Append(list);
        if (!target->mProcessorValues.empty())
            counter = target->mProcessorValues.back() + 1;
        return target;
    }

    if (target == nullptr)
    {
        if (context.mDescriptions == nullptr)
            QUENMAR_THROW(name + ": item lists need the instrument's descriptions");
        target = &context.mDescriptions->AddItemList();
        context.mItemLists[key] = target;
    }
    int32_t value = firstValue != nullptr ? LeadingInt(ValueOf(firstValue)) : counter;
    target->mItems.reserve(target->mItems.size() + count);
    target->mProcessorValues.reserve(target->mProcessorValues.size() + count);
    if (to != nullptr)
    {
        const int64_t direction = fromInt <= toInt ? 1 : -1;
        for (int64_t j = fromInt;; j += direction)
        {
            target->AddItem(text + std::to_string(j), value++);
            if (j == toInt)
                break;
        }
    }
    else
    {
        double accumulator = fromFloat;
        for (uint64_t i = 0; i < count; ++i)
        {
            const float shown =
                integerMode ? static_cast<float>(std::trunc(accumulator)) : static_cast<float>(accumulator);
            target->AddItem(text + NumberText::FormatGeneral(shown), value++);
            accumulator += stepValue;
        }
    }
    counter = value;
    return target;
}

} // namespace Quenmar::WrapperLib

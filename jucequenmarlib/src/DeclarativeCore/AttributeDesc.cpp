#include "DeclarativeCore/AttributeDesc.h"

namespace Quenmar::JuceQuenmarLib
{

AttributeDesc::AttributeDesc(AttributeValue defaultValue, Getter getter, Setter setter, Parser parser,
                             int flags)
    : mType(defaultValue.GetType()), mDefaultValue(std::move(defaultValue)), mGetter(std::move(getter)),
      mSetter(std::move(setter)), mParser(std::move(parser)), mFlags(flags)
{
}

AttributeDesc::AttributeDesc(const AttributeValue& constant)
    : AttributeDesc(
          constant, [constant](const AttributesHolder&) { return constant; },
          [](AttributesHolder&, const AttributeValue&) {}, {}, kReadOnly | kNotCopied)
{
}

} // namespace Quenmar::JuceQuenmarLib

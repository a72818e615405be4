#pragma once

#include <functional>
#include <string>

#include "DeclarativeCore/AttributeValue.h"

namespace Quenmar::JuceQuenmarLib
{

class AttributesHolder;
class AttributeTable;

/// One row of an attribute table: the attribute's kind, its documented
/// default, how to read and write it on a holder, an optional parser of its
/// XML text and its flags.
///
/// Getters never consult the default: each computes the effective value
/// itself (for drawables: own value, else the parent's, else a built-in one).
struct AttributeDesc
{
    using Getter = std::function<AttributeValue(const AttributesHolder&)>;
    using Setter = std::function<void(AttributesHolder&, const AttributeValue&)>;
    /// (attribute text, owner's name for messages) -> the value for the setter.
    using Parser = std::function<AttributeValue(const std::string& text, const std::string& ownerName)>;

    enum Flags : int
    {
        kNoFlags = 0,
        /// The attribute-setting slots refuse the row.
        kReadOnly = 1,
        /// AttributesHolder::CopyAttributes skips the row.
        kNotCopied = 2,
    };

    /// A row whose kind follows the default's alternative.
    AttributeDesc(AttributeValue defaultValue, Getter getter, Setter setter, Parser parser = {},
                  int flags = kNoFlags);

    /// A constant row: reads back the value from any holder, ignores writes,
    /// and is read only and not copied. Used for fixed attributes such as a
    /// composed class's type key (a reference to a static string).
    explicit AttributeDesc(const AttributeValue& constant);

    /// Adds to a table under construction a string row that stores an image
    /// path of a widget (SmartComponent) under the row's own name. Provided
    /// by the widget library.
    static void MakeStringAttribute(AttributeTable& table, const std::string& name);

    AttributeType mType;
    AttributeValue mDefaultValue;
    Getter mGetter;
    Setter mSetter;
    Parser mParser;
    int mFlags;
};

} // namespace Quenmar::JuceQuenmarLib

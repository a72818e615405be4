#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <tsl/robin_map.h>

#include "DeclarativeCore/AttributeDesc.h"
#include "stlutils/Fnv1a.h"

namespace Quenmar::JuceQuenmarLib
{

/// How a forwarding row reaches a part (a drawable's background fill, a
/// widget's hover drawable...) inside the holder it is called on.
class PartAccessor
{
public:
    using Read = std::function<const AttributesHolder&(const AttributesHolder&)>;
    using Write = std::function<AttributesHolder&(AttributesHolder&)>;

    PartAccessor(Read read, Write write) : mRead(std::move(read)), mWrite(std::move(write)) {}

    /// A part that is a data member of Holder.
    template <class Holder, class Part> static PartAccessor Member(Part Holder::*member)
    {
        static_assert(std::is_base_of_v<AttributesHolder, Part>, "a part must be an AttributesHolder");
        return PartAccessor([member](const AttributesHolder& holder) -> const AttributesHolder&
                            { return static_cast<const Holder&>(holder).*member; },
                            [member](AttributesHolder& holder) -> AttributesHolder&
                            { return static_cast<Holder&>(holder).*member; });
    }

    const AttributesHolder& operator()(const AttributesHolder& holder) const { return mRead(holder); }
    AttributesHolder& operator()(AttributesHolder& holder) const { return mWrite(holder); }

private:
    Read mRead;
    Write mWrite;
};

/// The static table of named, typed attributes of one class (one per class,
/// shared by all its instances). A class builds it once, on first use, by
/// copying its base's table, merging its parts' tables under prefixes and
/// adding its own rows; afterwards it never changes and may be read from any
/// thread (the getters and setters themselves run on the message thread).
///
/// Rows keep their first insertion order for iteration; a name added again
/// replaces its row in place. Names are case-sensitive; a lookup by string
/// view allocates nothing.
class AttributeTable
{
public:
    struct Row
    {
        std::string mName;
        AttributeDesc mDesc;
    };

    explicit AttributeTable(std::string name) : mName(std::move(name)) {}
    /// A new table named name that starts with all the rows of base.
    AttributeTable(std::string name, const AttributeTable& base);

    const std::string& GetName() const { return mName; }
    std::size_t GetSize() const { return mRows.size(); }
    std::vector<Row>::const_iterator begin() const { return mRows.begin(); }
    std::vector<Row>::const_iterator end() const { return mRows.end(); }

    /// The row of that name, or null.
    const AttributeDesc* Find(std::string_view name) const;

    /// Inserts the row, or replaces the whole row of that name.
    AttributeTable& Add(std::string_view name, AttributeDesc desc);

    /// For every row of partTable, a row named prefix + its name, with the
    /// same kind, default, parser and flags, whose getter and setter reach the
    /// part of the holder through partOf and call the part's own row of that
    /// name (looked up in the part's own table at every call). An empty prefix
    /// merges the names unchanged.
    AttributeTable& AddPart(std::string_view prefix, const PartAccessor& partOf,
                            const AttributeTable& partTable);

    // ---- Rows bound to a data member of a widget --------------------------
    // Widget is the class that holds the member; it must derive from
    // AttributesHolder and have repaint() (a juce::Component). The getter
    // returns the member (a string as a reference to it); the setter converts
    // the value with the checked conversion of its kind, and only when the
    // result differs stores it and repaints the widget. A value of the wrong
    // kind fails in the conversion before anything is stored.

    template <class Widget>
    AttributeTable& AddMember(std::string_view name, bool Widget::*member, bool defaultValue);
    template <class Widget>
    AttributeTable& AddMember(std::string_view name, int Widget::*member, int defaultValue);
    template <class Widget>
    AttributeTable& AddMember(std::string_view name, juce::Colour Widget::*member, juce::Colour defaultValue);
    template <class Widget>
    AttributeTable& AddMember(std::string_view name, std::string Widget::*member, std::string defaultValue);

    // ---- Rows bound to a const getter and a setter of a widget ------------
    // Kinds: bool, juce::Colour, std::string (the getter may return a
    // reference, which the row then passes on as a reference; the setter may
    // take a std::string_view) and float (read as a double, written through
    // ToFloatChecked). The setter is called with every value: the widget's
    // own setter decides whether to repaint.

    template <class Widget, class Result, class Argument, class Default>
    AttributeTable& AddAccessors(std::string_view name, Result (Widget::*getter)() const,
                                 void (Widget::*setter)(Argument), Default defaultValue);

private:
    struct NameEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    template <class Widget, class Value, class Convert>
    AttributeTable& AddMemberRow(std::string_view name, Value Widget::*member, AttributeValue defaultValue,
                                 Convert convert);

    std::string mName;
    std::vector<Row> mRows;
    tsl::robin_map<std::string, std::size_t, Fnv1aHash, NameEqual> mIndex;
};

// ---- Template members --------------------------------------------------------

template <class Widget, class Value, class Convert>
AttributeTable& AttributeTable::AddMemberRow(std::string_view name, Value Widget::*member,
                                             AttributeValue defaultValue, Convert convert)
{
    static_assert(std::is_base_of_v<AttributesHolder, Widget>, "the widget must be an AttributesHolder");
    auto getter = [member](const AttributesHolder& holder) -> AttributeValue
    {
        const Value& value = static_cast<const Widget&>(holder).*member;
        if constexpr (std::is_same_v<Value, std::string>)
            return AttributeValue(std::cref(value));
        else if constexpr (std::is_same_v<Value, int>)
            return AttributeValue(static_cast<std::int64_t>(value));
        else
            return AttributeValue(value);
    };
    auto setter = [member, convert](AttributesHolder& holder, const AttributeValue& value)
    {
        Widget& widget = static_cast<Widget&>(holder);
        decltype(auto) converted = convert(value);
        if (widget.*member == converted)
            return;
        widget.*member = converted;
        widget.repaint();
    };
    return Add(name, AttributeDesc(std::move(defaultValue), getter, setter));
}

template <class Widget>
AttributeTable& AttributeTable::AddMember(std::string_view name, bool Widget::*member, bool defaultValue)
{
    return AddMemberRow(name, member, defaultValue,
                        [](const AttributeValue& value) { return value.AsBool(); });
}

template <class Widget>
AttributeTable& AttributeTable::AddMember(std::string_view name, int Widget::*member, int defaultValue)
{
    return AddMemberRow(name, member, static_cast<std::int64_t>(defaultValue),
                        [](const AttributeValue& value) { return value.ToIntChecked(); });
}

template <class Widget>
AttributeTable& AttributeTable::AddMember(std::string_view name, juce::Colour Widget::*member,
                                          juce::Colour defaultValue)
{
    return AddMemberRow(name, member, defaultValue,
                        [](const AttributeValue& value) { return value.AsColour(); });
}

template <class Widget>
AttributeTable& AttributeTable::AddMember(std::string_view name, std::string Widget::*member,
                                          std::string defaultValue)
{
    return AddMemberRow(name, member, std::move(defaultValue),
                        [](const AttributeValue& value) -> const std::string& { return value.AsString(); });
}

template <class Widget, class Result, class Argument, class Default>
AttributeTable& AttributeTable::AddAccessors(std::string_view name, Result (Widget::*getter)() const,
                                             void (Widget::*setter)(Argument), Default defaultValue)
{
    static_assert(std::is_base_of_v<AttributesHolder, Widget>, "the widget must be an AttributesHolder");
    using Value = std::decay_t<Result>;
    using Parameter = std::decay_t<Argument>;
    static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, juce::Colour> ||
                      std::is_same_v<Value, std::string> || std::is_same_v<Value, float>,
                  "accessor rows are bool, colour, string or float");

    auto read = [getter](const AttributesHolder& holder) -> AttributeValue
    {
        const Widget& widget = static_cast<const Widget&>(holder);
        if constexpr (std::is_same_v<Value, std::string> && std::is_reference_v<Result>)
            return AttributeValue(std::cref((widget.*getter)()));
        else
            return AttributeValue((widget.*getter)());
    };
    auto write = [setter](AttributesHolder& holder, const AttributeValue& value)
    {
        Widget& widget = static_cast<Widget&>(holder);
        if constexpr (std::is_same_v<Value, bool>)
            (widget.*setter)(value.AsBool());
        else if constexpr (std::is_same_v<Value, juce::Colour>)
            (widget.*setter)(value.AsColour());
        else if constexpr (std::is_same_v<Value, float>)
            (widget.*setter)(value.ToFloatChecked());
        else if constexpr (std::is_same_v<Parameter, std::string_view>)
            (widget.*setter)(value.AsStringView());
        else
            (widget.*setter)(value.AsString());
    };
    return Add(name, AttributeDesc(AttributeValue(static_cast<Value>(defaultValue)), read, write));
}

} // namespace Quenmar::JuceQuenmarLib

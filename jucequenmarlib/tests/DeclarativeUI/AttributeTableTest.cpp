#include "DeclarativeCore/AttributesHolder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AttributeTestHolders.h"

namespace
{

using namespace Quenmar::Testing;
using Quenmar::JuceQuenmarLib::AttributeType;

std::string NotFound(const AttributesHolder& holder, const std::string& name)
{
    try
    {
        holder.GetAttribute(name);
    }
    catch (const std::out_of_range& error)
    {
        return error.what();
    }
    return "found";
}

TEST(AttributeTableTest, PrefixedPartRowsReachTheirPart)
{
    Composite composite;
    composite.SetAttribute("bg-color", juce::Colours::orange);
    EXPECT_EQ(juce::Colours::orange, composite.mBackground.GetColour());
    EXPECT_EQ(1, composite.mBackground.mColourWrites) << "the part's own setter ran";
    EXPECT_EQ(0, composite.mForeground.mColourWrites);
    EXPECT_EQ(juce::Colours::orange, composite.GetAttribute("bg-color").AsColour());

    composite.SetAttribute("bg-visible", false);
    EXPECT_FALSE(composite.mBackground.mVisible);
    EXPECT_TRUE(composite.mForeground.mVisible);
}

TEST(AttributeTableTest, ForwardingUsesThePartsOwnTableAtEveryCall)
{
    Composite composite;
    composite.mForeground.SetColour(juce::Colour(0xFF000000));
    EXPECT_EQ(juce::Colour(0xFFFFFFFF), composite.GetAttribute("fg-color").AsColour());
}

TEST(AttributeTableTest, NamesOutsideTheirPrefixAreUnknown)
{
    Composite composite;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"color", "attribute color not found."},
        {"visible", "attribute visible not found."},
        {"BG-color", "attribute BG-color not found."},
        {"bg-Color", "attribute bg-Color not found."},
        {"", "attribute  not found."},
        {"bg-color", "found"},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(message, NotFound(composite, name)) << name;
    EXPECT_THROW(composite.SetAttribute("color", juce::Colours::red), std::out_of_range);
}

TEST(AttributeTableTest, OwnRowsReplaceMergedOnes)
{
    Composite composite;
    composite.SetAttribute("text", "own");
    EXPECT_EQ("own", composite.mOwnText);
    EXPECT_EQ("", composite.mText.mText);
    composite.SetAttribute("text-rotate", 90.0);
    EXPECT_EQ(90.0, composite.mText.mRotation);

    const AttributeTable& table = composite.GetAttributeTable();
    std::vector<std::string> names;
    for (const AttributeTable::Row& row : table)
        names.push_back(row.mName);
    const std::vector<std::string> expected = {"bg-color", "bg-visible",  "fg-color", "fg-visible",
                                               "text",     "text-rotate", "title"};
    EXPECT_EQ(expected, names) << "a replaced row keeps its first place";
}

TEST(AttributeTableTest, MergedRowsKeepKindDefaultParserAndFlags)
{
    const AttributeTable& table = Composite().GetAttributeTable();
    const AttributeDesc* rotate = table.Find("text-rotate");
    ASSERT_NE(nullptr, rotate);
    EXPECT_EQ(AttributeType::Double, rotate->mType);
    EXPECT_EQ(0.0, rotate->mDefaultValue.AsDouble());
    ASSERT_TRUE(rotate->mParser);
    EXPECT_EQ(5u, rotate->mParser("12345", "owner").AsUInt64());
    EXPECT_EQ(AttributeType::Colour, table.Find("fg-color")->mType);
    EXPECT_EQ(AttributeDesc::kNotCopied, table.Find("title")->mFlags);
    EXPECT_EQ(table.Find("bg-color"), &AttributesHolder::FindAttribute(table, "bg-color"))
        << "two lookups give the same row";
}

TEST(AttributeTableTest, CopyingATableKeepsRowsUnderANewName)
{
    const AttributeTable& base = FillPart().GetAttributeTable();
    AttributeTable extended("extended", base);
    extended.Add("extra", AttributeDesc(AttributeValue(7)));
    EXPECT_EQ("extended", extended.GetName());
    EXPECT_EQ(3u, extended.GetSize());
    EXPECT_EQ(2u, base.GetSize());
    EXPECT_NE(nullptr, extended.Find("color"));
}

TEST(AttributeTableTest, ConstantRowsReadBackAndIgnoreWrites)
{
    static const std::string kTypeKey = "knob";
    AttributeTable table("constant");
    table.Add("type", AttributeDesc(AttributeValue(std::cref(kTypeKey))));
    const AttributeDesc& type = AttributesHolder::FindAttribute(table, "type");
    EXPECT_EQ(AttributeDesc::kReadOnly | AttributeDesc::kNotCopied, type.mFlags);
    EXPECT_EQ(AttributeType::String, type.mType);
    FillPart anyHolder;
    type.mSetter(anyHolder, AttributeValue("slider"));
    EXPECT_EQ("knob", type.mGetter(anyHolder).AsString());
    EXPECT_EQ(&kTypeKey, &type.mGetter(Composite()).AsString());
}

TEST(AttributeTableTest, CopyWithinAClassSkipsTitleAndEqualValues)
{
    Composite source;
    source.mTitle = "source";
    source.mBackground.SetColour(juce::Colours::blue);
    source.mForeground.SetColour(juce::Colours::green);
    source.mOwnText = "label";
    Composite destination;
    destination.mTitle = "destination";
    destination.mForeground.SetColour(juce::Colours::green);
    const int foregroundWrites = destination.mForeground.mColourWrites;

    destination.CopyAttributes(source);
    EXPECT_EQ("destination", destination.mTitle);
    EXPECT_EQ(juce::Colours::blue, destination.mBackground.GetColour());
    EXPECT_EQ(foregroundWrites, destination.mForeground.mColourWrites) << "an equal value is not set again";
    EXPECT_EQ("label", destination.mOwnText);

    const int backgroundWrites = destination.mBackground.mColourWrites;
    destination.CopyAttributes(source);
    EXPECT_EQ(backgroundWrites, destination.mBackground.mColourWrites);
}

/// Another class sharing "bg-color" and "text" with the composite, with a
/// "bg-visible" of another kind, and with its own "title" that is copyable.
class Other : public AttributesHolder
{
public:
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("other");
            built.AddPart("bg-", PartAccessor::Member(&Other::mFill), FillPart().GetAttributeTable());
            built.Add("bg-visible",
                      AttributeDesc(
                          std::string("yes"),
                          [](const AttributesHolder& h)
                          { return AttributeValue(std::cref(static_cast<const Other&>(h).mVisible)); },
                          [](AttributesHolder& h, const AttributeValue& v)
                          { static_cast<Other&>(h).mVisible = v.AsString(); }));
            built.Add("title", AttributeDesc(
                                   std::string(),
                                   [](const AttributesHolder& h)
                                   { return AttributeValue(std::cref(static_cast<const Other&>(h).mTitle)); },
                                   [](AttributesHolder& h, const AttributeValue& v)
                                   { static_cast<Other&>(h).mTitle = v.AsString(); }));
            return built;
        }();
        return table;
    }

    FillPart mFill;
    std::string mVisible = "yes";
    std::string mTitle;
};

TEST(AttributeTableTest, CopyBetweenClassesTakesSharedNamesOfTheSameKind)
{
    Composite source;
    source.mBackground.SetColour(juce::Colours::purple);
    source.mBackground.mVisible = false;
    source.mTitle = "composite";
    Other destination;
    destination.CopyAttributes(source);
    EXPECT_EQ(juce::Colours::purple, destination.mFill.GetColour());
    EXPECT_EQ("yes", destination.mVisible) << "a same-named row of another kind is skipped";
    EXPECT_EQ("composite", destination.mTitle) << "the destination's copyable title takes the source's";

    Composite back;
    back.mTitle = "kept";
    Other titled;
    titled.mTitle = "other";
    back.CopyAttributes(titled);
    EXPECT_EQ("kept", back.mTitle) << "the destination's not-copied title is never written";
}

/// A class whose table fails to build the first time it is asked for.
class FlakyHolder : public AttributesHolder
{
public:
    static inline int sBuilds = 0;
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            if (++sBuilds == 1)
                throw std::runtime_error("first build fails");
            AttributeTable built("flaky");
            built.Add("answer", AttributeDesc(AttributeValue(42)));
            return built;
        }();
        return table;
    }
};

TEST(AttributeTableTest, AFailedBuildIsRetriedOnTheNextCall)
{
    FlakyHolder holder;
    EXPECT_THROW(holder.GetAttributeTable(), std::runtime_error);
    EXPECT_EQ(42, holder.GetAttribute("answer").AsInt64());
    EXPECT_EQ(&holder.GetAttributeTable(), &FlakyHolder().GetAttributeTable());
    EXPECT_EQ(2, FlakyHolder::sBuilds);
}

} // namespace

#include "DeclarativeCore/AttributesHolder.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

using Quenmar::JuceQuenmarLib::AttributesHolder;
using Quenmar::JuceQuenmarLib::AttributeTable;
using Quenmar::JuceQuenmarLib::AttributeType;
using Quenmar::JuceQuenmarLib::AttributeValue;

/// A widget whose attributes are bound to its members and accessors; it
/// counts its repaints (the rows call the widget's own repaint()).
class Widget : public juce::Component, public AttributesHolder
{
public:
    void repaint()
    {
        ++mRepaints;
        juce::Component::repaint();
    }

    bool IsLatched() const { return mLatched; }
    void SetLatched(bool latched) { mLatched = latched; }
    juce::Colour GetTint() const { return mTint; }
    void SetTint(const juce::Colour& tint) { mTint = tint; }
    const std::string& GetLabel() const { return mLabel; }
    void SetLabel(std::string_view label) { mLabel = std::string(label); }
    std::string GetSuffix() const { return mSuffix; }
    void SetSuffix(const std::string& suffix) { mSuffix = suffix; }
    float GetGain() const { return mGain; }
    void SetGain(float gain) { mGain = gain; }

    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("widget");
            built.AddMember("toggle", &Widget::mToggle, false)
                .AddMember("steps", &Widget::mSteps, 4)
                .AddMember("on-color", &Widget::mOnColour, juce::Colours::white)
                .AddMember("caption", &Widget::mCaption, "none")
                .AddAccessors("latched", &Widget::IsLatched, &Widget::SetLatched, false)
                .AddAccessors("tint", &Widget::GetTint, &Widget::SetTint, juce::Colours::black)
                .AddAccessors("label", &Widget::GetLabel, &Widget::SetLabel, "")
                .AddAccessors("suffix", &Widget::GetSuffix, &Widget::SetSuffix, "s")
                .AddAccessors("gain", &Widget::GetGain, &Widget::SetGain, 0.5f);
            return built;
        }();
        return table;
    }

    bool mToggle = false;
    int mSteps = 4;
    juce::Colour mOnColour = juce::Colours::white;
    std::string mCaption = "none";
    bool mLatched = false;
    juce::Colour mTint;
    std::string mLabel;
    std::string mSuffix;
    float mGain = 0.5f;
    int mRepaints = 0;
};

TEST(MemberBoundAttributesTest, KindsAndDefaultsFollowTheDefault)
{
    const AttributeTable& table = Widget().GetAttributeTable();
    struct Case
    {
        const char* mName;
        AttributeType mType;
        AttributeValue mDefault;
    };
    const std::vector<Case> cases = {
        {"toggle", AttributeType::Bool, false},
        {"steps", AttributeType::Int64, 4},
        {"on-color", AttributeType::Colour, juce::Colours::white},
        {"caption", AttributeType::String, "none"},
        {"latched", AttributeType::Bool, false},
        {"tint", AttributeType::Colour, juce::Colours::black},
        {"label", AttributeType::String, ""},
        {"suffix", AttributeType::String, "s"},
        {"gain", AttributeType::Double, 0.5},
    };
    for (const Case& c : cases)
    {
        const auto& desc = AttributesHolder::FindAttribute(table, c.mName);
        EXPECT_EQ(c.mType, desc.mType) << c.mName;
        EXPECT_TRUE(desc.mDefaultValue == c.mDefault) << c.mName;
    }
}

TEST(MemberBoundAttributesTest, MemberRowsStoreAndRepaintOnlyOnChange)
{
    Widget widget;
    struct Case
    {
        const char* mName;
        AttributeValue mValue;
        int mRepaintsAfter;
    };
    const std::vector<Case> cases = {
        {"toggle", true, 1},
        {"toggle", true, 1},
        {"toggle", 0, 2},
        {"steps", 9.7, 3},
        {"steps", 9, 3},
        {"on-color", juce::Colours::white, 3},
        {"on-color", juce::Colours::red, 4},
        {"caption", "none", 4},
        {"caption", "gain", 5},
    };
    for (const Case& c : cases)
    {
        widget.SetAttribute(c.mName, c.mValue);
        EXPECT_EQ(c.mRepaintsAfter, widget.mRepaints) << c.mName << " " << c.mValue.Render();
    }
    EXPECT_FALSE(widget.mToggle);
    EXPECT_EQ(9, widget.mSteps);
    EXPECT_EQ(juce::Colours::red, widget.mOnColour);
    EXPECT_EQ("gain", widget.mCaption);
}

TEST(MemberBoundAttributesTest, MemberRowsReadTheMembers)
{
    Widget widget;
    widget.mSteps = -12;
    widget.mCaption = "cut";
    const AttributeValue steps = widget.GetAttribute("steps");
    EXPECT_EQ(AttributeValue::kInt64, steps.GetIndex());
    EXPECT_EQ(-12, steps.AsInt64());
    const AttributeValue caption = widget.GetAttribute("caption");
    EXPECT_EQ(AttributeValue::kStringReference, caption.GetIndex());
    EXPECT_EQ(&widget.mCaption, &caption.AsString());
    EXPECT_EQ(AttributeValue::kColour, widget.GetAttribute("on-color").GetIndex());
}

TEST(MemberBoundAttributesTest, WrongKindsFailBeforeAnythingIsStored)
{
    Widget widget;
    EXPECT_THROW(widget.SetAttribute("toggle", "yes"), std::invalid_argument);
    EXPECT_THROW(widget.SetAttribute("steps", std::int64_t(1) << 40), std::out_of_range);
    EXPECT_THROW(widget.SetAttribute("on-color", 0xFF00FF00u), std::invalid_argument);
    EXPECT_THROW(widget.SetAttribute("caption", 3), std::invalid_argument);
    EXPECT_THROW(widget.SetAttribute("gain", 1e40), std::out_of_range);
    EXPECT_THROW(widget.SetAttribute("label", juce::Colours::red), std::invalid_argument);
    EXPECT_FALSE(widget.mToggle);
    EXPECT_EQ(4, widget.mSteps);
    EXPECT_EQ(juce::Colours::white, widget.mOnColour);
    EXPECT_EQ("none", widget.mCaption);
    EXPECT_EQ(0.5f, widget.mGain);
    EXPECT_EQ(0, widget.mRepaints);
}

TEST(MemberBoundAttributesTest, AccessorRowsCallTheAccessorsWithoutRepainting)
{
    Widget widget;
    widget.SetAttribute("latched", 1);
    widget.SetAttribute("tint", juce::Colour(0x80102030));
    widget.SetAttribute("label", "cutoff");
    widget.SetAttribute("suffix", "Hz");
    widget.SetAttribute("gain", 2);
    EXPECT_TRUE(widget.mLatched);
    EXPECT_EQ(juce::Colour(0x80102030), widget.mTint);
    EXPECT_EQ("cutoff", widget.mLabel);
    EXPECT_EQ("Hz", widget.mSuffix);
    EXPECT_EQ(2.0f, widget.mGain);
    EXPECT_EQ(0, widget.mRepaints);

    EXPECT_TRUE(widget.GetAttribute("latched").AsBool());
    EXPECT_EQ(&widget.mLabel, &widget.GetAttribute("label").AsString())
        << "a returned reference is passed on";
    const AttributeValue suffix = widget.GetAttribute("suffix");
    EXPECT_EQ(AttributeValue::kString, suffix.GetIndex()) << "a returned copy is owned";
    EXPECT_EQ("Hz", suffix.AsString());
    const AttributeValue gain = widget.GetAttribute("gain");
    EXPECT_EQ(AttributeValue::kDouble, gain.GetIndex());
    EXPECT_EQ(2.0, gain.AsDouble());
}

} // namespace

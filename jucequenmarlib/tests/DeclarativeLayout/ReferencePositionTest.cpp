#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeUI/Layout/ReferencePosition.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using DeclarativeUI::ComponentScales;
using DeclarativeUI::SmartComponent;
using JuceQuenmarLib::Testing::XmlText;
using Quenmar::Testing::ThrownMessage;

TEST(ReferencePositionAlignment, TextsGiveTheseCodes)
{
    const struct
    {
        const char* mText;
        int mCode;
    } cases[] = {{"0", 128},   {"C", 0},     {"CC", 0},   {"TOC", 1},  {"CLO", 8},  {"LOTI", 10},
                 {"TILO", 10}, {"TX", 2},    {"BO", 3},   {"BI", 4},   {"LI", 16},  {"RI", 24},
                 {"RO", 32},   {"BOLI", 19}, {"TOTI", 3}, {"ROC", 32}, {"LOCX", 8}, {"TORIxyz", 25}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mCode, ReferencePosition::ParseAlignment(c.mText)) << c.mText;
    const struct
    {
        const char* mText;
        const char* mMessage;
    } failures[] = {
        {"T", "bad alignment syntax for reference position: \"T\""},
        {"TOL", "bad alignment syntax for reference position: \"TOL\""},
        {"", "bad alignment syntax for reference position: \"\""},
        {"XO", "bad alignment syntax for reference position: \"XO\""},
        {"TOXI", "bad alignment syntax for reference position: \"XI\""},
    };
    for (const auto& f : failures)
        EXPECT_EQ(f.mMessage, ThrownMessage([&] { ReferencePosition::ParseAlignment(f.mText); })) << f.mText;
}

/// A parent 400 by 300 holding a panel at (100, 50) with the reference at
/// (20, 40, 60, 20) inside it, and the floating component 40 by 30.
class ReferencePositionTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    ReferencePositionTest()
    {
        mParent = Make("parent", {0, 0, 400, 300});
        SmartComponent& panel = AddChild(*mParent, "panel", {100, 50, 200, 200});
        mReference = &AddChild(panel, "ref", {20, 40, 60, 20});
        mFloating = &AddChild(*mParent, "floating", {0, 0, 40, 30});
        mParent->SetComponentScales(&mScales);
    }

    ReferencePosition Positioned(int alignment, int padding = 0)
    {
        ReferencePosition position;
        position.mReferenceNames = {"ref"};
        position.ResolveReferences(*mParent);
        position.mAlignment = alignment;
        position.mPaddingX = padding;
        position.mPaddingY = padding;
        return position;
    }

    std::unique_ptr<SmartComponent> mParent;
    SmartComponent* mReference = nullptr;
    SmartComponent* mFloating = nullptr;
    ComponentScales mScales;
    DeclarativeUI::SShared mShared;
};

// The reference is at (120, 90, 60, 20) in the parent's coordinates.
TEST_F(ReferencePositionTest, AlignmentsPlaceTheComponentAroundTheReference)
{
    const struct
    {
        const char* mAlignment;
        int mPadding;
        float mScale;
        float mX;
        float mY;
    } cases[] = {
        {"C", 0, 1.0f, 130.0f, 85.0f},
        {"0", 0, 1.0f, 130.0f, 85.0f}, // computing from "no alignment"
                                       // centres
        {"TO", 0, 1.0f, 130.0f, 60.0f},
        {"TI", 5, 1.0f, 130.0f, 85.0f},
        {"BO", 0, 1.0f, 130.0f, 110.0f},
        {"BO", 10, 2.0f, 130.0f, 90.0f}, // 20 pixels above the reference's bottom edge
        {"BI", 4, 1.0f, 130.0f, 86.0f},
        {"LO", 0, 1.0f, 80.0f, 85.0f},
        {"LI", 0, 1.0f, 140.0f, 85.0f},
        {"RI", 3, 1.0f, 117.0f, 85.0f},
        {"RO", 0, 1.0f, 180.0f, 85.0f},
        {"BOLO", 0, 1.0f, 80.0f, 110.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAlignment);
        mScales.mComponentScale = c.mScale;
        ReferencePosition position = Positioned(ReferencePosition::ParseAlignment(c.mAlignment), c.mPadding);
        position.ComputePositionFromAlignment(*mFloating);
        EXPECT_FLOAT_EQ(c.mX, position.mX);
        EXPECT_FLOAT_EQ(c.mY, position.mY);
    }
}

TEST_F(ReferencePositionTest, PositionsPastTheParentAreClampedIntoIt)
{
    mReference->setBounds(210, 200, 60, 30); // (310, 250) in the parent
    ReferencePosition position = Positioned(ReferencePosition::ParseAlignment("BORO"));
    position.ComputePositionFromAlignment(*mFloating);
    EXPECT_FLOAT_EQ(360.0f, position.mX);
    EXPECT_FLOAT_EQ(270.0f, position.mY);
    mReference->setBounds(-150, -100, 10, 10);
    position.ComputePositionFromAlignment(*mFloating);
    EXPECT_FLOAT_EQ(0.0f, position.mX);
    EXPECT_FLOAT_EQ(0.0f, position.mY);
}

TEST_F(ReferencePositionTest, InitialisationChecksThePlacementAndKeepsFractions)
{
    ReferencePosition aligned = Positioned(ReferencePosition::ParseAlignment("BO"));
    aligned.InitRefPosition(*mFloating);
    EXPECT_FLOAT_EQ(130.0f / 400.0f, aligned.mX);
    EXPECT_FLOAT_EQ(110.0f / 300.0f, aligned.mY);
    EXPECT_FALSE(aligned.mExplicitPosition);

    // Free placement without a position: the component's bottom on the reference's top.
    ReferencePosition above = Positioned(ReferencePosition::kNoAlignment);
    above.InitRefPosition(*mFloating);
    EXPECT_FLOAT_EQ(120.0f / 400.0f, above.mX);
    EXPECT_FLOAT_EQ(60.0f / 300.0f, above.mY);

    // Given explicitly: kept, and never recomputed on layout.
    ReferencePosition given = Positioned(ReferencePosition::kNoAlignment);
    given.mX = 200.0f;
    given.mY = 150.0f;
    given.InitRefPosition(*mFloating);
    EXPECT_TRUE(given.mExplicitPosition);
    mReference->setTopLeftPosition(0, 0);
    given.ApplyOnLayout(*mFloating);
    EXPECT_EQ(juce::Point<int>(200, 150), mFloating->getPosition());
    // An aligned one follows the reference on layout.
    aligned.ApplyOnLayout(*mFloating);
    EXPECT_EQ(juce::Point<int>(110, 70), mFloating->getPosition());
    aligned.mChangeComponentPosition = false;
    mReference->setTopLeftPosition(20, 40);
    aligned.ApplyOnLayout(*mFloating);
    EXPECT_EQ(juce::Point<int>(110, 70), mFloating->getPosition());
}

TEST_F(ReferencePositionTest, BadPlacementsFailWithTheirTexts)
{
    auto init =
        [&](float x, float y, juce::Rectangle<int> bounds, int alignment = ReferencePosition::kNoAlignment)
    {
        mFloating->setBounds(bounds);
        ReferencePosition position = Positioned(alignment);
        position.mX = x;
        position.mY = y;
        return ThrownMessage([&] { position.InitRefPosition(*mFloating); });
    };
    EXPECT_EQ("Component not well positionned - x:-5.000000", init(-5.0f, 10.0f, {0, 0, 40, 30}));
    EXPECT_EQ("Component too large - x:380.000000 w:40 pw:400 for component ref",
              init(380.0f, 10.0f, {0, 0, 40, 30}));
    // Only rf-x given: the y axis stays unset and fails.
    EXPECT_EQ("Component not well positionned - y:-1.000000", init(10.0f, -1.0f, {0, 0, 40, 30}));
    EXPECT_EQ("Component too high - y:290.000000 h:30 ph:300 for component ref",
              init(10.0f, 290.0f, {0, 0, 40, 30}));
    EXPECT_EQ("Component not well positionned - x:nan", init(std::nanf(""), 10.0f, {0, 0, 40, 30}));
    // Aligned positions are clamped, so only a component larger than its parent fails.
    EXPECT_EQ("Component too large - x:0.000000 w:500 pw:400 for component ref",
              init(-1.0f, -1.0f, {0, 0, 500, 30}, ReferencePosition::kCentred));
}

TEST_F(ReferencePositionTest, UnresolvedNamesFailAndTheLastNameIsTheReference)
{
    ReferencePosition position;
    position.mReferenceNames = {"panel", "ref"};
    position.ResolveReferences(*mParent);
    EXPECT_EQ("ref", position.mReferenceName);
    EXPECT_EQ(2u, position.mReferences.size());
    position.mReferenceNames = {"ref", "ghost"};
    EXPECT_EQ("[SmartComponent] Mandatory child ghost not found",
              ThrownMessage([&] { position.ResolveReferences(*mParent); }));
}

TEST_F(ReferencePositionTest, AttributesAreReadWithTheirOlderNames)
{
    auto read = [&](const std::string& text)
    {
        XmlText xml(text);
        ReferencePosition position;
        position.ReadReferenceAttributes(xml.Root(), nullptr, "owner", mShared);
        return position;
    };
    const ReferencePosition current =
        read(R"(<panel rf-alignment="BOLI" rf-padding-alignment="2+3" rf-change-comp-pos="0"/>)");
    EXPECT_EQ(19, current.mAlignment);
    EXPECT_EQ(5, current.mPaddingX);
    EXPECT_EQ(5, current.mPaddingY);
    EXPECT_FALSE(current.mChangeComponentPosition);

    const ReferencePosition free = read(R"(<panel rf-alignment="0" rf-x="10*2" rf-y="7"/>)");
    EXPECT_EQ(128, free.mAlignment);
    EXPECT_FLOAT_EQ(20.0f, free.mX);
    EXPECT_FLOAT_EQ(7.0f, free.mY);
    EXPECT_TRUE(free.mChangeComponentPosition);

    const std::size_t before = mSmartLog.Lines().size();
    const ReferencePosition old =
        read(R"(<panel custom-comp-placement="RO" padding-around-comp="4" change-comp-pos="1"/>)");
    EXPECT_EQ(32, old.mAlignment);
    EXPECT_EQ(4, old.mPaddingX);
    EXPECT_EQ(before + 3, mSmartLog.Lines().size());
    EXPECT_TRUE(LoggedEndingWith(
        "Old xml parameter used for component owner: replace custom-comp-placement by rf-alignment"));
    EXPECT_TRUE(LoggedEndingWith(
        "Old xml parameter used for component owner: replace padding-around-comp by rf-padding-alignment"));

    const ReferencePosition obsolete = read(R"(<panel custom-comp-x-rel="2.5" custom-comp-y-rel="-2.5"/>)");
    EXPECT_EQ(0, obsolete.mAlignment);
    EXPECT_EQ(3, obsolete.mPaddingX);
    EXPECT_EQ(-3, obsolete.mPaddingY);
    EXPECT_TRUE(LoggedEndingWith(
        "Old xml parameter used for component owner: replace custom-comp-x-rel by alignment and padding."));

    EXPECT_EQ("owner : rf-alignment is not compatible with rf-{x|y}[-rel]",
              ThrownMessage([&] { read(R"(<panel rf-alignment="C" rf-x="3"/>)"); }));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

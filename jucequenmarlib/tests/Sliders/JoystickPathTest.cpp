// The joystick path: its roles by parameter name, adding and removing
// points, the edited point and its mirrors, snapping, and random paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SliderTestSupport.h"
#include "widgets/sliders/JoystickPath.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kPoints = 4;
constexpr int kFirstX = 100;
constexpr int kFirstY = 104;
constexpr int kNext = 110;
constexpr int kPosition = 111;
constexpr int kLastActive = 112;
constexpr int kEdited = 113;
constexpr int kEditedX = 114;
constexpr int kFirstSynced = 120;
constexpr int kFirstFree = 124;

/// A path of four points over "First Point X" (100..103), "First Point Y"
/// (104..107), the feedback, last-active and edited-point indexes (four
/// steps each), "Edited X" and both rate blocks; 400 x 400 pixels.
class JoystickPathTest : public Testing::SliderFixture
{
protected:
    JoystickPathTest()
    {
        const std::vector<std::string> steps = {"0", "1", "2", "3"};
        for (int i = 0; i < kPoints; ++i)
        {
            mModel.Add(kFirstX + i, i == 0 ? "First Point X" : "X " + std::to_string(i)).value = 0.1f * i;
            mModel.Add(kFirstY + i, i == 0 ? "First Point Y" : "Y " + std::to_string(i)).value = 0.1f * i;
            mModel.Add(kFirstSynced + i, i == 0 ? "First Point Rate Synced" : "S " + std::to_string(i))
                .defaultValue = 0.25f;
            mModel.Add(kFirstFree + i, i == 0 ? "First Point Rate UnSynced" : "F " + std::to_string(i))
                .defaultValue = 0.75f;
        }
        mModel.Add(kNext, "Feedback Next Point").names = steps;
        mModel.Add(kPosition, "Feedback Position In Segment");
        mModel.Add(kLastActive, "Last Active Point Index").names = steps;
        mModel.Add(kEdited, "Edited Point").names = steps;
        mModel.Add(kEditedX, "Edited X");
    }

    std::string Params(const std::vector<std::string>& names) const
    {
        std::string text;
        for (std::size_t i = 1; i < names.size(); ++i)
            text += R"(<multiple_params param=")" + names[i] + R"("/>)";
        return text;
    }

    JoystickPath& Make(const std::string& attributes = {}, std::vector<std::string> names = kAllNames)
    {
        mXml = std::make_unique<SliderXml>(std::string(R"(<joystick-path nb-points="4" param=")") + names[0] +
                                           R"(" )" + attributes + ">" + Params(names) + "</joystick-path>");
        mPath = JoystickPath::Create(mXml->Root(), "Path", mRegistry);
        mPath->setBounds(0, 0, 400, 400);
        mPath->LayoutChildren();
        mModel.SetFromHost(kLastActive, mModel.Get(kLastActive).value);
        return *mPath;
    }

    static inline const std::vector<std::string> kAllNames = {"First Point X",
                                                              "First Point Y",
                                                              "Feedback Next Point",
                                                              "Feedback Position In Segment",
                                                              "Last Active Point Index",
                                                              "Edited Point",
                                                              "Edited X",
                                                              "First Point Rate Synced",
                                                              "First Point Rate UnSynced"};

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<JoystickPath> mPath;
};

TEST_F(JoystickPathTest, RolesComeFromTheParameterNamesAndTheMandatoryOnesAreChecked)
{
    JoystickPath& path = Make();
    for (int i = 0; i < kPoints; ++i)
    {
        EXPECT_EQ(path.BlockId(JoystickPath::kX, i), kFirstX + i);
        EXPECT_EQ(path.BlockId(JoystickPath::kY, i), kFirstY + i);
        EXPECT_EQ(path.BlockId(JoystickPath::kFree, i), kFirstFree + i);
    }
    EXPECT_EQ(path.RoleId(JoystickPath::kLastActive), kLastActive);
    EXPECT_EQ(path.RoleId(JoystickPath::kEditedY), -1);

    struct Case
    {
        const char* missing;
        const char* attributes;
        const char* message;
    };
    const Case cases[] = {
        {"First Point Y", "", "JoystickPath mandatory X or Y param missing"},
        {"Feedback Position In Segment", "", "JoystickPath mandatory feedback param missing"},
        {"Last Active Point Index", "", "JoystickPath mandatory last active point param missing"},
        {nullptr, R"(pt-img-index="4")", "JoystickPath Path: pt-img-index 4 is not a point (0 to 3)"},
        {nullptr, R"(pt-img-index="-1")", "JoystickPath Path: pt-img-index -1 is not a point (0 to 3)"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> names;
        for (const std::string& name : kAllNames)
            if (c.missing == nullptr || name != c.missing)
                names.push_back(name);
        EXPECT_EQ(Testing::ThrownMessage([&] { Make(c.attributes, names); }), c.message) << c.attributes;
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { Make(R"(pt-img-index="3")"); }), "");
}

TEST_F(JoystickPathTest, ClicksAddPointsAndRightClicksRemoveTheLastDownToTheMinimum)
{
    JoystickPath& path = Make(R"(min-points="2")");
    mModel.SetFromHost(kLastActive, 1.0f / 3.0f);
    EXPECT_EQ(path.mLastActive, 1);
    // A click in the middle adds point 2 there and edits it.
    path.mouseDown(MouseAt(path, 200, 200, kLeft));
    EXPECT_EQ(path.mLastActive, 2);
    EXPECT_NEAR(mModel.Get(kLastActive).value, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(mModel.Get(kEdited).value, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(mModel.Get(kFirstX + 2).value, 0.5f, 1e-6f);
    EXPECT_NEAR(mModel.Get(kFirstY + 2).value, 0.5f, 1e-6f);
    EXPECT_TRUE(path.mPoints[2]->isVisible());
    path.mouseDown(MouseAt(path, 10, 10, kLeft));
    path.mouseDown(MouseAt(path, 10, 10, kLeft));
    EXPECT_EQ(path.mLastActive, 3);
    // Right clicks remove down to min-points (2 points: last index 1).
    for (int click = 0; click < 4; ++click)
        path.mouseDown(MouseAt(path, 10, 10, kRight));
    EXPECT_EQ(path.mLastActive, 1);
    EXPECT_FALSE(path.mPoints[2]->isVisible());
    EXPECT_NEAR(mModel.Get(kEdited).value, 1.0f / 3.0f, 1e-6f);
}

TEST_F(JoystickPathTest, TheEditedPointIsKeptInRangeAndMirrorsItsValues)
{
    JoystickPath& path = Make();
    mModel.SetFromHost(kLastActive, 2.0f / 3.0f);
    mModel.SetFromHost(kEdited, 1.0f);
    EXPECT_NEAR(mModel.Get(kEdited).value, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(path.mEditedPoint, 2);
    EXPECT_TRUE(path.mPoints[2]->mOutline);
    EXPECT_NEAR(mModel.Get(kEditedX).value, mModel.Get(kFirstX + 2).value, 1e-6f);
    mModel.SetFromHost(kEditedX, 0.9f);
    EXPECT_NEAR(mModel.Get(kFirstX + 2).value, 0.9f, 1e-6f);
}

TEST_F(JoystickPathTest, ADraggedPointClosesThePathOnTheFirstUnlessShiftIsHeld)
{
    JoystickPath& path = Make();
    mModel.SetFromHost(kLastActive, 1.0f);
    mModel.Get(kFirstX).value = 0.5f;
    mModel.Get(kFirstY).value = 0.5f;
    // (200, 200) is (0.5, 0.5); (205, 195) is within 0.05 of it.
    struct Case
    {
        int point;
        int modifiers;
        float x;
    };
    const Case cases[] = {{3, 0, 0.5f}, {3, kShift, 125.0f / 320.0f}, {0, 0, 125.0f / 320.0f}};
    for (const Case& c : cases)
    {
        path.OnPointDragged(c.point, {205, 195}, MouseAt(path, 205, 195, c.modifiers | kLeft));
        EXPECT_NEAR(mModel.Get(kFirstX + c.point).value,
                    c.point == 3 && c.modifiers == 0 ? 0.5f : 165.0f / 320.0f, 1e-5f)
            << c.point << " " << c.modifiers;
    }
    path.OnPointDoubleClicked(0);
    EXPECT_FLOAT_EQ(mModel.Get(kFirstX).value, 0.5f);
}

TEST_F(JoystickPathTest, RandomPathsUseThePathsOwnGeneratorAndStayInRange)
{
    JoystickPath& path = Make();
    const float firstX = mModel.Get(kFirstX).value;
    // The process-wide C generator is left alone.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    path.SeedRandom(42);
    path.GenerateRandomPath();
    EXPECT_EQ(std::rand(), expected);
    const float last = mModel.Get(kLastActive).value;
    EXPECT_GT(last, 0.0f);
    EXPECT_LE(last, 1.0f);
    const int k = path.mLastActive;
    EXPECT_GE(k, 1);
    for (int i = 1; i <= k; ++i)
    {
        EXPECT_GE(mModel.Get(kFirstX + i).value, 0.0f);
        EXPECT_LE(mModel.Get(kFirstX + i).value, 1.0f);
        EXPECT_FLOAT_EQ(mModel.Get(kFirstSynced + i).value, mModel.Get(kFirstFree + i).value);
    }
    EXPECT_FLOAT_EQ(mModel.Get(kFirstX).value, firstX);
    // The same seed gives the same path.
    const float x1 = mModel.Get(kFirstX + 1).value;
    path.SeedRandom(42);
    path.GenerateRandomPath();
    EXPECT_FLOAT_EQ(mModel.Get(kFirstX + 1).value, x1);

    // Reset: the minimum of points and every rate at point 0's default.
    path.ResetPath();
    EXPECT_EQ(path.mLastActive, 0);
    for (int i = 0; i < kPoints; ++i)
    {
        EXPECT_FLOAT_EQ(mModel.Get(kFirstSynced + i).value, 0.25f);
        EXPECT_FLOAT_EQ(mModel.Get(kFirstFree + i).value, 0.75f);
    }
}

TEST_F(JoystickPathTest, APathOfOnePointHasNoRandomPathToMake)
{
    mModel.Add(200, "First Point X");
    mModel.Add(201, "First Point Y");
    SliderXml xml(
        R"(<joystick-path nb-points="1" param="First Point X"><multiple_params param="First Point Y"/><multiple_params param="Feedback Next Point"/><multiple_params param="Feedback Position In Segment"/><multiple_params param="Last Active Point Index"/></joystick-path>)");
    auto path = JoystickPath::Create(xml.Root(), "Path", mRegistry);
    const std::size_t writes = mModel.Get(kLastActive).writes.size();
    path->GenerateRandomPath();
    EXPECT_EQ(mModel.Get(kLastActive).writes.size(), writes);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

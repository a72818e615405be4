// Resolutions: the list, its check against the GUI-size parameter, switching
// sizes and the image set chosen for the display's pixel density.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "DeclarativeUI/Layout/ResolutionChangeSource.h"
#include "graphics/QuenmarImageManager.h"

#include <filesystem>

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

const std::string kThreeSizes = "<resolutions><resolution name='75%' w='600' h='300'/>"
                                "<resolution name='100%' w='800' h='400'/>"
                                "<resolution name='150%' path='150%' w='1200' h='600'/></resolutions>";

class ResolutionsTest : public ::testing::Test
{
protected:
    void Read(TestBuilder& builder, const std::string& xml)
    {
        mTexts.push_back(std::make_unique<XmlText>(xml));
        builder.BuildResolutionsNode(&mTexts.back()->Root());
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    DeclarativeUI::SmartComponent mRoot{"root"};
    std::vector<std::unique_ptr<XmlText>> mTexts;
};

TEST_F(ResolutionsTest, SwitchingScalesTheRoot)
{
    TestBuilder builder(&mRoot);
    Read(builder, kThreeSizes);
    ASSERT_EQ(builder.GetResolutions().size(), 3u);
    EXPECT_EQ(builder.GetResolutions()[0].path, "75%");

    builder.SetResolution("150%");
    EXPECT_FLOAT_EQ(builder.GetGuiScale(), 1.0f);
    EXPECT_EQ(mRoot.getBounds().getWidth(), 1200);
    builder.SetResolution("75%");
    EXPECT_FLOAT_EQ(builder.GetGuiScale(), 0.5f);
    EXPECT_FLOAT_EQ(mRoot.GetComponentScale(), 0.5f) << "the drawables under the root follow the scale";
    EXPECT_EQ(mRoot.getWidth(), 600);
    EXPECT_EQ(mRoot.getHeight(), 300);

    EXPECT_FALSE(builder.DecreaseResolution());
    EXPECT_TRUE(builder.IncreaseResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    EXPECT_TRUE(builder.IncreaseResolution());
    EXPECT_FALSE(builder.IncreaseResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "150%");

    // An unknown name is logged and the root takes the reference size; an
    // empty one is not logged.
    builder.SetResolution("90%");
    EXPECT_TRUE(mLog.HasMessage("Resolution 90% not found in UIBuilder"));
    mRoot.setSize(10, 10);
    builder.SetResolution("");
    EXPECT_EQ(builder.GetCurrentResolution(), "");
    EXPECT_EQ(mRoot.getWidth(), 1200);
    EXPECT_EQ(mLog.LinesWith("not found in UIBuilder"), 1);
    // From an unknown name, Decrease selects the last entry.
    EXPECT_TRUE(builder.DecreaseResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "150%");
}

/// A root with a given height left on its screen.
class ShortScreenRoot : public DeclarativeUI::SmartComponent
{
public:
    ShortScreenRoot() : SmartComponent("root") {}
    int GetDisplayHeightBelow() override { return mAvailable; }
    int mAvailable = kNoDisplayFound;
};

// A step taller than the screen would be squeezed under its texts: the
// largest that fits is shown instead, and when none fits the smallest.
TEST_F(ResolutionsTest, AStepTallerThanTheScreenShowsTheLargestThatFits)
{
    ShortScreenRoot root;
    TestBuilder builder(&root);
    Read(builder, kThreeSizes);
    const struct
    {
        int available;
        const char* asked;
        const char* shown;
        int width;
        int height;
    } cases[] = {{600, "150%", "150%", 1200, 600}, {599, "150%", "100%", 800, 400},
                 {450, "150%", "100%", 800, 400},  {399, "100%", "75%", 600, 300},
                 {250, "150%", "75%", 600, 300},   {250, "75%", "75%", 600, 300}};
    for (const auto& c : cases)
    {
        root.mAvailable = c.available;
        builder.SetResolution(c.asked);
        EXPECT_EQ(builder.GetCurrentResolution(), c.shown) << c.asked << " in " << c.available;
        ASSERT_NE(builder.FindFittingResolution(c.asked), nullptr);
        EXPECT_EQ(builder.FindFittingResolution(c.asked)->name, c.shown);
        EXPECT_EQ(root.getWidth(), c.width) << c.asked << " in " << c.available;
        EXPECT_EQ(root.getHeight(), c.height) << c.asked << " in " << c.available;
    }
    EXPECT_EQ(builder.FindFittingResolution("90%"), nullptr);

    // The texts' scale is the shown step's, and a step up that does not fit changes nothing.
    root.mAvailable = 450;
    builder.SetResolution("100%");
    EXPECT_FLOAT_EQ(builder.GetGuiScale(), 100.0f / 150.0f);
    EXPECT_FALSE(builder.IncreaseResolution());
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    EXPECT_TRUE(mLog.HasMessage("Resolution 150% is taller than the screen, showing 100%"));
}

TEST_F(ResolutionsTest, ASecondarySlotKeepsItsSize)
{
    TestBuilder builder(&mRoot, 1);
    mRoot.setSize(50, 60);
    Read(builder, kThreeSizes);
    builder.SetResolution("75%");
    EXPECT_EQ(mRoot.getWidth(), 50);
    EXPECT_FLOAT_EQ(builder.GetGuiScale(), 1.0f);
}

TEST_F(ResolutionsTest, TheSizeParameterMustMatch)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"75%", "100%"},
         "The resolutions node doesn't match the size parameter: The number of resolutions is not the same."},
        {{"75%", "150%", "100%"},
         "The resolutions node doesn't match the size parameter: Got \"150%\" in param, \"100%\" in "
         "resolution node."},
    };
    for (const auto& [items, error] : cases)
    {
        TestBuilder builder(&mRoot);
        builder.mItems[3] = items;
        XmlText constants("<constants><string name='__SIZE__' param='3'/></constants>");
        builder.BuildConstantsAndMacrosNode(&constants.Root(), false);
        EXPECT_THAT(ThrownText([&] { Read(builder, kThreeSizes); }), StartsWith(error));
        // The size constant's parameter is the one read against the resolutions.
        EXPECT_THAT(builder.mControllerIds, Contains(3));
    }
}

TEST_F(ResolutionsTest, TheSizeParameterFollowsTheChoice)
{
    TestBuilder builder(&mRoot);
    builder.mItems[3] = {"75%", "100%", "150%"};
    XmlText constants("<constants><string name='__SIZE__' param='3'/></constants>");
    builder.BuildConstantsAndMacrosNode(&constants.Root(), false);
    Read(builder, kThreeSizes);
    builder.SetResolution("100%");
    EXPECT_FLOAT_EQ(builder.mValues[3], 0.5f);
    builder.SetResolution("150%");
    EXPECT_FLOAT_EQ(builder.mValues[3], 1.0f);

    // The stored choice wins when it fits on the screen, else the largest that fits.
    builder.mValues[3] = 0.5f;
    builder.SelectInitialResolution(1000, 1000, 1.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    builder.mValues[3] = 1.0f;
    builder.SelectInitialResolution(1000, 1000, 1.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
    // The width is compared with the screen width times the display scale.
    builder.mValues[3] = 1.0f;
    builder.SelectInitialResolution(700, 1000, 2.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "150%");
    builder.SelectInitialResolution(700, 500, 2.0f);
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
}

TEST_F(ResolutionsTest, ImageSetFollowsTheDisplayScale)
{
    TestBuilder builder(&mRoot);
    Read(builder,
         "<resolutions><resolution name='100%' w='10' h='10'/><resolution name='200%' w='20' h='20'/>"
         "</resolutions>");
    builder.mDisplayScale = 2.0f;
    builder.SetResolution("100%");
    builder.mDisplayScale = 1.0f;
    builder.SetResolution("100%");
    builder.mDisplayScale = std::nullopt;
    builder.SetResolution("100%");
    EXPECT_THAT(builder.mImageSizes, ElementsAre("200%", "100%"));
}

TEST_F(ResolutionsTest, TheBuilderNamesTheSharedFolderBesideTheResources)
{
    // The maker's shared folder sits beside the resources folder; a builder
    // makes it "__SHARED__" as it is made, so that its images resolve there.
    Quenmar::Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Resources");
    std::filesystem::create_directories(folder.Path() / "Shared");
    Quenmar::Resources::GetInstance().SetResourcesFolder((folder.Path() / "Resources").string());
    QuenmarImageManager& images = QuenmarImageManager::GetInstance();
    const std::string previous = images.GetSharedFolder();
    images.SetSharedFolder("");
    {
        TestBuilder builder(&mRoot);
        EXPECT_EQ(std::filesystem::path(images.GetSharedFolder()),
                  (folder.Path() / "Shared").lexically_normal());
    }
    Quenmar::Resources::GetInstance().SetResourcesFolder("");
    images.SetSharedFolder(previous);
}

/// A listener that asks for another size while a change is running.
class Reentering : public DeclarativeUI::IResolutionListener
{
public:
    explicit Reentering(TestBuilder& builder) : mBuilder(builder) {}
    void ResolutionChanged() override
    {
        ++mCalls;
        mBuilder.SetResolution("75%");
    }
    TestBuilder& mBuilder;
    int mCalls = 0;
};

TEST_F(ResolutionsTest, ASecondChangeDuringAChangeReturnsAtOnce)
{
    TestBuilder builder(&mRoot);
    Read(builder, kThreeSizes);
    Reentering listener(builder);
    builder.AddResolutionListener(&listener);
    builder.SetResolution("100%");
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_EQ(builder.GetCurrentResolution(), "100%");
}

/// A root view that records whether a resolution change was marked while its listeners ran.
class MarkedRoot : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::ResolutionChangeSource,
                   public DeclarativeUI::IResolutionListener
{
public:
    using SmartComponent::SmartComponent;
    bool IsChangingResolution() const override { return mChanging; }
    void SetChangingResolution(bool changing) override { mChanging = changing; }
    void ResolutionChanged() override { mSeenDuringChange.push_back(mChanging); }
    bool mChanging = false;
    std::vector<bool> mSeenDuringChange;
};

TEST_F(ResolutionsTest, TheRootViewIsMarkedWhileTheResolutionChanges)
{
    MarkedRoot root("root");
    TestBuilder builder(&root);
    Read(builder, kThreeSizes);
    builder.AddResolutionListener(&root);
    builder.SetResolution("150%");
    builder.SetResolution("not a size");
    EXPECT_THAT(root.mSeenDuringChange, ElementsAre(true));
    EXPECT_FALSE(root.IsChangingResolution());
    EXPECT_EQ(root.getHeight(), 600);
}

TEST_F(ResolutionsTest, BadEntries)
{
    TestBuilder builder(&mRoot);
    EXPECT_THAT(ThrownText([&] { Read(builder, "<resolutions><resolution w='1' h='1'/></resolutions>"); }),
                StartsWith("Attribute (name) required not defined"));
    EXPECT_THAT(
        ThrownText([&] { Read(builder, "<resolutions><resolution name='1%' h='1'/></resolutions>"); }),
        StartsWith("Attribute (w) required not defined"));
    // A size without area would size the editor to nothing.
    for (const char* sides : {"w='0' h='300'", "w='400' h='-20'", "w='-1' h='0'"})
        EXPECT_THAT(ThrownText(
                        [&] {
                            Read(builder, std::string("<resolutions><resolution name='100%' ") + sides +
                                              "/></resolutions>");
                        }),
                    StartsWith("Resolution 100% has no area: "))
            << sides;
    Read(builder, "<resolutions><resolution name='big' w='1' h='1'/></resolutions>");
    mRoot.setSize(5, 5);
    builder.SetResolution("big");
    EXPECT_TRUE(mLog.HasMessage("Resolution big Invalid name, should be of type 90% "));
    EXPECT_EQ(mRoot.getWidth(), 5);
}

} // namespace

// The image manager: names, confinement, caches, strips, SVG and the
// per-editor "__SIZE__".

#include "GraphicsTestSupport.h"

#include "graphics/QuenmarImageManager.h"
#include "graphics/ResourceLimits.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class ImageManagerTest : public ResourceFolderTest
{
protected:
    ImageManagerTest()
    {
        WritePng(mResources / "pics" / "plain.png", 12, 7, juce::Colours::red);
        WritePng(mResources / "numbered" / "knob1.png", 5, 5, juce::Colours::red);
        WritePng(mResources / "numbered" / "knob2.png", 5, 5, juce::Colours::green);
        WritePng(mResources / "numbered" / "knob3.png", 5, 5, juce::Colours::blue);
        WriteBytes(mResources / "packed" / ".astr",
                   StripBytes({PngBytes(6, 4, juce::Colours::red), PngBytes(6, 4, juce::Colours::green),
                               PngBytes(6, 4, juce::Colours::blue)},
                              6, 4));
        WritePng(mResources / "sized" / "100" / "knob.png", 10, 10, juce::Colours::red);
        WritePng(mResources / "sized" / "150" / "knob.png", 15, 15, juce::Colours::blue);
        WriteBytes(mResources / "vector" / "dot.svg",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                   "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>");
        WriteBytes(mResources / "vector" / "notsvg.svg", "<html><body/></html>");
    }

    QuenmarImageManager mManager;
};

TEST_F(ImageManagerTest, ImagesAreLoadedIntoTheCacheOnRequestOnly)
{
    EXPECT_FALSE(mManager.GetImage("pics/plain.png").isValid());
    EXPECT_EQ(mManager.GetCachedImageCount(), 0u) << "asking creates no entry";

    mManager.ReloadImage("pics/plain.png");
    const juce::Image& image = mManager.GetImage("pics/plain.png");
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 12);
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::red);

    int width = 0;
    int height = 0;
    EXPECT_TRUE(mManager.GetImageSize("numbered/knob1.png", width, height, true));
    EXPECT_EQ(width, 5);
    EXPECT_FALSE(mManager.GetImage("numbered/knob1.png").isValid()) << "a size entry holds no picture";
    EXPECT_EQ(mManager.GetCachedImageCount(), 2u);

    mManager.ForgetImagesNamed("/any/folder/plain.png");
    EXPECT_EQ(mManager.GetCachedImageCount(), 1u);
    mManager.Reset();
    EXPECT_EQ(mManager.GetCachedImageCount(), 0u);
    EXPECT_EQ(mManager.GetLoadTime(), 0);
}

TEST_F(ImageManagerTest, NamesAreResolvedOnlyInsideTheResourceAndSharedFolders)
{
    WritePng(mFolder.Path() / "outside" / "secret.png", 3, 3, juce::Colours::red);
    const std::string outside = (mFolder.Path() / "outside" / "secret.png").string();
    struct Case
    {
        std::string mName;
        std::string mLogged;
    };
    const std::vector<Case> cases = {
        {"../outside/secret.png",
         "Image name refused (name leaves its folder with \"..\"): ../outside/secret.png"},
        {"pics/../../outside/secret.png", "Image name refused (name leaves its folder"},
        {"pics\\..\\..\\outside\\secret.png", "Image name refused (name leaves its folder"},
        {outside, "Image name refused (outside the resource and shared folders): " + outside},
        {mResources.string() + "/../outside/secret.png",
         "Image name refused (outside the resource and shared"},
        {"c:/outside/secret.png", "Image name refused (absolute name)"},
    };
    for (const Case& c : cases)
    {
        mLog.Clear();
        EXPECT_EQ(mManager.ResolveImagePath(c.mName), "") << c.mName;
        EXPECT_TRUE(mLog.Contains(c.mLogged)) << c.mName << "\n" << mLog.All();
        mManager.ReloadImage(c.mName);
        EXPECT_FALSE(mManager.GetImage(c.mName).isValid()) << c.mName;
        std::string located;
        EXPECT_FALSE(mManager.LocateImage(c.mName, located, true, true)) << c.mName;
        EXPECT_EQ(mManager.GetDrawable(c.mName), nullptr) << c.mName;
    }

    // A located (absolute) path inside the resources folder is served.
    std::string located;
    ASSERT_TRUE(mManager.LocateImage("pics/plain.png", located, false, true));
    EXPECT_EQ(located, mResources.string() + "/pics/plain.png");
    mManager.ReloadImage(located);
    EXPECT_TRUE(mManager.GetImage(located).isValid());

    // "__SHARED__" names reach the shared folder, and nothing beside it.
    WritePng(mFolder.Path() / "Shared" / "images" / "pack.png", 9, 9, juce::Colours::green);
    mManager.SetSharedFolder((mFolder.Path() / "Shared").string());
    mManager.ReloadImage("__SHARED__/images/pack.png");
    EXPECT_EQ(mManager.GetImage("__SHARED__/images/pack.png").getWidth(), 9);
    EXPECT_EQ(mManager.ResolveImagePath("__SHARED__/../outside/secret.png"), "");
}

TEST_F(ImageManagerTest, TheWorkingFolderIsNeverSearched)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    const std::filesystem::path work = mFolder.Path() / "work";
    WritePng(work / "cwdonly.png", 3, 3, juce::Colours::red);
    std::filesystem::current_path(work);
    mManager.ReloadImage("cwdonly.png");
    const bool found = mManager.GetImage("cwdonly.png").isValid();
    std::string located;
    const bool locatedInWork = mManager.LocateImage("cwdonly.png", located, false, false);
    std::filesystem::current_path(saved);
    EXPECT_FALSE(found);
    EXPECT_FALSE(locatedInWork);
}

TEST_F(ImageManagerTest, OversizedImageAndSvgFilesAreNotRead)
{
    for (const char* name : {"pics/huge.png", "vector/huge.svg"})
    {
        std::ofstream big(mResources / name, std::ios::binary);
        big.seekp(static_cast<std::streamoff>(ResourceLimits::kMaxImageFileBytes));
        big.put('\0');
    }
    mManager.ReloadImage("pics/huge.png");
    EXPECT_FALSE(mManager.GetImage("pics/huge.png").isValid());
    EXPECT_TRUE(mLog.Contains("Image file " + InResources("pics/huge.png") + " is too large")) << mLog.All();
    EXPECT_EQ(mManager.GetDrawable("vector/huge.svg"), nullptr);
    EXPECT_TRUE(mLog.Contains("SVG file " + InResources("vector/huge.svg") + " is too large")) << mLog.All();
}

// A damaged picture in a folder a user can write to (a skin, a bank's
// picture) gives no picture and a log line, and the process goes on.
TEST_F(ImageManagerTest, ADamagedPictureIsRefusedAndThePictureBesideItLoads)
{
    std::string bytes = PngBytes(64, 48, juce::Colours::red);
    for (std::size_t i = 60; i < 68; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    WriteBytes(mResources / "pics" / "damaged.png", bytes);
    mManager.ReloadImage("pics/damaged.png");
    EXPECT_FALSE(mManager.GetImage("pics/damaged.png").isValid());
    EXPECT_TRUE(mLog.Contains("PNG picture " + InResources("pics/damaged.png") + " not decoded"))
        << mLog.All();
    mManager.ReloadImage("pics/plain.png");
    EXPECT_TRUE(mManager.GetImage("pics/plain.png").isValid());
}

TEST_F(ImageManagerTest, StripFramesComeFromNumberedFilesOrTheFolderStripFile)
{
    struct Case
    {
        std::string mName;
        juce::Colour mColour; // transparent: no picture
    };
    const std::vector<Case> cases = {
        {"numbered/knob.png [3]", juce::Colours::blue},
        {"numbered/knob.png [1]", juce::Colours::red},
        {"packed/knob.png [2]", juce::Colours::green},
        {"packed/.astr [3]", juce::Colours::blue},
        {"packed/knob.png [4]", juce::Colours::transparentBlack},
        {"numbered/knob.png [9]", juce::Colours::transparentBlack},
        {"numbered/knob.png7]", juce::Colours::transparentBlack},
        {"numbered/knob.png [x]", juce::Colours::transparentBlack},
    };
    for (const Case& c : cases)
    {
        const juce::Image frame = mManager.LoadImageFromFile(c.mName);
        if (c.mColour.isTransparent())
        {
            EXPECT_FALSE(frame.isValid()) << c.mName;
            continue;
        }
        ASSERT_TRUE(frame.isValid()) << c.mName;
        EXPECT_EQ(frame.getPixelAt(2, 2), c.mColour) << c.mName;
    }
    EXPECT_TRUE(mLog.Contains("defined as \"numbered/knob.png7]\" : missing [ ")) << mLog.All();
    EXPECT_TRUE(mLog.Contains("Cannot load specific image from strip file defined as numbered/knob.png [x]"));
    EXPECT_TRUE(mLog.Contains("image was not found : numbered/knob9.png(numbered/knob.png)")) << mLog.All();

    int width = 0;
    int height = 0;
    EXPECT_TRUE(mManager.GetStripFrameSize("packed/knob.png", 1, width, height));
    EXPECT_EQ(width, 6);
    EXPECT_TRUE(mManager.GetStripFrameSize("numbered/knob.png", 2, width, height));
    EXPECT_EQ(width, 5);

    // A frame that failed is tried again once its file exists.
    WritePng(mResources / "numbered" / "knob9.png", 5, 5, juce::Colours::yellow);
    EXPECT_EQ(mManager.GetImageFromStrip("numbered/knob.png", 9).getPixelAt(0, 0), juce::Colours::yellow);
}

TEST_F(ImageManagerTest, SvgDrawablesAreParsedOnce)
{
    juce::Drawable* first = mManager.GetDrawable("vector/dot.svg");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getDrawableBounds().getWidth(), 20.0f);
    EXPECT_EQ(mManager.GetDrawable("vector/dot.svg"), first);
    EXPECT_EQ(mManager.GetDrawable("vector/notsvg.svg"), nullptr);
    EXPECT_EQ(mManager.GetDrawable("vector/absent.svg"), nullptr);

    juce::Image picture(juce::Image::ARGB, 20, 10, true);
    {
        juce::Graphics g(picture);
        first->draw(g, 1.0f);
    }
    EXPECT_EQ(picture.getPixelAt(10, 5), juce::Colours::red);
}

/// A picture of the drawable, 20 by 10.
juce::Image Drawn(juce::Drawable& drawable)
{
    juce::Image picture(juce::Image::ARGB, 20, 10, true);
    juce::Graphics g(picture);
    drawable.draw(g, 1.0f);
    return picture;
}

// SVG files come from image folders a user can fill: one nested without end
// (the parse would recurse per level) or a broken one gives no drawable and a
// line naming it, while what an SVG file holds in its texts and groups still
// reaches the drawing.
TEST_F(ImageManagerTest, CraftedSvgFilesGiveNoDrawableAndGoodOnesDrawWhole)
{
    constexpr int kCraftedDepth = 30000;
    std::string deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">";
    for (int i = 0; i < kCraftedDepth; ++i)
        deep += "<g>";
    for (int i = 0; i < kCraftedDepth; ++i)
        deep += "</g>";
    WriteBytes(mResources / "vector" / "deep.svg", deep + "</svg>");
    WriteBytes(mResources / "vector" / "broken.svg", "<svg width=\"20\" height=\"10\"><rect x=\"0\"");
    for (const char* name : {"vector/deep.svg", "vector/broken.svg"})
    {
        EXPECT_EQ(mManager.GetDrawable(name), nullptr) << name;
        EXPECT_TRUE(mLog.Contains("SVG file " + InResources(name) + " skipped: ")) << mLog.All();
    }

    WriteBytes(mResources / "vector" / "styled.svg",
               "<?xml version=\"1.0\"?><!-- made by hand -->"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
               "<style><![CDATA[ .left { fill: #00ff00; } ]]></style>"
               "<g fill=\"#0000ff\"><rect class=\"left\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
               "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\"/></g></svg>");
    juce::Drawable* styled = mManager.GetDrawable("vector/styled.svg");
    ASSERT_NE(styled, nullptr);
    const juce::Image picture = Drawn(*styled);
    EXPECT_EQ(picture.getPixelAt(5, 5), juce::Colours::lime) << "the style sheet's class";
    EXPECT_EQ(picture.getPixelAt(15, 5), juce::Colours::blue) << "the group's fill";
}

// An SVG's embedded pictures are decoded by JUCE's parser with JUCE's own
// readers: a damaged one is left out (the rest of the drawing stays), a sound
// one draws.
TEST_F(ImageManagerTest, AnSvgsDamagedPictureIsLeftOutAndASoundOneDraws)
{
    const std::string sound = PngBytes(10, 10, juce::Colours::red);
    std::string damaged = PngBytes(64, 48, juce::Colours::red);
    for (std::size_t i = 60; i < 68; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    const auto embedded = [](const std::string& png, int x)
    {
        return "<image x=\"" + std::to_string(x) +
               "\" y=\"0\" width=\"5\" height=\"10\" "
               "xlink:href=\"data:image/png;base64," +
               juce::Base64::toBase64(png.data(), png.size()).toStdString() + "\"/>";
    };
    WriteBytes(mResources / "vector" / "pictures.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "width=\"20\" height=\"10\">" +
                   embedded(sound, 0) + embedded(damaged, 5) +
                   "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    juce::Drawable* drawable = mManager.GetDrawable("vector/pictures.svg");
    ASSERT_NE(drawable, nullptr);
    const juce::Image picture = Drawn(*drawable);
    EXPECT_EQ(picture.getPixelAt(2, 5), juce::Colours::red) << "the sound picture";
    EXPECT_EQ(picture.getPixelAt(7, 5).getAlpha(), 0) << "no damaged picture";
    EXPECT_EQ(picture.getPixelAt(15, 5), juce::Colours::blue) << "the rest of the drawing";
    EXPECT_TRUE(mLog.Contains("a picture that cannot be decoded is left out")) << mLog.All();
}

// Two editors open at different GUI sizes share the manager: each must get
// the images of its own size, whichever set its size last.
TEST_F(ImageManagerTest, EachEditorGetsTheImagesOfItsOwnSize)
{
    ImageNameContext small;
    ImageNameContext large;
    mManager.SetSizeConstant(small, "100");
    mManager.SetSizeConstant(large, "150");
    const std::string name = "sized/__SIZE__/knob.png";
    for (ImageNameContext* editor : {&small, &large})
    {
        if (!mManager.GetImage(name, *editor).isValid())
        {
            mManager.ReloadImage(name, *editor);
        }
    }
    EXPECT_EQ(mManager.GetImage(name, small).getWidth(), 10);
    EXPECT_EQ(mManager.GetImage(name, large).getWidth(), 15);

    int width = 0;
    int height = 0;
    EXPECT_TRUE(mManager.GetImageSize(name, width, height, false, small));
    EXPECT_EQ(width, 10);
    EXPECT_TRUE(mManager.GetImageSize(name, width, height, false, large));
    EXPECT_EQ(width, 15);

    // Changing one editor's size leaves the other's images alone.
    mManager.SetSizeConstant(small, "150");
    EXPECT_EQ(mManager.GetImage(name, large).getWidth(), 15);
    EXPECT_EQ(mManager.GetImage(name, small).getWidth(), 15);
    EXPECT_FALSE(small.SetSizeName("150")) << "the same value changes nothing";

    // Before any size is set the name stays unresolved.
    ImageNameContext unset;
    mManager.ReloadImage(name, unset);
    EXPECT_FALSE(mManager.GetImage(name, unset).isValid());

    // The default context serves code that knows a single editor.
    mManager.SetSizeConstant("100");
    mManager.ReloadImage(name);
    EXPECT_EQ(mManager.GetImage(name).getWidth(), 10);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

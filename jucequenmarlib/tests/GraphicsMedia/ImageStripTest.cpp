// Picture headers and ".astr" strips, sound and damaged.

#include "GraphicsTestSupport.h"

#include "graphics/ImageHeader.h"
#include "graphics/ImageStripFile.h"
#include "graphics/ImageTransparency.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

const juce::Colour kFrameColours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                      juce::Colours::yellow, juce::Colours::magenta};

class ImageStripTest : public ResourceFolderTest
{
protected:
    std::vector<std::string> Frames(int count) const
    {
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i)
        {
            frames.push_back(PngBytes(8, 6, kFrameColours[i]));
        }
        return frames;
    }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        WriteBytes(mResources / name, bytes);
        return InResources(name);
    }
};

std::string EncodedWith(juce::ImageFileFormat&& format, int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    format.writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

TEST_F(ImageStripTest, HeaderSizesAreReadWithoutDecoding)
{
    std::string gif = "GIF89a" + std::string("\x2C\x01\x78\x00", 4) + std::string(14, '\0');
    struct Case
    {
        std::string mName;
        std::string mBytes;
        int mWidth; // 0: no size
        int mHeight;
    };
    const std::vector<Case> cases = {
        {"wide.png", PngBytes(300, 120, juce::Colours::red), 300, 120},
        {"photo.jpg", EncodedWith(juce::JPEGImageFormat(), 77, 33), 77, 33},
        {"anim.gif", gif, 300, 120},
        {"strip.astr", StripBytes(Frames(2), 8, 6), 8, 6},
        {"drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'></svg>", 0, 0},
        {"short.astr", "ASTR123456", 0, 0},
        {"text.png", std::string(40, 'a'), 0, 0},
        // A PNG header declaring 100000 x 2: refused, it would not be decoded.
        {"bomb.png", WithWord(PngBytes(4, 4, juce::Colours::red), 16, 0xA0860100u), 0, 0},
    };
    for (const Case& c : cases)
    {
        const auto size = ReadImageSizeFromHeader(Write(c.mName, c.mBytes));
        if (c.mWidth == 0)
        {
            EXPECT_FALSE(size.has_value()) << c.mName;
            continue;
        }
        ASSERT_TRUE(size.has_value()) << c.mName;
        EXPECT_EQ(size->mWidth, c.mWidth) << c.mName;
        EXPECT_EQ(size->mHeight, c.mHeight) << c.mName;
    }
    EXPECT_FALSE(ReadImageSizeFromHeader(InResources("absent.png")).has_value());
}

TEST_F(ImageStripTest, EachFrameOfASoundStripIsDecodedOnItsOwn)
{
    const std::string path = Write("knobs/.astr", StripBytes(Frames(5), 8, 6));
    for (int i = 0; i < 5; ++i)
    {
        const juce::Image frame = ReadStripImage(path, i);
        ASSERT_TRUE(frame.isValid()) << i;
        EXPECT_EQ(frame.getWidth(), 8);
        EXPECT_EQ(frame.getHeight(), 6);
        EXPECT_EQ(frame.getPixelAt(3, 3), kFrameColours[i]) << i;
    }
    EXPECT_FALSE(ReadStripImage(path, 5).isValid());
    EXPECT_TRUE(mLog.Contains("Trying to read bad strip index 5 in file '" + path + "' containing 5 images."))
        << mLog.All();
    EXPECT_FALSE(ReadStripImage(path, -1).isValid());
    EXPECT_TRUE(mLog.Contains("Trying to read bad strip index 4294967295")) << mLog.All();
}

TEST_F(ImageStripTest, DamagedStripsAreRefusedWithAClearError)
{
    const std::string sound = StripBytes(Frames(3), 8, 6);
    const std::uint32_t length = static_cast<std::uint32_t>(sound.size());
    std::string cutFrame = StripBytes({PngBytes(8, 6, juce::Colours::red)}, 8, 6);
    cutFrame.resize(20 + 4 + 20);
    struct Case
    {
        const char* mWhat;
        std::string mBytes;
        std::string mError; // empty: refused silently
    };
    const std::vector<Case> cases = {
        {"ten bytes", "ASTR123456", "truncated header"},
        {"no frame size", sound.substr(0, 14), "truncated header"},
        {"other magic", "PNGX" + sound.substr(4), ""},
        {"count far above the limit", WithWord(sound, 8, 1000000),
         "damaged header: 1000000 frames (max 4096)"},
        {"count past the file", WithWord(sound, 8, 4000),
         "damaged header: the table of 4000 frames ends at 16020"},
        {"frame width 0", WithWord(sound, 12, 0), "damaged header: frame size 0 x 6"},
        {"frame height huge", WithWord(sound, 16, 70000), "damaged header: frame size 8 x 70000"},
        {"offset past the end", WithWord(sound, 20 + 4 * 2, length + 100),
         "damaged header: frame 2 starts at"},
        {"offset inside the table", WithWord(sound, 20, 4), "damaged header: frame 0 starts at 4"},
        {"frame cut short", cutFrame, "frame 0 has no acceptable size"},
        {"frame declaring a huge picture",
         StripBytes({WithWord(PngBytes(8, 6, juce::Colours::red), 16, 50000)}, 8, 6),
         "frame 0 has no acceptable size"},
    };
    for (const Case& c : cases)
    {
        mLog.Clear();
        const std::string path = Write("damaged.astr", c.mBytes);
        // A damaged header refuses every frame, not only the one it names.
        for (int frame = 0; frame < 3; ++frame)
        {
            EXPECT_FALSE(ReadStripImage(path, frame).isValid()) << c.mWhat << " frame " << frame;
        }
        if (c.mError.empty())
        {
            EXPECT_EQ(mLog.Count(), 0u) << c.mWhat << "\n" << mLog.All();
        }
        else
        {
            EXPECT_TRUE(mLog.Contains("Failed to read image strip file '" + path + "': " + c.mError))
                << c.mWhat << "\n"
                << mLog.All();
        }
    }
    EXPECT_FALSE(ReadStripImage(InResources("absent.astr"), 0).isValid());
    EXPECT_TRUE(mLog.Contains("Failed to read image strip file '" + InResources("absent.astr") + "': "));
}

TEST_F(ImageStripTest, TransparencyIsToldFromTheFirstVisiblePixel)
{
    juce::Image blank(juce::Image::ARGB, 5, 4, true);
    EXPECT_TRUE(IsImageFullyTransparent(blank));
    blank.setPixelAt(4, 3, juce::Colour(0x01000000));
    EXPECT_FALSE(IsImageFullyTransparent(blank));
    EXPECT_TRUE(IsImageFullyTransparent(juce::Image()));
    EXPECT_FALSE(IsImageFullyTransparent(juce::Image(juce::Image::RGB, 2, 2, true)));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

// A composite look described in XML (background, border, rounded corners,
// text, image and a drop shadow) rendered into an image and compared with
// a checked-in reference picture. Set TARVEX_UPDATE_REFERENCE_PICTURES=1 to
// write a new reference after a deliberate change; look at it before
// checking it in.

#include "DrawableTestSupport.h"

#include "graphics/ComponentFXStack.h"
#include "graphics/DrawableImage.h"

#include <cstdlib>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 260;
constexpr int kHeight = 150;
/// A channel may differ by this much before the pixel counts as different
/// (anti-aliasing of another rasteriser build).
constexpr int kChannelTolerance = 24;
/// At most this share of the pixels may differ.
constexpr double kDifferentShare = 0.005;

/// A widget stand-in: paints its effects and its look as the widget base will.
class LookBox : public juce::Component, public IDrawable::RepaintHandler
{
public:
    LookBox()
    {
        setSize(kWidth, kHeight);
        mLook.SetScaleSource(&mScale);
        mLook.SetRepaintHandler(this);
        mLook.SetParentBounds(getLocalBounds().toFloat());
    }

    void RepaintRequested(IDrawable&) override { ++mRepaints; }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::white);
        PaintStage(g, 0);
        mLook.Draw(g);
        PaintStage(g, 1);
    }
    void paintOverChildren(juce::Graphics& g) override { PaintStage(g, 2); }

    void PaintStage(juce::Graphics& g, int stage)
    {
        if (mEffects != nullptr)
            mEffects->PaintStage(g, stage, getLocalBounds());
    }

    DeclarativeUI::GuiScaleSource mScale;
    DrawableImage mLook{"look"};
    std::unique_ptr<ComponentFXStack> mEffects;
    int mRepaints = 0;
};

/// A transparent picture with an opaque green disc on its left half.
void WriteDiscPicture(const std::filesystem::path& path)
{
    juce::Image image(juce::Image::ARGB, 64, 32, true);
    {
        juce::Graphics g(image);
        g.setColour(juce::Colour(0xFF30C060u));
        g.fillEllipse(4.0f, 4.0f, 24.0f, 24.0f);
    }
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    WriteBytes(path, std::string(static_cast<const char*>(out.getData()), out.getDataSize()));
}

juce::Image LoadPng(const std::filesystem::path& path)
{
    return juce::ImageFileFormat::loadFrom(juce::File(juce::String(path.string())));
}

class CompositeRenderTest : public DrawableTest
{
protected:
    CompositeRenderTest() { WriteDiscPicture(mResources / "images" / "disc.png"); }

    void Build(const std::string& attributes)
    {
        mElement = std::make_unique<Element>(attributes);
        mBox.mLook.InitFromXML(mElement->Get(), mElement->Style(), mShared, "", true);
        mBox.mEffects =
            ComponentFXStack::Create(mBox, mBox.mLook, mElement->Get(), mElement->Style(), mShared);
    }

    juce::Image Render() { return mBox.createComponentSnapshot(mBox.getLocalBounds(), true, 1.0f); }

    std::unique_ptr<Element> mElement;
    LookBox mBox;
};

const std::string kLook =
    "x=\"20\" y=\"16\" w=\"210\" h=\"104\" bg-color=\"ACCENT\" bg-gradient=\"true\" "
    "bg-gradient-color=\"0,#2B3A55;1,#101828\" border-thickness=\"3\" "
    "border-color=\"#E0A030\" rounded-corners-size=\"14\" bg-image=\"images/disc.png\" "
    "text=\"Drive\" text-color=\"#FFFFFF\" font=\"DejaVuSans-Bold.ttf\" fontsize=\"22\" "
    "text-justify=\"r\" text-x=\"100\" text-w=\"96\" "
    "fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"10\" "
    "fx1-drop-shadow-color=\"ACCENT/60\" fx1-drop-shadow-offset=\"4,5\"";

TEST_F(CompositeRenderTest, ALookDescribedInXmlMatchesTheReferencePicture)
{
    Build(kLook);
    ASSERT_NE(mBox.mEffects, nullptr);
    const juce::Image picture = Render();
    SavePng(picture, "composite-drawable.png");

    // What the picture must show, whatever the reference says.
    const juce::Colour border(0xFFE0A030u);
    auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) < 40 && std::abs(a.getGreen() - b.getGreen()) < 40 &&
               std::abs(a.getBlue() - b.getBlue()) < 40;
    };
    EXPECT_TRUE(near(picture.getPixelAt(125, 17), border)) << "the top border";
    EXPECT_TRUE(near(picture.getPixelAt(60, 68), juce::Colour(0xFF30C060u))) << "the stretched disc";
    EXPECT_GT(picture.getPixelAt(21, 17).getBrightness(), 0.9f)
        << "the rounded corner leaves the white behind";
    EXPECT_LT(picture.getPixelAt(234, 124).getBrightness(), 0.97f) << "the shadow below the right corner";
    EXPECT_EQ(picture.getPixelAt(2, 2), juce::Colours::white);
    int textPixels = 0;
    for (int y = 50; y < 86; ++y)
        for (int x = 120; x < 216; ++x)
            textPixels += picture.getPixelAt(x, y).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT(textPixels, 80) << "white text on the right";

    const std::filesystem::path reference =
        std::filesystem::path(TARVEX_DRAWABLES_REFERENCE_DIR) / "composite-drawable.png";
    if (std::getenv("TARVEX_UPDATE_REFERENCE_PICTURES") != nullptr)
    {
        SavePng(picture, "composite-drawable.png");
        std::filesystem::copy_file(PictureFolder() / "composite-drawable.png", reference,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const juce::Image expected = LoadPng(reference);
    ASSERT_TRUE(expected.isValid()) << reference;
    ASSERT_EQ(expected.getBounds(), picture.getBounds());
    int different = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const juce::Colour a = picture.getPixelAt(x, y);
            const juce::Colour b = expected.getPixelAt(x, y);
            const int delta =
                std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                          std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha())});
            different += delta > kChannelTolerance ? 1 : 0;
        }
    EXPECT_LE(different, static_cast<int>(kDifferentShare * kWidth * kHeight))
        << "see pictures/composite-drawable.png beside the test";
}

TEST_F(CompositeRenderTest, TextKeepsItsPlaceInTheLookWhenTheLookMoves)
{
    Build("x=\"20\" y=\"16\" w=\"210\" h=\"104\" text=\"I\" text-color=\"#000000\" font=\"DejaVuSans.ttf\" "
          "fontsize=\"30\" text-justify=\"l\" text-x=\"10\" text-w=\"40\"");
    auto firstInkColumn = [this]
    {
        const juce::Image picture = Render();
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (picture.getPixelAt(x, y).getBrightness() < 0.5f)
                    return x;
        return -1;
    };
    const int before = firstInkColumn();
    mBox.mLook.SetBounds({50, 16, 210, 104});
    const int after = firstInkColumn();
    ASSERT_GE(before, 30);
    EXPECT_EQ(after - before, 30) << "drawn translated by the look's position";
}

TEST_F(CompositeRenderTest, AnEmptyImageNameClearsTheImageAndAnUnknownOneKeepsIt)
{
    Build("bg-image=\"images/disc.png\"");
    EXPECT_NE(mBox.mLook.GetImageName().find("disc.png"), std::string::npos);
    Build("bg-image=\"images/none.png\"");
    EXPECT_NE(mBox.mLook.GetImageName().find("disc.png"), std::string::npos);
    Build("bg-image=\"\"");
    EXPECT_EQ(mBox.mLook.GetImageName(), "");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

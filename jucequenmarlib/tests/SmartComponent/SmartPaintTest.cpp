// Images and painting: the named image map, the look and picture of the
// present state, the picture area, cached images, highlights, and a real
// window of components painted in their state looks (saved as pictures for
// a person to look at).

#include "../SmartComponent/ServerPointer.h"
#include "SmartComponentTestSupport.h"

#include <cstdlib>
#include <stdexcept>

#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::PictureFolder;
using JuceQuenmarLib::Testing::SavePng;
using JuceQuenmarLib::Testing::WritePng;

constexpr juce::uint32 kNormalBackground = 0xFF2050A0;
constexpr juce::uint32 kHoverBackground = 0xFFE08020;
constexpr juce::uint32 kDisabledBackground = 0xFF707070;
constexpr juce::uint32 kPictureColour = 0xFF20C040;
/// A channel may differ by this much (anti-aliasing, blending).
constexpr int kChannelTolerance = 12;

bool Near(juce::Colour actual, juce::Colour expected)
{
    auto close = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= kChannelTolerance; };
    return close(actual.getRed(), expected.getRed()) && close(actual.getGreen(), expected.getGreen()) &&
           close(actual.getBlue(), expected.getBlue());
}

class SmartPaintTest : public SmartComponentTest
{
protected:
    SmartPaintTest()
    {
        WritePng(mResources / "images" / "picture.png", 8, 8, juce::Colour(kPictureColour));
        WritePng(mResources / "images" / "hover.png", 8, 8, juce::Colours::yellow);
        WritePng(mResources / "images" / "disabled.png", 8, 8, juce::Colours::black);
    }

    // The image manager keeps SVG drawables through a reset; they must go
    // while the GUI session that made them is still alive.
    ~SmartPaintTest() override { QuenmarImageManager::Destroy(); }

    /// A component with the three state looks set.
    static std::unique_ptr<SmartComponent> MakeLooked(const std::string& name, juce::Rectangle<int> bounds)
    {
        auto component = Make(name, bounds);
        component->SetBackgroundColour(juce::Colour(kNormalBackground));
        component->GetHoverDrawable().SetBackgroundColour(juce::Colour(kHoverBackground));
        component->GetDisabledDrawable().SetBackgroundColour(juce::Colour(kDisabledBackground));
        component->GetDisabledDrawable().SetTextColour(juce::Colour(0xFFC0C0C0));
        component->SetTextColour(juce::Colours::white);
        component->GetTextPart().SetFontSize(16.0f);
        component->SetText(name);
        component->SetBorder(true);
        component->SetBorderColour(juce::Colours::white);
        component->GetBorderPart().SetThickness(2.0f);
        component->SetRoundedCorners(ADrawable::kAllSides);
        component->SetRoundedCornersSize(8.0f);
        return component;
    }
};

TEST_F(SmartPaintTest, NoImageIsAKeyWithoutAPicture)
{
    auto component = Make("Panel", {0, 0, 10, 10});
    EXPECT_TRUE(component->SetImagePath("bg-image", "NO_IMAGE", 1));
    EXPECT_TRUE(component->HasImage("bg-image"));
    EXPECT_EQ(component->GetImagePath("bg-image"), "NO_IMAGE");
    EXPECT_TRUE(component->GetImage("bg-image").isNull());
    int width = 0;
    int height = 0;
    EXPECT_FALSE(component->GetImageSize("bg-image", width, height));

    EXPECT_FALSE(component->SetImagePath("bg-image", "", 1));
    EXPECT_FALSE(component->SetImagePath("bg-image", "images/missing.png", 1));
    EXPECT_EQ(component->GetImagePath("bg-image"), "NO_IMAGE");
    component->RemoveImage("bg-image");
    EXPECT_FALSE(component->HasImage("bg-image"));
}

TEST_F(SmartPaintTest, AResolvedPictureHasItsSizeAndSizesAComponentWithoutOne)
{
    auto component = Make("Panel", {3, 4, 0, 20});
    ASSERT_TRUE(component->SetBackgroundImages("images/picture.png"));
    EXPECT_EQ(component->GetImagePath("bg-image"), component->GetImagePath("bg-image-hover"));
    EXPECT_EQ(component->GetImage("bg-image").getPixelAt(2, 2), juce::Colour(kPictureColour));
    component->SizeToImage("bg-image");
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(3, 4, 8, 20));
    EXPECT_TRUE(component->SetImagePathAndLoad("image", "images/hover.png"));
    EXPECT_FALSE(component->GetImage("image").isNull());
}

struct KeyCase
{
    const char* mWhat;
    bool mDisabled;
    bool mHover;
    bool mWithDisabledImage;
    bool mWithHoverImage;
    const char* mExpected;
};

TEST_F(SmartPaintTest, ThePictureKeyFollowsTheStateAndDisabledWinsOnlyWithItsOwnPicture)
{
    const KeyCase cases[] = {
        {"plain", false, false, true, true, "bg-image"},
        {"hover", false, true, true, true, "bg-image-hover"},
        {"hover without picture", false, true, true, false, "bg-image"},
        {"disabled", true, false, true, true, "disable-bg-image"},
        {"disabled and hovered", true, true, true, true, "disable-bg-image"},
        {"disabled without picture, hovered", true, true, false, true, "bg-image-hover"},
        {"disabled without picture", true, false, false, true, "bg-image"},
    };
    for (const KeyCase& c : cases)
    {
        auto component = Make("Panel", {0, 0, 10, 10});
        ASSERT_TRUE(component->SetImagePath("bg-image", "images/picture.png", 1));
        if (c.mWithHoverImage)
            ASSERT_TRUE(component->SetImagePath("bg-image-hover", "images/hover.png", 1));
        if (c.mWithDisabledImage)
            ASSERT_TRUE(component->SetImagePath("disable-bg-image", "images/disabled.png", 1));
        component->setEnabled(!c.mDisabled);
        component->SetSimulatedHover(c.mHover);
        EXPECT_EQ(component->GetBackgroundImageKey(), c.mExpected) << c.mWhat;
        ADrawable& expectedLook = c.mDisabled ? component->GetDisabledDrawable()
                                  : c.mHover  ? component->GetHoverDrawable()
                                              : component->GetMainDrawable();
        EXPECT_EQ(&component->GetCurrentDrawable(), &expectedLook) << c.mWhat;
    }
}

TEST_F(SmartPaintTest, ThePictureAreaLeavesTwiceTheMarginsAtTheComponentScale)
{
    auto component = Make("Panel", {0, 0, 100, 60});
    component->mBgImageMarginX = 5.0f;
    component->mBgImageMarginY = 10.0f;
    EXPECT_EQ(component->GetBackgroundImageArea(), juce::Rectangle<float>(10, 20, 80, 20));
    component->mBgImageMarginY = 20.0f;
    EXPECT_EQ(component->GetBackgroundImageArea(), juce::Rectangle<float>(10, 40, 80, 0));
}

TEST_F(SmartPaintTest, ThePaintingAreaFollowsTheExtensionAndTheEffects)
{
    auto component = Make("Panel", {10, 20, 100, 50});
    EXPECT_EQ(component->GetPaintBounds(), juce::Rectangle<int>(10, 20, 100, 50));
    component->mPaintingBoundsExtension = {-0.1, -0.2, 1.2, 1.4};
    EXPECT_EQ(component->GetPaintBounds(), juce::Rectangle<int>(0, 10, 120, 70));
    component->mClipChildren = true;
    EXPECT_TRUE(component->GetChildrenClipPath().has_value());
}

TEST_F(SmartPaintTest, ACachedImageIsPaintedInsteadOfTheLook)
{
    auto component = MakeLooked("Cached", {0, 0, 40, 20});
    juce::Image cached(juce::Image::ARGB, 4, 4, true);
    cached.clear(cached.getBounds(), juce::Colours::red);
    component->SetCachedImage(cached);
    const juce::Image snapshot = component->createComponentSnapshot(component->getLocalBounds());
    EXPECT_TRUE(Near(snapshot.getPixelAt(20, 10), juce::Colours::red));
    EXPECT_TRUE(Near(snapshot.getPixelAt(1, 1), juce::Colours::red));
}

TEST_F(SmartPaintTest, AComponentNamedRootWindowGetsNoDebugOutline)
{
    for (const char* name : {"RootWindow", "Panel"})
    {
        auto component = Make(name, {0, 0, 40, 20});
        component->SetBackgroundColour(juce::Colours::black);
        component->mDebugFlags = SmartComponent::kDebugDisplayFlag;
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        component->PaintBackground(g);
        EXPECT_EQ(Near(image.getPixelAt(0, 10), juce::Colours::white), std::string(name) == "Panel") << name;
    }
}

TEST_F(SmartPaintTest, AnSvgPictureIsDrawnInTheTextColourAndANoiseTextureTilesOverTheBackground)
{
    JuceQuenmarLib::Testing::WriteBytes(
        mResources / "images" / "square.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#000000\"/></svg>");
    auto icon = Make("Icon", {0, 0, 40, 40});
    icon->SetBackgroundColour(juce::Colours::white);
    icon->SetTextColour(juce::Colour(0xFFD02020));
    icon->mBgImageMarginX = 5.0f;
    ASSERT_TRUE(icon->SetImagePath("bg-image", "images/square.svg", 1));
    juce::Image shot = icon->createComponentSnapshot(icon->getLocalBounds());
    EXPECT_TRUE(Near(shot.getPixelAt(20, 20), juce::Colour(0xFFD02020)));
    // Fitted and centred: 30 wide inside the margins, so 5 pixels free above and below.
    EXPECT_TRUE(Near(shot.getPixelAt(20, 2), juce::Colours::white));
    // Drawn twice: the picture's own black is restored after each paint.
    shot = icon->createComponentSnapshot(icon->getLocalBounds());
    EXPECT_TRUE(Near(shot.getPixelAt(20, 20), juce::Colour(0xFFD02020)));

    auto noisy = Make("Noisy", {0, 0, 20, 20});
    noisy->SetBackgroundColour(juce::Colours::black);
    ASSERT_TRUE(noisy->SetImagePath("bg-noise-texture", "images/hover.png", 1));
    noisy->mNoiseAlpha = 0.5f;
    shot = noisy->createComponentSnapshot(noisy->getLocalBounds());
    EXPECT_TRUE(Near(shot.getPixelAt(15, 15), juce::Colours::black));
    noisy->mNoise = true;
    shot = noisy->createComponentSnapshot(noisy->getLocalBounds());
    EXPECT_TRUE(
        Near(shot.getPixelAt(15, 15), juce::Colours::black.interpolatedWith(juce::Colours::yellow, 0.5f)));
}

TEST_F(SmartPaintTest, AFadedComponentAndItsChildrenPaintAtTheirOpacity)
{
    auto root = Make("Root", {0, 0, 60, 20});
    root->SetBackgroundColour(juce::Colours::black);
    SmartComponent& panel = AddChild(*root, "Panel", {0, 0, 40, 20});
    SmartComponent& inner = AddChild(panel, "Inner", {0, 0, 20, 20});
    inner.SetBackgroundColour(juce::Colours::white);
    const auto innerGrey = [&]
    { return root->createComponentSnapshot(root->getLocalBounds()).getPixelAt(10, 10).getBrightness(); };
    EXPECT_NEAR(innerGrey(), 1.0f, 0.02f);
    panel.SetAlpha(0.5f, false);
    EXPECT_NEAR(innerGrey(), 0.5f, 0.02f);
    // Passed on to the children, the fades multiply.
    panel.SetAlpha(0.5f, true);
    EXPECT_NEAR(innerGrey(), 0.25f, 0.02f);
    panel.SetAlpha(1.0f, true);
    EXPECT_NEAR(innerGrey(), 1.0f, 0.02f);
}

/// A widget whose painting and layout fail.
class BrokenWidget : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void PaintBackground(juce::Graphics&) override { throw std::runtime_error("no picture"); }
    void LayoutChildren() override { throw std::runtime_error("no layout"); }
};

TEST_F(SmartPaintTest, AFailingPaintOrLayoutIsLoggedAndTheRestOfTheWindowStillPaints)
{
    auto root = MakeLooked("Root", {0, 0, 100, 40});
    auto broken = std::make_unique<BrokenWidget>("Broken");
    root->addAndMakeVisible(broken.get());
    broken->setBounds(0, 0, 20, 20);
    root->AddSmartChild(std::move(broken));
    const juce::Image shot = root->createComponentSnapshot(root->getLocalBounds());
    EXPECT_TRUE(Near(shot.getPixelAt(60, 30), juce::Colour(kNormalBackground)));
    EXPECT_TRUE(mSmartLog.HasMessage("Component Broken: paint raised an exception: no picture"));
    EXPECT_TRUE(mSmartLog.HasMessage("Component Broken: LayoutChildren raised an exception: no layout"));
}

TEST_F(SmartPaintTest, ChildrenOfAClippingComponentPaintOnlyInsideItsOutline)
{
    for (const bool clip : {false, true})
    {
        auto root = Make("Root", {0, 0, 100, 60});
        root->SetBackgroundColour(juce::Colours::black);
        SmartComponent& panel = AddChild(*root, "Panel", {10, 10, 80, 40});
        panel.SetRoundedCorners(ADrawable::kAllSides);
        panel.SetRoundedCornersSize(15.0f);
        panel.mClipChildren = clip;
        SmartComponent& holder = AddChild(panel, "Holder", {0, 0, 80, 40});
        SmartComponent& fill = AddChild(holder, "Fill", {0, 0, 80, 40});
        fill.SetBackgroundColour(juce::Colour(kPictureColour));
        const juce::Image shot = root->createComponentSnapshot(root->getLocalBounds());
        // A corner of the panel lies outside its rounded outline; its centre inside.
        EXPECT_TRUE(Near(shot.getPixelAt(11, 11), clip ? juce::Colours::black : juce::Colour(kPictureColour)))
            << clip;
        EXPECT_TRUE(Near(shot.getPixelAt(50, 30), juce::Colour(kPictureColour))) << clip;
    }
}

/// A widget that paints the disabled overlay over its look, as widgets do.
class GreyedWidget : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void paint(juce::Graphics& g) override
    {
        SmartComponent::paint(g);
        PaintDisabledOverlay(g);
    }
};

TEST_F(SmartPaintTest, ARealWindowShowsEveryStateLookAndTheHighlights)
{
    // The X pointer away from the window, so that only the simulated hover shows.
    ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(juce::Point<int>{1200, 780});
    juce::Component window;
    window.setOpaque(true);
    window.setBounds(20, 20, 560, 200);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    auto root = Make("RootWindow", {0, 0, 560, 200});
    root->SetBackgroundColour(juce::Colour(0xFF202020));
    window.addAndMakeVisible(root.get());

    auto add = [&](std::unique_ptr<SmartComponent> component) -> SmartComponent&
    {
        root->addAndMakeVisible(component.get());
        return *root->AddSmartChild(std::move(component));
    };
    SmartComponent& normal = add(MakeLooked("Normal", {20, 20, 120, 50}));
    SmartComponent& hover = add(MakeLooked("Hover", {160, 20, 120, 50}));
    SmartComponent& disabled = add(MakeLooked("Disabled", {300, 20, 120, 50}));
    SmartComponent& picture = add(MakeLooked("Picture", {440, 20, 100, 50}));
    SmartComponent& error = add(MakeLooked("Error", {20, 110, 120, 50}));
    SmartComponent& outline = add(MakeLooked("Outline", {160, 110, 120, 50}));
    auto greyed = std::make_unique<GreyedWidget>("Greyed");
    greyed->setBounds(300, 110, 120, 50);
    greyed->SetBackgroundColour(juce::Colour(kNormalBackground));
    greyed->setEnabled(false);
    SmartComponent& greyedRef = add(std::move(greyed));

    Driver driver;
    ASSERT_TRUE(SignalConnector(driver, hover).Connect("Int", "SimulateMouseHover"));
    driver.mInt(1);
    disabled.setEnabled(false);
    ASSERT_TRUE(picture.SetBackgroundImages("images/picture.png"));
    picture.mBgImageMarginX = 10.0f;
    picture.mBgImageMarginY = 5.0f;
    error.mShowErrorHighlight = true;
    outline.mShowOutlineHighlight = true;
    root->repaint();

    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "smart-component-state-looks.png");
    EXPECT_TRUE(Near(shot.getPixelAt(40, 30), juce::Colour(kNormalBackground)));
    EXPECT_TRUE(Near(shot.getPixelAt(180, 30), juce::Colour(kHoverBackground)));
    EXPECT_TRUE(Near(shot.getPixelAt(320, 30), juce::Colour(kDisabledBackground)));
    EXPECT_TRUE(Near(shot.getPixelAt(490, 45), juce::Colour(kPictureColour)));
    EXPECT_TRUE(Near(shot.getPixelAt(445, 45), juce::Colour(kNormalBackground)));
    // The error highlight: a red veil over the look and a red outline.
    const juce::Colour veiled = juce::Colour(kNormalBackground).overlaidWith(juce::Colour(0x33FF0000));
    EXPECT_TRUE(Near(shot.getPixelAt(40, 135), veiled));
    EXPECT_TRUE(Near(shot.getPixelAt(80, 110), juce::Colours::red));
    const juce::Colour contrasting = juce::Colour(kNormalBackground).contrasting(1.0f);
    EXPECT_TRUE(Near(shot.getPixelAt(220, 110), contrasting));
    const juce::Colour greyedColour = juce::Colour(kNormalBackground).overlaidWith(juce::Colour(0xD4555555));
    EXPECT_TRUE(Near(shot.getPixelAt(360, 135), greyedColour));
    EXPECT_TRUE(greyedRef.IsDisabled());

    // The window as the X server shows it, for a person to look at.
    PumpMessages(500);
    const std::string screen = (PictureFolder() / "smart-component-window.png").string();
    const std::string command = "import -window root -crop 600x240+0+0 " + screen + " 2>/dev/null";
    if (std::getenv("DISPLAY") != nullptr)
        EXPECT_EQ(std::system(command.c_str()), 0);
    window.removeChildComponent(root.get());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing

// Shadow effects declared as "fx1", "fx2"... and drawn around and inside a
// component's shape.

#include "GraphicsTestSupport.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/ComponentFXStack.h"
#include "graphics/ImageTransparency.h"

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// A component that paints its effects at the three stages, as the widget
/// base does, around a filled rounded rectangle inset from its bounds.
class ShadowedBox : public juce::Component, public IFXOwner
{
public:
    static constexpr float kInset = 30.0f;
    static constexpr float kBorder = 6.0f;
    static constexpr float kCorner = 14.0f;

    ShadowedBox() { setSize(220, 160); }

    float GetFXGuiScale() const override { return mScale; }
    FXShape GetFXOutlineShape() const override
    {
        return mRounded ? FXShape::RoundedRectangle(Outline(), kCorner) : FXShape::Rectangle(Outline());
    }
    FXShape GetFXInnerShape() const override
    {
        return mRounded ? FXShape::RoundedRectangle(Outline().reduced(kBorder), kCorner - kBorder)
                        : FXShape::Rectangle(Outline().reduced(kBorder));
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::white);
        PaintStage(g, 0);
        g.setColour(juce::Colour(0xFF4060A0));
        g.fillRoundedRectangle(Outline(), kCorner);
        g.setColour(juce::Colour(0xFFE0E4F0));
        g.fillRoundedRectangle(Outline().reduced(kBorder), kCorner - kBorder);
        PaintStage(g, 1);
    }
    void paintOverChildren(juce::Graphics& g) override { PaintStage(g, 2); }

    juce::Rectangle<float> Outline() const { return getLocalBounds().toFloat().reduced(kInset); }

    void PaintStage(juce::Graphics& g, int stage)
    {
        if (mEffects != nullptr)
        {
            mEffects->PaintStage(g, stage, getLocalBounds());
        }
    }

    float mScale = 1.0f;
    bool mRounded = true;
    std::unique_ptr<ComponentFXStack> mEffects;
};

class ComponentEffectsTest : public ResourceFolderTest
{
protected:
    /// Builds the box's effects from the attributes of one element.
    void Build(const std::string& attributes)
    {
        mXml = "<box " + attributes + "/>";
        mXml.push_back('\0');
        mDocument.clear();
        mDocument.parse<0>(mXml.data());
        mBox.mEffects = ComponentFXStack::Create(mBox, mBox, mDocument.first_node(), nullptr, mShared);
    }

    std::string BuildError(const std::string& attributes)
    {
        try
        {
            Build(attributes);
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return "no error";
    }

    /// The effects alone, drawn into a transparent picture.
    juce::Image EffectsOnly()
    {
        juce::Image picture(juce::Image::ARGB, mBox.getWidth(), mBox.getHeight(), true);
        juce::Graphics g(picture);
        for (int stage = 0; stage < 3; ++stage)
        {
            mBox.PaintStage(g, stage);
        }
        return picture;
    }

    ComponentFXStack& Effects() { return *mBox.mEffects; }

    DeclarativeUI::SShared mShared;
    std::string mXml;
    rapidxml::xml_document<> mDocument;
    ShadowedBox mBox;
};

TEST_F(ComponentEffectsTest, EffectsAreReadInOrderUntilTheFirstMissingNumber)
{
    Build("fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"4\" fx3=\"inner-shadow\"");
    ASSERT_EQ(Effects().GetEffects().size(), 1u);
    EXPECT_EQ(Effects().GetEffects()[0]->GetTypeName(), "drop-shadow");

    Build("fx1=\"inner-shadow\" fx1-inner-shadow-over-children=\"true\" fx2=\"dual-inner-shadow\" "
          "fx3=\"drop-shadow\" fx3-use-cache=\"false\" fx3-on=\"0\"");
    const auto& effects = Effects().GetEffects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0]->GetStage(), 2);
    EXPECT_EQ(effects[1]->GetStage(), 1);
    EXPECT_EQ(effects[2]->GetStage(), 0);
    EXPECT_FALSE(effects[2]->UsesCache());
    EXPECT_FALSE(effects[2]->IsOn());
    auto& drop = dynamic_cast<ComponentDropShadow&>(*effects[2]);
    EXPECT_TRUE(drop.mSettings.mEnabled) << "a created effect is enabled whatever drop-shadow says";
    EXPECT_EQ(drop.mSettings.mColour, juce::Colour(0xFF000000));

    Build("width=\"3\"");
    EXPECT_EQ(mBox.mEffects, nullptr);
}

TEST_F(ComponentEffectsTest, AttributesAndTheirErrors)
{
    mShared.AddDoubleConstant("W", 10.0, false);
    mShared.AddStringConstant("SHADE", "80102030", false);
    struct Case
    {
        std::string mOffset;
        int mX;
        int mY;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"3,4", 3, 4, ""},
        {"W/2,-1", 5, -1, ""},
        {"2.9,-2.9", 2, -2, ""},
        {"3", 0, 0, "[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"3\"."},
        {"1,2,3", 0, 0, "[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"1,2,3\"."},
    };
    for (const Case& c : cases)
    {
        const std::string error =
            BuildError("fx1=\"drop-shadow\" fx1-drop-shadow-offset=\"" + c.mOffset +
                       "\" fx1-drop-shadow-color=\"SHADE\" fx1-drop-shadow-radius=\"W*0.5\"");
        if (!c.mError.empty())
        {
            EXPECT_EQ(error.substr(0, c.mError.size()), c.mError) << c.mOffset;
            continue;
        }
        ASSERT_EQ(error, "no error") << c.mOffset;
        const auto& drop = dynamic_cast<const ComponentDropShadow&>(*Effects().GetEffects()[0]);
        EXPECT_EQ(drop.mSettings.mOffsetX, c.mX) << c.mOffset;
        EXPECT_EQ(drop.mSettings.mOffsetY, c.mY) << c.mOffset;
        EXPECT_EQ(drop.mSettings.mColour, juce::Colour(0x80102030));
        EXPECT_FLOAT_EQ(drop.mSettings.mRadius, 5.0f);
    }
    EXPECT_EQ(BuildError("fx1=\"glow\"").rfind("[ComponentFXStack] Unknown fx type : glow", 0), 0u);
    EXPECT_EQ(BuildError("fx1=\"drop-shadow\" fx1-drop-shadow-color=\"pinkish\"")
                  .rfind("[ShadowEffect] invalid colour: pinkish", 0),
              0u);
}

TEST_F(ComponentEffectsTest, ShadowsTooSmallTransparentOrOffDrawNothing)
{
    struct Case
    {
        const char* mAttributes;
        float mScale;
        bool mDraws;
    };
    const std::vector<Case> cases = {
        {"fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"0.4\"", 2.0f, false},
        {"fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"0.5\"", 2.0f, true},
        {"fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"0.5\" fx1-drop-shadow-allow-approximation=\"false\"",
         2.0f, true},
        {"fx1=\"inner-shadow\" fx1-inner-shadow-radius=\"3\" fx1-inner-shadow-allow-approximation=\"false\"",
         1.0f, true},
        {"fx1=\"dual-inner-shadow\" fx1-dual-inner-shadow-radius=\"3\"", 1.0f, true},
        {"fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"6\" fx1-drop-shadow-color=\"00000000\"", 1.0f, false},
        {"fx1=\"inner-shadow\" fx1-inner-shadow-radius=\"6\" fx1-on=\"false\"", 1.0f, false},
    };
    for (const Case& c : cases)
    {
        Build(c.mAttributes);
        mBox.mScale = c.mScale;
        EXPECT_EQ(!IsImageFullyTransparent(EffectsOnly()), c.mDraws) << c.mAttributes;
    }

    // A copy keeps the effect off, and its settings.
    ShadowedBox other;
    std::unique_ptr<ComponentFXStack> copied;
    ComponentFXStack::CopyTo(Effects(), other, other, copied);
    ASSERT_EQ(copied->GetEffects().size(), 1u);
    EXPECT_FALSE(copied->GetEffects()[0]->IsOn());
    EXPECT_FLOAT_EQ(dynamic_cast<ComponentInnerShadow&>(*copied->GetEffects()[0]).mSettings.mRadius, 6.0f);
    EXPECT_EQ(copied->GetEffects()[0]->GetStage(), 1);

    // Copying between different classes is refused with a message.
    ComponentDropShadow drop(other, other);
    Effects().GetEffects()[0]->CopyToImpl(drop);
    EXPECT_TRUE(mLog.Contains("Trying to copy an ComponentInnerShadow into a component FX that is not a "
                              "ComponentInnerShadow."))
        << mLog.All();
}

TEST_F(ComponentEffectsTest, ShadowColoursAreReadByTheColourReaderOfEveryColourAttribute)
{
    mShared.AddColourConstant("SHADOW", 0xFF204060u, false);
    struct Case
    {
        std::string mText;
        juce::Colour mColour;
    };
    const std::vector<Case> cases = {
        {"SHADOW", juce::Colour(0xFF204060u)},
        {"{SHADOW}", juce::Colour(0xFF204060u)},
        {"red", juce::Colours::red},
        {"#102030", juce::Colour(0xFF102030u)},
        {"mix(#000000,#FFFFFF,0)", juce::Colour(0xFF000000u)},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(BuildError("fx1=\"drop-shadow\" fx1-drop-shadow-color=\"" + c.mText + "\""), "no error")
            << c.mText;
        const auto& drop = dynamic_cast<const ComponentDropShadow&>(*Effects().GetEffects()[0]);
        EXPECT_EQ(drop.mSettings.mColour, c.mColour) << c.mText;
    }
}

TEST_F(ComponentEffectsTest, TheCachedImageIsDroppedWhenTheOwnerResizes)
{
    Build("fx1=\"drop-shadow\" fx1-drop-shadow-radius=\"5\"");
    IComponentFX& effect = *Effects().GetEffects()[0];
    EffectsOnly();
    EXPECT_TRUE(effect.HasCachedImage());
    mBox.setSize(200, 150);
    EXPECT_FALSE(effect.HasCachedImage());
    EffectsOnly();
    EXPECT_TRUE(effect.HasCachedImage());

    mBox.setTopLeftPosition(5, 5);
    EXPECT_FALSE(effect.HasCachedImage());
    EXPECT_EQ(effect.GetBounds(), juce::Rectangle<int>(0, 0, 210, 160));
}

/// The mean alpha of the darkening: 255 - the red channel on a white ground.
int Darkness(const juce::Image& picture, int x, int y)
{
    return 255 - picture.getPixelAt(x, y).getRed();
}

// The component is painted with a drop shadow (offset down and right) and an
// inner shadow (offset down and right as well), once with the gradient
// approximation and once with the blurred path. The pictures are kept for a
// person to look at.
TEST_F(ComponentEffectsTest, DropAndInnerShadowsFallWhereTheirOffsetsSay)
{
    for (const bool approximate : {true, false})
    {
        const std::string approximation = approximate ? "true" : "false";
        Build("fx1=\"drop-shadow\" fx1-drop-shadow-color=\"C0000000\" fx1-drop-shadow-radius=\"10\" "
              "fx1-drop-shadow-offset=\"6,6\" fx1-drop-shadow-allow-approximation=\"" +
              approximation +
              "\" fx2=\"inner-shadow\" fx2-inner-shadow-color=\"B0000000\" fx2-inner-shadow-radius=\"6\" "
              "fx2-inner-shadow-offset=\"3,3\" fx2-inner-shadow-allow-approximation=\"" +
              approximation + "\"");
        const juce::Image picture = mBox.createComponentSnapshot(mBox.getLocalBounds(), true, 1.0f);
        SavePng(picture, std::string("shadows-") + (approximate ? "approximated" : "blurred") + ".png");

        const juce::Rectangle<int> outline = mBox.Outline().toNearestInt();
        const int belowRight = Darkness(picture, outline.getRight() + 4, outline.getCentreY());
        const int aboveLeft = Darkness(picture, outline.getX() - 4, outline.getCentreY());
        EXPECT_GT(belowRight, 40) << approximation;
        EXPECT_LT(aboveLeft, belowRight / 2) << approximation;
        EXPECT_EQ(Darkness(picture, 2, 2), 0) << "far from the shape the ground stays white";

        // Inside: the top and left edges of the inner shape are shaded, its
        // centre and its bottom right are not.
        const juce::Rectangle<int> inner = outline.reduced(static_cast<int>(ShadowedBox::kBorder));
        const int innerCentre = Darkness(picture, inner.getCentreX(), inner.getCentreY());
        const int innerTop = Darkness(picture, inner.getCentreX(), inner.getY() + 2);
        const int innerBottom = Darkness(picture, inner.getCentreX(), inner.getBottom() - 2);
        EXPECT_GT(innerTop, innerCentre + 30) << approximation;
        EXPECT_LT(innerBottom, innerTop) << approximation;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

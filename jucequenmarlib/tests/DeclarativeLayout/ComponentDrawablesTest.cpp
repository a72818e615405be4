#include <gtest/gtest.h>

#include <string>

#include "../DeclarativeBinding/BindingTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using JuceQuenmarLib::Testing::PngBytes;
using JuceQuenmarLib::Testing::WriteBytes;
using JuceQuenmarLib::Testing::XmlText;
using Quenmar::Testing::ThrownMessage;

/// Reads a component element into a 100 by 80 component of a 300 by 200 parent.
class ComponentDrawablesTest : public Testing::SmartComponentTest
{
protected:
    ComponentDrawablesTest() { mParent = Make("panel", {0, 0, 300, 200}); }

    SmartComponent& Read(const std::string& text)
    {
        mXml = std::make_unique<XmlText>(text);
        mComponent = std::make_unique<SmartComponent>("c");
        mParent->addAndMakeVisible(mComponent.get());
        SmartComponent::GetSmartComponentAttribute(mXml->Root(), *mComponent, mShared);
        return *mComponent;
    }

    std::unique_ptr<SmartComponent> mParent;
    std::unique_ptr<SmartComponent> mComponent;
    std::unique_ptr<XmlText> mXml;
    SShared mShared;
};

TEST_F(ComponentDrawablesTest, GraphicsChildrenBecomeDrawablesInDocumentOrder)
{
    WriteBytes(mResources / "images" / "dot.png", PngBytes(4, 4, juce::Colours::red));
    mShared.SetStringConstant("NAME", "frame");
    const SmartComponent& component = Read(R"(<c x="0" y="0" w="100" h="80">
        <graphics>
          <drawable title="NAME" bg-color="#FF00FF00"/>
          <line title="rule" line-thickness="2" line-color="#FF000000" x1="0" y1="PH/2" x2="PW" y2="PH/2"/>
          <drawable-image title="picture" bg-image="images/dot.png"/>
        </graphics>
        <graphics><drawable title="ignored"/></graphics>
      </c>)");
    const auto& drawables = component.GetExtraDrawables();
    ASSERT_EQ(3u, drawables.size());
    EXPECT_EQ("frame", drawables[0]->GetTitle());
    EXPECT_NE(nullptr, dynamic_cast<const ADrawable*>(drawables[0].get()));
    EXPECT_EQ(nullptr, dynamic_cast<const DrawableImage*>(drawables[0].get()));
    const auto* line = dynamic_cast<const DrawableLine*>(drawables[1].get());
    ASSERT_NE(nullptr, line);
    // The layout variables are the component's own size: a line across the middle.
    EXPECT_EQ((DrawableLine::Line{0.0f, 0.5f, 1.0f, 0.5f}), line->GetLine());
    const auto* image = dynamic_cast<const DrawableImage*>(drawables[2].get());
    ASSERT_NE(nullptr, image);
    EXPECT_NE(std::string::npos, image->GetImageName().find("dot.png"));
    for (const auto& drawable : drawables)
        EXPECT_EQ(juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 80.0f), drawable->GetBounds());
}

TEST_F(ComponentDrawablesTest, AnExtraDrawableIsPaintedOverTheComponentAndRepaintsIt)
{
    SmartComponent& component = Read(R"(<c x="0" y="0" w="100" h="80" bg-color="#FF0000FF">
        <graphics><drawable title="half" y="40" bg-color="#FF00FF00"/></graphics></c>)");
    const juce::Image snapshot = component.createComponentSnapshot(component.getLocalBounds());
    EXPECT_EQ(juce::Colour(0xFF0000FF), snapshot.getPixelAt(50, 20));
    EXPECT_EQ(juce::Colour(0xFF00FF00), snapshot.getPixelAt(50, 60));
}

TEST_F(ComponentDrawablesTest, EmptyGraphicsAddNothingAndBadChildrenFail)
{
    EXPECT_TRUE(Read(R"(<c x="0" y="0" w="10" h="10"><graphics/></c>)").GetExtraDrawables().empty());
    EXPECT_EQ("Unknown drawable type : rect for drawable frame",
              ThrownMessage(
                  [&]
                  {
                      Read(R"(<c x="0" y="0" w="10" h="10"><graphics>
                      <drawable title="first"/><rect title="frame"/></graphics></c>)");
                  })
                  .substr(0, 47));
    // The drawable made before the error stays.
    EXPECT_EQ(1u, mComponent->GetExtraDrawables().size());
    EXPECT_EQ(
        "Attribute (title) required not defined",
        ThrownMessage([&] { Read(R"(<c x="0" y="0" w="10" h="10"><graphics><line/></graphics></c>)"); }));
}

TEST_F(ComponentDrawablesTest, CopiesKeepTheirClassAndState)
{
    EXPECT_EQ(nullptr, SmartComponent::CopyDrawable(nullptr));

    WriteBytes(mResources / "images" / "dot.png", PngBytes(4, 4, juce::Colours::red));
    const SmartComponent& withImage = Read(R"(<c x="0" y="0" w="10" h="10">
        <graphics><drawable-image title="picture" bg-image="images/dot.png"/></graphics></c>)");
    ASSERT_EQ(1u, withImage.GetExtraDrawables().size());
    const IDrawable& image = *withImage.GetExtraDrawables()[0];
    const std::string imageName = dynamic_cast<const DrawableImage&>(image).GetImageName();
    ASSERT_NE(std::string::npos, imageName.find("dot.png"));
    auto imageCopy = SmartComponent::CopyDrawable(&image);
    const auto* copiedImage = dynamic_cast<const DrawableImage*>(imageCopy.get());
    ASSERT_NE(nullptr, copiedImage);
    EXPECT_EQ(imageName, copiedImage->GetImageName());
    EXPECT_EQ("picture", copiedImage->GetTitle());

    ADrawable plain("plain");
    plain.SetBackgroundColour(juce::Colours::red);
    auto plainCopy = SmartComponent::CopyDrawable(&plain);
    ASSERT_NE(nullptr, dynamic_cast<const ADrawable*>(plainCopy.get()));
    EXPECT_EQ(nullptr, dynamic_cast<const DrawableImage*>(plainCopy.get()));

    DrawableLine unset("unset");
    auto lineCopy = SmartComponent::CopyDrawable(&unset);
    const auto* copiedLine = dynamic_cast<const DrawableLine*>(lineCopy.get());
    ASSERT_NE(nullptr, copiedLine);
    EXPECT_EQ(unset.GetLine(), copiedLine->GetLine());
    DrawableLine set("set");
    set.SetBounds({0.0f, 0.0f, 10.0f, 10.0f});
    set.SetLine(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(set.GetLine(),
              dynamic_cast<const DrawableLine&>(*SmartComponent::CopyDrawable(&set)).GetLine());

    /// A drawable class that copying does not know.
    class Odd : public IDrawable
    {
    public:
        using IDrawable::IDrawable;
        void Draw(juce::Graphics&) override {}
        void InitFromXML(const Node*, const Node*, const SShared&, const std::string&, bool) override {}
        const AttributeTable& GetAttributeTable() const override { return SmartComponent::GetSmartTable(); }
    } stroke("stroke");
    EXPECT_EQ("Can't copy drawable stroke: Unknown drawable type.",
              ThrownMessage([&] { SmartComponent::CopyDrawable(&stroke); })
                  .substr(0, std::string("Can't copy drawable stroke: Unknown drawable type.").size()));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

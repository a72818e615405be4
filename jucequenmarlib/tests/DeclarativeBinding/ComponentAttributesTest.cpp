#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "BindingTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using JuceQuenmarLib::Testing::XmlText;
using Quenmar::Testing::ThrownMessage;

/// Remembers the layout variables that a widget sees while it reads its own attributes.
class ProbeComponent : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void ReadCustomAttributes(const Node*, const Node*, const SShared& shared) override
    {
        const auto& constants = shared.GetDoubleConstants();
        mThisW = constants.count("THIS_W") != 0 ? constants.at("THIS_W") : -1.0;
        mParentW = constants.count("PW") != 0 ? constants.at("PW") : -1.0;
    }
    double mThisW = -1.0;
    double mParentW = -1.0;
};

/// A parent 300 by 200 with a first child at (10, 20, 50, 30); each case
/// reads one more child from its element.
class ComponentAttributes : public Testing::SmartComponentTest
{
protected:
    ComponentAttributes() { Reset(); }

    /// A fresh parent whose last child is the first one.
    void Reset()
    {
        mParent = Make("panel", {0, 0, 300, 200});
        AddChild(*mParent, "first", {10, 20, 50, 30});
    }

    /// Reads the element into a new child of the parent (added afterwards, as the builder does).
    ProbeComponent& Read(const std::string& element, const std::string& name = "c",
                         juce::Rectangle<int> initial = {})
    {
        mXml = std::make_unique<XmlText>(element);
        auto child = std::make_unique<ProbeComponent>(name);
        child->setBounds(initial);
        mParent->addAndMakeVisible(child.get());
        ProbeComponent& made = *child;
        mPending = std::move(child);
        SmartComponent::GetSmartComponentAttribute(mXml->Root(), made, mShared);
        mParent->AddSmartChild(std::move(mPending));
        return made;
    }

    std::unique_ptr<SmartComponent> mParent;
    std::unique_ptr<SmartComponent> mPending;
    std::unique_ptr<XmlText> mXml;
    SShared mShared;
};

TEST_F(ComponentAttributes, GeometryFromExpressionsAndLayoutVariables)
{
    const struct
    {
        const char* element;
        juce::Rectangle<int> initial;
        juce::Rectangle<int> expected;
    } cases[] = {
        {"<c x='10' y='0' w='FILL' h='20'/>", {}, {10, 0, 290, 20}},
        {"<c center-x='PW/2' y='0' w='FILL' h='10'/>", {}, {0, 0, 300, 10}},
        {"<c center-x='100' center-y='100' w='FILL' h='FILL'/>", {}, {0, 0, 200, 200}},
        {"<c offset-x='4'/>", {}, {64, 20, 50, 30}},
        {"<c offset-y='5' w='10'/>", {}, {10, 55, 10, 30}},
        {"<c offset-x='4' x='1' y='PYC'/>", {}, {1, 35, 50, 30}},
        {"<c x='PXC' y='PYE' w='PXE-PXB' h='2.9'/>", {}, {35, 50, 50, 2}},
        {"<c x='0' y='0' w='scale' h='40'/>", {0, 0, 100, 50}, {0, 0, 80, 40}},
        {"<c x='0' y='0' h='scale' w='40'/>", {0, 0, 100, 50}, {0, 0, 40, 20}},
        // Placed after the sibling, the aspect still comes from the component's own size.
        {"<c offset-x='4' w='scale' h='60'/>", {0, 0, 100, 50}, {64, 20, 120, 60}},
        {"<c x='0' y='0'/>", {0, 0, 12, 13}, {0, 0, 12, 13}},
    };
    for (const auto& c : cases)
    {
        Reset();
        const ProbeComponent& component = Read(c.element, "c", c.initial);
        EXPECT_EQ(component.getBounds(), c.expected) << c.element;
        EXPECT_EQ(component.mDeclaredBounds, c.expected) << c.element;
        EXPECT_EQ(component.mThisW, c.expected.getWidth()) << c.element;
        EXPECT_EQ(mShared.GetDoubleConstants().count("THIS_W"), 0u);
    }
}

TEST_F(ComponentAttributes, GeometryAndSettingErrors)
{
    const struct
    {
        const char* element;
        const char* name;
        const char* message;
    } cases[] = {
        {"<c y='0' w='1' h='1'/>", "knob", "knob: Attribute (x) required not defined"},
        {"<c y='0' w='1' h='1'/>", "", "Attribute (x) required not defined"},
        {"<c x='0' y='0' h='1'/>", "c", "c: Attribute (w) required not defined"},
        {"<c x='0' y='0' w='scale' h='scale'/>", "c", "c: can't use 'scale' for both w and h."},
        {"<c x='0' y='0' w='scale' h='10'/>", "c",
         "c: 'scale' is available only when using an image to deduce the size."},
        {"<c x='0' y='0' w='10' h='0'/>", "c", "Height is negative or null for component c (h=0.000000)"},
        {"<c x='0' y='0' w='-5' h='10'/>", "c", "Width is negative or null for component c (w=-5.000000)"},
        {"<c x='0' y='0' w='5' h='5' using-scale='1' using-desktop-scale='1'/>", "c",
         "c: Can't use both 'using-scale' and 'using-desktop-scale'"},
        {"<c x='-1' y='0' w='5' h='5'/>", "c", "Position X is negative for component c (x=-1.000000)"},
        {"<c x='0' y='-2' w='5' h='5'/>", "c", "Position Y is negative for component c (y=-2.000000)"},
        {"<c x='290' y='0' w='20' h='5'/>", "c",
         "Horizontal Bounds Failure: c (x:290.000000,w:20.000000,right:310.000000) Parent : panel (w:300)\n"},
        {"<c x='0' y='190' w='20' h='20'/>", "c",
         "Vertical Bounds Failure: c (y:190.000000,h:20.000000,bot:210.000000) Parent : panel (h:200)\n"},
        {"<c x='0' y='0' w='5' h='5' excluded-region='1,2,3'/>", "c",
         "Excluded region must explicit x, y, w & h coordinates for component c"},
        {"<c x='0' y='0' w='5' h='5' extend-painting-bounds-by='1,2'/>", "c",
         "Extended painting bounds must explicit l, t, r & b offsets for component c"},
        {"<c x='0' y='0' w='5' h='5' tooltip-container='nowhere'/>", "c",
         "The tooltip container nowhere has not been found."},
        {"<c x='0' y='0' w='5' h='5' clip-children='1' excluded-region='0,0,1,1'/>", "c",
         "c: excluded-region and clip-children are incompatible"},
        {"<c x='0' y='0' w='5' h='5' fit-height-to-text='1' fit-width-to-text='1'/>", "c",
         "c: fit-height-to-text and fit-width-to-text are incompatible"},
        {"<c x='0' y='0' w='5' h='5' fit-width-to-text='1' text-multiline='1'/>", "c",
         "c: fit-width-to-text and text-multiline are incompatible"},
        {"<c x='0' y='0' w='5' h='5' popup-position='5'/>", "c",
         "Poupup position must be defined as a string \"x,y\" for component c"},
        {"<c x='0' y='0' w='5' h='5' popup-position='5,a'/>", "c",
         "x and y position for popup must be integers for component c"},
        {"<c x='0' y='0' w='5' h='5' bg-image='missing.png'/>", "c",
         "Can't find background image missing.png for component c"},
        {"<c x='0' y='0' w='5' h='5' bg-noise='1'/>", "c",
         "Attribute (bg-noise-texture) required not defined"},
        {"<c x='0' y='0' w='5' h='5' tooltip-delay-ms='1 px'/>", "c",
         "Unknown character or missing operator in expression:\n1 px\n  ^\n"},
    };
    for (const auto& c : cases)
    {
        const std::string message = ThrownMessage([&] { Read(c.element, c.name); });
        EXPECT_EQ(message, c.message) << c.element;
        mPending.reset();
    }
}

TEST_F(ComponentAttributes, LooksMouseAndSettings)
{
    ProbeComponent& plain =
        Read("<c x='0' y='0' w='100' h='40' bg-image-margin-x='100' bg-image-margin-y='3'/>");
    EXPECT_FALSE(plain.GetRepaintsOnMouseActivity());
    EXPECT_EQ(plain.mBgImageMarginX, 0.0f) << "a margin as large as the width is ignored";
    EXPECT_EQ(plain.mBgImageMarginY, 3.0f);
    bool self = false;
    bool children = false;
    plain.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);

    ProbeComponent& hover =
        Read("<c x='0' y='0' w='100' h='40' bg-color='0xFF000080' hover-color='0xFF0000FF' "
             "disable='1' intercept-mouse='0' tooltip='Cutoff' popup-position='5,-6' "
             "rotate='0' using-scale='1' is-opaque='1' excluded-region='c,c,50,20'/>");
    EXPECT_TRUE(hover.GetRepaintsOnMouseActivity());
    EXPECT_EQ(hover.GetHoverDrawable().GetBackground().GetColour(), juce::Colour(0xFF0000FFu));
    EXPECT_TRUE(hover.IsDisabled());
    hover.SetSimulatedHover(true);
    EXPECT_EQ(&hover.GetCurrentDrawable(), &hover.GetDisabledDrawable()) << "disabled wins over highlighted";
    hover.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(hover.mTooltip, "Cutoff");
    EXPECT_EQ(hover.GetPopupPosition(), juce::Point<int>(5, -6));
    EXPECT_EQ(hover.GetResizeMode(), SmartComponent::kResizeUsingScale);
    EXPECT_TRUE(hover.isOpaque());
    EXPECT_FLOAT_EQ(hover.mExcludedRegion[0], 0.25f);
    EXPECT_FLOAT_EQ(hover.mExcludedRegion[1], 0.25f);
    EXPECT_FLOAT_EQ(hover.mExcludedRegion[2], 0.5f);

    ProbeComponent& clicks =
        Read("<c x='0' y='0' w='10' h='10' intercept-mouse='0' allow-click-on-children='1'/>");
    clicks.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);

    ProbeComponent& fixed = Read("<c x='0' y='0' w='10' h='10' is-resizing='0'/>");
    EXPECT_EQ(fixed.GetResizeMode(), SmartComponent::kResizeNone);
}

TEST_F(ComponentAttributes, ABackgroundPictureGivesTheSizeAndTheAspect)
{
    JuceQuenmarLib::Testing::WritePng(mResources / "images" / "wide.png", 40, 20, juce::Colours::red);
    JuceQuenmarLib::Testing::WriteBytes(
        mResources / "images" / "wide.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"10\">"
        "<rect x=\"0\" y=\"0\" width=\"30\" height=\"10\" fill=\"#000000\"/></svg>");
    const struct
    {
        const char* element;
        juce::Rectangle<int> expected;
    } cases[] = {
        {"<c x='0' y='0' bg-image='images/wide.png'/>", {0, 0, 40, 20}},
        {"<c x='0' y='0' h='30' w='scale' bg-image='images/wide.png'/>", {0, 0, 60, 30}},
        {"<c x='0' y='0' bg-image='images/wide.svg'/>", {0, 0, 30, 10}},
        {"<c x='0' y='0' h='20' w='scale' bg-image='images/wide.svg'/>", {0, 0, 60, 20}},
    };
    for (const auto& c : cases)
    {
        Reset();
        EXPECT_EQ(Read(c.element).getBounds(), c.expected) << c.element;
    }
    // The image manager keeps its drawings; they go while the GUI session lives.
    mParent.reset();
    QuenmarImageManager::Destroy();
}

TEST_F(ComponentAttributes, AFittedHeightFollowsTheWrappedTextWithItsPadding)
{
    ProbeComponent& label = Read("<c x='0' y='0' w='60' h='10' text='Cutoff' text-multiline='1' "
                                 "fit-height-to-text='1' padding-for-fit-to-text='4'/>");
    auto fitted = [&label](const std::string& text)
    { return static_cast<int>(std::ceil(label.GetTextPart().MeasureText(text, false).getHeight())) + 8; };
    EXPECT_EQ(label.getHeight(), fitted("Cutoff")) << "the padding counts once on each side";
    EXPECT_EQ(label.GetAttribute("padding-for-fit-to-text").AsInt64(), 4);

    const std::string longer = "Cutoff frequency of the second filter";
    label.SetText(longer);
    EXPECT_GT(label.getHeight(), fitted("Cutoff")) << "a new text wraps over more lines";
    const int height = label.getHeight();
    EXPECT_EQ(height, fitted(longer));
    mParent->setBounds(0, 0, 600, 400);
    EXPECT_EQ(label.getHeight(), 2 * height) << "the fitted height is recorded in the parent";
}

TEST_F(ComponentAttributes, DrawablesAreLaidOutInsideTheComponentAfterItsOwnAttributes)
{
    ProbeComponent& component = Read("<c x='10' y='0' w='50' h='20'><graphics>"
                                     "<drawable title='frame' x='0' y='0' w='PW' h='PH'/></graphics></c>");
    EXPECT_EQ(component.mParentW, 300.0) << "the widget's own attributes see its parent";
    ASSERT_EQ(component.GetExtraDrawables().size(), 1u);
    EXPECT_EQ(component.GetExtraDrawables()[0]->GetBounds(), juce::Rectangle<float>(0, 0, 50, 20));
    mPending.reset();

    Reset();
    const std::string message = ThrownMessage(
        [&]
        {
            Read("<c x='0' y='0' w='50' h='20'><graphics>"
                 "<drawable title='frame' x='PXE' y='0' w='5' h='5'/></graphics></c>");
        });
    EXPECT_NE(message.find("Unknown constant: PXE"), std::string::npos)
        << "inside the component there is no previous sibling: " << message;
    mPending.reset();
}

TEST_F(ComponentAttributes, FlexItemSettings)
{
    XmlText xml("<r><a flex='2' min-width='10' max-height='40' align-self='center' force-scale-resize='0'/>"
                "<b/><c align-self='middle'/></r>");
    SmartComponent item("item");
    item.ReadFlexItemAttributes(xml.Child("a"), nullptr, mShared);
    EXPECT_EQ(item.mFlex, 2);
    EXPECT_EQ(item.mMinWidth, 10);
    EXPECT_EQ(item.mMaxHeight, 40);
    EXPECT_EQ(item.mAlignSelf, 3);
    EXPECT_FALSE(item.mForceScaleResize);
    item.ReadFlexItemAttributes(xml.Child("b"), nullptr, mShared);
    EXPECT_EQ(item.mFlex, -1);
    EXPECT_EQ(item.mAlignSelf, 0);
    EXPECT_EQ(item.mFlexMarginLeft, 0);
    EXPECT_TRUE(item.mForceScaleResize);
    EXPECT_EQ(ThrownMessage([&] { item.ReadFlexItemAttributes(xml.Child("c"), nullptr, mShared); }),
              "middle: 'middle' doesn't exist.");
}

TEST_F(ComponentAttributes, TheRunTimeTableReadsAndWritesTheSameSettings)
{
    ProbeComponent& component = Read("<c x='5' y='6' w='100' h='40' tooltip='Hi'/>");
    const AttributeTable& table = component.GetAttributeTable();
    EXPECT_EQ(&table, &SmartComponent::GetSmartTable());
    for (const char* name :
         {"title", "x", "w", "bg-image", "hover-bg-color", "disable-text-color", "hover-color", "is-resizing",
          "align-self", "juceRepaintOnMouseActivity", "bg-color"})
        EXPECT_NE(table.Find(name), nullptr) << name;
    EXPECT_EQ(table.Find("title")->mFlags, AttributeDesc::kNotCopied);

    EXPECT_EQ(component.GetAttribute("x").AsInt64(), 5);
    component.SetAttribute("w", std::int64_t{120});
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(5, 6, 120, 40));
    EXPECT_EQ(component.GetAttribute("tooltip").AsString(), "Hi");
    component.SetAttribute("title", std::string("renamed"));
    EXPECT_EQ(component.getName().toStdString(), "renamed");

    component.SetResizeMode(SmartComponent::kResizeUsingDesktopScale);
    EXPECT_TRUE(component.GetAttribute("is-resizing").AsBool());
    component.SetAttribute("using-scale", false);
    EXPECT_EQ(component.GetResizeMode(), SmartComponent::kResizeUsingDesktopScale);
    component.SetAttribute("using-scale", true);
    EXPECT_EQ(component.GetResizeMode(), SmartComponent::kResizeUsingScale);

    component.SetAttribute("hover-bg-color", juce::Colour(0xFF112233u));
    EXPECT_EQ(component.GetHoverDrawable().GetBackground().GetColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(component.GetAttribute("hover-color").AsColour(), juce::Colour(0xFF112233u));
    component.SetAttribute("disable", true);
    EXPECT_TRUE(component.IsDisabled());
    EXPECT_THROW(component.SetAttribute("flex", std::string("x")), std::exception);

    SmartComponent copy("copy");
    copy.CopyAttributes(component);
    EXPECT_EQ(copy.GetTitle(), "copy") << "the title is not copied";
    EXPECT_EQ(copy.mTooltip, "Hi");
}

TEST_F(ComponentAttributes, TheLooksPaintAsDeclared)
{
    auto panel = Make("panel", {0, 0, 240, 120});
    panel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xFF202020u));
    mShared.GetDoubleConstants()["PW"] = 240;
    mShared.GetDoubleConstants()["PH"] = 120;
    const char* elements[] = {
        "<c x='10' y='10' w='100' h='40' bg-color='0xFF2060C0' border='1' border-color='0xFFFFFFFF' "
        "border-thickness='2' text='Cutoff' text-color='0xFFFFFFFF' hover-bg-color='0xFFC06020'/>",
        "<c offset-x='10' disable='1' bg-color='0xFF2060C0' disable-bg-color='0xFF606060' text='Off' "
        "text-color='0xFFFFFFFF'/>",
        "<c x='10' offset-y='10' w='FILL-10' h='40' bg-color='0xFF30A040' text='Wide' "
        "text-color='0xFF000000'/>",
    };
    std::vector<std::unique_ptr<XmlText>> documents;
    for (const char* element : elements)
    {
        documents.push_back(std::make_unique<XmlText>(element));
        auto child = std::make_unique<SmartComponent>("c" + std::to_string(documents.size()));
        panel->addAndMakeVisible(child.get());
        SmartComponent::GetSmartComponentAttribute(documents.back()->Root(), *child, mShared);
        panel->AddSmartChild(std::move(child));
    }
    panel->GetSmartChildAt(0)->SetSimulatedHover(true);
    const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(image, "component_attributes.png");
    EXPECT_EQ(panel->GetSmartChildAt(1)->getBounds(), juce::Rectangle<int>(120, 10, 100, 40));
    EXPECT_EQ(panel->GetSmartChildAt(2)->getBounds(), juce::Rectangle<int>(10, 60, 220, 40));
    // The hovered first child shows its hover fill, the second its disabled fill.
    EXPECT_EQ(image.getPixelAt(20, 40), juce::Colour(0xFFC06020u));
    EXPECT_EQ(image.getPixelAt(200, 15).getRed(), image.getPixelAt(200, 15).getBlue());
    EXPECT_EQ(image.getPixelAt(15, 95), juce::Colour(0xFF30A040u));
}

TEST_F(ComponentAttributes, TheExcludedRegionIsLeftUnpainted)
{
    auto panel = Make("panel", {0, 0, 120, 60});
    panel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xFF202020u));
    XmlText element("<c x='10' y='10' w='100' h='40' bg-color='0xFF2060C0' border='1' "
                    "border-color='0xFFFFFFFF' border-thickness='2' excluded-region='c,c,50,20'/>");
    auto child = std::make_unique<SmartComponent>("c");
    panel->addAndMakeVisible(child.get());
    SmartComponent::GetSmartComponentAttribute(element.Root(), *child, mShared);
    panel->AddSmartChild(std::move(child));
    const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(image, "excluded_region.png");
    // The region is the middle half of the child: (35, 20) to (85, 40) in the panel.
    EXPECT_EQ(image.getPixelAt(60, 30), juce::Colour(0xFF202020u)) << "the panel shows through";
    EXPECT_EQ(image.getPixelAt(25, 30), juce::Colour(0xFF2060C0u)) << "left of the region";
    EXPECT_EQ(image.getPixelAt(60, 45), juce::Colour(0xFF2060C0u)) << "below the region";
    EXPECT_EQ(image.getPixelAt(10, 30), juce::Colour(0xFFFFFFFFu)) << "the border outside it";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "graphics/QuenmarImageManager.h"
#include "resources/Resources.h"
#include "widgets/mcb/MCBBrowserItem.h"

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{
namespace
{

namespace fs = std::filesystem;

class NoList : public IMCBBrowserItem::Owner
{
public:
    std::size_t GetListIndex() const override { return 0; }
    void OnItemClicked(std::size_t, long) override {}
    void OnItemDoubleClicked(bool) override {}
    void RequestRemove(std::size_t, long) override {}
};

/// A folder of row images and icons, removed afterwards.
class MCBBrowserItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id, not the shuffle seed: the whole program and a single
        // case started in the same second share a seed and would share the folder.
        mFolder =
            fs::temp_directory_path() / ("mcb-item-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mFolder / "icons");
        // Images are only read from the resource and shared folders.
        QuenmarImageManager::GetInstance().SetSharedFolder(mFolder.string());
    }
    void TearDown() override
    {
        QuenmarImageManager::GetInstance().UpdateSharedFolder();
        QuenmarImageManager::GetInstance().Reset();
        fs::remove_all(mFolder);
    }

    void WriteImage(const std::string& name)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream(image, stream);
        std::ofstream((mFolder / name).string(), std::ios::binary)
            .write(static_cast<const char*>(stream.getData()),
                   static_cast<std::streamsize>(stream.getDataSize()));
    }
    void WriteIcon(const std::string& name)
    {
        std::ofstream((mFolder / "icons" / name).string())
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
               "height=\"8\"/></svg>";
    }
    void WriteConversion(const std::string& text)
    {
        std::ofstream((mFolder / "conversion.txt").string()) << text;
    }

    std::unique_ptr<MCBBrowserItem> MakeTemplate(bool withConversion)
    {
        auto item = std::make_unique<MCBBrowserItem>("Row", MCBBrowserItem::kDeclaredText);
        item->setBounds(0, 0, 80, 20);
        item->mImageFolder = mFolder.string();
        item->mImageExtension = ".png";
        item->mImageIsBackground = true;
        item->mIconFolder = (mFolder / "icons").string();
        if (withConversion)
            item->mConversionFile = (mFolder / "conversion.txt").string();
        for (const char* suffix : {MCBBrowserItem::kItemIconSuffix, MCBBrowserItem::kSelectedIconSuffix})
        {
            auto icon = std::make_unique<DeclarativeUI::SmartComponent>(std::string("Row") + suffix);
            icon->setBounds(2, 2, 12, 12);
            item->AddSmartChild(std::move(icon));
        }
        item->UpdateAfterChildrenLoading();
        return item;
    }

    std::unique_ptr<MCBBrowserItem> MakeRow(const MCBBrowserItem& rowTemplate, const std::string& text,
                                            bool factory)
    {
        std::unique_ptr<IMCBBrowserItem> copy = rowTemplate.Clone(text);
        std::unique_ptr<MCBBrowserItem> row(static_cast<MCBBrowserItem*>(copy.release()));
        row->SetOwner(&mList, 0);
        row->SetFactory(factory);
        row->InitFromTemplate(rowTemplate, 0, {});
        row->SetItemText(text);
        row->CreateIcons(rowTemplate, true, true);
        return row;
    }

    std::string Image(const std::string& name) const { return (mFolder / name).string(); }

    fs::path mFolder;
    NoList mList;
};

TEST_F(MCBBrowserItemTest, ARowTakesItsImagesByLowerCaseNameAndFallsBackToTheOffAndOnImages)
{
    WriteImage("bass lead_off.png");
    WriteImage("bass lead_on.png");
    const auto rowTemplate = MakeTemplate(false);
    const auto row = MakeRow(*rowTemplate, "Leads/Bass Lead", false);
    EXPECT_EQ(row->GetItemText(), "Bass Lead") << "only the path's last part is shown";
    EXPECT_EQ(row->GetImagePath("img-off"), Image("bass lead_off.png"));
    EXPECT_EQ(row->GetImagePath("img-hover-off"), Image("bass lead_off.png"));
    EXPECT_EQ(row->GetImagePath("img-on"), Image("bass lead_on.png"));
    EXPECT_EQ(row->GetImagePath("img-hover-on"), Image("bass lead_on.png"));
    EXPECT_EQ(row->GetImagePath("img-pre-selected"), Image("bass lead_on.png"));
}

TEST_F(MCBBrowserItemTest, TheConversionFileRenamesImagesAndIconsAndFactoryRowsGetTheDefaultIcon)
{
    WriteImage("bass_off.png");
    WriteImage("bass_on.png");
    WriteImage("bass_pre_selected.png");
    WriteIcon("lead-icon.svg");
    WriteConversion("bass lead;bass;lead-icon\npads;only two\nbass lead;other;other\n");
    const auto rowTemplate = MakeTemplate(true);

    const auto converted = MakeRow(*rowTemplate, "Bass Lead", false);
    EXPECT_EQ(converted->GetImagePath("img-off"), Image("bass_off.png"));
    EXPECT_EQ(converted->GetImagePath("img-pre-selected"), Image("bass_pre_selected.png"));
    EXPECT_EQ(converted->GetItemIconName(), "lead-icon");
    ASSERT_NE(converted->GetItemIcon(), nullptr);
    EXPECT_TRUE(converted->GetItemIcon()->HasImage("bg-image"));

    struct Case
    {
        bool mFactory;
        bool mDefaultIcon;
        const char* mIcon;
    };
    for (const Case& c : {Case{true, true, "quenmar"}, Case{true, false, "pads"}, Case{false, true, "pads"}})
    {
        rowTemplate->mUseDefaultFactoryIcon = c.mDefaultIcon;
        EXPECT_EQ(MakeRow(*rowTemplate, "Pads", c.mFactory)->GetItemIconName(), c.mIcon);
    }
}

TEST_F(MCBBrowserItemTest, AConversionFileIsFoundInTheResourcesAndAMissingIconFileIsReported)
{
    // A conversion file named as a resource is looked for where every resource is.
    struct ResourcesFolder
    {
        explicit ResourcesFolder(const fs::path& folder)
            : mPrevious(Resources::GetInstance().GetResourcesFolderIfSet())
        {
            Resources::GetInstance().SetResourcesFolder(folder.string());
        }
        ~ResourcesFolder() { Resources::GetInstance().SetResourcesFolder(mPrevious); }
        std::string mPrevious;
    } resources(mFolder);
    WriteImage("bass_off.png");
    WriteImage("bass_on.png");
    WriteConversion("bass lead;bass;lead-icon\n");
    const auto rowTemplate = MakeTemplate(false);
    rowTemplate->mConversionFile = "conversion.txt";
    rowTemplate->UpdateAfterChildrenLoading();

    Quenmar::Testing::SingletonLogCapture log;
    const auto row = MakeRow(*rowTemplate, "Bass Lead", false);
    EXPECT_EQ(row->GetImagePath("img-off"), Image("bass_off.png"));
    ASSERT_NE(row->GetItemIcon(), nullptr);
    EXPECT_FALSE(row->GetItemIcon()->HasImage("bg-image"));
    EXPECT_EQ(log.LinesWith("Image file not found: " + (mFolder / "icons" / "lead-icon.svg").string()), 1)
        << "the row's icon file is missing";

    WriteIcon("lead-icon.svg");
    EXPECT_TRUE(MakeRow(*rowTemplate, "Bass Lead", false)->GetItemIcon()->HasImage("bg-image"));
    EXPECT_EQ(log.LinesWith("Image file not found: "), 1) << "a present icon file is not reported";
}

TEST_F(MCBBrowserItemTest, SelectingSwapsTheItemIconForTheSelectedIconAndOnUnselectedPaintsPreSelected)
{
    WriteImage("pads_off.png");
    WriteImage("pads_on.png");
    {
        juce::Image marked(juce::Image::ARGB, 6, 6, true);
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream(marked, stream);
        std::ofstream((mFolder / "pads_pre_selected.png").string(), std::ios::binary)
            .write(static_cast<const char*>(stream.getData()),
                   static_cast<std::streamsize>(stream.getDataSize()));
    }
    const auto rowTemplate = MakeTemplate(false);
    const auto row = MakeRow(*rowTemplate, "Pads", false);
    ASSERT_NE(row->GetItemIcon(), nullptr);
    ASSERT_NE(row->GetSelectedIcon(), nullptr);
    EXPECT_TRUE(row->GetItemIcon()->isVisible());
    EXPECT_FALSE(row->GetSelectedIcon()->isVisible());

    row->SetSelected(true);
    EXPECT_FALSE(row->GetItemIcon()->isVisible());
    EXPECT_TRUE(row->GetSelectedIcon()->isVisible());
    EXPECT_EQ(row->GetStateImage(true).getWidth(), 4) << "a selected row paints its on image";

    row->SetSelected(false);
    EXPECT_TRUE(row->GetItemIcon()->isVisible());
    EXPECT_FALSE(row->GetSelectedIcon()->isVisible());
    EXPECT_EQ(row->GetStateImage(true).getWidth(), 6) << "on but not selected is the pre-selected look";
}

TEST_F(MCBBrowserItemTest, TheDescriptionNamesItsFoldersWithConstantsAndTheSharedPictures)
{
    fs::create_directories(mFolder / "rows");
    fs::create_directories(mFolder / "lumo8_images");
    WriteImage("rows/bass_off.png");
    WriteImage("rows/bass_on.png");
    std::ofstream((mFolder / "lumo8_images" / "conv.txt").string()) << "bass lead;bass;lead-icon\n";
    DeclarativeUI::SShared shared;
    shared.AddStringConstant("ROWS", (mFolder / "rows").string(), false);
    std::string text = R"(<MCBBrowsertextitem title="Row" image-folder="ROWS" image-extension=".png" )"
                       R"(image-is-background="true" item-conversion-file="IMG_SHARED_PATH_LUMO8conv.txt"/>)";
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    const auto rowTemplate = MCBBrowserItem::Create(*document.first_node(), "Row", shared);
    rowTemplate->setBounds(0, 0, 80, 20);
    rowTemplate->UpdateAfterChildrenLoading();
    EXPECT_EQ(rowTemplate->GetAttribute("image-folder").AsString(), (mFolder / "rows").string());
    const auto row = MakeRow(*rowTemplate, "Bass Lead", false);
    EXPECT_EQ(row->GetImagePath("img-off"), Image("rows/bass_off.png"))
        << "the conversion file of the shared pictures renamed the row";

    // A conversion file that cannot be read is reported; the row keeps working.
    Quenmar::Testing::SingletonLogCapture log;
    fs::create_directories(mFolder / "lumo8_images" / "folder.txt");
    rowTemplate->SetAttribute("item-conversion-file", std::string("IMG_SHARED_PATH_LUMO8folder.txt"));
    rowTemplate->UpdateAfterChildrenLoading();
    EXPECT_EQ(log.LinesWith("The item conversion file is not valid "), 1);
    EXPECT_EQ(MakeRow(*rowTemplate, "Bass Lead", false)->GetImagePath("img-off"), Image("rows/bass_off.png"));
}

TEST_F(MCBBrowserItemTest, TheDescriptionsFlagsAreReadAsEveryFlag)
{
    DeclarativeUI::SShared shared;
    shared.AddDoubleConstant("ROWS_HAVE_IMAGES", 1.0, false);
    const auto create = [&](std::string text)
    {
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        return MCBBrowserItem::Create(*document.first_node(), "Row", shared);
    };
    const auto item = create(R"(<MCBBrowsertextitem title="Row" image-is-background="ROWS_HAVE_IMAGES" )"
                             R"(use-default-factory-icon="false"/>)");
    EXPECT_TRUE(item->mImageIsBackground) << "a constant names the flag";
    EXPECT_FALSE(item->mUseDefaultFactoryIcon);
    try
    {
        create(R"(<MCBBrowsertextitem title="Row" image-is-background="yes"/>)");
        ADD_FAILURE() << "a text that is no flag is refused";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find("Invalid argument for attribute image-is-background"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(MCBBrowserItemTest, TheItemIconTakesItsTemplatesColoursForEachState)
{
    auto rowTemplate = std::make_unique<MCBBrowserItem>("Row", MCBBrowserItem::kDeclaredText);
    rowTemplate->setBounds(0, 0, 80, 20);
    auto icon =
        std::make_unique<DeclarativeUI::SmartComponent>(std::string("Row") + MCBBrowserItem::kItemIconSuffix);
    icon->setBounds(2, 2, 12, 12);
    const juce::Colour text(0xff101010u), hover(0xff202020u), disabled(0xff303030u);
    icon->SetAttribute("text-color", text);
    icon->SetAttribute("hover-text-color", hover);
    icon->SetAttribute("disable-text-color", disabled);
    rowTemplate->AddSmartChild(std::move(icon));
    rowTemplate->UpdateAfterChildrenLoading();
    const auto row = MakeRow(*rowTemplate, "Pads", false);
    ASSERT_NE(row->GetItemIcon(), nullptr);
    const auto colours = [&]
    {
        return std::make_pair(row->GetItemIcon()->GetAttribute("text-color").AsColour(),
                              row->GetItemIcon()->GetAttribute("hover-text-color").AsColour());
    };
    EXPECT_EQ(colours().first, disabled) << "a new row's icon";
    const struct
    {
        int mState;
        juce::Colour mText;
        juce::Colour mHover;
    } cases[] = {{IMCBBrowserItem::kSelected, text, text},
                 {IMCBBrowserItem::kNormal, disabled, hover},
                 {IMCBBrowserItem::kSelectedAndPreSelected, text, text},
                 {IMCBBrowserItem::kPreSelected, disabled, disabled}};
    for (const auto& c : cases)
    {
        row->ApplyState(*rowTemplate, c.mState, 0);
        EXPECT_EQ(colours(), std::make_pair(c.mText, c.mHover)) << c.mState;
    }

    // The pointer entering the row shows the icon hovered, wherever the pointer is on the row.
    const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseEventSpec());
    row->mouseEnter(event);
    EXPECT_TRUE(row->GetItemIcon()->IsHighlighted());
    row->mouseExit(event);
    EXPECT_FALSE(row->GetItemIcon()->IsHighlighted());
}

TEST_F(MCBBrowserItemTest, ListNamesAndPreSelectionColoursComeFromTheStyleWithConstants)
{
    DeclarativeUI::SShared shared;
    shared.AddStringConstant("PRESET_LISTS", "Banks;Presets", false);
    std::string styleText = R"(<style list-names="PRESET_LISTS" text-color-pre-selected="0xFF112233"/>)";
    rapidxml::xml_document<> styleDocument;
    styleDocument.parse<0>(styleText.data());
    shared.GetStyles()["rows"] = styleDocument.first_node();
    std::string text = R"(<MCBBrowsertextitem title="Row" predefined-style="rows"/>)";
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    const auto styled = MCBBrowserItem::Create(*document.first_node(), "Row", shared);
    EXPECT_EQ(styled->GetListNames(), (std::vector<std::string>{"Banks", "Presets"}));
    EXPECT_EQ(styled->GetAttribute("text-color-pre-selected").AsColour(), juce::Colour(0xff112233u));

    // Without list names the row serves no list, which a debug line says.
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nGUI debug\n");
    std::string bare = R"(<MCBBrowsertextitem title="Loose"/>)";
    rapidxml::xml_document<> bareDocument;
    bareDocument.parse<0>(bare.data());
    EXPECT_TRUE(MCBBrowserItem::Create(*bareDocument.first_node(), "Loose", shared)->GetListNames().empty());
    EXPECT_EQ(log.LinesWith("Mandatory attribute list-names not found or is empty for component : Loose"), 1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

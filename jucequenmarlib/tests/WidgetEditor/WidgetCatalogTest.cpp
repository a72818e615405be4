// The template catalog's reading of its folder and of template files: the
// split of a file into component and styles, the order and counts of the
// entries, what is left out, and the generated catalog's own files.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basictools/tests/TestFolders.h"
#include "debug/WidgetEditorPanel/WidgetCatalog.h"
#include "xml/xml_tools.h"

using Quenmar::JuceQuenmarLib::Debug::TemplateTexts;
using Quenmar::JuceQuenmarLib::Debug::WidgetCatalog;
using Quenmar::JuceQuenmarLib::Debug::WidgetTemplate;

namespace
{

struct SplitCase
{
    const char* mName;
    std::string mText;
    std::string mComponent;
    std::vector<std::string> mStyles;
};

TEST(WidgetCatalogTest, TemplateTextsSplitAtTheCommasBetweenElements)
{
    const std::vector<SplitCase> cases = {
        {"one element, no comma", R"(<knob title="K" w="40"/>)", R"(<knob title="K" w="40"/>)", {}},
        {"component and two styles",
         "<button title=\"B\" predefined-style=\"S\"/>,\n<predefined-style title=\"S:P\" a=\"1\"/>,\n"
         "<predefined-style title=\"P\" b=\"2\"/>\n",
         R"(<button title="B" predefined-style="S"/>)",
         {R"(<predefined-style title="S:P" a="1"/>)", "<predefined-style title=\"P\" b=\"2\"/>\n"}},
        {"nested component",
         R"(<panel title="P"><knob title="K"/></panel>,<predefined-style title="S"/>)",
         R"(<panel title="P"><knob title="K"/></panel>)",
         {R"(<predefined-style title="S"/>)"}},
        // Shapes the format does not foresee: split somehow, never a crash.
        {"comma not followed by an element", R"(<a title="A"/>, trailing)", R"(<a title="A"/>)", {}},
        {"a comma inside an attribute", R"(<a title="A" text="x>,y"/>)", R"(<a title="A" text="x>)", {}},
        {"empty text", "", "", {}},
    };
    for (const SplitCase& c : cases)
    {
        const TemplateTexts texts = WidgetCatalog::SplitTemplateText(c.mText);
        EXPECT_EQ(texts.mComponentText, c.mComponent) << c.mName;
        EXPECT_EQ(texts.mStyleTexts, c.mStyles) << c.mName;
    }
}

class WidgetCatalogFolderTest : public ::testing::Test
{
protected:
    void Template(const std::string& relative, const std::string& text) { mFolder.Write(relative, text); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const WidgetTemplate& entry : mCatalog.GetEntries())
            names.push_back(std::to_string(entry.mCategory) + ":" + entry.mName);
        return names;
    }

    Quenmar::Testing::TempFolder mFolder;
    WidgetCatalog mCatalog;
};

TEST_F(WidgetCatalogFolderTest, CategoriesComeFirstThenTemplatesInNameOrder)
{
    Template("Knobs/Small.xml", R"(<knob title="Small"/>)");
    Template("Knobs/Big.xml", "<knob title=\"Big\" predefined-style=\"S\"/>,<predefined-style title=\"S\"/>");
    Template("Buttons/Tab.xml", R"(<button title="Tab"/>)");
    Template("Buttons/notes.txt", "not a template");
    Template("Buttons/Upper.XML", R"(<button title="Upper"/>)");
    Template("Empty/Blank.xml", "");
    Template("Knobs/Zero.xml", "");
    Template("loose.xml", R"(<button title="Loose"/>)");
    mCatalog.Load(mFolder.String());

    // Folders sorted: Buttons 1, Empty 2 (no entry), Knobs 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"0:Buttons", "0:Knobs", "1:Tab", "3:Big", "3:Small"}));
    EXPECT_EQ(mCatalog.GetCount(0), 2u);
    EXPECT_EQ(mCatalog.GetCount(1), 1u);
    EXPECT_EQ(mCatalog.GetCount(2), 0u);
    EXPECT_EQ(mCatalog.GetCount(3), 2u);
    EXPECT_EQ(mCatalog.GetCount(4), 0u);
    EXPECT_EQ(mCatalog.GetFirstIndex(0), 0u);
    EXPECT_EQ(mCatalog.GetFirstIndex(3), 3u);
    const std::vector<WidgetTemplate>& entries = mCatalog.GetEntries();
    // A category tile previews the first template of its category.
    EXPECT_EQ(entries[1].mTargetCategory, 3u);
    EXPECT_EQ(entries[1].mComponentText, entries[3].mComponentText);
    EXPECT_EQ(entries[1].mStyleTexts, (std::vector<std::string>{R"(<predefined-style title="S"/>)"}));
    EXPECT_TRUE(entries[4].mStyleTexts.empty());

    // Loading again replaces the catalog.
    std::filesystem::remove_all(mFolder.Path() / "Knobs");
    mCatalog.Load(mFolder.String());
    EXPECT_EQ(Names(), (std::vector<std::string>{"0:Buttons", "1:Tab"}));
}

TEST_F(WidgetCatalogFolderTest, MissingOrEmptyFolderGivesAnEmptyCatalog)
{
    mCatalog.Load((mFolder.Path() / "absent").string());
    EXPECT_TRUE(mCatalog.GetEntries().empty());
    EXPECT_EQ(mCatalog.GetCount(0), 0u);
    mCatalog.Load(mFolder.String());
    EXPECT_TRUE(mCatalog.GetEntries().empty());
    EXPECT_EQ(mCatalog.GetCategoryCount(), 0u);
}

// The generated catalog: every template is a component element with a
// title and a size, every style it names comes with it, with its parents.
TEST(GeneratedWidgetCatalogTest, EveryTemplateIsAComponentWithItsStyles)
{
    WidgetCatalog catalog;
    catalog.Load(std::string(TARVEX_SOURCE_DIR) + "/resources/gui_xml/widgetEditorTemplatesGenerated/");
    ASSERT_GE(catalog.GetCategoryCount(), 2u);
    std::size_t templates = 0;
    for (const WidgetTemplate& entry : catalog.GetEntries())
    {
        if (entry.mCategory == 0)
            continue;
        ++templates;
        std::unique_ptr<Quenmar::xml_tools::TextDocument> component =
            Quenmar::xml_tools::TextDocument::FromString(entry.mComponentText, false);
        const Quenmar::xml_tools::Node* root = component->GetRoot();
        ASSERT_NE(root, nullptr) << entry.mName;
        for (const char* attribute : {"title", "w", "h"})
            EXPECT_NE(root->first_attribute(attribute), nullptr) << entry.mName << " " << attribute;
        std::vector<std::string> titles;
        for (const std::string& style : entry.mStyleTexts)
        {
            std::unique_ptr<Quenmar::xml_tools::TextDocument> parsed =
                Quenmar::xml_tools::TextDocument::FromString(style, false);
            ASSERT_STREQ(parsed->GetRoot()->name(), "predefined-style") << entry.mName;
            titles.emplace_back(parsed->GetRoot()->first_attribute("title")->value());
        }
        // The chain: the named style, then each parent in turn.
        std::string wanted = Quenmar::xml_tools::GetStyleOrTitle(root);
        for (const std::string& title : titles)
        {
            EXPECT_EQ(title.substr(0, title.find(':')), wanted) << entry.mName;
            wanted = title.find(':') == std::string::npos ? std::string() : title.substr(title.find(':') + 1);
        }
        EXPECT_EQ(wanted, "") << entry.mName << ": a parent style is missing";
    }
    EXPECT_GE(templates, 2 * catalog.GetCategoryCount());
}

} // namespace

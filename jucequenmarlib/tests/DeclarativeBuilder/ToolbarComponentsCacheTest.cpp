// The preset-toolbar components the builder keeps after a build: found by
// name and type, kept once found, and never left dangling by a rebuild.

#include <memory>

#include <gtest/gtest.h>

#include "../PresetBrowser/ToolbarButtonsSupport.h"
#include "BuilderTestSupport.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/TagsListModel.h"
#include "PresetBrowser/Views/ToolbarComponentsCache.h"
#include "basictools/tests/TestFolders.h"
#include "widgets/buttons/Button.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using DeclarativeUI::ToolbarComponentsCache;

namespace
{

/// A list of the tags model, as the cache recognises the tags list.
class TagsList : public DeclarativeUI::SmartComponent, public ITagsListView
{
public:
    using SmartComponent::SmartComponent;
    void ShowTags(const std::vector<TagListEntry>&, const std::string&) override {}
};

/// Makes the toolbar's component types from test tags, as the browser's
/// own tags will, and keeps them after each build as the plug-in's builder does.
class ToolbarBuilder : public TestBuilder
{
public:
    using TestBuilder::TestBuilder;

    void KeepBuiltComponents() override { mToolbarComponents.Fill(GetShared().GetComponents()); }
    const ToolbarComponentsCache& GetToolbarComponents() const { return mToolbarComponents; }

    std::unique_ptr<DeclarativeUI::SmartComponent>
    CreateComponent(const Node& element, const std::string& tag, const std::string& name) override
    {
        if (tag == "test-toolbar")
            return std::make_unique<BrowserToolbarPreset>(name);
        if (tag == "test-searchbar")
            return std::make_unique<SmartSearchBarPresetBrowser>(name);
        if (tag == "test-tags")
            return std::make_unique<TagsList>(name);
        if (tag == "test-button")
            return std::make_unique<Button>(name, false);
        return TestBuilder::CreateComponent(element, tag, name);
    }

private:
    ToolbarComponentsCache mToolbarComponents;
};

const std::string kToolbarGui = "<rootnode><components>"
                                "<test-toolbar title='ToolbarPreset' x='0' y='0' w='100' h='20'>" +
                                HiddenToolbarButtons({}, "test-button") +
                                "</test-toolbar>"
                                "<test-searchbar title='searchbar' x='0' y='20' w='100' h='20'/>"
                                "<test-button title='All Sounds Button' x='0' y='40' w='50' h='20'/>"
                                "<test-button title='Toolbar_Preset_Lib' x='50' y='40' w='50' h='20'/>"
                                "<test-tags title='Tags List' x='0' y='60' w='100' h='20'/>"
                                "</components></rootnode>";

class ToolbarComponentsCacheTest : public ::testing::Test
{
protected:
    ToolbarComponentsCacheTest() { mRoot.setSize(400, 300); }

    bool Build(const std::string& xml, TestBuilder& builder)
    {
        return builder.BuildUI(mFiles.Write("main_gui.xml", xml), "", "", false, nullptr);
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
    DeclarativeUI::SmartComponent mRoot{"root"};
};

TEST_F(ToolbarComponentsCacheTest, ABuildKeepsEachToolbarComponentByNameAndType)
{
    ToolbarBuilder builder(&mRoot);
    ASSERT_TRUE(Build(kToolbarGui, builder)) << builder.GetLastError();
    const ToolbarComponentsCache& cache = builder.GetToolbarComponents();
    EXPECT_EQ(cache.GetToolbarPreset(), builder.FindComponentByName("ToolbarPreset"));
    EXPECT_EQ(cache.GetSearchBar(), builder.FindComponentByName("searchbar"));
    EXPECT_EQ(cache.GetAllSoundsButton(), builder.FindComponentByName("All Sounds Button"));
    EXPECT_EQ(cache.GetPresetLibraryButton(), builder.FindComponentByName("Toolbar_Preset_Lib"));
    EXPECT_EQ(cache.GetTagsList(), builder.FindComponentByName("Tags List"));
    EXPECT_NE(cache.GetTagsList(), nullptr);
}

TEST_F(ToolbarComponentsCacheTest, AComponentOfAnotherTypeUnderAToolbarNameIsNotKept)
{
    ToolbarBuilder builder(&mRoot);
    // A plain component named like the search bar, and a search bar named
    // like a button: neither is the type its name asks for.
    ASSERT_TRUE(Build("<rootnode><components>"
                      "<component title='searchbar' x='0' y='0' w='10' h='10'/>"
                      "<test-searchbar title='All Sounds Button' x='0' y='10' w='10' h='10'/>"
                      "<test-toolbar title='ToolbarPreset' x='0' y='20' w='10' h='10'>" +
                          HiddenToolbarButtons({}, "test-button") + "</test-toolbar></components></rootnode>",
                      builder))
        << builder.GetLastError();
    const ToolbarComponentsCache& cache = builder.GetToolbarComponents();
    EXPECT_NE(builder.FindComponentByName("searchbar"), nullptr);
    EXPECT_EQ(cache.GetSearchBar(), nullptr);
    EXPECT_EQ(cache.GetAllSoundsButton(), nullptr);
    EXPECT_EQ(cache.GetPresetLibraryButton(), nullptr);
    EXPECT_EQ(cache.GetTagsList(), nullptr);
    EXPECT_NE(cache.GetToolbarPreset(), nullptr);
}

TEST_F(ToolbarComponentsCacheTest, AFoundComponentIsKeptUntilItIsDestroyedAndItsSuccessorIsFoundThen)
{
    auto first = std::make_unique<SmartSearchBarPresetBrowser>("searchbar");
    SmartSearchBarPresetBrowser second("searchbar");
    DeclarativeUI::SShared::HolderMap components;
    components[SmartSearchBarPresetBrowser::kName] = first.get();
    ToolbarComponentsCache cache;
    cache.Fill(components);
    ASSERT_EQ(cache.GetSearchBar(), first.get());

    // Found once, it is not looked up again while it lives.
    components[SmartSearchBarPresetBrowser::kName] = &second;
    cache.Fill(components);
    EXPECT_EQ(cache.GetSearchBar(), first.get());

    // A rebuild destroys it: the cache lets go instead of dangling, and the
    // next fill finds the new one.
    first.reset();
    EXPECT_EQ(cache.GetSearchBar(), nullptr);
    cache.Fill(components);
    EXPECT_EQ(cache.GetSearchBar(), &second);
}

} // namespace

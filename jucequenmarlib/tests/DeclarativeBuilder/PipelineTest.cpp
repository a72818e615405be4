// The build pipeline on small GUI descriptions: root children in their fixed
// order, post-build phases, reports and the failures a build must survive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "BuilderTestSupport.h"
#include "basictools/tests/TestFolders.h"
#include "DeclarativeCore/IOpenGLBackground.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Preset/IPresetManager.h"
#include "graphics/QuenmarImageManager.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "error/CException.h"
#include "actions/GroupVoiceManager.h"
#include "../Preset/QuietPresetManager.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace
{

class PipelineTest : public ::testing::Test
{
protected:
    PipelineTest() { mRoot.setSize(400, 300); }

    bool Build(const std::string& xml, TestBuilder& builder, rapidxml::xml_node<>* components = nullptr)
    {
        const std::string path = mFiles.Write("main_gui.xml", xml);
        return builder.BuildUI(path, "", "", false, components);
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
    DeclarativeUI::SmartComponent mRoot{"root"};
};

TEST_F(PipelineTest, RootChildrenAreReadInTheirFixedOrder)
{
    TestBuilder builder(&mRoot);
    // "components" comes first in the file but is built after the constants
    // and styles it uses; the second "constants" element is ignored.
    ASSERT_TRUE(
        Build("<anyname><components><counting title='A' predefined-style='Row' w='W'/>"
              "<component title='B' x='PXE' y='0' w='PW/4' h='10'/></components>"
              "<constants><double name='W' value='100'/></constants>"
              "<constants><double name='W' value='999'/><double name='Other' value='1'/></constants>"
              "<predefined-styles><predefined-style title='Row' x='0' y='5' h='20'/></predefined-styles>"
              "</anyname>",
              builder))
        << builder.GetLastError();
    auto* a = dynamic_cast<CountingComponent*>(builder.FindComponentByName("A"));
    DeclarativeUI::SmartComponent* b = builder.FindComponentByName("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(0, 5, 100, 20));
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(100, 0, 100, 10));
    EXPECT_EQ(a->getParentComponent(), &mRoot);
    EXPECT_EQ(builder.GetShared().GetDoubleConstants().count("Other"), 0u);
    EXPECT_EQ(a->mAfterAll, 1);
    EXPECT_EQ(a->mAtTheEnd, 1);
    EXPECT_EQ(builder.FindComponentByName("View Component"), &mRoot);
    EXPECT_TRUE(builder.GetLastError().empty());
    EXPECT_TRUE(mLog.HasMessage("[XML] Parse file OK. (3 Components)"));
    EXPECT_EQ(mLog.LinesWith("[counting] BuildUI Loading time : "), 1);
    EXPECT_EQ(mLog.LinesWith("[smartcomponent] BuildUI Loading time : "), 1);
    EXPECT_EQ(mLog.LinesWith("[CONSTANTS] BuildUI Loading time : "), 1);
}

TEST_F(PipelineTest, SyntaxVersionSelectsTheConstantNotation)
{
    TestBuilder bare(&mRoot);
    ASSERT_TRUE(
        Build("<rootnode><constants><string name='LABEL' value='Knob'/></constants>"
              "<components><component title='LABEL1' x='0' y='0' w='10' h='10'/></components></rootnode>",
              bare))
        << bare.GetLastError();
    EXPECT_NE(bare.FindComponentByName("Knob1"), nullptr);

    DeclarativeUI::SmartComponent root2("root2");
    root2.setSize(400, 300);
    TestBuilder braced(&root2);
    ASSERT_TRUE(
        Build("<rootnode syntax_version='2'><constants><string name='LABEL' value='Knob'/></constants>"
              "<components><component title='${LABEL}2' x='0' y='0' w='10' h='10'/><component title='NAME3' "
              "x='0' y='0' w='10' h='10'/></components></rootnode>",
              braced))
        << braced.GetLastError();
    EXPECT_NE(braced.FindComponentByName("Knob2"), nullptr);
    EXPECT_NE(braced.FindComponentByName("NAME3"), nullptr);
}

TEST_F(PipelineTest, FailuresAreKeptAsTheLastErrorAndLogged)
{
    {
        TestBuilder builder(&mRoot);
        const std::string missing = mFiles.Folder() + "nothing_gui.xml";
        EXPECT_FALSE(builder.BuildUI(missing, "", "", false, nullptr));
        EXPECT_EQ(builder.GetLastError(), "[XML] File not existing " + missing);
        EXPECT_TRUE(mLog.HasMessage(builder.GetLastError()));
    }
    {
        TestBuilder builder(&mRoot);
        EXPECT_FALSE(Build("<?xml version='1.0'?>", builder));
        EXPECT_THAT(builder.GetLastError(), HasSubstr("Node (rootnode) required not defined "));
        EXPECT_EQ(mLog.LinesWith(" Error on opening XML document "), 1);
    }
    {
        TestBuilder builder(&mRoot);
        EXPECT_FALSE(Build("<rootnode><components><component title='A' x='0' y='0' w='10' "
                           "h='10'/></components></rootnode></x>",
                           builder));
        EXPECT_THAT(builder.GetLastError(), HasSubstr("Failed to parse file: "));
        EXPECT_THAT(builder.GetLastError(), HasSubstr("[XML] Error on parse file main_gui.xml : "));
    }
    {
        TestBuilder builder(&mRoot);
        EXPECT_FALSE(Build("<rootnode><constants/></rootnode>", builder));
        EXPECT_THAT(builder.GetLastError(), HasSubstr("Node (components) required not defined "));
    }
}

TEST_F(PipelineTest, ADuplicateNameFailsTheBuildAndTheFirstStays)
{
    TestBuilder builder(&mRoot);
    EXPECT_FALSE(Build("<rootnode><components><component title='A' x='0' y='0' w='10' h='10'/><component "
                       "title='A' x='0' y='0' w='10' h='10'/>"
                       "<component title='C' x='0' y='0' w='10' h='10'/></components></rootnode>",
                       builder));
    EXPECT_THAT(builder.GetLastError(), HasSubstr("Component A already found."));
    EXPECT_NE(builder.FindComponentByName("A"), nullptr);
    EXPECT_EQ(builder.FindComponentByName("C"), nullptr);
}

TEST_F(PipelineTest, AnUnknownTagFailsTheBuild)
{
    TestBuilder builder(&mRoot);
    EXPECT_FALSE(
        Build("<rootnode><components><gadget title='G' x='0' y='0' w='1' h='1'/></components></rootnode>",
              builder));
    EXPECT_THAT(builder.GetLastError(), HasSubstr("Node not existing gadget title = G"));
}

TEST_F(PipelineTest, GivenComponentsReplaceTheFileAndSkipItsActions)
{
    XmlText given("<components><component title='Given' x='0' y='0' w='10' h='10'/></components>");
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(
        Build("<rootnode><components><component title='FromFile' x='0' y='0' w='10' h='10'/></components>"
              "<actions><unknown-action/></actions></rootnode>",
              builder, &given.Root()))
        << builder.GetLastError();
    EXPECT_NE(builder.FindComponentByName("Given"), nullptr);
    EXPECT_EQ(builder.FindComponentByName("FromFile"), nullptr);
}

TEST_F(PipelineTest, ArraysAndLoopsBuildComponents)
{
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(
        Build("<rootnode syntax_version='2'><constants><string name='K' value=''/></constants><components>"
              "<array><replace src='K' from='1' to='2'/><component title='Knob${K}' x='K*10' y='0' w='5' "
              "h='5' h='10'/></array>"
              "<for src='s' from='1' to='3'><component title='Step${s}' x='0' y='0' w='10' h='10'/></for>"
              "</components></rootnode>",
              builder))
        << builder.GetLastError();
    ASSERT_NE(builder.FindComponentByName("Knob2"), nullptr);
    EXPECT_EQ(builder.FindComponentByName("Knob2")->getX(), 20);
    EXPECT_NE(builder.FindComponentByName("Step3"), nullptr);
}

TEST_F(PipelineTest, UsedTagsAreWrittenOnlyWhenRecording)
{
    const std::string csv = mFiles.Folder() + "usedcomponents_main_gui.csv";
    {
        TestBuilder builder(&mRoot);
        ASSERT_TRUE(Build(
            "<rootnode><components><component title='A' x='0' y='0' w='10' h='10'/></components></rootnode>",
            builder));
        EXPECT_FALSE(std::filesystem::exists(csv));
    }
    DeclarativeUI::SmartComponent root2("root2");
    root2.setSize(400, 300);
    TestBuilder builder(&root2);
    builder.SetFlags(DeclarativeUI::UIBuilder::kFlagRecordUsedTags);
    ASSERT_TRUE(
        Build("<rootnode><components><label title='A' x='0' y='0' w='10' h='10'/><counting title='B' x='0' "
              "y='0' w='10' h='10'/><label title='C' x='0' y='0' w='10' h='10'/></components></rootnode>",
              builder));
    EXPECT_EQ(Quenmar::Testing::ReadWholeFile(csv), "counting,label,");
}

TEST_F(PipelineTest, TooManyClosingBracketsAreExplained)
{
    TestBuilder builder(&mRoot);
    EXPECT_FALSE(Build("<rootnode><components/></rootnode></>", builder));
    EXPECT_EQ(mLog.LinesWith("UIBuilder.cpp:"), 1);
    EXPECT_EQ(
        mLog.LinesWith(" [BuildUIFromXML]  Error parsing the XML document, you might have too many closing "
                       "brackets " +
                       mFiles.Folder() + "main_gui.xml"),
        1);
    EXPECT_THAT(builder.GetLastError(), HasSubstr("expected element name"));
}

TEST_F(PipelineTest, TheFirstSkinMacroChoosesTheSkin)
{
    mFiles.Write("gui_xml/skins/dark.xml", "<rootnode/>");
    mFiles.Write("gui_xml/skins/light.xml", "<rootnode/>");
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(Build("<rootnode><constants><string name='__SKIN__' value='dark'/><string name='__SKIN__' "
                      "value='light'/></constants><components/></rootnode>",
                      builder))
        << builder.GetLastError();
    EXPECT_THAT(builder.GetSkins(), ::testing::ElementsAre("dark", "light"));
    EXPECT_EQ(builder.GetCurrentSkin(), "dark");
    EXPECT_EQ(builder.GetShared().GetStringConstants().at("__SKIN__"), "dark");

    // A skin that is gone (named by the description or stored from last time)
    // is logged and the GUI opens with the default skin: "default", else the first.
    struct Case
    {
        const char* name;
        const char* description;
        std::optional<std::string> stored;
        bool defaultSkinExists;
        const char* expected;
    };
    const Case cases[] = {
        {"the description names a missing skin", "blue", std::nullopt, false, "dark"},
        {"the stored skin is missing", "light", std::string("blue"), true, "default"},
        {"the stored skin exists", "dark", std::string("light"), false, "light"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        if (test.defaultSkinExists)
            mFiles.Write("gui_xml/skins/default.xml", "<rootnode/>");
        DeclarativeUI::SmartComponent other("other");
        TestBuilder builder2(&other);
        builder2.mStoredSkin = test.stored;
        ASSERT_TRUE(Build(std::string("<rootnode><constants><string name='__SKIN__' value='") +
                              test.description + "'/></constants><components/></rootnode>",
                          builder2))
            << builder2.GetLastError();
        EXPECT_EQ(builder2.GetCurrentSkin(), test.expected);
        EXPECT_EQ(builder2.GetShared().GetStringConstants().at("__SKIN__"), test.expected);
    }
    EXPECT_TRUE(
        mLog.HasMessage("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (blue); using "
                        "the skin 'dark'"));
}

TEST_F(PipelineTest, TheFlagWordReachesTheRootAndEveryRegisteredComponent)
{
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(Build("<rootnode><components><label title='A' x='0' y='0' w='10' h='10'/></components>"
                      "</rootnode>",
                      builder))
        << builder.GetLastError();
    DeclarativeUI::SmartComponent* label = builder.FindComponentByName("A");
    ASSERT_NE(label, nullptr);
    builder.SetFlags(DeclarativeUI::SmartComponent::kDebugDisplayFlag | TestBuilder::kFlagStrictParams);
    const std::int32_t word =
        DeclarativeUI::SmartComponent::kDebugDisplayFlag | TestBuilder::kFlagStrictParams;
    EXPECT_EQ(mRoot.mDebugFlags, word);
    EXPECT_EQ(label->mDebugFlags, word);
    builder.SetFlags(0);
    EXPECT_EQ(label->mDebugFlags, 0);
}

/// Slot settings kept in memory, as the preferences of each slot.
class SettingsPresetManager : public Testing::QuietPresetManager
{
public:
    bool GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        const auto found = mSettings.find({slot, key});
        if (found == mSettings.end())
            return false;
        out = found->second;
        return true;
    }
    using IPresetManager::SetSlotDataValue;
    void SetSlotDataValue(const std::string& key, const std::string& value, bool, unsigned slot) override
    {
        mSettings[{slot, key}] = value;
    }
    std::map<std::pair<unsigned, std::string>, std::string> mSettings;
};

TEST_F(PipelineTest, TheSkinMacroStoresTheMainGuisFirstSkin)
{
    mFiles.Write("gui_xml/skins/dark.xml", "<rootnode/>");
    mFiles.Write("gui_xml/skins/light.xml", "<rootnode/>");
    const std::string gui = "<rootnode><constants><string name='__SKIN__' value='dark'/></constants>"
                            "<components/></rootnode>";
    struct Case
    {
        const char* name;
        std::uint32_t slot;
        std::optional<std::string> held;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"nothing stored yet", 0, std::nullopt, std::string("dark")},
        {"the user's choice stays", 0, std::string("light"), std::string("light")},
        {"another slot stores nothing", 1, std::nullopt, std::nullopt},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SettingsPresetManager presets;
        if (test.held)
            presets.mSettings[{0u, "__SKIN__"}] = *test.held;
        DeclarativeUI::SmartComponent root("root");
        root.setSize(400, 300);
        TestBuilder builder(&root, test.slot, &presets);
        ASSERT_TRUE(Build(gui, builder)) << builder.GetLastError();
        std::string stored;
        const bool has = presets.GetSlotSetting("__SKIN__", stored, 0);
        EXPECT_EQ(has ? std::optional<std::string>(stored) : std::nullopt, test.expected);
        EXPECT_EQ(presets.mSettings.count({1u, "__SKIN__"}), 0u);
    }
}

TEST_F(PipelineTest, StylesStayReadableAfterTheBuild)
{
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(Build("<rootnode><predefined-styles><predefined-style title='S' w='7'/></predefined-styles>"
                      "<components/></rootnode>",
                      builder));
    const rapidxml::xml_node<>* style = builder.GetShared().GetStyles().at("S");
    EXPECT_STREQ(style->first_attribute("w")->value(), "7");
}

/// Parameter 1 belongs to voice group 0 and parameter 2 to group 1; the
/// wrapper records which it reads and which it sets.
class TwoGroupWrapper : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId id, int) override
    {
        mCalls.push_back("apply " + std::to_string(id));
    }
    void StoreParamValue(PresetData& preset, ParamId id, int) override
    {
        mCalls.push_back("store " + std::to_string(id));
        preset.mParams[GetParamKey(id)] = 0.5f;
    }
    std::string GetParamTitle(ParamId id) override { return GetParamKey(id); }
    std::string GetParamKey(ParamId id) override { return "P" + std::to_string(id); }
    int GetParamChildIndex(ParamId id) override { return static_cast<int>(id) - 1; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {1, 2}; }
    std::vector<std::string> mCalls;
};

TEST_F(PipelineTest, ANewVoiceGroupCopiesTheEditedGroupThroughThePresetManager)
{
    const struct
    {
        const char* mLabel;
        bool mWithWrapper;
        std::vector<std::string> mCalls;
        bool mFailureLogged;
    } cases[] = {
        {"the edited group's values reach the new group", true, {"store 1", "apply 2"}, false},
        {"a manager that cannot copy: logged, the group is still made", false, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Testing::QuietPresetManager presets;
        auto wrapper = std::make_unique<TwoGroupWrapper>(&presets);
        TwoGroupWrapper* calls = wrapper.get();
        if (c.mWithWrapper)
            presets.SetPresetParamWrapper(std::move(wrapper));
        DeclarativeUI::SmartComponent root("root");
        root.setSize(400, 300);
        TestBuilder builder(&root, 0, &presets);
        builder.mItems[11] = builder.mItems[12] = builder.mItems[20] = {"1", "2"};
        ASSERT_TRUE(Build("<gui><components>"
                          "<combobox title='group0' param='11' x='0' y='0' w='50' h='20'/>"
                          "<combobox title='group1' param='12' x='60' y='0' w='50' h='20'/>"
                          "<button title='edit0' x='0' y='30' w='50' h='20'/>"
                          "<button title='edit1' x='60' y='30' w='50' h='20'/></components>"
                          "<actions><groupvoicemanager title='voices' nb-voices='2' param='20'>"
                          "<children group_component='group0' edit_component='edit0'/>"
                          "<children group_component='group1' edit_component='edit1'/>"
                          "</groupvoicemanager></actions></gui>",
                          builder))
            << builder.GetLastError();
        auto* manager =
            dynamic_cast<GroupVoiceManager*>(builder.GetShared().GetActions().at("voices")->GetSlotsPart());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->GetEditedGroup(), 0);

        constexpr int kCreateNewGroup = 3; // voice count + 1
        manager->HandleAssignResult(1, kCreateNewGroup);
        EXPECT_EQ(calls->mCalls, c.mCalls);
        EXPECT_EQ(manager->GetEditedGroup(), 1);
        EXPECT_EQ(mLog.LinesWith("Copy of voice group 0 into group 1 failed: ") > 0, c.mFailureLogged);
    }
}

} // namespace

namespace
{

/// A root view that keeps the OpenGL background the builder hands it.
class BackgroundHostRoot : public DeclarativeUI::SmartComponent, public DeclarativeUI::IOpenGLBackgroundHost
{
public:
    using SmartComponent::SmartComponent;
    void SetOpenGLBackground(DeclarativeUI::IOpenGLBackground* background) override
    {
        mBackground = background;
        ++mCalls;
    }
    DeclarativeUI::IOpenGLBackground* GetOpenGLBackground() const override { return mBackground; }
    DeclarativeUI::IOpenGLBackground* mBackground = nullptr;
    int mCalls = 0;
};

class GlBackground : public DeclarativeUI::SmartComponent, public DeclarativeUI::IOpenGLBackground
{
public:
    using SmartComponent::SmartComponent;
    void Render(OpenGLRenderContext&) override {}
};

/// Writes the post-build calls it receives into a shared journal.
class JournalComponent : public DeclarativeUI::SmartComponent
{
public:
    JournalComponent(const std::string& name, std::vector<std::string>& journal)
        : SmartComponent(name), mJournal(journal)
    {
    }
    void InitAfterAllGUILoaded() override { mJournal.push_back("component loaded"); }
    void InitAsynchronouslyAtTheEnd() override { mJournal.push_back("component at the end"); }
    std::vector<std::string>& mJournal;
};

class JournalAction : public DeclarativeUI::ISmartComponentListener
{
public:
    JournalAction(const std::string& title, std::vector<std::string>& journal)
        : ISmartComponentListener(title), mJournal(journal)
    {
    }
    void onAllGUILoaded() override { mJournal.push_back("action loaded"); }
    std::vector<std::string>& mJournal;
};

/// Components "glbackground" and "journal", actions "journal-action", for the tests below.
class BackgroundBuilder : public TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    std::unique_ptr<DeclarativeUI::SmartComponent>
    CreateComponent(const Node& element, const std::string& tag, const std::string& name) override
    {
        if (tag == "glbackground")
            return std::make_unique<GlBackground>(name);
        if (tag == "journal")
            return std::make_unique<JournalComponent>(name, mJournal);
        return TestBuilder::CreateComponent(element, tag, name);
    }
    std::unique_ptr<DeclarativeUI::ISmartComponentListener>
    CreateCustomAction(const Node& element, const std::string& title) override
    {
        if (std::string(element.name()) == "journal-action")
            return std::make_unique<JournalAction>(title, mJournal);
        return TestBuilder::CreateCustomAction(element, title);
    }
    std::vector<std::string> mJournal;
};

} // namespace

TEST_F(PipelineTest, TheComponentsElementNamesTheRootViewsOpenGLBackground)
{
    const struct
    {
        const char* mLabel;
        const char* mComponentsAttributes;
        const char* mExpected; // null: none
        int mCalls;
    } cases[] = {
        {"named on the element", "opengl-bg='Back'", "Back", 1},
        {"named by the element's predefined style", "predefined-style='Gl'", "Back", 1},
        {"a descendant that draws no background gives none", "opengl-bg='Plain'", nullptr, 1},
        {"no name leaves the view alone", "", nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        BackgroundHostRoot root("root");
        root.setSize(400, 300);
        BackgroundBuilder builder(&root);
        ASSERT_TRUE(Build(
            std::string("<rootnode><predefined-styles><predefined-style title='Gl' "
                        "opengl-bg='Back'/></predefined-styles><components x='0' y='0' w='400' h='300' ") +
                c.mComponentsAttributes +
                "><component title='Box' x='0' y='0' w='100' h='100'>"
                "<glbackground title='Back' x='0' y='0' w='100' h='100'/></component>"
                "<component title='Plain' x='0' y='0' w='10' h='10'/></components></rootnode>",
            builder))
            << builder.GetLastError();
        EXPECT_EQ(root.mCalls, c.mCalls);
        auto* expected = c.mExpected == nullptr
                             ? nullptr
                             : dynamic_cast<GlBackground*>(builder.FindComponentByName(c.mExpected));
        EXPECT_EQ(root.mBackground, expected);
    }
}

TEST_F(PipelineTest, AMidiManagerOfAnotherLayoutIsRefused)
{
    class LayoutManager : public IMidiAssignmentManager
    {
    public:
        explicit LayoutManager(bool matches) : mMatches(matches) {}
        bool IsChannelPressure(int32_t) const override { return false; }
        bool IsPitchBend(int32_t) const override { return false; }
        bool CheckAssignmentLimits(int32_t channels, int32_t perChannel) const override
        {
            mAsked = {channels, perChannel};
            return mMatches;
        }
        bool IsMidiLearnActive() const override { return false; }
        void SetMidiLearnActive(bool) override {}
        int32_t GetMidiLearnParamId() const override { return -1; }
        void SetMidiLearnParamId(int32_t, bool) override {}
        int32_t GetMidiLearnActiveParamId() const override { return -1; }
        int32_t GetAssignmentNotificationParamId() const override { return -1; }
        std::string GetParamName(int32_t) const override { return {}; }
        bool mMatches;
        mutable std::pair<int32_t, int32_t> mAsked{0, 0};
    };
    TestBuilder builder(&mRoot);
    LayoutManager other(false);
    try
    {
        builder.SetMidiAssignmentManager(&other);
        ADD_FAILURE() << "a manager of another layout was taken";
    }
    catch (const Quenmar::CException& error)
    {
        EXPECT_THAT(error.what(),
                    HasSubstr("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values "
                              "on VST3 side"));
    }
    EXPECT_EQ(other.mAsked, (std::pair<int32_t, int32_t>{16, 130}));
    EXPECT_EQ(builder.GetShared().GetMidiAssignmentManager(), nullptr);

    LayoutManager same(true);
    builder.SetMidiAssignmentManager(&same);
    EXPECT_EQ(builder.GetShared().GetMidiAssignmentManager(), &same);
}

TEST_F(PipelineTest, SharedComponentsDeclareStylesAndTheColourSelector)
{
    TestBuilder builder(&mRoot);
    ASSERT_TRUE(Build("<rootnode><sharedcomponents>"
                      "<predefined-style title='Shared' x='5' y='6' w='70' h='80'/>"
                      "<dialog_midi_assign/><color_selector/><color_selector/><not-a-shared-thing/>"
                      "</sharedcomponents><components>"
                      "<component title='Styled' predefined-style='Shared'/></components></rootnode>",
                      builder))
        << builder.GetLastError();
    DeclarativeUI::SmartComponent* styled = builder.FindComponentByName("Styled");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getBounds(), juce::Rectangle<int>(5, 6, 70, 80));
    juce::Component* selector = builder.GetNodeBuilder().GetColourSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getName(), "Color Selector");
    EXPECT_EQ(mLog.LinesWith("UIBuilder::BuildSharedComponentsNode : "), 1);
}

TEST_F(PipelineTest, ActionsHearOfTheLoadedGuiBeforeTheComponentsLateStep)
{
    BackgroundBuilder builder(&mRoot);
    ASSERT_TRUE(Build("<rootnode><components><journal title='J' x='0' y='0' w='10' h='10'/></components>"
                      "<actions><journal-action title='A'/></actions></rootnode>",
                      builder))
        << builder.GetLastError();
    EXPECT_EQ(builder.mJournal,
              (std::vector<std::string>{"component loaded", "action loaded", "component at the end"}));
}

TEST_F(PipelineTest, ABuilderLocatesTheSharedPicturesBesideTheResources)
{
    QuenmarImageManager& images = QuenmarImageManager::GetInstance();
    const std::string previous = images.GetSharedFolder();
    const std::filesystem::path resources = std::filesystem::path(mFiles.Folder()) / "bundle" / "resources";
    const std::filesystem::path shared = resources / ".." / "Shared";
    std::filesystem::create_directories(resources);
    std::filesystem::create_directories(shared);
    Quenmar::Resources::GetInstance().SetResourcesFolder(resources.string());
    images.SetSharedFolder("");
    {
        TestBuilder builder(&mRoot);
        EXPECT_EQ(std::filesystem::path(images.GetSharedFolder()), shared.lexically_normal());
    }
    images.SetSharedFolder(previous);
}

TEST_F(PipelineTest, TheDefaultParameterIdIsTheTextReadAsStoiReadsIt)
{
    TestBuilder builder(&mRoot);
    bool internal = false;
    const struct
    {
        const char* mText;
        int mId;
    } numbers[] = {{"42", 42}, {"  -7", -7}, {"+3", 3}, {"12abc", 12}, {"2147483647", 2147483647}};
    for (const auto& c : numbers)
        EXPECT_EQ(builder.ResolveParamId("Knob", c.mText, internal), c.mId) << c.mText;
    for (const char* text : {"", "abc", " -x"})
    {
        EXPECT_THROW(
            try {
                builder.ResolveParamId("Knob", text, internal);
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "invalid stoi argument");
                throw;
            },
            std::invalid_argument)
            << text;
    }
    for (const char* text : {"2147483648", "-99999999999999999999"})
    {
        EXPECT_THROW(
            try { builder.ResolveParamId("Knob", text, internal); } catch (const std::out_of_range& error) {
                EXPECT_STREQ(error.what(), "stoi argument out of range");
                throw;
            },
            std::out_of_range)
            << text;
    }
}

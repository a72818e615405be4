#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include "Midi/MidiConfigXml.h"

#include "basictools/tests/LocaleTestSupport.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace MidiTest
{

namespace xml_tools = Quenmar::xml_tools;

namespace
{

std::string Wrap(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"2\">\n" + body + "</rootnode>\n";
}

int32_t ResolveTestNames(const std::string& name)
{
    if (name == "Filter_Cutoff")
        return 33;
    if (name == "Master_Volume")
        return 182;
    return -1;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A configuration file whose "rootnode" holds levels nested elements.
std::string DeeplyNested(int levels)
{
    std::string text = "<rootnode><midiconfig name=\"Deep\">";
    for (int level = 0; level < levels; ++level)
        text += "<assignment controller=\"1\">";
    for (int level = 0; level < levels; ++level)
        text += "</assignment>";
    return text + "</midiconfig></rootnode>";
}

} // namespace

// ---- Reading assignments -------------------------------------------------------------------------

TEST(MidiConfigReader, AssignmentElements)
{
    struct Case
    {
        const char* mWhat;
        std::string mElement;
        bool mResolver;
        bool mStored;
        std::string mLogged; // empty: nothing logged
        float mMin;
        float mMax;
    };
    const Case cases[] = {
        {"plain", R"(<assignment controller="7" paramid="3" channel="0"/>)", false, true, "", 0.0f, 1.0f},
        {"both names", R"(<assignment controller="7" param="Filter_Cutoff" paramid="3" channel="0"/>)", true,
         false, " Can't have both 'param' and 'paramid' attributes.", 0, 1},
        {"a name without resolver", R"(<assignment controller="7" param="Filter_Cutoff" channel="0"/>)",
         false, false, "Can't use a param name in that context. Please use paramid instead.", 0, 1},
        {"an unknown name", R"(<assignment controller="7" param="Nope" channel="0"/>)", true, false,
         "Can't load param name Nope", 0, 1},
        {"a known name", R"(<assignment controller="7" param="Filter_Cutoff" channel="0"/>)", true, true, "",
         0, 1},
        {"takeover is case-sensitive",
         R"(<assignment controller="7" paramid="3" channel="0" takeover="Hook"/>)", false, false,
         " Unknown takeover mode : Hook", 0, 1},
        {"CC and NRPN", R"(<assignment controller="7" nrpn="3" paramid="3" channel="0"/>)", false, false,
         " Error : We cannot have CC and RPN/NRPN assigned to the same param", 0, 1},
        {"bank select LSB is kept but reported", R"(<assignment controller="32" paramid="3" channel="0"/>)",
         false, true, " Error : CC 32 is used internally for playlist/song selection. Please use another CC",
         0, 1},
        {"program-change range", R"(<assignment controller="121" paramid="3" channel="0"/>)", false, true,
         " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC.", 0, 1},
        {"controller out of range", R"(<assignment controller="130" paramid="3" channel="0"/>)", false, false,
         "out of range", 0, 1},
        {"channel out of range", R"(<assignment controller="7" paramid="3" channel="16"/>)", false, false,
         "channel", 0, 1},
        {"no channel", R"(<assignment controller="7" paramid="3"/>)", false, false, "channel", 0, 1},
        {"ends held", R"(<assignment controller="7" paramid="3" channel="0" min="-0.5" max="1.5"/>)", false,
         true, "", 0, 1},
        {"reversed range", R"(<assignment controller="7" paramid="3" channel="0" min="0.5" max="0.25"/>)",
         false, true, "", 64.0f / 127.0f, 32.0f / 127.0f},
        {"numbers from their leading digits",
         R"(<assignment controller=" 7abc" paramid="3x" channel="0" min="x"/>)", false, true, "", 0, 1},
        {"bad onlyifchanged", R"(<assignment controller="7" paramid="3" channel="0" onlyifchanged="maybe"/>)",
         false, false, "onlyifchanged", 0, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        LogCapture log;
        std::string text = Wrap("<midiconfig name=\"T\">" + test.mElement +
                                "<assignment controller=\"9\" paramid=\"8\" channel=\"1\"/></midiconfig>");
        xml_tools::Document document;
        ParseMidiConfigText(document, text, "test");
        std::vector<MidiAssignmentConfig> configs;
        GetMidiConfigsFromXmlDocument(configs, document.first_node("rootnode"),
                                      test.mResolver ? MidiParamNameResolver(ResolveTestNames) : nullptr);
        ASSERT_EQ(configs.size(), 1u);
        const MidiAssignmentConfig& config = configs[0];
        // The element after the bad one is always read.
        EXPECT_EQ(config.GetParamId(9, 1), 8);
        const int32_t controller = test.mElement.find("\"32\"") != std::string::npos    ? 32
                                   : test.mElement.find("\"121\"") != std::string::npos ? 121
                                                                                        : 7;
        EXPECT_EQ(config.HasCCAssignment(controller, 0), test.mStored);
        if (test.mStored)
        {
            EXPECT_FLOAT_EQ(config.GetMin(controller, 0), test.mMin);
            EXPECT_FLOAT_EQ(config.GetMax(controller, 0), test.mMax);
        }
        if (test.mLogged.empty())
        {
            EXPECT_EQ(log.All(), "");
        }
        else
        {
            const LogCapture::Line line = log.Find(test.mLogged);
            EXPECT_EQ(line.mCategory, "midi") << log.All();
            EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
            EXPECT_NE(line.mText.find("MidiConfigXml.cpp:"), std::string::npos) << line.mText;
        }
    }
}

TEST(MidiConfigReader, ConfigurationAttributesAndEntryFlags)
{
    std::string text = Wrap(R"(<midiconfig factory="1" readonly="0"/>
<midiconfig name="A" factory="2" readonly="1">
  <assignment controller="64" channel="0" ignore="1"/>
  <assignment controller="1" paramid="5" channel="0" isrelative="1" takeover="scale" editable="3"
              non-exclusive-param-assignment="1" onlyifchanged="true"/>
  <assignment nrpn="300" rpn="4" paramid="6" channel="2" min="0.25" sendrpnbyaction="1" editable="1"/>
  <assignment rpn="4" paramid="7" channel="2"/>
</midiconfig>
<midiconfig name="B"/>)");
    xml_tools::Document document;
    ParseMidiConfigText(document, text, "test");
    std::vector<MidiAssignmentConfig> configs;
    GetMidiConfigsFromXmlDocument(configs, document.first_node("rootnode"), nullptr);
    ASSERT_EQ(configs.size(), 2u); // the element without name is skipped
    const MidiAssignmentConfig& a = configs[0];
    EXPECT_TRUE(a.IsFactory());
    EXPECT_TRUE(a.IsReadonly());
    EXPECT_FALSE(configs[1].IsReadonly());
    EXPECT_FALSE(configs[1].IsFactory());
    EXPECT_TRUE(a.GetAssignment(64, 0).mIgnore);
    const MidiAssignmentInfo one = a.GetAssignment(1, 0);
    EXPECT_TRUE(one.mRelative);
    EXPECT_EQ(one.mTakeover, TakeoverMode::Scale);
    EXPECT_TRUE(one.mOnlyIfChanged);
    EXPECT_TRUE(a.IsEditable(1, 0));
    EXPECT_TRUE(a.IsNonExclusive(1, 0));
    const RPNAssignment* nrpn = a.FindNRPN(300, 2);
    ASSERT_NE(nrpn, nullptr);
    EXPECT_EQ(nrpn->mParamId, 6);
    EXPECT_TRUE(nrpn->mSendRpnByAction);
    EXPECT_TRUE(nrpn->mEditable);
    EXPECT_EQ(nrpn->mMin, 4096);
    ASSERT_NE(a.FindRPN(4, 2), nullptr);
    EXPECT_EQ(a.FindRPN(4, 2)->mParamId, 7);
}

TEST(MidiConfigReader, NumbersIgnoreTheLocale)
{
    {
        // A range is written with six decimals and a '.' and reads back, also when the host has
        // set a decimal comma.
        const Quenmar::Testing::ScopedCommaLocale comma;
        MidiAssignmentConfig config = NamedConfig("Ranges");
        config.AssignCC(2, 0, 11, false, false);
        config.SetMinMax(2, 0, 0.25f, 1.0f);
        config.SetEditable(2, 0, true);
        config.AssignRPN(300, 1, 12, false, true);
        config.SetRPNMinMax(300, 1, true, 0.0f, 0.25f);
        config.SetRPNEditable(300, 1, true, true);
        xml_tools::Document document;
        xml_tools::Node* root = xml_tools::NewDocument(&document);
        WriteMidiConfigNode(document, root, config, true);
        std::string text = xml_tools::PrintToString(root);
        EXPECT_NE(text.find(R"(controller="2" paramid="11" min="0.251969" channel="0")"), std::string::npos)
            << text;
        EXPECT_NE(text.find(R"(nrpn="300" paramid="12" max="0.250015" channel="1")"), std::string::npos)
            << text;
        xml_tools::Document input;
        ParseMidiConfigText(input, text, "test");
        std::vector<MidiAssignmentConfig> configs;
        GetMidiConfigsFromXmlDocument(configs, input.first_node("rootnode"), nullptr);
        ASSERT_EQ(configs.size(), 1u);
        EXPECT_FLOAT_EQ(configs[0].GetMin(2, 0), config.GetMin(2, 0));
        const RPNAssignment* nrpn = configs[0].FindNRPN(300, 1);
        ASSERT_NE(nrpn, nullptr);
        EXPECT_EQ(nrpn->mMax, config.FindNRPN(300, 1)->mMax);
    }
    EXPECT_EQ(ReadLeadingInteger("+12"), 12);
    EXPECT_EQ(ReadLeadingInteger("-3"), -3);
    EXPECT_EQ(ReadLeadingInteger("99999999999"), 2147483647);
    EXPECT_EQ(ReadLeadingInteger("abc"), 0);
    EXPECT_DOUBLE_EQ(ReadLeadingDecimal("0.5,3"), 0.5);
    EXPECT_DOUBLE_EQ(ReadLeadingDecimal("nan"), 0.0);
}

// ---- Writing -----------------------------------------------------------------------------------------

TEST(MidiConfigWriter, UserAndControllerForms)
{
    MidiAssignmentConfig config = NamedConfig("Forms", false);
    config.AssignCC(1, 0, 10, false, false); // plain: no range written
    config.AssignCC(2, 0, 11, false, false);
    config.SetMinMax(2, 0, 0.25f, 0.5f);
    config.SetRelative(2, 0, true);
    config.AssignCC(3, 1, 12, false, false);
    config.SetEditable(3, 1, true);
    config.SetEditable(2, 0, true);
    config.UnassignCC(3, 1); // editable, no parameter
    config.AssignRPN(7, 0, 13, false, false);
    config.SetRPNEditable(7, 0, false, true);
    config.AssignRPN(9, 0, 14, false, true);
    config.SetRPNEditable(9, 0, true, true);

    for (const bool controllerForm : {false, true})
    {
        xml_tools::Document document;
        xml_tools::Node* root = xml_tools::NewDocument(&document);
        WriteMidiConfigNode(document, root, config, controllerForm);
        const std::string text = xml_tools::PrintToString(root);
        if (!controllerForm)
        {
            EXPECT_EQ(text,
                      "<rootnode>\n"
                      "\t<midiconfig name=\"Forms\" factory=\"0\">\n"
                      "\t\t<assignment controller=\"1\" paramid=\"10\" channel=\"0\"/>\n"
                      "\t\t<assignment controller=\"2\" paramid=\"11\" isrelative=\"1\" min=\"0.251969\" "
                      "max=\"0.503937\" channel=\"0\"/>\n"
                      "\t</midiconfig>\n"
                      "</rootnode>\n");
        }
        else
        {
            EXPECT_EQ(text,
                      "<rootnode>\n"
                      "\t<midiconfig name=\"Forms\" factory=\"0\">\n"
                      "\t\t<assignment controller=\"2\" paramid=\"11\" isrelative=\"1\" min=\"0.251969\" "
                      "max=\"0.503937\" channel=\"0\" editable=\"1\"/>\n"
                      "\t\t<assignment controller=\"3\" paramid=\"-1\" channel=\"1\" editable=\"1\"/>\n"
                      "\t\t<assignment nrpn=\"9\" paramid=\"14\" channel=\"0\" editable=\"1\"/>\n"
                      "\t\t<assignment rpn=\"7\" paramid=\"13\" channel=\"0\" editable=\"1\"/>\n"
                      "\t</midiconfig>\n"
                      "</rootnode>\n");
        }
    }
}

// ---- Loading files ---------------------------------------------------------------------------------------

TEST(MidiConfigFiles, FactoryUserAndControllerFilesLoadInOrder)
{
    TempFolder folder;
    const std::string factory = folder.Write("res/plugin.prefmidi.xml", Wrap(R"(
<defaultmidiconfig name="Ignored" factory="1"/>
<defaultconfigcontrollers midicontrollername="Tessark mk3" config="Stage"/>
<midiconfig name="Default"><assignment controller="7" paramid="3" channel="0"/></midiconfig>
<midiconfig name="Tessark"/>)"));
    const std::string user = folder.Write("tmp/plugin.prefmidi.xml", Wrap(R"(
<defaultmidiconfig name="Stage" factory="0"/>
<defaultconfigcontrollers midicontrollername="Generic 9 Knobs" config="Stage"/>
<midiconfig name="Empty"><assignment controller="1" paramid="9" channel="0"/></midiconfig>
<midiconfig name="Stage"><assignment controller="2" paramid="4" channel="0"/></midiconfig>)"));
    const std::string controllers = folder.Write("res/controllers/controllers.prefmidi.xml", Wrap(R"(
<defaultmidiconfig name="Generic 9 Knobs"/>
<midiconfig name="Generic 9 Knobs" readonly="1">
  <assignment controller="20" param="Filter_Cutoff" channel="0" editable="1"/>
  <assignment controller="21" param="Master_Volume" channel="0"/>
</midiconfig>)"));
    const std::string userControllers = folder.Write("tmp/controllers.prefmidi.xml", Wrap(R"(
<midiconfig name="Generic 9 Knobs">
  <assignment controller="20" paramid="50" channel="0" editable="1"/>
  <assignment controller="21" paramid="51" channel="0" editable="1"/>
</midiconfig>
<midiconfig name="Someone Else"><assignment controller="5" paramid="5" channel="0"/></midiconfig>)"));

    LogCapture log;
    TestAssignmentManager manager;
    manager.SetConfigFiles(MidiConfigFiles::InFolders(folder.File("res"), folder.File("tmp")));
    ASSERT_TRUE(manager.LoadAllMIDIConfigs(true)) << log.All();
    manager.SetCurrentFirst(true);
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(controllers, ResolveTestNames, false)) << log.All();
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(userControllers, ResolveTestNames, true)) << log.All();

    // Factory: "Default" became "Generic", "Empty" was added, the user's "Empty" was skipped.
    EXPECT_EQ(manager.GetMIDIConfig({"Generic", true}).GetParamId(7, 0), 3);
    EXPECT_TRUE(manager.HasMIDIConfig({"Tessark", true}));
    EXPECT_TRUE(manager.GetMIDIConfig({"Empty", true}).GetCCTable().empty());
    EXPECT_FALSE(manager.HasMIDIConfig({"Empty", false}));
    // The user's default configuration is current; both files set per-controller defaults.
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Stage");
    EXPECT_EQ(manager.GetDefaultConfigKey().mName, "Stage");
    EXPECT_EQ(manager.GetControllerDefaultConfig(manager.GetControllerIndex("Tessark mk3")), "Stage");
    EXPECT_EQ(manager.GetControllerDefaultConfig(1), "Stage");
    // Controller configurations: names resolved, only the editable slot taken from the user's file.
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "Generic 9 Knobs");
    const MidiAssignmentConfig& fallback = manager.GetCurrentMIDIConfig(true);
    EXPECT_TRUE(fallback.IsFactory());
    EXPECT_EQ(fallback.GetParamId(20, 0), 50);
    EXPECT_EQ(fallback.GetParamId(21, 0), 182);
    EXPECT_FALSE(manager.HasFallbackMIDIConfig("Someone Else"));
    EXPECT_EQ(manager.GetAssignmentWithFallback(20, 0, true, MidiConfigManager::kAudioSide).mParamId, 50);
}

TEST(MidiConfigFiles, AFactoryConfigurationOutsideTheLayoutsStopsTheLoad)
{
    TempFolder folder;
    const std::string factory = folder.Write("plugin.prefmidi.xml", Wrap(R"(
<midiconfig name="Generic"/>
<midiconfig name="Wobble"/>
<midiconfig name="Tessark"/>)"));
    LogCapture log;
    TestAssignmentManager manager;
    EXPECT_FALSE(manager.LoadMIDIConfigs(factory, true));
    EXPECT_TRUE(
        log.Contains("The factory midi config Wobble is not recognized as one of the expected layout"));
    EXPECT_TRUE(log.Contains("Failed to load factory MIDI Config on file " + factory));
    EXPECT_TRUE(manager.HasMIDIConfig({"Generic", true}));
    EXPECT_FALSE(manager.HasMIDIConfig({"Tessark", true}));
}

TEST(MidiConfigFiles, BrokenFilesAreRefusedAndKeepWhatWasLoaded)
{
    struct Case
    {
        const char* mWhat;
        std::string mContent; // empty: no file at all
        std::string mLogged;
        const char* mCategory;
    };
    const Case cases[] = {
        {"missing", "", " Error on opening XML file : filename_plug_prefmidi = ", "midi"},
        {"empty", "\n", " Error on opening XML file : filename_plug_prefmidi = ", "midi"},
        {"no rootnode", "<other/>", " Error on opening XML file : filename_plug_prefmidi = ", "midi"},
        {"malformed", "<rootnode><midiconfig name=\"X\"></rootnode", "[XML] Error on parse midi config file ",
         "description"},
        {"truncated", "<rootnode><midiconfig name=\"X\"><assignm", "[XML] Error on parse midi config file ",
         "description"},
        {"binary", std::string("\x00\xff\xfe<<>>\x01", 8),
         " Error on opening XML file : filename_plug_prefmidi = ", "midi"},
        {"binary after a start", std::string("<rootnode>\xff\x00<<", 15),
         "[XML] Error on parse midi config file ", "description"},
        {"nested without end", std::string(200000, '<'), "[XML] Error on parse midi config file ",
         "description"},
        {"nested elements",
         []
         {
             std::string deep = "<rootnode>";
             for (int level = 0; level < 100000; ++level)
                 deep += "<a>";
             return deep;
         }(),
         "nested too deep", "description"},
        // The ">" and the quote inside the declaration or the DOCTYPE must
        // not end it early nor hide what follows.
        {"nested behind a declaration with > in it",
         "<?xml version=\"1.0\" note=\"a>b <c '\"?>" + DeeplyNested(200000), "nested too deep",
         "description"},
        {"nested behind a DOCTYPE internal subset",
         "<!DOCTYPE rootnode [ <!ENTITY e \"a>b <c '\"> ]>" + DeeplyNested(200000), "nested too deep",
         "description"},
        {"include without attribute", Wrap("<include/>"), "Attribute (controllers) required not defined",
         "description"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TempFolder folder;
        TestAssignmentManager manager;
        MidiAssignmentConfig kept = NamedConfig("Kept");
        kept.AssignCC(1, 0, 2, false, false);
        manager.UseConfig(kept);
        const std::string path = test.mContent.empty() ? folder.File("plugin.prefmidi.xml")
                                                       : folder.Write("plugin.prefmidi.xml", test.mContent);
        LogCapture log;
        EXPECT_FALSE(manager.LoadMIDIConfigs(path, false));
        const LogCapture::Line line = log.Find(test.mLogged);
        EXPECT_EQ(line.mCategory, test.mCategory) << log.All();
        EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
        EXPECT_EQ(manager.GetMIDIConfig({"Kept", false}).GetParamId(1, 0), 2);
        EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Kept");
    }
}

TEST(MidiConfigFiles, SavingOverAnUnreadableFileKeepsItsContent)
{
    TempFolder folder;
    const std::string broken = "<rootnode><midiconfig name=\"Lost?\"><assignment controller=\"1\"";
    const std::string path = folder.Write("tmp/plugin.prefmidi.xml", broken);
    LogCapture log;
    TestAssignmentManager manager;
    manager.SetConfigFiles(MidiConfigFiles::InFolders("", folder.File("tmp")));
    EXPECT_FALSE(manager.LoadAllMIDIConfigs(false));
    manager.UseConfig(NamedConfig("Fresh"));
    ASSERT_TRUE(manager.SaveMIDIConfigs(path, false));
    EXPECT_EQ(ReadFile(path + ".unreadable"), broken);
    EXPECT_TRUE(log.Contains("could not be read; its content is kept in"));
    // Once written, the file reads again and no further copy is made.
    TestAssignmentManager reader;
    EXPECT_TRUE(reader.LoadMIDIConfigs(path, false));
    EXPECT_TRUE(reader.HasMIDIConfig({"Fresh", false}));
    ASSERT_TRUE(manager.SaveMIDIConfigs(path, false));
    EXPECT_EQ(FolderEntries(folder.File("tmp")),
              (std::vector<std::string>{"plugin.prefmidi.xml", "plugin.prefmidi.xml.unreadable"}));
}

TEST(MidiConfigFiles, IncludesStayInsideTheirFolder)
{
    TempFolder folder;
    folder.Write("outside.prefmidi.xml", Wrap("<midiconfig name=\"Outside\"/>"));
    folder.Write("ctl/sub/more.prefmidi.xml", Wrap("<midiconfig name=\"More\"/>"));
    const std::string path = folder.Write("ctl/controllers.prefmidi.xml", Wrap(R"(
<include controllers="sub/more.prefmidi.xml"/>
<include controllers="../outside.prefmidi.xml"/>
<include controllers="/etc/hostname"/>
<include controllers="missing.prefmidi.xml"/>
<midiconfig name="Main"/>)"));
    LogCapture log;
    TestAssignmentManager manager;
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(path, nullptr, false)) << log.All();
    EXPECT_TRUE(manager.HasFallbackMIDIConfig("Main"));
    EXPECT_TRUE(manager.HasFallbackMIDIConfig("More"));
    EXPECT_FALSE(manager.HasFallbackMIDIConfig("Outside"));
    EXPECT_EQ(log.Count("is not inside the folder of"), 2u);
    // Included configurations come after the including file's.
    ASSERT_EQ(manager.GetFallbackList().size(), 2u);
    EXPECT_EQ(manager.GetFallbackList()[0].GetName(), "Main");
}

TEST(MidiConfigFiles, TheSharedControllerFileJoinsEveryFallbackLoad)
{
    TempFolder folder;
    const std::string shared = folder.Write("Shared/controllers/Tarvex 3.xml",
                                            Wrap("<midiconfig name=\"Tinvox\"><assignment controller=\"3\" "
                                                 "param=\"Master_Volume\" channel=\"0\"/></midiconfig>"));
    const std::string path = folder.Write("controllers.prefmidi.xml", Wrap("<midiconfig name=\"Tessark\"/>"));
    TestAssignmentManager manager;
    MidiConfigFiles files;
    files.mSharedControllerFile = shared;
    manager.SetConfigFiles(files);
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(path, ResolveTestNames, false));
    ASSERT_TRUE(manager.HasFallbackMIDIConfig("Tinvox"));
    EXPECT_EQ(manager.GetMIDIConfig({"Tinvox", true}, manager.GetFallbackList()).GetParamId(3, 0), 182);
    // Plug-in files do not read it.
    TestAssignmentManager main;
    main.SetConfigFiles(files);
    ASSERT_TRUE(main.LoadMIDIConfigs(path, false));
    EXPECT_FALSE(main.HasMIDIConfig({"Tinvox", false}));
}

// ---- Saving -------------------------------------------------------------------------------------------

TEST(MidiConfigFiles, UserFilesRoundTrip)
{
    TempFolder folder;
    TestAssignmentManager manager;
    manager.SetConfigFiles(MidiConfigFiles::InFolders("", folder.File("tmp")));
    MidiAssignmentConfig live = NamedConfig("Live");
    live.AssignCC(74, 0, 33, false, false);
    live.SetMinMax(74, 0, 0.25f, 0.75f);
    live.AssignCC(1, 15, 182, false, false);
    live.SetRelative(1, 15, true);
    live.AssignCC(129, 2, 258, false, false);
    live.AssignRPN(5, 0, 40, false, false); // the user form keeps no RPN entries
    manager.UseConfig(live);
    manager.AddOrReplaceMIDIConfig({"Generic", true}, NamedConfig("Generic", true), false);
    manager.SetControllerDefaultConfig(5, "Live");

    MidiAssignmentConfig pads = NamedConfig("Generic 9 Knobs", true);
    pads.AssignCC(20, 0, 7, false, false);
    pads.SetEditable(20, 0, true);
    pads.AssignCC(21, 0, 8, false, false); // not editable: not written
    manager.UseFallback(pads);
    manager.SetMIDICCAssigned(9, 20, 0, true, false);

    ASSERT_TRUE(manager.SaveAllMIDIConfigs());
    const std::string userText = ReadFile(folder.File("tmp/plugin.prefmidi.xml"));
    EXPECT_EQ(userText.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    EXPECT_NE(userText.find("<defaultconfigcontrollers midicontrollername=\"Tessark\" config=\"Live\"/>"),
              std::string::npos);
    EXPECT_EQ(userText.find("Generic\" factory=\"1\""), std::string::npos); // factory configurations stay out
    EXPECT_EQ(userText.find("rpn"), std::string::npos);
    EXPECT_EQ(FolderEntries(folder.File("tmp")),
              (std::vector<std::string>{"controllers.prefmidi.xml", "plugin.prefmidi.xml"}));

    TestAssignmentManager reader;
    reader.SetConfigFiles(MidiConfigFiles::InFolders("", folder.File("tmp")));
    reader.AddOrReplaceMIDIConfig(pads.GetKey(), pads, true);
    ASSERT_TRUE(reader.LoadAllMIDIConfigs(true));
    ASSERT_TRUE(reader.LoadFallbackMIDIConfigs(folder.File("tmp/controllers.prefmidi.xml"), nullptr, true));
    const MidiAssignmentConfig& back = reader.GetMIDIConfig({"Live", false});
    EXPECT_EQ(back.GetCCTable().size(), 3u);
    for (const auto& [index, entry] : manager.GetMIDIConfig({"Live", false}).GetCCTable())
    {
        const CCAssignment* read = back.FindCC(index % 130, index / 130);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->mParamId, entry.mParamId);
        EXPECT_EQ(read->mMin, entry.mMin);
        EXPECT_EQ(read->mMax, entry.mMax);
        EXPECT_EQ(read->mRelative, entry.mRelative);
    }
    EXPECT_EQ(back.FindRPN(5, 0), nullptr);
    EXPECT_EQ(reader.GetControllerDefaultConfig(5), "Live");
    EXPECT_EQ(reader.GetMIDIConfig(pads.GetKey(), reader.GetFallbackList()).GetParamId(20, 0), 9);
    EXPECT_EQ(reader.GetMIDIConfig(pads.GetKey(), reader.GetFallbackList()).GetParamId(21, 0), 8);
}

TEST(MidiConfigFiles, SavingFailuresAreReportedAndLeaveTheFileWhole)
{
    TempFolder folder;
    LogCapture log;
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    // The target's folder is a file: nothing can be written there.
    folder.Write("blocked", "not a folder");
    const std::string path = folder.File("blocked/plugin.prefmidi.xml");
    EXPECT_FALSE(manager.SaveMIDIConfigs(path, false));
    EXPECT_TRUE(log.Contains(" Failed to save midi config pref on file " + path));
    EXPECT_FALSE(manager.SaveMIDIConfigs("", false));
    EXPECT_EQ(ReadFile(folder.File("blocked")), "not a folder");
}

TEST(MidiConfigFiles, SavingOneConfigurationKeepsWhatAnotherInstanceSaved)
{
    TempFolder folder;
    const MidiConfigFiles files = MidiConfigFiles::InFolders("", folder.File("tmp"));
    TestAssignmentManager first;
    TestAssignmentManager second;
    first.SetConfigFiles(files);
    second.SetConfigFiles(files);

    MidiAssignmentConfig a = NamedConfig("A");
    a.AssignCC(1, 0, 1, false, false);
    first.UseConfig(a);
    EXPECT_TRUE(first.SaveMIDIConfig(first.GetCurrentMIDIConfig(false), false)); // already in its list

    MidiAssignmentConfig b = NamedConfig("B");
    b.AssignCC(2, 0, 2, false, false);
    second.UseConfig(b);
    second.SetMIDICCAssigned(3, 3, 0, false, false); // unsaved edit of the current configuration
    EXPECT_TRUE(second.SaveMIDIConfig(second.GetCurrentMIDIConfig(false), false));

    TestAssignmentManager reader;
    ASSERT_TRUE(reader.LoadMIDIConfigs(files.mUserPluginFile, false));
    EXPECT_TRUE(reader.HasMIDIConfig({"A", false}));
    EXPECT_EQ(reader.GetMIDIConfig({"B", false}).GetParamId(3, 0), 3);
    EXPECT_EQ(second.GetCurrentMIDIConfigName(), "B");

    // A configuration new to the list is added, selected and reported as new.
    EXPECT_FALSE(second.SaveMIDIConfig(NamedConfig("C"), false));
    EXPECT_EQ(second.GetCurrentMIDIConfigName(), "C");
    TestAssignmentManager again;
    ASSERT_TRUE(again.LoadMIDIConfigs(files.mUserPluginFile, false));
    EXPECT_TRUE(again.HasMIDIConfig({"A", false}));
    EXPECT_TRUE(again.HasMIDIConfig({"C", false}));
}

// ---- Export, import and the plug-in state -----------------------------------------------------------------

TEST(MidiConfigFiles, ExportThenImportGetsAFreeName)
{
    TempFolder folder;
    TestAssignmentManager manager;
    MidiAssignmentConfig live = NamedConfig("Live");
    live.AssignCC(7, 0, 5, false, false);
    manager.UseConfig(live);
    const std::string path = folder.File("exports/live.prefmidi.xml");
    ASSERT_TRUE(manager.ExportCurrentMIDIConfigOnFile(path, "Live"));
    EXPECT_EQ(manager.GetNbMIDIConfigs(), 1);

    std::string name = "stale";
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(path, name));
    EXPECT_EQ(name, "Live_1");
    EXPECT_EQ(manager.GetMIDIConfig({"Live_1", false}).GetParamId(7, 0), 5);
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Live"); // nothing selected

    const std::string two = folder.Write("two.xml", Wrap("<midiconfig name=\"X\"/><midiconfig name=\"Y\"/>"));
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(two, name));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(manager.HasMIDIConfig({"X", false}));
    EXPECT_TRUE(manager.HasMIDIConfig({"Y", false}));

    LogCapture log;
    const std::string bad = folder.Write("bad.xml", "<rootnode><midiconfig");
    EXPECT_FALSE(manager.ImportMIDIConfigFromFile(bad, name));
    EXPECT_TRUE(log.Contains("[XML] Error on parse midi config file " + bad));
    EXPECT_FALSE(manager.ImportMIDIConfigFromFile(folder.File("none.xml"), name));
    EXPECT_TRUE(log.Contains(" Error on opening XML file : filename_plug_prefmidi = "));
}

TEST(MidiConfigState, TheCurrentConfigurationSurvivesAStateRoundTrip)
{
    struct Case
    {
        const char* mWhat;
        bool mReceiverHasIt;
        bool mExpectSelected;
    };
    const Case cases[] = {
        {"the receiver knows it: selected", true, true},
        {"unknown to the receiver: restored as an edited copy", false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager sender;
        MidiAssignmentConfig live = NamedConfig("Live \xC3\xA9t\xC3\xA9 <&>");
        live.AssignCC(74, 0, 33, false, false);
        live.SetMinMax(74, 0, 0.25f, 0.75f);
        live.AssignCC(129, 3, 258, false, false);
        live.SetRelative(129, 3, true);
        sender.UseConfig(live);
        const std::string text = sender.GetCurrentMIDIConfigXml();

        TestAssignmentManager receiver;
        if (test.mReceiverHasIt)
            receiver.AddOrReplaceMIDIConfig(live.GetKey(), live, false);
        receiver.AddOrReplaceMIDIConfig({"Other", false}, NamedConfig("Other"), false);
        receiver.SetCurrentMidiConfigName({"Other", false});
        RecordingListener listener;
        receiver.AddListener(&listener);
        ASSERT_TRUE(receiver.SetCurrentMIDIConfigFromXml(text));
        EXPECT_EQ(listener.mConfigChanged, 1);
        EXPECT_EQ(receiver.GetCurrentMIDIConfigName(), live.GetName());
        const MidiAssignmentConfig& current = receiver.GetCurrentMIDIConfig(false);
        EXPECT_EQ(current.IsModified(), !test.mExpectSelected);
        EXPECT_FALSE(current.IsFactory());
        EXPECT_EQ(current.GetCCTable().size(), 2u);
        EXPECT_EQ(current.GetParamId(74, 0), 33);
        EXPECT_FLOAT_EQ(current.GetMin(74, 0), 32.0f / 127.0f);
        EXPECT_TRUE(current.IsRelative(129, 3));
        EXPECT_EQ(receiver.GetAssignmentWithFallback(129, 3, true, MidiConfigManager::kAudioSide).mParamId,
                  258);
        // The restored text is the same configuration again.
        EXPECT_EQ(receiver.GetCurrentMIDIConfigXml(), text);
        receiver.RemoveListener(&listener);
    }
}

// The state text carries no takeover modes or editing flags: a factory
// configuration that has them is still the one the state names, and stays
// as it is (not an edited copy without its takeover modes).
TEST(MidiConfigState, AFactoryConfigurationWithTakeoverModesIsSelectedAgain)
{
    TestAssignmentManager sender;
    MidiAssignmentConfig factory = NamedConfig("Generic", true);
    factory.AssignCC(74, 0, 33, false, false);
    factory.SetTakeoverMode(74, 0, TakeoverMode::Hook);
    factory.AssignCC(21, 0, -1, false, false);
    factory.SetEditable(21, 0, true);
    factory.AssignCC(7, 1, 182, false, true);
    factory.SetNonExclusive(7, 1, true);
    sender.UseConfig(factory);
    const std::string text = sender.GetCurrentMIDIConfigXml();

    TestAssignmentManager receiver;
    receiver.AddOrReplaceMIDIConfig(factory.GetKey(), factory, false);
    receiver.AddOrReplaceMIDIConfig({"Other", false}, NamedConfig("Other"), false);
    receiver.SetCurrentMidiConfigName({"Other", false});
    ASSERT_TRUE(receiver.SetCurrentMIDIConfigFromXml(text));
    const MidiAssignmentConfig& current = receiver.GetCurrentMIDIConfig(false);
    EXPECT_EQ(current.GetName(), "Generic");
    EXPECT_TRUE(current.IsFactory());
    EXPECT_FALSE(current.IsModified());
    EXPECT_EQ(receiver.GetAssignmentWithFallback(74, 0, false).mTakeover, TakeoverMode::Hook);

    // A different range is a different configuration.
    MidiAssignmentConfig edited = factory;
    edited.SetMinMax(74, 0, 0.0f, 0.5f);
    sender.UseConfig(edited);
    ASSERT_TRUE(receiver.SetCurrentMIDIConfigFromXml(sender.GetCurrentMIDIConfigXml()));
    EXPECT_TRUE(receiver.GetCurrentMIDIConfig(false).IsModified());
    EXPECT_FALSE(receiver.GetCurrentMIDIConfig(false).IsFactory());
}

// A state or file naming its configuration with bytes that are no UTF-8: the
// name is repaired as it is read, so that the configuration can be written
// again (the XML printer refuses malformed UTF-8) and reads back the same.
TEST(MidiConfigState, NamesThatAreNoUtf8AreRepairedAsTheyAreRead)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"Rig \xFF", "Rig " + replacement},
        {"Cut \xE2\x82", "Cut " + replacement},
        {"Surrogate \xED\xA0\x80", "Surrogate " + replacement},
        // Longer than a name may be once repaired: cut between characters.
        {std::string(125, 'a') + "\xFF", std::string(125, 'a')},
    };
    for (const auto& [name, repaired] : cases)
    {
        SCOPED_TRACE(repaired);
        TestAssignmentManager manager;
        manager.UseConfig(NamedConfig("Mine"));
        ASSERT_TRUE(
            manager.SetCurrentMIDIConfigFromXml("<rootnode><midiconfig name=\"" + name +
                                                "\" factory=\"0\"><assignment controller=\"74\" "
                                                "paramid=\"33\" channel=\"0\"/></midiconfig></rootnode>"));
        EXPECT_EQ(manager.GetCurrentMIDIConfigName(), repaired);
        std::string text;
        ASSERT_NO_THROW(text = manager.GetCurrentMIDIConfigXml());
        TestAssignmentManager receiver;
        ASSERT_TRUE(receiver.SetCurrentMIDIConfigFromXml(text));
        EXPECT_EQ(receiver.GetCurrentMIDIConfigName(), repaired);
        EXPECT_EQ(receiver.GetCurrentMIDIConfigXml(), text);
    }
}

TEST(MidiConfigState, StateTextsWithoutConfigurationOrMalformedAreRefused)
{
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    EXPECT_FALSE(manager.SetCurrentMIDIConfigFromXml("<rootnode/>"));
    EXPECT_FALSE(manager.SetCurrentMIDIConfigFromXml(""));
    EXPECT_THROW(manager.SetCurrentMIDIConfigFromXml("<rootnode><midiconfig"), Quenmar::CException);
    // A state text nested without end is refused before it is parsed.
    const std::string deep = "<?xml version=\"1.0\" note=\"a>b <c '\"?>" + DeeplyNested(200000);
    try
    {
        manager.SetCurrentMIDIConfigFromXml(deep);
        ADD_FAILURE() << "a state text nested 200,000 levels deep was read";
    }
    catch (const Quenmar::CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("nested too deep"), std::string::npos) << error.what();
    }
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Mine");
}

// An ignored slot keeps its flag through the state text and the files: read
// back as a live assignment it would drive its parameter and take it from the
// other slot that has it.
TEST(MidiConfigState, IgnoredSlotsStayIgnoredThroughTheStateText)
{
    // The live slot is read after the ignored one, then before it: the
    // ignored slot takes the parameter from no one.
    struct Case
    {
        std::string mText;
        int32_t mLiveController;
        int32_t mLiveChannel;
    };
    const Case cases[] = {
        {Wrap(R"(<midiconfig name="Mine" factory="0">
  <assignment controller="74" paramid="33" channel="0" ignore="1"/>
  <assignment controller="74" paramid="33" channel="5"/>
</midiconfig>)"),
         74, 5},
        {Wrap(R"(<midiconfig name="Mine" factory="0">
  <assignment controller="37" paramid="33" channel="0"/>
  <assignment controller="74" paramid="33" channel="0" ignore="1"/>
</midiconfig>)"),
         37, 0},
    };
    for (const Case& test : cases)
    {
        TestAssignmentManager manager;
        ASSERT_TRUE(manager.SetCurrentMIDIConfigFromXml(test.mText));
        ASSERT_EQ(manager.GetCurrentMIDIConfig(false).GetParamId(test.mLiveController, test.mLiveChannel), 33)
            << test.mText;
        ASSERT_TRUE(manager.GetCurrentMIDIConfig(false).GetAssignment(74, 0).mIgnore);
        const std::string saved = manager.GetCurrentMIDIConfigXml();

        TestAssignmentManager restored;
        ASSERT_TRUE(restored.SetCurrentMIDIConfigFromXml(saved));
        const MidiAssignmentConfig& current = restored.GetCurrentMIDIConfig(false);
        EXPECT_TRUE(current.GetAssignment(74, 0).mIgnore) << saved;
        EXPECT_EQ(current.GetParamId(74, 0), 33) << saved;
        EXPECT_EQ(current.GetParamId(test.mLiveController, test.mLiveChannel), 33) << saved;
        EXPECT_EQ(restored.GetCurrentMIDIConfigXml(), saved);
    }
}

// Two non-exclusive slots that share a parameter both keep it through the
// state text.
TEST(MidiConfigState, NonExclusiveSlotsKeepTheirSharedParameter)
{
    const std::string text = Wrap(R"(<midiconfig name="Mine" factory="0">
  <assignment controller="37" paramid="33" channel="0" non-exclusive-param-assignment="1"/>
  <assignment controller="74" paramid="33" channel="0" non-exclusive-param-assignment="1"/>
</midiconfig>)");
    TestAssignmentManager manager;
    ASSERT_TRUE(manager.SetCurrentMIDIConfigFromXml(text));
    const std::string saved = manager.GetCurrentMIDIConfigXml();

    TestAssignmentManager restored;
    ASSERT_TRUE(restored.SetCurrentMIDIConfigFromXml(saved));
    const MidiAssignmentConfig& current = restored.GetCurrentMIDIConfig(false);
    EXPECT_EQ(current.GetParamId(37, 0), 33) << saved;
    EXPECT_EQ(current.GetParamId(74, 0), 33) << saved;
    EXPECT_TRUE(current.IsNonExclusive(37, 0));
    EXPECT_EQ(restored.GetCurrentMIDIConfigXml(), saved);
}

// A parameter's exclusive and non-exclusive slots are kept whatever order a
// text lists them in, and a slot listed again takes its exclusivity from its
// last entry: the state text is written in slot order, so a reader that
// applied the flags after the assignment lost the exclusive slot at the next
// restore, or kept two exclusive slots that the next restore reduced to one.
TEST(MidiConfigState, ExclusivityDoesNotDependOnTheOrderOfTheEntries)
{
    struct Case
    {
        const char* mWhat;
        std::string mEntries;
        int32_t mCutoffOn37; // parameter of controller 37 (33 or -1)
        int32_t mCutoffOn74;
    };
    const std::string exclusive37 = R"(<assignment controller="37" paramid="33" channel="0"/>)";
    const std::string exclusive74 = R"(<assignment controller="74" paramid="33" channel="0"/>)";
    const std::string shared37 =
        R"(<assignment controller="37" paramid="33" channel="0" non-exclusive-param-assignment="1"/>)";
    const std::string shared74 =
        R"(<assignment controller="74" paramid="33" channel="0" non-exclusive-param-assignment="1"/>)";
    const Case cases[] = {
        {"exclusive, then non-exclusive after it", exclusive37 + shared74, 33, 33},
        {"non-exclusive, then exclusive before it", shared74 + exclusive37, 33, 33},
        {"exclusive, then non-exclusive before it", exclusive74 + shared37, 33, 33},
        {"non-exclusive, then exclusive after it", shared37 + exclusive74, 33, 33},
        {"a non-exclusive slot listed again as exclusive", shared74 + exclusive37 + exclusive74, -1, 33},
        {"an exclusive slot listed again as non-exclusive", exclusive74 + exclusive37 + shared74, 33, 33},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager manager;
        ASSERT_TRUE(manager.SetCurrentMIDIConfigFromXml(
            Wrap("<midiconfig name=\"Mine\" factory=\"0\">" + test.mEntries + "</midiconfig>")));
        const std::string saved = manager.GetCurrentMIDIConfigXml();
        TestAssignmentManager restored;
        ASSERT_TRUE(restored.SetCurrentMIDIConfigFromXml(saved));
        for (const TestAssignmentManager* read : {&manager, &restored})
        {
            const MidiAssignmentConfig& current = read->GetCurrentMIDIConfig(false);
            EXPECT_EQ(current.GetParamId(37, 0), test.mCutoffOn37) << saved;
            EXPECT_EQ(current.GetParamId(74, 0), test.mCutoffOn74) << saved;
        }
        EXPECT_EQ(restored.GetCurrentMIDIConfigXml(), saved);
    }
}

// The controller form keeps a non-exclusive RPN or NRPN entry non-exclusive:
// written without its flag, it read back as exclusive and took its parameter
// from the control change that shares it.
TEST(MidiConfigWriter, TheControllerFormReadsBackToItself)
{
    for (const char* kind : {"nrpn", "rpn"})
    {
        SCOPED_TRACE(kind);
        std::string text = Wrap(std::string(R"(<midiconfig name="Pads" factory="1">
  <assignment )") + kind + R"(="9" paramid="33" channel="0" non-exclusive-param-assignment="1" editable="1"/>
  <assignment controller="37" paramid="33" channel="0" editable="1"/>
</midiconfig>)");
        std::string written;
        for (int round = 0; round < 2; ++round)
        {
            xml_tools::Document input;
            ParseMidiConfigText(input, text, "test");
            std::vector<MidiAssignmentConfig> configs;
            GetMidiConfigsFromXmlDocument(configs, input.first_node("rootnode"), nullptr);
            ASSERT_EQ(configs.size(), 1u);
            const MidiAssignmentConfig& read = configs.front();
            EXPECT_EQ(read.GetParamId(37, 0), 33) << text;
            const RPNAssignment* entry =
                std::string(kind) == "nrpn" ? read.FindNRPN(9, 0) : read.FindRPN(9, 0);
            ASSERT_NE(entry, nullptr) << text;
            EXPECT_EQ(entry->mParamId, 33) << text;

            xml_tools::Document output;
            xml_tools::Node* root = xml_tools::NewDocument(&output);
            WriteMidiConfigNode(output, root, read, true);
            const std::string again = xml_tools::PrintToString(root);
            if (round == 1)
                EXPECT_EQ(again, written);
            written = again;
            text = again;
        }
    }
}

// A name with malformed UTF-8 (from a damaged project or file) restores with
// the malformed bytes replaced, so that the state can be saved again: the
// XML printer refuses malformed UTF-8.
TEST(MidiConfigState, NamesWithMalformedUtf8RestoreAndSaveAgain)
{
    const std::string texts[] = {
        "<rootnode><midiconfig name=\"Re\xBE\xFFst\" factory=\"0\"><assignment controller=\"7\" "
        "paramid=\"3\" "
        "channel=\"0\"/></midiconfig></rootnode>",
        "<rootnode><midiconfig name=\"cut \xE2\x82\"/></rootnode>",
        "<rootnode><midiconfig name=\"surrogate \xED\xA0\x80\"/></rootnode>",
    };
    for (const std::string& text : texts)
    {
        TestAssignmentManager manager;
        ASSERT_TRUE(manager.SetCurrentMIDIConfigFromXml(text)) << text;
        std::string saved;
        ASSERT_NO_THROW(saved = manager.GetCurrentMIDIConfigXml()) << text;
        TestAssignmentManager restored;
        ASSERT_TRUE(restored.SetCurrentMIDIConfigFromXml(saved)) << saved;
        EXPECT_EQ(restored.GetCurrentMIDIConfigName(), manager.GetCurrentMIDIConfigName());
        EXPECT_EQ(restored.GetCurrentMIDIConfigXml(), saved);
    }
}

} // namespace MidiTest

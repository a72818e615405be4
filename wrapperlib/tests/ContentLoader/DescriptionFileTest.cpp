#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

#include "math/mapping/TablePotardMapping.h"
#include "basictools/tests/LocaleTestSupport.h"

#include <atomic>
#include <thread>

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;
using Testing::LogCapture;

class DescriptionFileTest : public DescriptionFixture
{
};

TEST_F(DescriptionFileTest, FileLevelErrorsEndTheReadWithTheirText)
{
    struct Case
    {
        std::string name;
        std::string file;
        std::string message;
    };
    const std::string processor =
        "<processor instance=\"engine\" libname=\"synth\" libpath=\"x\" libpath64=\"y\"/>";
    const Case cases[] = {
        {"empty file", "", "Node (rootnode) required not defined "},
        {"no rootnode", "<root version=\"1.0.0\"><vst/><internal/></root>",
         "Node (rootnode) required not defined "},
        {"syntax error", "<rootnode version=\"1.0.0\"><vst></rootnode", "Failed to parse file"},
        {"no version", "<rootnode><vst/><internal/></rootnode>", "Attribute (version) required not defined"},
        {"major 128", Description("", "", "", "version=\"128.0.0\""),
         "Version major should be inferior to 127"},
        {"minor 128", Description("", "", "", "version=\"1.128.0\""),
         "Version minor should be inferior to 127"},
        {"bugfix 128", Description("", "", "", "version=\"1.0.128\""),
         "Version bugfix should be inferior to 127"},
        {"one dot", Description("", "", "", "version=\"1.2\""), "Version without 2 . : 1.2"},
        {"no dot", Description("", "", "", "version=\"12\""), "Version without . : 12"},
        {"not a number", Description("", "", "", "version=\"a.0.0\""), "invalid stoi argument"},
        {"too big", Description("", "", "", "version=\"99999999999.0.0\""), "stoi argument out of range"},
        {"bad root flag", Description("", "", "", "version=\"1.0.0\" corvane_params=\"yes\""),
         "required one of 0, false, 1, true"},
        {"duplicate processor", Description("", "", processor), "Duplicate processor name engine"},
        {"processor without libname",
         Description("", "", "<processor instance=\"b\" libpath=\"x\" libpath64=\"y\"/>"),
         "Attribute (libname) required not defined"},
        {"processor without libpath",
         Description("", "", "<processor instance=\"b\" libname=\"x\" libpath64=\"y\"/>"),
         "Attribute (libpath) required not defined"},
        {"no vst", "<rootnode version=\"1.0.0\">" + processor + "<internal/></rootnode>",
         "Node (vst) required not defined "},
        {"no internal", "<rootnode version=\"1.0.0\">" + processor + "<vst/></rootnode>",
         "Node (internal) required not defined "},
        {"two vst", "<rootnode version=\"1.0.0\">" + processor + "<vst/><vst/><internal/></rootnode>",
         "Only one vst node is allowed"},
        {"two internal",
         "<rootnode version=\"1.0.0\">" + processor + "<vst/><internal/><internal/></rootnode>",
         "Only one internal node is allowed"},
        {"unsupported constant", Description("", "", "<constants><int name=\"N\" value=\"1\"/></constants>"),
         "[Param XML] Couldn't parse constants node."},
        {"constant named with a digit",
         Description("", "", "<constants><double name=\"1A\" value=\"1\"/></constants>"),
         "Constants can't begin with a '-' or a number: 1A"},
        {"constant named with a minus",
         Description("", "", "<constants><string name=\"-x\" value=\"1\"/></constants>"),
         "Constants can't begin with a '-' or a number: -x"},
        {"constant with reserved characters",
         Description("", "", "<constants><double name=\"a+b\" value=\"1\"/></constants>"),
         "Invalid arithmetic constant name \"a+b\": contains reserved characters ( ()*/\\%+-<>=!&|)"},
        {"constant defined twice",
         Description(
             "", "",
             "<constants><double name=\"A\" value=\"1\"/><double name=\"A\" value=\"2\"/></constants>"),
         "Arithmetic constant \"A\" already exists !"},
        {"constant without value", Description("", "", "<constants><double name=\"A\"/></constants>"),
         "Attribute (value) required not defined"},
        {"constant with a bad expression",
         Description("", "", "<constants><double name=\"A\" value=\"2 $ 3\"/></constants>"),
         "Unknown character or missing operator"},
        {"string constants that contain each other",
         Description("", "",
                     "<constants><string name=\"COLOR\" value=\"red\"/><string name=\"COLOR_DARK\" "
                     "value=\"x\"/></constants>"),
         "Conflict in constant names (one is a substring of the other): COLOR_DARK vs COLOR "},
        {"missing included file",
         Description("", "", "<constants><xmlfile filename=\"nothere.xml\"/></constants>"),
         "nothere.xml' not found."},
        {"mapping table with a word", Description("", "", "<mapping-table name=\"m\" values=\"0, x\"/>"),
         "mapping-table 'm': Can't convert value to float: x"},
        {"mapping table defined twice",
         Description(
             "", "",
             "<mapping-table name=\"m\" values=\"0, 1\"/><mapping-table name=\"m\" values=\"0, 2\"/>"),
         "Custom mapping 'm' already defined"},
        {"mapping table without values", Description("", "", "<mapping-table name=\"m\"/>"),
         "Attribute (values) required not defined"},
        {"falling mapping table", Description("", "", "<mapping-table name=\"m\" values=\"1, 0\"/>"),
         "[XML] Error on parse file "},
        {"unknown node in vst", Description("<paramx name=\"a\"/>"),
         "Node not enabled paramx under parent vst"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectReadError(c.file, c.message);
    }
}

TEST_F(DescriptionFileTest, ErrorsAreLoggedWithThePathInTheDescriptionCategory)
{
    LogCapture log;
    ASSERT_EQ(Read(Description("<paramx/>")), ContentLoader::kFailed);
    bool found = false;
    for (const auto& entry : log.Lines())
        found = found ||
                (entry.mCategory == "description" && entry.mLevel == ParamsLog::kError &&
                 entry.mText.rfind("[XML] Error on parse file " + mLoader->GetPath() + " : Node not enabled",
                                   0) == 0);
    EXPECT_TRUE(found) << log.All();
}

TEST_F(DescriptionFileTest, AnEmptyPathFailsWithoutReading)
{
    LogCapture log;
    ContentLoader loader(NewInstrumentId(), true, {});
    EXPECT_EQ(loader.ReadContent("host"), ContentLoader::kFailed);
    EXPECT_TRUE(log.Contains("[XML] File not initialized, unlock and exit.")) << log.All();
}

TEST_F(DescriptionFileTest, RootVersionAndFlagsAreStored)
{
    ASSERT_EQ(Read(Description("", "", "", "version=\"127.3.9\" instrument_version_generated=\"3.1.4\"")),
              ContentLoader::kRead);
    EXPECT_EQ(Descriptions().GetVersion(), (std::array<uint8_t, 3>{127, 3, 9}));
    EXPECT_EQ(Descriptions().GetGeneratedVersion(), "3.1.4");
    EXPECT_TRUE(mLoader->GetCorvaneParams());

    ASSERT_EQ(
        Read(Description("<param name=\"p\"/>", "", "",
                         "version=\"1.0.0\" corvane_params=\"0\" midi-assignable-by-default=\"false\"")),
        ContentLoader::kRead);
    EXPECT_EQ(Descriptions().GetGeneratedVersion(), "");
    EXPECT_FALSE(mLoader->GetCorvaneParams());
    EXPECT_FALSE(Param("p").HasFlag(ParamFlags::kMidiAssignable));
}

TEST_F(DescriptionFileTest, ProcessorsAreDescribedAndTheMainOneIsFound)
{
    ASSERT_EQ(Read(Description("<param name=\"p\"/>")), ContentLoader::kRead);
    const auto& processors = ProcessorDescriptors::GetInstance().GetDescriptors();
    ASSERT_EQ(processors.size(), 1u);
    EXPECT_EQ(processors[0].mLibraryPath, "C:\\Engines\\synth.dll");
    EXPECT_EQ(processors[0].mProcessorInstanceName, "engine");
    EXPECT_NE(processors[0].mIsMain, 0); // the single processor is the main one
    EXPECT_EQ(mLoader->GetMainProcessorName(), "engine");
    EXPECT_EQ(Param("p").mProcessorIndex, 0);
}

TEST_F(DescriptionFileTest, WithTwoProcessorsTheMainOneMustBeMarked)
{
    const std::string two =
        "<rootnode version=\"1.0.0\">"
        "<processor instance=\"a\" libname=\"la\" libpath=\"x\" libpath64=\"p\"/>"
        "<processor instance=\"b\" libname=\"lb\" libpath=\"x\" libpath64=\"p\" is_main=\"%\"/>"
        "<vst>" +
        std::string(kMandatoryVst) + "</vst><internal/></rootnode>";
    {
        std::string file = two;
        file.replace(file.find('%'), 1, "1");
        ASSERT_EQ(Read(file), ContentLoader::kRead);
        EXPECT_EQ(mLoader->GetMainProcessorName(), "b");
        EXPECT_EQ(Param("VST3_CtrlAllNotesOff").mProcessorIndex, 1);
    }
    {
        ProcessorDescriptors::GetInstance().Clear();
        std::string file = two;
        file.replace(file.find('%'), 1, "0");
        LogCapture log;
        // Without a main processor a parameter names no processor.
        EXPECT_EQ(Read(file), ContentLoader::kFailed);
        EXPECT_TRUE(log.Contains("ProcessorDescriptors: main processor not found.")) << log.All();
        EXPECT_TRUE(log.Contains("Attribute (processor_instance) required not defined")) << log.All();
        EXPECT_EQ(mLoader->GetMainProcessorName(), "");
    }
}

TEST_F(DescriptionFileTest, ConstantsServeTheRestOfTheFile)
{
    const std::string constants = "<constants>"
                                  "<double name=\"A\" value=\"2\"/>"
                                  "<double name=\"B\" value=\"A*3\"/>"
                                  "<double name=\"A\" value=\"10\" ignore-if-exists=\"1\"/>"
                                  "<string name=\"VER\" value=\"1.2.0\"/>"
                                  "<string name=\"LONGER\" value=\"VER-x\"/>"
                                  "<double name=\"ON\" value=\"1\"/>"
                                  "</constants>";
    const std::string vst =
        "<param name=\"p\" mapping-min=\"0\" mapping-max=\"B\" defaultvalnormeval=\"A/8\"/>"
        "<param name=\"q\" notsetmodified=\"ON\"><mapping version=\"VER\" mapping-min=\"0\" "
        "mapping-max=\"${B}+1\"/></param>";
    ASSERT_EQ(Read(Description(vst, "", constants)), ContentLoader::kRead);
    const auto& constantsRead = mLoader->GetParseContext().mArithmeticConstants;
    EXPECT_EQ(constantsRead.at("A"), 2.0);
    EXPECT_EQ(constantsRead.at("B"), 6.0);
    EXPECT_EQ(mLoader->GetParseContext().mStringConstants.at("LONGER"), "1.2.0-x");
    EXPECT_FLOAT_EQ(Param("p").mMapping.GetMaximum(), 6.0f);
    EXPECT_FLOAT_EQ(Param("p").GetDefaultFloat(), 0.25f);
    EXPECT_TRUE(Param("q").HasFlag(ParamFlags::kNotSetModified));
    ASSERT_EQ(Param("q").mVersionedMappings.size(), 1u);
    EXPECT_EQ(Param("q").mVersionedMappings[0].first, (DescriptionVersion{1, 2, 0}));
    EXPECT_FLOAT_EQ(Param("q").mMapping.GetMaximum(), 7.0f);
}

TEST_F(DescriptionFileTest, UnsupportedConstantIsLoggedWithItsName)
{
    LogCapture log;
    EXPECT_EQ(Read(Description("", "", "<constants><int name=\"N\" value=\"1\"/></constants>")),
              ContentLoader::kFailed);
    EXPECT_TRUE(log.Contains("[XML] Constants Node not supported in param xml: int title = N")) << log.All();
}

TEST_F(DescriptionFileTest, IncludedConstantFilesAreReadRelativeToTheirOwnFolder)
{
    WriteFile("sub/first.xml", "<?xml version=\"1.0\"?><anything><constants>"
                               "<double name=\"FIRST\" value=\"3\"/><xmlfile filename=\"deeper/second.xml\"/>"
                               "</constants></anything>");
    WriteFile("sub/deeper/second.xml",
              "<root><constants><double name=\"SECOND\" value=\"FIRST+1\"/></constants></root>");
    const std::string constants = "<constants><xmlfile filename=\"sub/first.xml\"/>"
                                  "<double name=\"THIRD\" value=\"SECOND*2\"/></constants>";
    ASSERT_EQ(Read(Description("", "", constants)), ContentLoader::kRead);
    EXPECT_EQ(mLoader->GetParseContext().mArithmeticConstants.at("THIRD"), 8.0);
}

TEST_F(DescriptionFileTest, IncludedFileErrors)
{
    WriteFile("empty.xml", "");
    WriteFile("declaration-only.xml", "<?xml version=\"1.0\"?>");
    WriteFile("broken.xml", "<root><constants></root>");
    const std::pair<std::string, std::string> cases[] = {
        {"empty.xml", "Failed to parse xml file '"},
        {"declaration-only.xml", "' has no root node."},
        {"broken.xml", "Failed to parse file"},
    };
    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE(file);
        ExpectReadError(Description("", "", "<constants><xmlfile filename=\"" + file + "\"/></constants>"),
                        message);
    }
    ExpectReadError(Description("", "", "<constants><xmlfile/></constants>"),
                    "Attribute (filename) required not defined");
}

TEST_F(DescriptionFileTest, AFileThatIncludesItselfIsRefused)
{
    // Directly, and through another file.
    WriteFile("self.xml", "<root><constants><xmlfile filename=\"self.xml\"/></constants></root>");
    WriteFile("ping.xml", "<root><constants><xmlfile filename=\"pong.xml\"/></constants></root>");
    WriteFile("pong.xml", "<root><constants><xmlfile filename=\"ping.xml\"/></constants></root>");
    for (const char* file : {"self.xml", "ping.xml"})
    {
        SCOPED_TRACE(file);
        ExpectReadError(
            Description("", "", std::string("<constants><xmlfile filename=\"") + file + "\"/></constants>"),
            "includes itself");
    }
    // The main file including itself.
    const std::string path =
        WriteFile("main-self.xml", "<rootnode version=\"1.0.0\"><constants><xmlfile "
                                   "filename=\"main-self.xml\"/></constants><vst/><internal/></rootnode>");
    LogCapture log;
    ContentLoader loader(NewInstrumentId(), true, {});
    loader.SetPath(path);
    EXPECT_EQ(loader.ReadContent("host"), ContentLoader::kFailed);
    EXPECT_TRUE(log.Contains("includes itself")) << log.All();
}

TEST_F(DescriptionFileTest, AFileNamedTwiceIsParsedOnce)
{
    WriteFile("shared.xml",
              "<root><constants><double name=\"S\" value=\"1\" ignore-if-exists=\"1\"/></constants></root>");
    ContentLoader loader(NewInstrumentId(), false, {});
    ContentParseContext& context = loader.GetParseContext();
    context.mCurrentFile = (mFolder / "main.xml").string();
    xml_tools::Document document;
    std::string text = "<xmlfile filename=\"shared.xml\"/>";
    xml_tools::ParseText(document, text, false, "test");
    const auto first = loader.LoadIncludedXmlFile(document.first_node(), context);
    const auto second = loader.LoadIncludedXmlFile(document.first_node(), context);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, (mFolder / "shared.xml").string());
    EXPECT_EQ(context.mIncludedDocuments.size(), 1u);

    // Two includes of one file in a read are fine (they are not a cycle).
    ASSERT_EQ(Read(Description("", "",
                               "<constants><xmlfile filename=\"shared.xml\"/>"
                               "<xmlfile filename=\"shared.xml\"/></constants>")),
              ContentLoader::kRead);
}

TEST_F(DescriptionFileTest, MappingTablesBecomeCustomMappings)
{
    ASSERT_EQ(Read(Description("", "", "<mapping-table name=\"steps\" values=\"0, 0.5f,1\t2\"/>")),
              ContentLoader::kRead);
    const MappingTools::TablePotardMapping* table = Descriptions().FindCustomMapping("steps");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetFirstValue(), 0.0f);
    EXPECT_EQ(table->GetLastValue(), 2.0f);
    EXPECT_FLOAT_EQ(table->Map(1.0f / 3.0f), 0.5f);
}

TEST_F(DescriptionFileTest, MandatoryParametersAreChecked)
{
    const std::string processor =
        "<processor instance=\"engine\" libname=\"s\" libpath=\"x\" libpath64=\"y\"/>";
    // Only the first missing one is named.
    ExpectReadError("<rootnode version=\"1.0.0\">" + processor + "<vst/><internal/></rootnode>",
                    "[XML] Cannot find mandatory parameter VST3_CtrlAllSoundsOff");
    ExpectReadError("<rootnode version=\"1.0.0\">" + processor +
                        "<vst><param name=\"VST3_CtrlAllSoundsOff\"/></vst><internal/></rootnode>",
                    "[XML] Cannot find mandatory parameter VST3_CtrlAllNotesOff");
    ExpectReadError("<rootnode version=\"1.0.0\">" + processor + "<vst/><internal/></rootnode>",
                    "[XML] CheckQuenmarMandatoryParameterDescriptors failed, exit.");
    // Without processors the two are not needed...
    EXPECT_EQ(Read("<rootnode version=\"1.0.0\">" + processor + "<vst/><internal/></rootnode>", false),
              ContentLoader::kRead);
    // ...but a parameter must still name a processor that the main file described.
    const std::string withParam =
        "<rootnode version=\"1.0.0\">" + processor + "<vst><param name=\"p\"/></vst><internal/></rootnode>";
    ProcessorDescriptors::GetInstance().Clear();
    ExpectReadError(withParam, "Processor name not defined engine", false);
    ProcessorDescriptors::GetInstance().AddDescriptor("lib", "engine", true);
    EXPECT_EQ(Read(withParam, false), ContentLoader::kRead);

    // The mandatory ones are not saved and are ignored on preset load, as is PresetLoading.
    ASSERT_EQ(Read(Description("", "<param name=\"PresetLoading\" savedinstate=\"1\"/>")),
              ContentLoader::kRead);
    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff", "PresetLoading"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Param(name).HasFlag(ParamFlags::kSavedInState));
        EXPECT_FALSE(Param(name).HasFlag(ParamFlags::kSavedInPreset));
        EXPECT_TRUE(Param(name).HasFlag(ParamFlags::kIgnoreOnLoad));
    }
}

TEST_F(DescriptionFileTest, NumberedRunsMustBeComplete)
{
    std::string notes;
    for (int n = 1; n <= 127; ++n)
        notes += "<param name=\"KeyboardNote" + std::to_string(n) + "\"/>";
    ExpectReadError(
        Description(notes + "<param name=\"Other\"/>"),
        "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard gui "
        "automatically");
    ASSERT_EQ(Read(Description(notes + "<param name=\"KeyboardNote128\"/>")), ContentLoader::kRead);

    std::string colors;
    for (int n = 1; n <= 128; ++n)
        colors += n == 100 ? std::string("<param name=\"NoteColorX\"/>")
                           : "<param name=\"NoteColor" + std::to_string(n) + "\"/>";
    EXPECT_EQ(Read(Description("", colors)), ContentLoader::kFailed);
}

TEST_F(DescriptionFileTest, NumbersIgnoreTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale german;
    if (!german.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    const std::string vst = "<param name=\"p\" mapping-min=\"0.5\" mapping-max=\"2.5\" "
                            "defaultvalnorm=\"0.25\" resetvalnorm=\"0.75\"/>";
    const std::string file = Description(vst, "",
                                         "<mapping-table name=\"t\" values=\"0.5, 1.5\"/>"
                                         "<constants><double name=\"H\" value=\"0.5*3\"/></constants>");
    ASSERT_EQ(Read(file), ContentLoader::kRead);
    EXPECT_FLOAT_EQ(Param("p").mMapping.GetMinimum(), 0.5f);
    EXPECT_FLOAT_EQ(Param("p").mMapping.GetMaximum(), 2.5f);
    EXPECT_FLOAT_EQ(Param("p").GetDefaultFloat(), 0.25f);
    EXPECT_FLOAT_EQ(Param("p").mResetValue, 0.75f);
    EXPECT_EQ(Descriptions().FindCustomMapping("t")->GetLastValue(), 1.5f);
    EXPECT_EQ(mLoader->GetParseContext().mArithmeticConstants.at("H"), 1.5);
}

TEST_F(DescriptionFileTest, AFileIsReadOncePerProcess)
{
    const std::string path = WriteFile("once.xml", Description("<param name=\"p\"/>"));
    const uint32_t instrument = NewInstrumentId();
    LogCapture log;
    std::atomic<int> results{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back(
            [&]
            {
                ContentLoader loader(instrument, true, {});
                results += loader.Load(path, "host");
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(results.load(), 4 * ContentLoader::kRead);
    EXPECT_EQ(log.Count("Parsing processor contents file " + path), 1u) << log.All();

    // A later instance gets the stored result without a read, even after the file changed.
    WriteFile("once.xml", "broken");
    ContentLoader later(instrument, true, {});
    EXPECT_EQ(later.Load(path, "host"), ContentLoader::kRead);
    EXPECT_EQ(log.Count("Parsing processor contents file " + path), 1u);

    // A failed file stays failed.
    const std::string bad = WriteFile("bad-once.xml", "<rootnode/>");
    ContentLoader first(NewInstrumentId(), true, {});
    EXPECT_EQ(first.Load(bad, "host"), ContentLoader::kFailed);
    WriteFile("bad-once.xml", Description(""));
    ContentLoader second(NewInstrumentId(), true, {});
    EXPECT_EQ(second.Load(bad, "host"), ContentLoader::kFailed);
}

} // namespace
} // namespace Quenmar::WrapperLib

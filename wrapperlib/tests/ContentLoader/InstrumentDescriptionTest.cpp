// The instrument's own description file (resources/Tarvex3.xml): it loads,
// binds every engine parameter exactly once, and its descriptors match the
// golden dump kept beside this test. After an intended change of the tables,
// run this test with TARVEX_UPDATE_GOLDEN=1 to rewrite the golden file.

#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"
#include "wrapperlib/tests/ContentLoader/DescriptorDump.h"

#include "params/ParameterSet.h"
#include "basictools/tests/LocaleTestSupport.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;
using Testing::LogCapture;

std::string SourcePath(const std::string& relative)
{
    const char* root = std::getenv("TARVEX_SOURCE_DIR");
    return std::string(root != nullptr ? root : TARVEX_SOURCE_DIR) + "/" + relative;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class InstrumentDescriptionTest : public DescriptionFixture
{
protected:
    const std::string kPath = SourcePath("resources/Tarvex3.xml");

    void LoadInstrument(LogCapture& log)
    {
        ProcessorDescriptors::GetInstance().Clear();
        mInstrumentId = NewInstrumentId();
        mLoader = std::make_unique<ContentLoader>(mInstrumentId, true, std::vector<std::string>{"Generic"});
        mLoader->SetPath(kPath);
        ASSERT_EQ(mLoader->ReadContent("Test Host"), ContentLoader::kRead) << log.All();
    }

    static std::set<std::string> EngineNames()
    {
        std::set<std::string> names;
        for (int32_t id = 0; id < Processor::kParameterCount; ++id)
            names.insert(Processor::GetParameterNameText(id));
        return names;
    }
};

TEST_F(InstrumentDescriptionTest, LoadsWithoutErrors)
{
    LogCapture log;
    LoadInstrument(log);
    for (const auto& entry : log.Lines())
        EXPECT_LT(entry.mLevel, ParamsLog::kWarning) << entry.mCategory << ": " << entry.mText;
    EXPECT_EQ(Descriptions().GetVersion(), (std::array<uint8_t, 3>{3, 0, 0}));
    EXPECT_EQ(mLoader->GetMainProcessorName(), "Tarvex3");
}

TEST_F(InstrumentDescriptionTest, BindsEveryEngineParameterExactlyOnce)
{
    LogCapture log;
    LoadInstrument(log);
    const std::set<std::string> engine = EngineNames();
    ASSERT_EQ(engine.size(), static_cast<size_t>(Processor::kParameterCount));

    std::map<std::string, int> bound;
    auto count = [&](const auto& list)
    {
        for (const ParamDescriptor& d : list)
            if (d.IsTransmitted() && engine.count(d.mProcessorParamName) != 0)
                ++bound[d.mProcessorParamName];
    };
    count(Descriptions().GetVstParamDescriptors());
    count(Descriptions().GetInternalParamDescriptors());
    for (const std::string& name : engine)
        EXPECT_EQ(bound[name], 1) << name;

    // Every engine name the file writes is one of the engine's; the editor's
    // own internal parameters and the macros (host-visible, heard only through
    // their mapped targets) name none and are never sent.
    xml_tools::Document document;
    std::string text = ReadText(kPath);
    xml_tools::ParseText(document, text, false, kPath);
    size_t written = 0;
    const xml_tools::Node* root = document.first_node("rootnode");
    for (const char* node : {"vst", "internal"})
    {
        for (const xml_tools::Node* param = root->first_node(node)->first_node("param"); param != nullptr;
             param = param->next_sibling("param"))
        {
            const xml_tools::Attribute* name = param->first_attribute("processor_paramname");
            const xml_tools::Attribute* sent = param->first_attribute("transmittedtoprocessor");
            const xml_tools::Attribute* mappings = param->first_attribute("nb_mapping");
            const bool macro = param->first_attribute("mappable") != nullptr && mappings != nullptr &&
                               std::stoi(mappings->value()) > 1;
            if (name == nullptr && sent != nullptr && std::string(sent->value()) == "0" &&
                (std::string(node) == "internal" || macro))
                continue;
            ASSERT_NE(name, nullptr) << param->first_attribute("name")->value();
            EXPECT_EQ(engine.count(name->value()), 1u) << name->value();
            ++written;
        }
    }
    EXPECT_EQ(written, static_cast<size_t>(Processor::kParameterCount));
}

TEST_F(InstrumentDescriptionTest, WhatTheHostAndTheMusicianSee)
{
    LogCapture log;
    LoadInstrument(log);
    const auto& vst = Descriptions().GetVstParamDescriptors();
    std::set<std::string> displayNames;
    for (const ParamDescriptor& d : vst)
    {
        if (d.mProcessorParamName.empty() || d.mVstFlags != VstFlags::kCanAutomate)
            continue;
        EXPECT_TRUE(displayNames.insert(d.mDisplayName).second) << "display name twice: " << d.mDisplayName;
        EXPECT_FALSE(d.mGroupName.empty()) << d.mName;
        EXPECT_TRUE(d.HasFlag(ParamFlags::kSavedInPreset)) << d.mName;
    }
    // The performance controllers answer MIDI and are not offered for automation.
    for (const char* name : {"VST3_PitchBend", "VST3_CtrlModWheel", "VST3_AfterTouch",
                             "VST3_CtrlSustainOnOff", "VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Param(name).mVstFlags, 0u);
        EXPECT_EQ(Param(name).mIsMidiChannelParam, 1);
    }
    // Lights and engine feedback are internal and never saved.
    for (const char* name : {"Seq_Led1", "Track4_Active", "Tooltip_Text"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(*Descriptions().GetParamIdFromName(name) & kInternalParamBit, 0u);
        EXPECT_FALSE(Param(name).HasFlag(ParamFlags::kSavedInPreset));
        EXPECT_EQ(Param(name).mEngineListener, 1);
    }
    // A few values as the musician reads them.
    EXPECT_EQ(Param("Osc1_Range").GetItemList().mItems.at(3), "Tuned");
    EXPECT_FLOAT_EQ(Param("Osc1_Coarse").mMapping.NormalizedToValue(Param("Osc1_Coarse").GetDefaultFloat()),
                    0.0f);
    EXPECT_FLOAT_EQ(Param("Osc1_FineTune").mMapping.NormalizedToValue(0.0f), -100.0f);
    // The pulse width falls along the engine's knob; the host reads it rising.
    EXPECT_FLOAT_EQ(Param("Osc1_Width").mMapping.NormalizedToValue(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(Param("Osc1_Width").mMapping.NormalizedToValue(1.0f), 95.0f);
    EXPECT_EQ(Param("Osc1_Width").mEngineFlipped, 1);
    // The engine fixes oscillator 1's width: the name hosts show and its description tell so.
    EXPECT_EQ(Param("Osc1_Width").mDisplayName, "Osc 1 Pulse Width (fixed)");
    EXPECT_NE(Param("Osc1_Width").mTextDesc.find("changes nothing"), std::string::npos)
        << Param("Osc1_Width").mTextDesc;
    EXPECT_FLOAT_EQ(Param("Filter_Cutoff").mMapping.NormalizedToValue(1.0f), 20000.0f);
    // Every patch input offers the same 65 sources and starts on its panel connection.
    const ItemList* patch = Param("Patch_Osc1Fm1").mItemList;
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Size(), 65u);
    EXPECT_EQ(Param("Patch_KeyboardLatch").mItemList, patch);
    EXPECT_FLOAT_EQ(Param("Patch_KeyboardLatch").GetDefaultFloat(), 1.0f / 64.0f);
}

// The engine holds every key while the Keyboard Hold value is below 0.5 (or
// the sustain pedal is down, or a latch cable is high): a default that holds
// leaves every played note sounding forever once the plug-in sends it.
TEST_F(InstrumentDescriptionTest, ADefaultInstrumentLetsGoOfItsKeys)
{
    LogCapture log;
    LoadInstrument(log);
    const ParamDescriptor& hold = Param("Keyboard_Hold");
    const std::vector<std::string>& items = hold.GetItemList().mItems;
    ASSERT_EQ(items, (std::vector<std::string>{"Hold", "Off"}));
    EXPECT_FLOAT_EQ(hold.GetDefaultFloat(), 1.0f);
    EXPECT_FLOAT_EQ(hold.mResetValue, 1.0f);
    EXPECT_LE(Param("VST3_CtrlSustainOnOff").GetDefaultFloat(), 0.5f);
}

TEST_F(InstrumentDescriptionTest, DescriptorsMatchTheGoldenDump)
{
    LogCapture log;
    LoadInstrument(log);
    const std::string dump = Testing::DumpDescriptors(Descriptions());
    const std::string goldenPath =
        SourcePath("wrapperlib/tests/ContentLoader/golden/Tarvex3.descriptors.txt");
    if (std::getenv("TARVEX_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream(goldenPath, std::ios::binary) << dump;
        GTEST_SKIP() << "golden dump rewritten: " << goldenPath;
    }
    const std::string golden = ReadText(goldenPath);
    ASSERT_FALSE(golden.empty()) << "missing " << goldenPath << " (run with TARVEX_UPDATE_GOLDEN=1)";
    std::istringstream a(golden);
    std::istringstream b(dump);
    std::string lineA;
    std::string lineB;
    int line = 0;
    while (true)
    {
        ++line;
        const bool hasA = static_cast<bool>(std::getline(a, lineA));
        const bool hasB = static_cast<bool>(std::getline(b, lineB));
        if (!hasA && !hasB)
            break;
        ASSERT_EQ(hasA ? lineA : "<end>", hasB ? lineB : "<end>") << "first difference at line " << line;
    }
}

TEST_F(InstrumentDescriptionTest, AHostsLocaleChangesNothing)
{
    LogCapture log;
    LoadInstrument(log);
    const std::string plain = Testing::DumpDescriptors(Descriptions());
    const Quenmar::Testing::ScopedCommaLocale german;
    if (!german.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    LoadInstrument(log);
    EXPECT_EQ(Testing::DumpDescriptors(Descriptions()), plain);
}

} // namespace
} // namespace Quenmar::WrapperLib

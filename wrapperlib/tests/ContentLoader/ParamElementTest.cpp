#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

#include "Samples/AudioSample.h"

#include <cstring>

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;
using Testing::LogCapture;

class ParamElementTest : public DescriptionFixture
{
protected:
    /// Reads one param element directly, with a walk context of our choosing.
    ParamDescriptor ReadElement(const std::string& element, const ContentLoader::WalkContext& walk,
                                bool isVst = true)
    {
        ProcessorDescriptors::GetInstance().Clear();
        ProcessorDescriptors::GetInstance().AddDescriptor("lib", "engine", true);
        mLoader = std::make_unique<ContentLoader>(NewInstrumentId(), true, std::vector<std::string>{});
        mText = element;
        mDocument = std::make_unique<xml_tools::Document>();
        xml_tools::ParseText(*mDocument, mText, false, "test");
        return mLoader->ReadParamAttributes(mDocument->first_node(), mLoader->GetParseContext(), isVst, walk,
                                            "engine", false, true);
    }

    std::vector<uint8_t> Bytes(const ParamValue& value) const
    {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    std::string mText;
    std::unique_ptr<xml_tools::Document> mDocument;
};

TEST_F(ParamElementTest, AParamWithOnlyANameGetsTheDefaults)
{
    ASSERT_EQ(Read(Description("<param name=\"Cutoff\"/>", "<param name=\"Hidden\"/>")),
              ContentLoader::kRead);
    const ParamDescriptor& p = Param("Cutoff");
    EXPECT_EQ(p.mDisplayName, "Cutoff");
    EXPECT_EQ(p.mProcessorParamName, "Cutoff");
    EXPECT_EQ(p.mTransmission, Transmission::Processor);
    EXPECT_EQ(p.mProcessorIndex, 0);
    EXPECT_FLOAT_EQ(p.GetDefaultFloat(), 0.5f);
    EXPECT_FLOAT_EQ(p.mResetValue, 0.5f);
    EXPECT_EQ(p.mVstFlags, VstFlags::kCanAutomate);
    EXPECT_EQ(p.mFlags, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    EXPECT_EQ(p.mMapping.GetMinimum(), 0.0f);
    EXPECT_EQ(p.mMapping.GetMaximum(), 1.0f);
    EXPECT_EQ(p.mMapping.GetPrecision(), -1);
    EXPECT_EQ(p.mSingleId, -1);
    EXPECT_EQ(p.mStreamIndex, -1);
    EXPECT_EQ(p.mRpnScaleFactor, 1.0f);

    const ParamDescriptor& hidden = Param("Hidden");
    EXPECT_EQ(hidden.mVstFlags, 0u);
    EXPECT_FALSE(hidden.HasFlag(ParamFlags::kMidiAssignable));
    EXPECT_EQ(*Descriptions().GetParamIdFromName("Hidden"), kInternalParamBit | 0u);
}

TEST_F(ParamElementTest, TextsAndGroups)
{
    const std::string vst =
        "<param name=\"a\" display_name=\"Alpha\" short_display_name=\"A\" group_name=\"G\" "
        "parent_group_name=\"P\" "
        "text_desc=\"About a\" unit=\"Hz\" midiprefixname=\"M\" processor_paramname=\"ENGINE_A\"/>"
        "<param name=\"b\" unit=\"noUnit\" group_name=\"\"/>"
        "<param name=\"Name\"/>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    const ParamDescriptor& a = Param("a");
    EXPECT_EQ(a.mDisplayName, "Alpha");
    EXPECT_EQ(a.mShortDisplayName, "A");
    EXPECT_EQ(a.mGroupName, "G");
    EXPECT_EQ(a.mParentGroupName, "P");
    EXPECT_EQ(a.mTextDesc, "About a");
    EXPECT_EQ(a.mUnit, "Hz");
    EXPECT_EQ(a.mMidiPrefixName, "M");
    EXPECT_EQ(a.mProcessorParamName, "ENGINE_A");
    EXPECT_EQ(Param("b").mUnit, "");
    EXPECT_EQ(Param("b").mGroupName, "");
    // The attribute name is case-sensitive: "Name" is not "name".
    ExpectReadError(Description("<param Name=\"x\"/>"), "Attribute (name) required not defined");
}

TEST_F(ParamElementTest, BlockPrefixesComposeNames)
{
    ContentLoader::WalkContext walk;
    walk.namePrefix = "Osc1";
    walk.displayPrefix = "Osc 1";
    walk.groupName = "Group";
    walk.parentGroupName = "Parent";
    ParamDescriptor joined = ReadElement("<param name=\"Freq\" display_name=\"Frequency\"/>", walk);
    EXPECT_EQ(joined.mName, "Osc1_Freq");
    EXPECT_EQ(joined.mDisplayName, "Osc 1 Frequency");
    EXPECT_EQ(joined.mProcessorParamName, "Osc1_Freq");
    EXPECT_EQ(joined.mGroupName, "Group");
    EXPECT_EQ(joined.mParentGroupName, "Parent");

    walk.join = false;
    ParamDescriptor plain = ReadElement("<param name=\"Freq\" processor_paramname=\"F\"/>", walk);
    EXPECT_EQ(plain.mName, "Osc1Freq");
    EXPECT_EQ(plain.mDisplayName, "Osc 1 Freq"); // display names always join with a space
    EXPECT_EQ(plain.mProcessorParamName, "Osc1F");

    walk.join = true;
    walk.processorNamePrefix = "OSC_1";
    EXPECT_EQ(ReadElement("<param name=\"Freq\" processor_paramname=\"FREQ\"/>", walk).mProcessorParamName,
              "OSC_1_FREQ");
    walk.processorNamePrefix.clear();
    walk.noPrefix = true;
    EXPECT_EQ(ReadElement("<param name=\"Freq\" processor_paramname=\"FREQ\"/>", walk).mProcessorParamName,
              "FREQ");
    EXPECT_EQ(ReadElement("<param name=\"\"/>", walk).mName, "Osc1");
}

TEST_F(ParamElementTest, IndexedTextsTakeTheBlockNumber)
{
    ContentLoader::WalkContext walk;
    walk.namePrefix = "Osc2";
    const ParamDescriptor p =
        ReadElement("<param name=\"Env\" display_name=\"Env IDX_Osc\" short_display_name=\"E IDX_Osc\" "
                    "singleid=\"1IDX_Osc\" "
                    "mappable=\"1\" mapping_param=\"Map IDX_Osc\" mapped_slot=\"IDX_Osc\"/>",
                    walk);
    EXPECT_EQ(p.mDisplayName, "Env 2");
    EXPECT_EQ(p.mShortDisplayName, "E 2");
    EXPECT_EQ(p.mSingleId, 12);
    EXPECT_EQ(p.mMappingParam, "Map 2");
    EXPECT_EQ(p.mMappedSlot, 2);
}

TEST_F(ParamElementTest, TransmissionModes)
{
    const std::string vst = "<param name=\"pre\" preprocessor=\"1\"/>"
                            "<param name=\"shared\" shared_by_pre_and_processor=\"true\"/>"
                            "<param name=\"off\" transmittedtoprocessor=\"0\" processor_paramname=\"X\" "
                            "updatepresetchangefromengine=\"1\"/>"
                            "<param name=\"trans\" send_to_prepro_during_transition=\"1\" preprocessor=\"1\" "
                            "trigger_transition=\"1\" updatepresetchangefromengine=\"1\"/>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(Param("pre").mTransmission, Transmission::PreProcessor);
    EXPECT_EQ(Param("shared").mTransmission, Transmission::Shared);
    EXPECT_EQ(Param("off").mTransmission, Transmission::NotTransmitted);
    EXPECT_EQ(Param("off").mProcessorParamName, "");
    EXPECT_EQ(Param("off").mUpdatePresetChangeFromEngine, 0);
    EXPECT_EQ(Param("trans").mSendToPreproDuringTransition, 1);
    EXPECT_EQ(Param("trans").mTriggerTransition, 1);
    EXPECT_EQ(Param("trans").mUpdatePresetChangeFromEngine, 1);
}

TEST_F(ParamElementTest, AttributeErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        // transmission
        {"<param name=\"p\" transmittedtoprocessor=\"0\" preprocessor=\"1\"/>",
         "p: `preprocessor` param MUST have transmittedtoprocessor=\"1\""},
        {"<param name=\"p\" transmittedtoprocessor=\"0\" shared_by_pre_and_processor=\"1\"/>",
         "p: `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\""},
        {"<param name=\"p\" preprocessor=\"1\" shared_by_pre_and_processor=\"1\"/>",
         "p: `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive"},
        {"<param name=\"p\" send_to_prepro_during_transition=\"0\"/>",
         "p: `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
         "`shared_by_pre_and_processor=\"1\"`"},
        {"<param name=\"p\" transmittedtoprocessor=\"0\" trigger_transition=\"1\"/>",
         "p: `trigger_transition=\"1\"` requires to be sent to processor or preprocessor"},
        {"<param name=\"p\" processor_instance=\"nowhere\"/>", "Processor name not defined nowhere"},
        {"<param name=\"p\" preprocessor=\"maybe\"/>",
         "required one of 0, false, 1, true instead of : maybe"},
        // VST flags
        {"<param name=\"p\" bypass=\"1\" automatable=\"1\"/>",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        {"<param name=\"p\" vstnoflag=\"1\" ismetervalue=\"1\"/>",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        {"<param name=\"p\" vstnoflag=\"0\"/>", "Useless parameters vstnoflag"},
        {"<param name=\"p\" bypass=\"true\"/>", "Useless parameters bypass"},
        {"<param name=\"p\" midicc=\"0\"/>", "Useless parameters IsMidiCCHelper"},
        {"<param name=\"p\" ismetervalue=\"0\"/>", "Useless parameters metervalue"},
        // mapping roles
        {"<param name=\"p\" mappable=\"1\"/>", "Attribute (mapping_param) required not defined"},
        {"<param name=\"p\" is_mapping_param=\"0\"/>", "Attribute (mappable_param) required not defined"},
        {"<param name=\"p\" is_mapping_amount_param=\"0\" mappable_param=\"q\"/>",
         "Attribute (mapping_index) required not defined"},
        {"<param name=\"p\" is_mapping_param=\"1\" mappable_param=\"q\" mapping_index=\"0\" "
         "is_mapping_minvalue_param=\"1\"/>",
         "Param p can't have is_mapping_param and is_mapping_minvalue_param at the same time."},
        {"<param name=\"p\" is_macro_name_param=\"1\"/>",
         "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
        // default values
        {"<param name=\"p\" defaultvalnorm=\"0.1\" defaultvalnormeval=\"0.2\"/>",
         "Param p: can't have both defaultvalnorm and defaultvalnormeval."},
        {"<param name=\"p\" defaultvalnormeval=\"0.1\" defaultvalmapped=\"0.2\"/>",
         "Param p: can't have both defaultvalnorm and defaultvalmapped."},
        {"<param name=\"p\" defaultvalnorm=\"nan\"/>", "Param p: defaultvalnorm is not a number"},
        {"<param name=\"p\" resetvalnorm=\"NAN\"/>", "Param p: resetvalnorm is not a number"},
        // optimise flags
        {"<param name=\"p\" optimizesaveload=\"1\" optimizesave=\"1\"/>",
         "p: Can't have optimizesave if optimizesaveload is present."},
        {"<param name=\"p\" optimizesaveload=\"1\" optimizeload=\"0\"/>",
         "p: Can't have optimizeload if optimizesaveload is present."},
        {"<param name=\"p\" optimizeload=\"1\" ignoreonload=\"1\"/>",
         "p: Can't have optimizeload and ignoreonload on a parameter."},
        // data in the host-visible list, samples
        {"<param name=\"p\" datasize=\"4\"/>", "Param Data not allowed in vst params p"},
        {"<param name=\"p\" datainittype=\"string\"/>", "Param Data not allowed in vst params p"},
        {"<param name=\"p\" is_audio_sample_object=\"1\"/>",
         "p: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"<param name=\"p\" is_audio_sample_path=\"1\" default_sample_path=\"a.wav\"/>",
         "p: default_sample_path must be on the audio_sample_object, not on the audio_sample_path."},
        // numbers
        {"<param name=\"p\" stream=\"x\"/>", "invalid stoi argument"},
        {"<param name=\"p\" singleid=\"99999999999\"/>", "stoi argument out of range"},
        {"<param name=\"p\" nb_mapping=\"2\" mappable=\"1\" mapping_param=\"m\" map_assignable=\"2\"/>",
         "required one of 0, false, 1, true"},
    };
    for (const auto& [element, message] : cases)
    {
        SCOPED_TRACE(element);
        ExpectReadError(Description(element), message);
    }
}

TEST_F(ParamElementTest, InternalParameterErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<param name=\"p\" automatable=\"0\"/>", "Internal parameter p can't have vst flags."},
        {"<param name=\"p\" isprogramchange=\"0\"/>", "Internal parameter p can't have vst flags."},
        {"<param name=\"p\" midiassignable=\"1\"/>", "An internal parameter cannot be midiassignable : p"},
        {"<param name=\"p\" datasize=\"6\" datainitval=\"1\"/>",
         "p: When using datainitval, the datasize should be a multiple of 4"},
        {"<param name=\"p\" datasize=\"2\" datainittype=\"byte\" datainitval=\"256\"/>",
         "p: byte datainitval must be between 0 and 255."},
        {"<param name=\"p\" datasize=\"4\" datainittype=\"bytes\" datainitval=\"1,2,3\"/>",
         "p: you need to provide as many values as there are bytes in the data. Expected `4` but found `3`"},
        {"<param name=\"p\" datasize=\"2\" datainittype=\"bytes\" datainitval=\"1,-1\"/>",
         "p: bytes datainitval must be between 0 and 255."},
        {"<param name=\"p\" datasize=\"2\" datainittype=\"words\" datainitval=\"1\"/>",
         "p: unknown value `words` for attribute `datainittype`"},
        {"<param name=\"p\" datasize=\"8\" variablesize=\"1\"/>",
         "p: variablesize param MUST have transmittedtoprocessor=\"0\""},
        {"<param name=\"p\" datasize=\"-4\"/>", "p: datasize must lie between 0 and"},
    };
    for (const auto& [element, message] : cases)
    {
        SCOPED_TRACE(element);
        ExpectReadError(Description("", element), message);
    }
    // Allowed when the root allows assignable internal parameters.
    ASSERT_EQ(Read(Description("", "<param name=\"p\" midiassignable=\"1\"/>", "",
                               "version=\"1.0.0\" allow-assignable-internal-param=\"1\"")),
              ContentLoader::kRead);
    EXPECT_TRUE(Param("p").HasFlag(ParamFlags::kMidiAssignable));
}

TEST_F(ParamElementTest, DataParameters)
{
    const std::string internal =
        "<param name=\"floats\" datasize=\"8\" datainittype=\"float\" datainitval=\"1.5\"/>"
        "<param name=\"byte\" datasize=\"3\" datainittype=\"byte\" datainitval=\"7\"/>"
        "<param name=\"bytes\" datasize=\"3\" datainittype=\"bytes\" datainitval=\"1,,2, 255\"/>"
        "<param name=\"text\" datainittype=\"string\" datainitval=\"hello\"/>"
        "<param name=\"zeros\" datasize=\"2*16+1\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>"
        "<param name=\"back\" datasize=\"4\" defaultvalnorm=\"0.75\"/>";
    ASSERT_EQ(Read(Description("", internal)), ContentLoader::kRead);
    const float f = 1.5f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &f, 4);
    std::memcpy(floats.data() + 4, &f, 4);
    EXPECT_EQ(Bytes(Param("floats").mDefaultValue), floats);
    EXPECT_EQ(Bytes(Param("byte").mDefaultValue), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(Bytes(Param("bytes").mDefaultValue), (std::vector<uint8_t>{1, 2, 255}));
    EXPECT_EQ(Bytes(Param("text").mDefaultValue), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(Bytes(Param("zeros").mDefaultValue), std::vector<uint8_t>(33, 0));
    EXPECT_TRUE(Param("zeros").HasFlag(ParamFlags::kVariableSize));
    // A default value turns a data parameter into a float one.
    ASSERT_TRUE(Param("back").mDefaultValue.IsFloat());
    EXPECT_FLOAT_EQ(Param("back").GetDefaultFloat(), 0.75f);
    // Internal data sent to the engine is listed apart from internal floats.
    const auto& data = Descriptions().GetTransmittedStateParams(InstrumentParamDesc::kInternalDataValues);
    EXPECT_EQ(data.size(), 4u); // floats, byte, bytes, text (zeros is not transmitted)
}

TEST_F(ParamElementTest, VstFlags)
{
    const std::string vst = "<param name=\"auto\" automatable=\"1\"/>"
                            "<param name=\"bypass\" bypass=\"1\"/>"
                            "<param name=\"program\" isprogramchange=\"true\"/>"
                            "<param name=\"noflag\" vstnoflag=\"1\"/>"
                            "<param name=\"readonly\" automatable=\"0\"/>"
                            "<param name=\"helper\" midicc=\"1\"/>"
                            "<param name=\"meter\" ismetervalue=\"1\" savedinstate=\"1\"/>";
    LogCapture log;
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead) << log.All();
    EXPECT_TRUE(log.Contains("Useless parameters CanAutomate for param auto"));
    EXPECT_EQ(Param("auto").mVstFlags, VstFlags::kCanAutomate);
    EXPECT_EQ(Param("bypass").mVstFlags, 0x10001u);
    EXPECT_EQ(Param("program").mVstFlags, 0x8000u);
    EXPECT_EQ(Param("noflag").mVstFlags, 0u);
    EXPECT_EQ(Param("readonly").mVstFlags, 2u);
    EXPECT_EQ(Param("helper").mVstFlags, 0x400u);
    EXPECT_EQ(Param("meter").mVstFlags, 0x802u);
    EXPECT_TRUE(Param("meter").HasFlag(ParamFlags::kNotSetModified));
    EXPECT_TRUE(Param("meter").HasFlag(ParamFlags::kSavedInState)); // set again after the meter cleared it
    EXPECT_FALSE(Param("meter").HasFlag(ParamFlags::kSavedInPreset));

    // In the host that shows read-only parameters badly, they only lose automation.
    ASSERT_EQ(Read(Description("<param name=\"readonly\" automatable=\"0\"/>"), true, "Studio One 5"),
              ContentLoader::kRead);
    EXPECT_EQ(Param("readonly").mVstFlags, 0u);
}

TEST_F(ParamElementTest, AutomatableParametersComeFirst)
{
    ExpectReadError(
        Description("<param name=\"fixed\" automatable=\"0\"/><param name=\"late\"/>"),
        "Parameter late can't be automatable because the previous parameter  is non automatable.");
}

TEST_F(ParamElementTest, SavingAndHistoryFlagsApplyInOrder)
{
    const std::string constants = "<constants><double name=\"YES\" value=\"1\"/></constants>";
    const std::string vst =
        "<param name=\"pref\" savedinpreffile=\"1\"/>"
        "<param name=\"prefState\" savedinpreffile=\"1\" savedinstate=\"1\"/>"
        "<param name=\"notset\" notsetmodified=\"${YES}\" savedinpreset=\"YES\"/>"
        "<param name=\"macro\" savedinpresetifuserchangemacro=\"1\" historyignorefromUI=\"1\" "
        "historyignorefromprocessor=\"true\" realtimemidi=\"1\" param-transfer-target=\"1\" "
        "hide-on-mono=\"1\"/>"
        "<param name=\"load\" ignoreonload=\"1\" resetonload=\"1\" enginelistener=\"1\" "
        "can-lose-message-from-processor=\"1\" stream=\"3\" rpnscalefactor=\"0\"/>"
        "<param name=\"opt\" optimizesaveload=\"1\" rpnscalefactor=\"2.5\" resetable=\"1\" "
        "resetvalnorm=\"0.1\"/>"
        "<param name=\"midi\" midiassignable=\"0\"/>";
    ASSERT_EQ(Read(Description(vst, "", constants)), ContentLoader::kRead);
    using namespace ParamFlags;
    EXPECT_EQ(Param("pref").mFlags, kSavedInPrefFile | kNotSetModified | kMidiAssignable);
    EXPECT_EQ(Param("prefState").mFlags,
              kSavedInPrefFile | kNotSetModified | kSavedInState | kMidiAssignable);
    EXPECT_EQ(Param("notset").mFlags, kNotSetModified | kSavedInPreset | kMidiAssignable);
    EXPECT_EQ(Param("macro").mFlags, kDefault | kSavedInPresetIfUserChangeMacro | kHistoryIgnoreFromUI |
                                         kHistoryIgnoreFromProcessor | kRealTimeMidi | kParamTransferTarget |
                                         kHideOnMono);
    const ParamDescriptor& load = Param("load");
    EXPECT_EQ(load.mFlags, kDefault | kIgnoreOnLoad | kResetOnLoad);
    EXPECT_EQ(load.mEngineListener, 1);
    EXPECT_EQ(load.mCanLoseMessageFromProcessor, 1);
    EXPECT_EQ(load.mHasStream, 1);
    EXPECT_EQ(load.mStreamIndex, 3);
    EXPECT_EQ(load.mRpnScaleFactor, 1.0f); // 0 leaves the factor at 1
    const ParamDescriptor& opt = Param("opt");
    EXPECT_EQ(opt.mFlags, kDefault | kOptimizeSave | kOptimizeLoad);
    EXPECT_EQ(opt.mRpnScaleFactor, 2.5f);
    EXPECT_EQ(opt.mResetable, 1);
    EXPECT_FLOAT_EQ(opt.mResetValue, 0.1f);
    EXPECT_FALSE(Param("midi").HasFlag(kMidiAssignable));
    EXPECT_EQ(Descriptions().GetStreamParams().count(*Descriptions().GetParamIdFromName("load")), 1u);
}

TEST_F(ParamElementTest, MappingRoles)
{
    const std::string vst =
        "<param name=\"target\" mappable=\"1\" mapping_param=\"map\" nb_mapping=\"2+2\" "
        "mapped_slot=\"1\"/>"
        "<param name=\"target2\" mappable=\"0\" mapping_param=\"map\" map_assignable=\"0\"/>";
    const std::string internal = "<param name=\"map\" is_mapping_param=\"1\" mappable_param=\"target\"/>"
                                 "<param name=\"amount\" is_mapping_amount_param=\"1\" "
                                 "mappable_param=\"target\" mapping_index=\"1+1\"/>"
                                 "<param name=\"macro\" is_macro_name_param=\"1\" datasize=\"32\"/>";
    ASSERT_EQ(Read(Description(vst, internal)), ContentLoader::kRead);
    using namespace MappingFlags;
    EXPECT_EQ(Param("target").mMappingFlags, kMappable | kMapAssignable);
    EXPECT_EQ(Param("target").mNbMapping, 4u);
    EXPECT_EQ(Param("target").mMappedSlot, 1);
    EXPECT_EQ(Param("target2").mMappingFlags, 0u);
    EXPECT_EQ(Param("map").mMappingFlags, kIsMappingParam);
    EXPECT_EQ(Param("map").mMappableParam, "target");
    const int32_t none = -1;
    EXPECT_EQ(Bytes(Param("map").mDefaultValue),
              std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&none),
                                   reinterpret_cast<const uint8_t*>(&none) + 4));
    EXPECT_EQ(Param("amount").mMappingFlags, kIsMappingAmountParam);
    EXPECT_EQ(Param("amount").mMappingIndex, 2);
    EXPECT_EQ(Param("macro").mMappingFlags, kIsMacroNameParam);
    // With the 40 built-in mapping slots.
    EXPECT_EQ(Descriptions().GetMappingRoleParams().size(), 4u + 40u);
}

TEST_F(ParamElementTest, SampleParameters)
{
    const std::string internal =
        "<param name=\"sample\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
        "default_sample_path=\"Samples/kick.wav\"/>"
        "<param name=\"empty\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\"/>"
        "<param name=\"path\" is_audio_sample_path=\"1\"/>";
    ASSERT_EQ(Read(Description("", internal)), ContentLoader::kRead);
    const ParamDescriptor& sample = Param("sample");
    EXPECT_TRUE(sample.HasFlag(ParamFlags::kAudioSampleObject));
    EXPECT_TRUE(sample.HasFlag(ParamFlags::kVariableSize));
    // The defaults are the samples' own record, read back as every stored one.
    const auto record = [this](const ParamValue& value)
    {
        const std::vector<uint8_t> bytes = Bytes(value);
        return JuceQuenmarLib::AudioSample::Deserialize(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    const JuceQuenmarLib::AudioSample kick = record(sample.mDefaultValue);
    EXPECT_EQ(kick.GetPath(), "Samples/kick.wav");
    EXPECT_EQ(kick.mState, 0);
    EXPECT_EQ(kick.mFolderIndex, -1);
    EXPECT_EQ(Bytes(sample.mDefaultValue).size(), 290u)
        << "the archive: a fixed path field, state 0, index -1";
    EXPECT_EQ(record(Param("empty").mDefaultValue), JuceQuenmarLib::AudioSample());
    EXPECT_EQ(Bytes(Param("empty").mDefaultValue).size(), 290u);
    EXPECT_TRUE(Param("path").HasFlag(ParamFlags::kAudioSamplePath));
    EXPECT_EQ(Bytes(Param("path").mDefaultValue), std::vector<uint8_t>(260, 0));
}

TEST_F(ParamElementTest, DuplicateNamesAreRefused)
{
    ExpectReadError(Description("<param name=\"p\"/>", "<param name=\"p\"/>"),
                    "p: duplicate parameter name.");
}

} // namespace
} // namespace Quenmar::WrapperLib

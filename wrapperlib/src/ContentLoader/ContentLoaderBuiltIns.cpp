#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "error/CException.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/Params/HostNames.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include <cstring>

namespace Quenmar::WrapperLib
{

// The parameters every instrument gets from the reader itself (program
// changes, controller-keyboard controls, MPE expression, MIDI-controller
// helpers, and internal state such as the MIDI channel) join the
// descriptions here, after the file's own.

namespace
{
using namespace ParamFlags;

/// One row of the browser and controller-keyboard controls.
struct ControlRow
{
    const char* name;
    const char* displayName; // null: the name
    bool midiAssignable;
    float defaultValue;
};

const ControlRow kControlRows[] = {
    {"Select Preset Timeout", nullptr, false, 0.5f},
    {"Browse Preset", "Navigate through presets", true, 0.5f},
    {"Validate Preset", "Select Preset", true, 0.5f},
    {"Browse Filter", "Navigate through filters", true, 0.5f},
    {"Validate Filter", "Add/Remove selected filter", true, 0.5f},
    {"Select Multi Filter", nullptr, false, 0.5f},
    {"Clear Filters", nullptr, false, 0.5f},
    {"Active Filter Preset", nullptr, false, 0.5f},
    {"Active Filter Category", nullptr, false, 0.5f},
    {"Browse Back", nullptr, false, 0.5f},
    {"SendValuesToMIDIController", nullptr, false, 0.5f},
    {"Previous Preset", nullptr, true, 0.0f},
    {"Next Preset", nullptr, true, 0.0f},
    {"HW Controller Shift", nullptr, false, 0.0f},
    {"Select TessarkMk2 Filter", nullptr, false, 0.0f},
    {"Oct Minus", nullptr, false, 0.0f},
    {"Oct Plus", nullptr, false, 0.0f},
    {"HardwareSaveControl", "Saves the current preset", true, 0.0f},
    {"HardwareUndoControl", "Undo the last action", true, 0.0f},
    {"HardwareRedoControl", "Redo the last action", true, 0.0f},
};

/// The keyboard-note run: one parameter per MIDI note.
constexpr const char* kKeyboardNotePrefix = "KeyboardNote";
constexpr int kKeyboardNoteCount = 128;

/// The one product whose hardware has no preset stepping.
constexpr const char* kProductWithoutPresetStepping = "Tinelle V";

/// A built-in description: storage, MIDI assignability and display name set
/// from their table; everything else at the description defaults.
ParamDescriptor BuiltIn(const std::string& name, uint32_t storage, bool midiAssignable = false)
{
    ParamDescriptor d;
    d.mName = name;
    d.mFlags = storage | (midiAssignable ? kMidiAssignable : 0u);
    d.mTransmission = Transmission::NotTransmitted;
    return d;
}

void SetDefault(ParamDescriptor& d, float value)
{
    d.mDefaultValue.SetFloat(value);
    d.mResetValue = value;
}

void SetData(ParamDescriptor& d, const void* bytes, size_t length)
{
    d.mDefaultValue.SetData(bytes, length);
}

/// Sent to the main processor under the parameter's own name.
void SendToMainProcessor(ParamDescriptor& d, const ProcessorDescriptor& main)
{
    d.mTransmission = Transmission::Processor;
    d.mProcessorIndex = main.mProcessorId;
    d.mProcessorParamName = d.mName;
}

/// Item lists shared by the built-in parameters of one read; owned by the
/// instrument's descriptions.
class BuiltInLists
{
public:
    explicit BuiltInLists(InstrumentParamDesc& descriptions) : mDescriptions(descriptions) {}

    /// Texts with the engine values 0, 1, 2...
    const ItemList* Texts(const std::vector<std::string>& texts)
    {
        for (const ItemList* list : mLists)
            if (list->mItems == texts)
                return list;
        ItemList& list = mDescriptions.AddItemList();
        int32_t value = 0;
        for (const std::string& text : texts)
            list.AddItem(text, value++);
        mLists.push_back(&list);
        return &list;
    }
    /// first, then the numbers from..to.
    const ItemList* Numbers(const std::string& first, int from, int to)
    {
        std::vector<std::string> texts;
        if (!first.empty())
            texts.push_back(first);
        for (int n = from; n <= to; ++n)
            texts.push_back(std::to_string(n));
        return Texts(texts);
    }

private:
    InstrumentParamDesc& mDescriptions;
    std::vector<const ItemList*> mLists;
};

void SetItems(ParamDescriptor& d, const ItemList* list, float defaultValue)
{
    d.mIsDiscrete = 1;
    d.mItemList = list;
    SetDefault(d, defaultValue);
}

const ProcessorDescriptor& MainProcessor(const ContentLoader::ParametersParsingHelper& helper)
{
    const ProcessorDescriptor& main =
        ProcessorDescriptors::GetInstance().GetProcessor(helper.mMainProcessorName);
    if (main.mProcessorInstanceName.empty())
        QUENMAR_THROW("No main processor !");
    return main;
}

void MakeNotSavedButIgnoredOnLoad(ParamDescriptor& descriptor)
{
    descriptor.SetFlag(kSavedInState, false);
    descriptor.SetFlag(kSavedInPreset, false);
    descriptor.SetFlag(kIgnoreOnLoad, true);
}

/// A run of 128 parameters "<prefix>1" .. "<prefix>128" must follow its first one.
bool CheckNumberedRun(InstrumentParamDesc& descriptions, const std::string& prefix)
{
    const auto first = descriptions.GetParamIdFromName(prefix + "1");
    if (!first)
        return true;
    for (uint32_t n = 1; n <= 128; ++n)
    {
        const ParamDescriptor* descriptor = descriptions.FindMutableDescriptor(*first + n - 1);
        if (descriptor == nullptr || descriptor->mName != prefix + std::to_string(n))
            return false;
    }
    return true;
}
} // namespace

std::string ContentLoader::GetProductName() const
{
    const std::string file = GetFileNameFromPath(mFilePath);
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void ContentLoader::MakeProgramChangeDescriptor(ParamDescriptor& descriptor, ParametersParsingHelper& helper,
                                                int channel)
{
    descriptor = BuiltIn("VST_ProgramChange_" + std::to_string(channel), kIgnoreOnLoad);
    descriptor.mVstFlags = VstFlags::kProgramChange;
    descriptor.mDisplayName = descriptor.mName;
    BuiltInLists lists(helper.mDescriptions);
    SetItems(descriptor, lists.Numbers(std::string(), 0, 127), 0.0f);
}

bool ContentLoader::AddBuiltInVstParameters(ParametersParsingHelper& helper, bool readProcessors)
{
    InstrumentParamDesc& descriptions = helper.mDescriptions;

    // Program changes share one list of 128 program numbers.
    const ItemList* programs = nullptr;
    for (int channel = 0; channel < 16; ++channel)
    {
        ParamDescriptor d;
        if (programs == nullptr)
        {
            MakeProgramChangeDescriptor(d, helper, channel);
            programs = d.mItemList;
        }
        else
        {
            d = BuiltIn("VST_ProgramChange_" + std::to_string(channel), kIgnoreOnLoad);
            d.mVstFlags = VstFlags::kProgramChange;
            SetItems(d, programs, 0.0f);
        }
        helper.InsertParamDescriptor(std::move(d));
    }

    // Preset browsing and the controller keyboards' own controls.
    const bool noPresetStepping = GetProductName() == kProductWithoutPresetStepping;
    auto addControl = [&](std::string name, const char* displayName, bool midiAssignable, float defaultValue)
    {
        ParamDescriptor d = BuiltIn(name, kIgnoreOnLoad, midiAssignable && helper.mMidiAssignableByDefault);
        d.mVstFlags = VstFlags::kReadOnly;
        if (displayName != nullptr)
            d.mDisplayName = displayName;
        SetDefault(d, defaultValue);
        helper.InsertParamDescriptor(std::move(d));
    };
    for (const ControlRow& row : kControlRows)
    {
        if (noPresetStepping && std::strcmp(row.name, "Previous Preset") == 0)
            addControl("Unused", nullptr, false, row.defaultValue);
        else if (noPresetStepping && std::strcmp(row.name, "Next Preset") == 0)
            addControl("Unused2", nullptr, false, row.defaultValue);
        else
            addControl(row.name, row.displayName, row.midiAssignable, row.defaultValue);
    }
    for (int n = 1; n <= 8; ++n)
        addControl("HardwareDisplayControl" + std::to_string(n), nullptr, false, 0.0f);
    addControl("HardwareBackControl", nullptr, false, 0.0f);

    // MPE expression per channel, sent to the main processor.
    const ProcessorDescriptor& main = MainProcessor(helper);
    auto addMpe = [&](const std::string& name, int channel, uint32_t controller, float minimum)
    {
        ParamDescriptor d = BuiltIn(name, kIgnoreOnLoad);
        SendToMainProcessor(d, main);
        d.mVstFlags = VstFlags::kMidiCCHelper;
        d.mMapping.SetRange(minimum, 1.0f);
        helper.InsertParamDescriptor(std::move(d));
        descriptions.RegisterChannelControllerParam(name, channel, controller);
    };
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_PitchBend_" + std::to_string(n), n, kMidiCCPitchBend, -1.0f);
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_Aftertouch_" + std::to_string(n), n, kMidiCCAfterTouch, 0.0f);
    for (int n = 0; n < 16; ++n)
        addMpe("MPE_Brightness_" + std::to_string(n), n, 74, 0.0f);
    addMpe("MPE_GlobalBrightness", -1, 74, 0.0f);
    descriptions.RegisterChannelControllerParam("VST3_PitchBend", -1, kMidiCCPitchBend);
    descriptions.RegisterChannelControllerParam("VST3_AfterTouch", -1, kMidiCCAfterTouch);

    // One helper per controller and channel, located by index arithmetic.
    if (readProcessors)
    {
        descriptions.SetFirstMIDICCHelperVstIndex(
            static_cast<uint32_t>(descriptions.GetVstParamDescriptors().size()));
        for (int channel = 1; channel <= 16; ++channel)
        {
            for (uint32_t controller = 0; controller < kMidiCCHelpersPerChannel; ++controller)
            {
                ParamDescriptor d = BuiltIn(
                    "MIDI CC helper " + std::to_string(controller) + " [" + std::to_string(channel) + "]", 0);
                d.mVstFlags = VstFlags::kMidiCCHelper;
                SetDefault(d, -1.0f);
                helper.InsertParamDescriptor(std::move(d));
            }
        }
    }
    return true;
}

bool ContentLoader::AddBuiltInInternalParameters(ParametersParsingHelper& helper)
{
    InstrumentParamDesc& descriptions = helper.mDescriptions;
    const ProcessorDescriptor& main = MainProcessor(helper);
    BuiltInLists lists(descriptions);
    const ItemList* offOn = lists.Texts({"Off", "On"});
    const ItemList* channels = lists.Numbers("All", 1, 16);

    // The first five may come from an older file: that one is kept.
    auto addUnlessDeclared = [&](ParamDescriptor d)
    {
        d.mVstFlags = 0;
        if (descriptions.GetParamIdFromName(d.mName))
        {
            ParamsLog::Log(
                "description", ParamsLog::kWarning,
                "Internal parameter " + d.mName +
                    " is automatically added on the ContentLoader - please remove it from the param xml "
                    "file");
            return;
        }
        helper.InsertParamDescriptor(std::move(d));
    };
    // The on-screen keyboards play and show notes through one parameter per
    // MIDI note (velocity / 127 while held, 0 when released); a description
    // may declare its own run, else the instrument gets it here. Never saved:
    // a held note is not part of a sound. Never sent to the engine either:
    // the notes reach it as MIDI. The run goes before the built-in block
    // below, whose 63 parameters must stay the last of the list: the engine
    // binding treats that tail as the reserved parameters an engine need not
    // know.
    if (!descriptions.GetParamIdFromName(std::string(kKeyboardNotePrefix) + "1"))
        for (int note = 1; note <= kKeyboardNoteCount; ++note)
        {
            ParamDescriptor d =
                BuiltIn(kKeyboardNotePrefix + std::to_string(note), kNotSetModified | kIgnoreOnLoad);
            SetDefault(d, 0.0f);
            d.mVstFlags = 0;
            helper.InsertParamDescriptor(std::move(d));
        }
    {
        ParamDescriptor d = BuiltIn("CPU", kNotSetModified);
        SetDefault(d, 0.0f);
        addUnlessDeclared(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("MIDI Channel", kSavedInState | kSavedInPrefFile | kNotSetModified);
        SetItems(d, channels, 0.0f);
        d.mTextDesc = "Defines the instrument input MIDI channel";
        addUnlessDeclared(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("MIDI Assign", kNotSetModified | kIgnoreOnLoad);
        SetItems(d, offOn, 0.0f);
        d.mTextDesc = "Enables the MIDI learn mode";
        addUnlessDeclared(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("ParamIdMidiAssignmentChanged", kNotSetModified | kIgnoreOnLoad);
        SetData(d, nullptr, 24);
        addUnlessDeclared(std::move(d));
    }
    {
        ParamDescriptor d =
            BuiltIn("CurrentParamIdSelectedForMidiCCAssignment", kNotSetModified | kIgnoreOnLoad);
        SetDefault(d, -1.0f);
        addUnlessDeclared(std::move(d));
    }

    auto add = [&](ParamDescriptor d)
    {
        d.mVstFlags = 0;
        helper.InsertParamDescriptor(std::move(d));
    };
    if (mCorvaneParams)
    {
        const int32_t none = -1;
        for (const char* prefix : {"__Mapped__", "__HW_Mapped__"})
        {
            for (int n = 0; n < 20; ++n)
            {
                ParamDescriptor d = BuiltIn(prefix + std::to_string(n), kSavedInState | kSavedInPreset);
                SetData(d, &none, sizeof(none));
                d.mMappingFlags = MappingFlags::kIsMappingParam;
                add(std::move(d));
            }
        }
    }
    {
        ParamDescriptor d = BuiltIn("MIDI Controller", kIgnoreOnLoad);
        SetItems(d,
                 lists.Texts(mControllerNames.empty() ? std::vector<std::string>{"None"} : mControllerNames),
                 0.5f);
        d.mTextDesc = "Sets the MIDI Controller type for the MIDI mapping";
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("MidiControllerName", kSavedInState | kNotSetModified | kTextData);
        SetData(d, nullptr, 32);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("Hardware Display", kNotSetModified);
        SetData(d, nullptr, 1024);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("Preview Mode", kNotSetModified);
        SetDefault(d, 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("Hardware TessarkMk2 Filter Display", kNotSetModified);
        std::vector<std::string> buttons{"Off"};
        for (int n = 1; n <= 9; ++n)
            buttons.push_back("Btn" + std::to_string(n));
        SetItems(d, lists.Texts(buttons), 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("Hardware TessarkMk2 Filter Mode", kNotSetModified);
        SetItems(d, lists.Texts({"Category", "Preset"}), 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("MIDITakeOverMode", kSavedInPrefFile | kNotSetModified);
        SetItems(d, lists.Texts({"None", "Hook", "Scale"}), 1.0f);
        d.mDisplayName = "Fader Pick-Up Mode";
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("GUI Visible", kNotSetModified);
        SendToMainProcessor(d, main);
        SetItems(d, offOn, 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("PluginHostType", kNotSetModified);
        SetItems(d, lists.Texts(std::vector<std::string>(std::begin(kHostNames), std::end(kHostNames))),
                 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("PolyLimiter", kNotSetModified);
        SendToMainProcessor(d, main);
        SetItems(d, lists.Numbers("None", 1, 512), 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("PolyBudget", kNotSetModified);
        SendToMainProcessor(d, main);
        SetItems(d, lists.Numbers("None", 1, 1000), 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("PolyMaxAllowedCPU", kNotSetModified);
        SendToMainProcessor(d, main);
        SetDefault(d, 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("HardwareMappingChanged", kSavedInPreset);
        SetItems(d, offOn, 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("EnableAccessibility", kNotSetModified | kIgnoreOnLoad);
        SetItems(d, offOn, 0.0f);
        add(std::move(d));
    }
    for (const auto& [name, displayName] :
         {std::pair<const char*, const char*>{"HardwareReceiveSoftConnect", "Hardware Receive Soft Connect"},
          {"HardwareSendSoftConnect", "Hardware Send Soft Connect"}})
    {
        ParamDescriptor d = BuiltIn(name, kNotSetModified | kIgnoreOnLoad);
        SetItems(d, offOn, 1.0f);
        d.mDisplayName = displayName;
        add(std::move(d));
    }
    {
        ParamDescriptor d = BuiltIn("WarnSafetyClip", kNotSetModified);
        SetDefault(d, 0.0f);
        add(std::move(d));
    }
    {
        ParamDescriptor d =
            BuiltIn("GlobalInputMidiChannel", kSavedInState | kSavedInPrefFile | kNotSetModified);
        SetItems(d, channels, 0.0f);
        d.mTextDesc = "Defines the global input MIDI channel";
        add(std::move(d));
    }
    return true;
}

bool CheckQuenmarMandatoryParameterDescriptors(ContentLoader& loader)
{
    InstrumentParamDesc* descriptions =
        InstrumentParamDescArray::GetInstance().FindOrNull(loader.GetInstrumentId());
    if (descriptions == nullptr)
        return false;

    if (const auto index = descriptions->GetParamIdFromName("PresetLoading"))
        if (ParamDescriptor* descriptor = descriptions->FindMutableDescriptor(*index))
            MakeNotSavedButIgnoredOnLoad(*descriptor);

    if (!CheckNumberedRun(*descriptions, "KeyboardNote"))
    {
        ParamsLog::Log(
            "description", ParamsLog::kError,
            "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
            "gui automatically");
        return false;
    }
    if (!CheckNumberedRun(*descriptions, "NoteColor"))
        return false;
    if (!loader.GetReadProcessors())
        return true;

    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        const auto index = descriptions->GetParamIdFromName(name);
        ParamDescriptor* descriptor = index ? descriptions->FindMutableDescriptor(*index) : nullptr;
        if (descriptor == nullptr)
        {
            ParamsLog::Log("description", ParamsLog::kError,
                           std::string("[XML] Cannot find mandatory parameter ") + name);
            return false;
        }
        MakeNotSavedButIgnoredOnLoad(*descriptor);
    }
    return true;
}

} // namespace Quenmar::WrapperLib

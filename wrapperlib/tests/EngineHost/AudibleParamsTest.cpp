// Every host-visible parameter of the instrument's description, moved between
// two values in a patch that routes its module to the output, changes the audio
// the real sound engine renders through the engine host (the host's parameter
// path: binding, item scaling, flipped mappings). The table holds the
// exceptions to the plain rule (ends of travel on the initial patch, one held
// note): the mode or routing a parameter needs, when a command is sent, the
// parameters that are not audio at all and the ones the engine ignores, with
// why. The parameters are split into chunks, each its own CTest case.
#include "HostEvents.h"
#include "RealEngineSupport.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{

constexpr int kChunks = 8;
constexpr uint32_t kInstrument = kRealInstrument;
constexpr float kRate = 48000.0f;
constexpr int32_t kBlock = 512;
/// Renders differ when a sample differs by more than this (about -100 dBFS).
constexpr float kAudibleDifference = 1e-5f;

/// A parameter at a value: a normalized number, or an item text of its list.
struct Setting
{
    Setting(std::string name, float value) : mName(std::move(name)), mValue(value) {}
    Setting(std::string name, const char* item) : mName(std::move(name)), mItem(item) {}
    Setting(std::string name, std::vector<float> data) : mName(std::move(name)), mData(std::move(data)) {}
    std::string mName;
    float mValue = 0.0f;
    std::string mItem;
    std::vector<float> mData; // a data parameter's content (a drawn curve)
};

enum class Phrase
{
    Note,     // one note held through the render
    Legato,   // two overlapping notes, the second lower
    TwoNotes, // two notes, the second after the first's release
    Chord,    // six notes at once
    Release,  // a short note and its tail
    Silence,  // no note
};

/// How one parameter is heard, when the plain rule does not do.
struct Rule
{
    std::vector<Setting> mSetup;    // the mode or routing it needs, set before both renders
    std::optional<Setting> mFrom{}; // default: the start of its travel (first item)
    std::optional<Setting> mTo{};   // default: the end of its travel (last item)
    Phrase mPhrase = Phrase::Note;
    const char* mNotAudible = nullptr; // why it changes no audio
    bool mEngineIgnores = false;       // the engine reads nothing of it: the panel shows it inert
    /// When the value is sent (seconds into the render; below 0: set up with the rest). A
    /// command or a controller acts at the moment it comes.
    double mChangeAt = -1.0;
    double mSeconds = 0.3; // the render's length: short, so the whole table plays in seconds
    bool mCommand = false; // heard sent against not sent
};

/// Routes a source of the patch panel into the filter's first audio input, at full level.
std::vector<Setting> Listen(const char* source)
{
    return {{"Patch_FilterAudioIn1", source}, {"Filter_Audio1Amount", 1.0f}};
}

/// Routes a control source of the patch panel to oscillator 1's pitch (the initial patch's
/// voice), at full depth: a control voltage is heard as a change of pitch.
std::vector<Setting> Modulate(const char* source)
{
    return {{"Patch_Osc1Fm2", source}, {"Osc1_FM2Amount", 1.0f}};
}

std::vector<Setting> Join(std::vector<Setting> a, const std::vector<Setting>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Rule Heard(std::vector<Setting> setup, Phrase phrase = Phrase::Note)
{
    Rule rule;
    rule.mSetup = std::move(setup);
    rule.mPhrase = phrase;
    return rule;
}

Rule Between(std::vector<Setting> setup, Setting from, Setting to, Phrase phrase = Phrase::Note)
{
    Rule rule = Heard(std::move(setup), phrase);
    rule.mFrom = std::move(from);
    rule.mTo = std::move(to);
    return rule;
}

/// The value sent at a moment of the render instead of with the set-up.
Rule At(double seconds, std::vector<Setting> setup, Phrase phrase = Phrase::Note)
{
    Rule rule = Heard(std::move(setup), phrase);
    rule.mChangeAt = seconds;
    return rule;
}

/// A command: any value sent acts (as MIDI's all-notes-off does with its value 0), so it is
/// heard against the same render without it.
Rule Command(double seconds, std::vector<Setting> setup)
{
    Rule rule = At(seconds, std::move(setup));
    rule.mCommand = true;
    return rule;
}

Rule Longer(Rule rule, double seconds)
{
    rule.mSeconds = seconds;
    return rule;
}

/// A parameter the sound engine does not act on, though hosts see it: a fault to mend in the
/// engine, kept here so the table stays whole.
Rule EngineIgnores(const char* what)
{
    Rule rule;
    rule.mNotAudible = what;
    rule.mEngineIgnores = true;
    return rule;
}

Rule NotAudible(const char* reason)
{
    Rule rule;
    rule.mNotAudible = reason;
    return rule;
}

const std::vector<Setting> kEffectsOpen = {{"FX_PanelOpen", "Open"}};
/// Short delay times: the echoes and their repeats fall inside the render.
const std::vector<Setting> kDelayOn =
    Join(kEffectsOpen, {{"Delay_DryWet", 0.6f}, {"Delay_TimeLeft", 0.15f}, {"Delay_TimeRight", 0.15f}});
const std::vector<Setting> kChorusOn = Join(kEffectsOpen, {{"Chorus_DryWet", 0.7f}});
const std::vector<Setting> kPolyphonic = {{"Voice_Mode", "Polyphonic"}};
/// The sequencer running fast through its steps (bus 3 off: it would reset every step), its
/// pitch A heard on oscillator 1.
const std::vector<Setting> kSequencer = []
{
    std::vector<Setting> settings = {{"Seq_Bus3Function", "Off"},
                                     {"Seq_Run", "On"},
                                     {"Seq_Rate", 1.0f},
                                     {"Patch_Osc1Fm2", "Seq Pitch A"},
                                     {"Osc1_FM2Amount", 1.0f}};
    // Steps of different pitches, so the order they play in is heard.
    for (int step = 1; step <= 16; ++step)
        settings.push_back({"Seq_Step" + std::to_string(step), static_cast<float>(step) / 17.0f});
    return settings;
}();
/// A second output of the sequencer heard on oscillator 1's third FM input.
std::vector<Setting> SequencerAnd(const char* output, std::vector<Setting> more = {})
{
    return Join(Join(kSequencer, {{"Patch_Osc1Fm3", output}, {"Osc1_FM3Amount", 1.0f}}), more);
}
/// A slow attack: a retriggered envelope is heard.
const std::vector<Setting> kSlowAttack = {{"Env1_Attack", 0.4f}};

constexpr const char* kBrowser = "the preset browser's navigation, read-only for hosts: no sound setting";
constexpr const char* kHardware =
    "a function of a hardware controller's panel (display, octave keys, save, undo), read-only for hosts";
constexpr const char* kEffectSwitch =
    "the engine runs the effect whenever its dry/wet is above 0 and reads no value of this switch "
    "(kept for the panel)";

std::string Number(int n)
{
    return std::to_string(n);
}

/// The table: description names to their rule. A name ending in '*' covers every name it starts.
const std::map<std::string, Rule>& Rules()
{
    static const std::map<std::string, Rule> rules = []
    {
        std::map<std::string, Rule> r = {
            // Filter: the notch ratio only shapes the notch; the inputs with something plugged in.
            {"Filter_NotchRatio", Heard({{"Filter_Type", "Notch 12 dB"}})},
            {"Filter_Audio1Amount", Heard({{"Patch_FilterAudioIn1", "Osc 2 Saw"}})},
            {"Filter_Audio5Amount", Heard({{"Patch_FilterAudioIn5", "Osc 2 Saw"}})},
            // Envelopes: the releases after the note-off; envelope 2 heard directly.
            {"Env1_Release", Heard({}, Phrase::Release)},
            {"Env1_Sustain", Heard({{"Env1_Decay", 0.3f}})},
            {"Env2_Attack", Heard(Modulate("Env 2 (AR)"))},
            {"Env2_Release", Heard(Modulate("Env 2 (AR)"), Phrase::Release)},
            // The envelopes' start switch opens them again after the key is released.
            {"Env_Start", At(0.15, {}, Phrase::Release)},
            {"Env_TriggerSource", Heard(Join(kSlowAttack, {{"SH_Rate", 1.0f}}))},
            {"Patch_Env1Trigger", Between({}, {"", "None"}, {"", "LFO Square"})},
            {"Patch_AllEnvelopesTrigger",
             Between({{"Env_TriggerSource", "S&H Trigger"}}, {"", "None"}, {"", "LFO Square"})},
            // Amplifier.
            {"VCA_AM1Mode", Heard({{"VCA_AM1Amount", 1.0f}, {"Patch_VcaAm1", "LFO Triangle"}})},
            {"VCA_Audio2Level", Heard({{"Patch_VcaAudioIn2", "Osc 2 Saw"}})},
            // (In monophonic mode: the keyboard gate reaches a polyphonic patch's amplifier as silence.)
            {"Patch_VcaAm2", Between({{"Voice_Mode", "Monophonic"}}, {"", "None"}, {"", "Keyboard Gate"})},
            // Effects behind the panel.
            {"FX_PanelOpen", Heard({{"Delay_DryWet", 0.6f}})},
            {"Reverb_*", Heard(kEffectsOpen)},
            {"Patch_ReverbIn",
             Heard(Join(kEffectsOpen, {{"Reverb_LeftAmount", 1.0f}, {"Reverb_RightAmount", 1.0f}}))},
            {"Chorus_On", EngineIgnores(kEffectSwitch)},
            {"Chorus_Rate", Heard(kChorusOn)},
            {"Chorus_Depth", Heard(kChorusOn)},
            {"Chorus_DryWet", Heard(kEffectsOpen)},
            {"Delay_On", EngineIgnores(kEffectSwitch)},
            {"Delay_DryWet", Heard(kEffectsOpen, Phrase::Release)},
            {"Delay_Time*", Between(kDelayOn, {"", 0.0f}, {"", 0.3f}, Phrase::Release)},
            // The delay times glide to a new setting: the repeats come later than a first echo.
            {"Delay_Feedback*", Longer(Heard(kDelayOn, Phrase::Release), 0.6)},
            {"Delay_Sync", Longer(Heard(kDelayOn, Phrase::Release), 0.6)},
            // Modulation sources, heard directly.
            {"EnvFollow_Time",
             Heard(Join(Modulate("Envelope Follower"), {{"Patch_EnvelopeFollowerIn", "Osc 2 Saw"}}))},
            {"Patch_EnvelopeFollowerIn", Heard(Modulate("Envelope Follower"))},
            // Ring modulator inputs with a steady part, which the coupling keeps or removes.
            {"RingMod_Coupling", EngineIgnores("the ring modulator reads no coupling setting: its inputs are "
                                               "always taken as they come")},
            {"RingMod_*", Heard(Join(Listen("Ring Mod"), {{"RingMod_Audio1Level", 1.0f},
                                                          {"RingMod_Depth", 1.0f},
                                                          {"Patch_RingModIn1", "Env 1 (ADSR)"},
                                                          {"Patch_RingModIn2", "Osc 2 Saw"}}))},
            {"Patch_RingModIn*",
             Heard(Join(Listen("Ring Mod"), {{"RingMod_Audio1Level", 1.0f}, {"RingMod_Depth", 1.0f}}))},
            {"Noise_Color", Heard(Join(Listen("Noise"), {{"Noise_Level", 1.0f}}))},
            {"Noise_Level", Heard(Listen("Noise"))},
            {"SH_*",
             Heard(Join(Modulate("S&H Out"), {{"SH_Level", 1.0f}, {"Patch_SAndHInput", "Osc 2 Saw"}}))},
            {"Patch_SAndH*",
             Heard(Join(Modulate("S&H Out"), {{"SH_Level", 1.0f}, {"Patch_SAndHInput", "Osc 3 Saw"}}))},
            // The switch flipping fast between a square and a saw.
            {"Patch_Switch*", Heard(Join(Modulate("Switch Out"), {{"SH_Rate", 1.0f},
                                                                  {"Patch_SwitchInA", "LFO Square"},
                                                                  {"Patch_SwitchInB", "Osc 3 Saw"}}))},
            {"LFO_Rate", Heard(Modulate("LFO Triangle"))},
            {"LFO_Sync", Heard(Modulate("LFO Triangle"))},
            {"LFO_AMAmount", Heard(Join(Modulate("LFO Triangle"), {{"Patch_LfoAmIn", "Osc 2 Square"}}))},
            {"Patch_LfoAmIn", Heard(Join(Modulate("LFO Triangle"), {{"LFO_AMAmount", 1.0f}}))},
            {"LFO_VibratoDelay", Heard({{"LFO_VibratoDepth", 1.0f}})},
            {"Patch_VibratoIn", Heard({{"LFO_VibratoDepth", 1.0f}})},
            // Voices and keyboard.
            {"Voice_Count", Heard(kPolyphonic, Phrase::Chord)},
            {"Voice_Detune", Heard({{"Voice_Mode", "Unison"}}, Phrase::Chord)},
            {"Voice_Mode", Heard({}, Phrase::Chord)},
            {"Porta_Time", Heard({{"Porta_On", "On"}}, Phrase::Legato)},
            {"Porta_On", Heard({{"Porta_Time", 0.8f}}, Phrase::Legato)},
            {"Porta_Manual", Heard({{"Porta_Time", 0.8f}}, Phrase::Legato)},
            {"Patch_PortamentoTrigger",
             Between({{"Porta_Time", 0.8f}}, {"", "None"}, {"", "Keyboard Gate"}, Phrase::TwoNotes)},
            // Legato glides only between overlapping notes: these do not overlap.
            // Legato joins the notes of one voice.
            {"Porta_Legato", Heard(Join(kSlowAttack, {{"Voice_Mode", "Monophonic"}}), Phrase::Legato)},
            {"Keyboard_Hold", Heard({}, Phrase::Release)},
            {"Patch_KeyboardLatch",
             Between({{"VST3_CtrlModWheel", 1.0f}}, {"", "None"}, {"", "Mod Wheel"}, Phrase::Release)},
            {"Keyboard_Repeat", Heard({}, Phrase::Legato)},
            {"Keyboard_BendRange", Heard({{"VST3_PitchBend", 1.0f}})},
            {"Master_ExternalInLevel",
             NotAudible("scales the host's audio input, which these renders leave silent")},
            {"Patch_SeqKeyboardIn", Heard(kSequencer)},
            // The sequencer, running.
            {"Seq_*", Heard(kSequencer)},
            {"Patch_Seq*", Heard(kSequencer)},
            {"Seq_Run", Between(Join(kSequencer, {{"Seq_Run", "Off"}}), {"", "Off"}, {"", "On"})},
            {"Seq_ClockFMAmount",
             Heard(Join(kSequencer, {{"Seq_Rate", 0.5f}, {"Patch_SeqClockFmIn", "Osc 2 Square"}}))},
            {"Patch_SeqClockFmIn",
             Heard(Join(kSequencer, {{"Seq_Rate", 0.5f}, {"Seq_ClockFMAmount", 1.0f}}))},
            {"Seq_ClockPWMAmount",
             Heard(SequencerAnd("Seq Gate", {{"Patch_SeqClockPwmIn", "LFO Triangle"}}))},
            {"Patch_SeqClockPwmIn", Heard(SequencerAnd("Seq Gate"))},
            {"Seq_GateWidth", Heard(SequencerAnd("Seq Gate"))},
            {"Patch_SeqInB", Heard(SequencerAnd("Seq Pitch B"))},
            // Start and stop inputs act on a halted sequencer.
            {"Patch_SeqTriggerOn", Heard(Join(kSequencer, {{"Seq_Run", "Off"}}))},
            {"Patch_SeqTriggerOnOff",
             Between(Join(kSequencer, {{"Seq_Run", "Off"}}), {"", "None"}, {"", "LFO Square"})},
            {"Seq_StartMode",
             Heard(Join(kSequencer, {{"Seq_Run", "Off"}, {"Patch_SeqTriggerOnOff", "Keyboard Gate"}}),
                   Phrase::Release)},
            {"Seq_Bus3Function", Heard(Join(kSequencer, {{"Seq_Step3Bus", "Bus 3 (Reset/Skip)"}}))},
            // Buttons, pushed while the sequencer plays (a step forward, back to the first step).
            {"Seq_StepButton", At(0.1, Join(kSequencer, {{"Seq_Run", "Off"}}))},
            {"Seq_ResetButton", At(0.2, Join(kSequencer, {{"Seq_Rate", 0.7f}}))},
            // The host's MIDI controllers as parameters.
            {"VST3_CtrlModWheel", Heard(Modulate("Mod Wheel"))},
            // Controllers and commands act when they come, on the notes that sound.
            {"VST3_AfterTouch", At(0.1, Modulate("Key Pressure"))},
            {"VST3_CtrlSustainOnOff", Heard({}, Phrase::Release)},
            {"VST3_CtrlAllNotesOff", Command(0.1, {})},
            {"VST3_CtrlAllSoundsOff", Command(0.1, {})},
            {"MPE_*", NotAudible("an MPE expression of one MIDI channel: acts on that channel's notes while "
                                 "MPE is on; the renders play channel 1 without MPE")},
            // The plug-in's own controls, read-only for hosts or taken by the preset browser.
            {"VST_ProgramChange_*",
             NotAudible("program change of a MIDI channel: picks an entry of the preset "
                        "list, sets nothing of the sound itself")},
            {"__Macro*", NotAudible("a macro knob: heard through the targets the plug-in's mapping manager "
                                    "maps it to, which the engine host alone has not; the plug-in's host "
                                    "test moves every macro")},
            {"Select Preset Timeout", NotAudible(kBrowser)},
            {"Browse *", NotAudible(kBrowser)},
            {"Validate *", NotAudible(kBrowser)},
            {"Select Multi Filter", NotAudible(kBrowser)},
            {"Clear Filters", NotAudible(kBrowser)},
            {"Active Filter *", NotAudible(kBrowser)},
            {"Previous Preset", NotAudible(kBrowser)},
            {"Next Preset", NotAudible(kBrowser)},
            {"SendValuesToMIDIController", NotAudible(kHardware)},
            {"HW Controller Shift", NotAudible(kHardware)},
            {"Select TessarkMk2 Filter", NotAudible(kHardware)},
            {"Oct Minus", NotAudible(kHardware)},
            {"Oct Plus", NotAudible(kHardware)},
            {"Hardware*", NotAudible(kHardware)},
            {"MIDI CC helper *",
             NotAudible("MIDI controller helpers: the host's controllers reach the assigned "
                        "parameters through them, they hold no sound of their own")},
        };
        // Each oscillator heard alone (oscillator 1 is the initial patch's), its modulation
        // inputs plugged: audio-rate FM, a slow triangle on the pulse width.
        for (int osc = 1; osc <= 3; ++osc)
        {
            const std::string prefix = "Osc" + Number(osc) + "_";
            const std::string cable = "Patch_Osc" + Number(osc);
            const std::string saw = "Osc " + Number(osc) + " Saw";
            const std::string square = "Osc " + Number(osc) + " Square";
            r[prefix + "*"] = Heard(Listen(saw.c_str()));
            r[cable + "*"] = Heard(Listen(saw.c_str()));
            r[prefix + "Width"] = osc == 1 ? EngineIgnores("oscillator 1 keeps a fixed width of 0.499; its "
                                                           "pulse-width modulation input still moves it")
                                           : Heard(Listen(square.c_str()));
            if (osc > 1)
                r[prefix + "Sync"] = EngineIgnores("the engine syncs oscillator 1 (to oscillator 2) only; "
                                                   "the switches of oscillators 2 and 3 reach no module");
            r[prefix + "PWMAmount"] = Heard(Join(Listen(square.c_str()), {{cable + "Pwm", "LFO Triangle"}}));
            r[cable + "Pwm"] = Heard(Listen(square.c_str()));
            const std::string modulator = osc == 3 ? "Osc 2 Saw" : "Osc 3 Saw";
            for (int fm = 1; fm <= 4; ++fm)
                r[prefix + "FM" + Number(fm) + "Amount"] =
                    Heard(Join(Listen(saw.c_str()), {{cable + "Fm" + Number(fm), modulator.c_str()}}));
        }
        // The voltage processors and tracking units heard at their outputs, fed a triangle and a square.
        const char* processors[][4] = {{"VP12_", "VP 1-2 Out", "1", "2"},
                                       {"VP34_", "VP 3-4 Out", "3", "4"},
                                       {"VP56_", "VP 5-6 Out", "5", "6"},
                                       {"VP7_", "VP 7-8 Out", "7", "8"}};
        const char* amInputs[] = {"Patch_Vp12AmIn", "Patch_Vp34AmIn", "Patch_Vp56AmIn", "Patch_Vp78AmIn"};
        for (int i = 0; i < 4; ++i)
        {
            const auto& [prefix, out, first, second] = processors[i];
            const std::vector<Setting> fed =
                Join(Modulate(out), {{std::string("Patch_VpIn") + first, "LFO Triangle"},
                                     {std::string("Patch_VpIn") + second, "Osc 2 Square"}});
            r[std::string(prefix) + "*"] = Heard(fed);
            r[std::string(prefix) + "AMAmount"] = Heard(Join(fed, {{amInputs[i], "Osc 2 Saw"}}));
            r[std::string("Patch_VpIn") + first] = Heard(Modulate(out));
            // The second input is heard through the mix knob.
            r[std::string("Patch_VpIn") + second] =
                Heard(Join(Modulate(out), {{std::string(prefix) + "Mix", 0.5f}}));
            r[amInputs[i]] = Heard(Join(fed, {{std::string(prefix) + "AMAmount", 1.0f}}));
        }
        // A tracking unit reads the curve the musician draws (flat until then): a rising line here.
        std::vector<float> ramp(255);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(ramp.size() - 1);
        for (int t = 1; t <= 4; ++t)
        {
            const std::string out = "Tracking " + Number(t);
            const std::vector<Setting> drawn =
                Join(Modulate(out.c_str()), {{"Track" + Number(t) + "_Curve", ramp}});
            r["Track" + Number(t) + "_*"] =
                Heard(Join(drawn, {{"Patch_Tracking" + Number(t) + "In", "LFO Triangle"}}));
            r["Patch_Tracking" + Number(t) + "In"] = Heard(drawn);
        }
        // The steps' bus switches, heard on the position gates (position 0 is bus 1).
        r["Seq_Step*Bus"] = Heard(SequencerAnd("Seq Position 0"));
        return r;
    }();
    return rules;
}

/// The rule of a name: its own entry, else the longest '*' entry it starts with.
const Rule* FindRule(const std::string& name)
{
    const auto& rules = Rules();
    if (const auto it = rules.find(name); it != rules.end())
        return &it->second;
    const Rule* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [pattern, rule] : rules)
    {
        const size_t star = pattern.find('*');
        if (star == std::string::npos)
            continue;
        const std::string head = pattern.substr(0, star);
        const std::string tail = pattern.substr(star + 1);
        const bool matches = name.compare(0, head.size(), head) == 0 &&
                             (tail.empty() || name.find(tail, head.size()) != std::string::npos);
        if (matches && pattern.size() > bestLength)
        {
            best = &rule;
            bestLength = pattern.size();
        }
    }
    return best;
}

struct Note
{
    int16_t mPitch;
    double mStart;
    double mLength;
};

std::vector<Note> Notes(Phrase phrase)
{
    switch (phrase)
    {
    case Phrase::Note:
        return {{57, 0.0, 0.3}};
    case Phrase::Legato:
        return {{64, 0.0, 0.15}, {57, 0.1, 0.2}}; // downward: the lower key takes the voice
    case Phrase::TwoNotes:
        return {{57, 0.0, 0.1}, {64, 0.15, 0.15}};
    case Phrase::Silence:
        return {};
    case Phrase::Chord:
        return {{48, 0.0, 0.3}, {52, 0.0, 0.3}, {55, 0.0, 0.3},
                {60, 0.0, 0.3}, {64, 0.0, 0.3}, {67, 0.0, 0.3}};
    case Phrase::Release:
        return {{57, 0.0, 0.08}};
    }
    return {};
}

/// Left and right, one after the other.
using Audio = std::vector<float>;

float LargestDifference(const Audio& a, const Audio& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

float Peak(const Audio& audio)
{
    float peak = 0.0f;
    for (float sample : audio)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

const std::deque<ParamDescriptor>& Descriptors()
{
    return GetInstrumentParamDesc(kInstrument)->GetVstParamDescriptors();
}

/// Host-visible or internal, by name.
const ParamDescriptor* FindDescriptor(const std::string& name)
{
    const auto index = GetParamIdFromName(kInstrument, name);
    return index ? GetInstrumentParamDesc(kInstrument)->FindMutableDescriptor(*index) : nullptr;
}

bool LoadDescription()
{
    static const bool read = []
    {
        ContentLoader loader(kInstrument, true, {"Generic"});
        return loader.Load(std::string(TARVEX_SOURCE_DIR) + "/resources/Tarvex3.xml", "Test Host") ==
               ContentLoader::kRead;
    }();
    return read;
}

/// What a cable is plugged into when its table entry names nothing else.
constexpr const char* kCableSource = "Osc 2 Square";

/// The level knob of a patch input: engine name IN_x pairs with AMOUNT_x.
const ParamDescriptor* AmountOfCable(const ParamDescriptor& cable)
{
    const std::string& engine = cable.mProcessorParamName;
    if (engine.compare(0, 3, "IN_") != 0)
        return nullptr;
    const std::string amount = "AMOUNT_" + engine.substr(3);
    for (const auto& descriptor : Descriptors())
        if (descriptor.mProcessorParamName == amount)
            return &descriptor;
    return nullptr;
}

class AudibleParams : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(TARVEX_ENGINE_LIBRARY))
            GTEST_SKIP() << "the sound engine library tarvexProcessor.so is not built yet";
        ASSERT_TRUE(LoadDescription()) << "resources/Tarvex3.xml did not load";
    }

    /// The normalized value of a setting for its parameter.
    static float ValueOf(const ParamDescriptor& descriptor, const Setting& setting)
    {
        if (setting.mItem.empty())
            return setting.mValue;
        const auto& items = descriptor.GetItemList().mItems;
        const auto it = std::find(items.begin(), items.end(), setting.mItem);
        EXPECT_NE(it, items.end()) << descriptor.mName << " has no item '" << setting.mItem << "'";
        return items.size() > 1
                   ? static_cast<float>(it - items.begin()) / static_cast<float>(items.size() - 1)
                   : 0.0f;
    }

    /// A fresh engine (the engine keeps running state: oscillator and LFO phases, tails) set up
    /// with the settings as the instance's values, playing the phrase for `seconds`; the timed
    /// setting is sent at its moment.
    static Audio Render(const std::vector<Setting>& settings, Phrase phrase, double seconds,
                        std::optional<std::pair<Setting, double>> timed = std::nullopt)
    {
        DescriptionOwner owner;
        for (const Setting& setting : settings)
        {
            const auto index = GetParamIdFromName(kInstrument, setting.mName);
            EXPECT_TRUE(index.has_value()) << "no parameter " << setting.mName;
            if (!index)
                continue;
            const ParamId id = IsInternalParamId(*index) ? *index : MakeParamId(0, *index);
            if (!setting.mData.empty())
                owner.SetParamValue(0, id,
                                    ParamValue(setting.mData.data(), setting.mData.size() * sizeof(float)));
            else
                owner.SetParamValue(0, id, ParamValue(ValueOf(*FindDescriptor(setting.mName), setting)));
        }
        EngineHost host;
        const EngineStart started = StartRealEngine(host, owner, kRate);
        EXPECT_TRUE(started.mInitialised);
        EXPECT_TRUE(started.mBound);
        SlotTransitionState transition;
        HostProcess block(false, kRate);
        // As a host does it, the settings come again as the first block's parameter changes
        // (controllers that are no part of the saved state only arrive this way).
        std::vector<std::pair<ParamId, float>> changes;
        for (const Setting& setting : settings)
            if (const auto index = GetParamIdFromName(kInstrument, setting.mName))
                if (setting.mData.empty() && !IsInternalParamId(*index))
                    changes.emplace_back(MakeParamId(0, *index), ValueOf(Descriptors()[*index], setting));
        std::optional<std::pair<ParamId, float>> timedChange;
        int64_t timedFrame = -1;
        if (timed)
            if (const auto index = GetParamIdFromName(kInstrument, timed->first.mName))
            {
                timedChange.emplace(MakeParamId(0, *index), ValueOf(Descriptors()[*index], timed->first));
                timedFrame = static_cast<int64_t>(std::llround(timed->second * kRate));
            }
        const auto frameOf = [](double seconds)
        { return static_cast<int64_t>(std::llround(seconds * kRate)); };
        const std::vector<Note> notes = Notes(phrase);
        const int64_t total = frameOf(seconds);
        Audio left, right;
        for (int64_t start = 0; start < total; start += kBlock)
        {
            block.Begin(kBlock);
            if (start == 0)
                for (const auto& [id, value] : changes)
                    block.mChanges.Add(id, 0, value);
            if (timedChange && timedFrame >= start && timedFrame < start + kBlock)
                block.mChanges.Add(timedChange->first, static_cast<int32_t>(timedFrame - start),
                                   timedChange->second);
            for (const Note& note : notes)
            {
                const int64_t on = frameOf(note.mStart) - start;
                const int64_t off = frameOf(note.mStart + note.mLength) - start;
                if (off >= 0 && off < kBlock)
                    block.mEvents.NoteOff(static_cast<int32_t>(off), note.mPitch);
                if (on >= 0 && on < kBlock)
                    block.mEvents.NoteOn(static_cast<int32_t>(on), note.mPitch, 0.8f);
            }
            host.Process(block.mData, transition);
            left.insert(left.end(), block.mLeft.begin(), block.mLeft.begin() + kBlock);
            right.insert(right.end(), block.mRight.begin(), block.mRight.begin() + kBlock);
        }
        host.SetActive(false);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

    /// Renders the parameter at the two ends of its rule and expects them to differ.
    static void ExpectHeard(const ParamDescriptor& descriptor, const Rule& rule)
    {
        const auto& items = descriptor.GetItemList().mItems;
        const bool list = descriptor.mIsDiscrete != 0 && !items.empty();
        Setting from = rule.mFrom.value_or(list ? Setting{"", items.front().c_str()} : Setting{"", 0.0f});
        Setting to = rule.mTo.value_or(list ? Setting{"", items.back().c_str()} : Setting{"", 1.0f});
        std::vector<Setting> setup = rule.mSetup;
        if (descriptor.mName.compare(0, 6, "Patch_") == 0 && !rule.mFrom && !rule.mTo)
        {
            // A cable: unplugged against an oscillator, with the input's level knob (if it has one) open.
            from = Setting{"", "None"};
            to = Setting{"", kCableSource};
            if (const auto* amount = AmountOfCable(descriptor))
                setup.push_back({amount->mName, 1.0f});
        }
        from.mName = to.mName = descriptor.mName;
        Audio a, b;
        if (rule.mChangeAt >= 0.0)
        {
            a = rule.mCommand
                    ? Render(setup, rule.mPhrase, rule.mSeconds)
                    : Render(setup, rule.mPhrase, rule.mSeconds, std::make_pair(from, rule.mChangeAt));
            b = Render(setup, rule.mPhrase, rule.mSeconds, std::make_pair(to, rule.mChangeAt));
        }
        else
        {
            std::vector<Setting> first = setup;
            first.push_back(from);
            std::vector<Setting> second = setup;
            second.push_back(to);
            a = Render(first, rule.mPhrase, rule.mSeconds);
            b = Render(second, rule.mPhrase, rule.mSeconds);
        }
        const float difference = LargestDifference(a, b);
        EXPECT_GT(difference, kAudibleDifference)
            << descriptor.mName << " ('" << descriptor.mDisplayName << "') from "
            << (from.mItem.empty() ? std::to_string(from.mValue) : from.mItem) << " to "
            << (to.mItem.empty() ? std::to_string(to.mValue) : to.mItem) << " changes nothing heard (peak "
            << Peak(a) << ")";
    }
};

} // namespace

TEST_P(AudibleParams, EveryParameterChangesTheSound)
{
    const auto& descriptors = Descriptors();
    int checked = 0;
    for (size_t index = static_cast<size_t>(GetParam()); index < descriptors.size(); index += kChunks)
    {
        const ParamDescriptor& descriptor = descriptors[index];
        if (descriptor.mName.empty())
            continue;
        SCOPED_TRACE(descriptor.mName);
        const Rule* found = FindRule(descriptor.mName);
        const Rule rule = found != nullptr ? *found : Rule{};
        if (rule.mNotAudible != nullptr)
            continue;
        ExpectHeard(descriptor, rule);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Chunks, AudibleParams, ::testing::Range(0, kChunks));

// The table names real parameters only: a renamed parameter cannot slip out of it.
TEST(AudibleParamsTable, NamesOnlyParametersOfTheDescription)
{
    ASSERT_TRUE(LoadDescription());
    const auto& descriptors = Descriptors();
    for (const auto& [pattern, rule] : Rules())
    {
        SCOPED_TRACE(pattern);
        const bool any = std::any_of(descriptors.begin(), descriptors.end(),
                                     [&](const auto& d) { return FindRule(d.mName) == &rule; });
        EXPECT_TRUE(any) << "no parameter follows this rule";
        for (const Setting& setting : rule.mSetup)
            EXPECT_NE(FindDescriptor(setting.mName), nullptr) << setting.mName;
    }
}

namespace
{

/// One control of the instrument's panel: its parameter, and whether the panel shows it inert.
struct PanelControl
{
    std::string mWidget;
    std::string mParam;
    bool mInert = false;
};

std::string ReadSource(const std::string& path)
{
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The panel's section files (resources/gui_xml/<stem>.xml), as the panel lists them.
std::vector<std::string> PanelSections()
{
    const std::string panel = ReadSource("resources/Tarvex3_gui.xml");
    const std::regex file(R"(<xmlfile_component [^>]*filename="gui_xml/([a-z0-9_]+)\.xml")");
    std::vector<std::string> stems;
    for (auto it = std::sregex_iterator(panel.begin(), panel.end(), file); it != std::sregex_iterator(); ++it)
        stems.push_back((*it)[1].str());
    return stems;
}

/// The controls of one section file that set a parameter: knobs, switches, lists, jacks, curves.
std::vector<PanelControl> ControlsOf(const std::string& stem)
{
    const std::string text = ReadSource("resources/gui_xml/" + stem + ".xml");
    const std::regex widget(R"(<(softknob|buttoncontrolled|combobox|cableinput|curve-editor) [^>]*>)");
    const std::regex param(R"re( param="([^"]+)")re");
    std::vector<PanelControl> controls;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), widget); it != std::sregex_iterator(); ++it)
    {
        const std::string element = (*it)[0].str();
        std::smatch bound;
        if (std::regex_search(element, bound, param))
            controls.push_back(
                {(*it)[1].str(), bound[1].str(), element.find(" disable=\"1\"") != std::string::npos});
    }
    return controls;
}

/// The settings with every drawn curve flattened: the curve as a new instance holds it.
std::vector<Setting> FlatCurves(std::vector<Setting> settings)
{
    for (Setting& setting : settings)
        std::fill(setting.mData.begin(), setting.mData.end(), 0.0f);
    return settings;
}

class PanelControls : public AudibleParams
{
};

} // namespace

// Every control of the panel, section by section, moved on the patch that routes
// its module to the output: it changes the sound, or the panel shows it inert
// (greyed, its help telling why), and only the controls the engine ignores are.
TEST_P(PanelControls, EachChangesTheSoundOrIsShownInert)
{
    const std::vector<PanelControl> controls = ControlsOf(PanelSections()[static_cast<size_t>(GetParam())]);
    for (const PanelControl& control : controls)
    {
        SCOPED_TRACE(control.mWidget + " " + control.mParam);
        const Rule* found = FindRule(control.mParam);
        const Rule rule = found != nullptr ? *found : Rule{};
        EXPECT_EQ(control.mInert, rule.mEngineIgnores)
            << (control.mInert ? "shown inert, but the engine hears it"
                               : "live on the panel, but the engine ignores it");
        if (control.mInert || rule.mNotAudible != nullptr)
            continue;
        if (control.mWidget == "curve-editor")
        {
            // A curve drawn against the flat one a new instance holds.
            EXPECT_GT(LargestDifference(Render(FlatCurves(rule.mSetup), rule.mPhrase, rule.mSeconds),
                                        Render(rule.mSetup, rule.mPhrase, rule.mSeconds)),
                      kAudibleDifference)
                << "drawing the curve changes nothing heard";
            continue;
        }
        const auto index = GetParamIdFromName(kInstrument, control.mParam);
        ASSERT_TRUE(index.has_value()) << "no parameter";
        // The editor's own view state (which source a section shows) is no sound setting.
        if (IsInternalParamId(*index))
            continue;
        ExpectHeard(Descriptors()[*index], rule);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, PanelControls,
                         ::testing::Range(0, static_cast<int>(PanelSections().size())),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return PanelSections()[static_cast<size_t>(info.param)]; });

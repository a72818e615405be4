#include "HostOptions.h"

#include "HostError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>
#include <utility>

namespace Quenmar::Vst3Host
{

namespace
{

constexpr double kMaxRenderSeconds = 600.0;
constexpr std::size_t kMaxSeeds = 100000;
constexpr double kMinStressSeconds = 0.1;
constexpr double kMaxStressSeconds = 3600.0;
/// The largest editor point or size the editor options take, and the largest drag.
constexpr int kMaxEditorSide = 8192;
/// The most editor opens and closes one run takes.
constexpr int kMaxCloseCycles = 10000;
constexpr int kMaxDrag = 4096;

[[noreturn]] void Fail(const std::string& message)
{
    throw HostError(kExitUsage, message);
}

// Locale-independent: hosts and shells may set any locale.
template <typename T> bool ParseNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

template <typename T> T NumberOption(const std::string& option, const std::string& text, T low, T high)
{
    T value{};
    if (!ParseNumber(text, value) || !(value >= low && value <= high))
    {
        std::ostringstream message;
        message << option << " expects a number from " << low << " to " << high << ", got '" << text << "'";
        Fail(message.str());
    }
    return value;
}

/// "A,B" of an option, each a whole number within [low, high]; `form` names the two.
std::pair<int, int> IntPairOption(const std::string& option, const std::string& text, const char* form,
                                  int low, int high)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        Fail(option + " expects " + form + ", got '" + text + "'");
    return {NumberOption<int>(option, text.substr(0, comma), low, high),
            NumberOption<int>(option, text.substr(comma + 1), low, high)};
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    while (true)
    {
        const auto end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

NoteEvent ParseNote(const std::string& item)
{
    const std::vector<std::string> fields = Split(item, ':');
    if (fields.size() != 3 && fields.size() != 4)
        Fail("a note is PITCH:START:LENGTH[:VELOCITY], got '" + item + "'");
    NoteEvent note;
    note.mPitch = NumberOption<int>("note pitch", fields[0], 0, 127);
    note.mStart = NumberOption<double>("note start", fields[1], 0.0, kMaxRenderSeconds);
    note.mLength = NumberOption<double>("note length", fields[2], 0.0, kMaxRenderSeconds);
    if (note.mLength <= 0.0)
        Fail("note length must be above 0, got '" + fields[2] + "'");
    if (fields.size() == 4)
        note.mVelocity = NumberOption<int>("note velocity", fields[3], 1, 127);
    return note;
}

ControllerEvent ParseController(const std::string& item)
{
    const std::vector<std::string> fields = Split(item, ':');
    if (fields.size() < 2 || fields.size() > 4)
        Fail("a controller message is CONTROLLER:VALUE[:SECONDS[:CHANNEL]], got '" + item + "'");
    ControllerEvent event;
    event.mController = NumberOption<int>("controller number", fields[0], 0, 127);
    event.mValue = NumberOption<int>("controller value", fields[1], 0, 127);
    if (fields.size() >= 3)
        event.mTime = NumberOption<double>("controller time", fields[2], 0.0, kMaxRenderSeconds);
    if (fields.size() == 4)
        event.mChannel = NumberOption<int>("controller channel", fields[3], 1, 16);
    return event;
}

void AddSeeds(const std::string& item, std::vector<unsigned>& seeds)
{
    constexpr unsigned kLargest = std::numeric_limits<unsigned>::max();
    const auto dash = item.find('-');
    const unsigned first = NumberOption<unsigned>("seed", item.substr(0, dash), 0u, kLargest);
    const unsigned last = dash == std::string::npos
                              ? first
                              : NumberOption<unsigned>("seed", item.substr(dash + 1), 0u, kLargest);
    if (last < first)
        Fail("a seed range goes upwards (FIRST-LAST), got '" + item + "'");
    if (last - first >= kMaxSeeds - seeds.size())
        Fail("more than 100000 seeds");
    for (unsigned seed = first;; ++seed)
    {
        seeds.push_back(seed);
        if (seed == last)
            return;
    }
}

ParameterSetting ParseParameter(const std::string& text)
{
    const auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        Fail("--param expects NAME=VALUE, got '" + text + "'");
    ParameterSetting setting;
    setting.mName = text.substr(0, equals);
    setting.mValue = NumberOption<float>("--param value", text.substr(equals + 1), 0.0f, 1.0f);
    return setting;
}

} // namespace

std::vector<NoteEvent> ParseNoteList(const std::string& text)
{
    std::vector<NoteEvent> notes;
    for (const std::string& item : Split(text, ','))
        notes.push_back(ParseNote(item));
    return notes;
}

std::vector<ControllerEvent> ParseControllerList(const std::string& text)
{
    std::vector<ControllerEvent> events;
    for (const std::string& item : Split(text, ','))
        events.push_back(ParseController(item));
    return events;
}

std::vector<unsigned> ParseSeedList(const std::string& text)
{
    std::vector<unsigned> seeds;
    for (const std::string& item : Split(text, ','))
        AddSeeds(item, seeds);
    return seeds;
}

std::vector<NoteEvent> DefaultPhrase()
{
    return {{60, 0.0, 0.25, 100}, {64, 0.25, 0.25, 100}, {67, 0.5, 0.25, 100}, {72, 0.75, 0.25, 100},
            {60, 1.0, 1.0, 90},   {64, 1.0, 1.0, 90},    {67, 1.0, 1.0, 90}};
}

double PhraseLength(const std::vector<NoteEvent>& notes, double tail)
{
    double end = 0.0;
    for (const NoteEvent& note : notes)
        end = std::max(end, note.mStart + note.mLength);
    return end + tail;
}

HostOptions ParseHostOptions(const std::vector<std::string>& args)
{
    HostOptions options;
    bool notesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string&
        {
            if (i + 1 >= args.size())
                Fail(arg + " needs a value");
            return args[++i];
        };

        if (arg == "--help" || arg == "-h")
            options.mMode = HostOptions::Mode::Help;
        else if (arg == "--vst2")
            options.mVst2 = true;
        else if (arg == "--list")
            options.mMode = HostOptions::Mode::List;
        else if (arg == "--stress")
            options.mMode = HostOptions::Mode::Stress;
        else if (arg == "--editor")
            options.mMode = HostOptions::Mode::Editor;
        else if (arg == "--screenshot")
            options.mScreenshot = value();
        else if (arg == "--press")
        {
            // "X,Y": a press held at (X, Y) of the editor while audio is rendered.
            std::tie(options.mPressX, options.mPressY) =
                IntPairOption(arg, value(), "X,Y", 0, kMaxEditorSide);
        }
        else if (arg == "--resize")
        {
            // "W,H": the host resizes the editor's window to W x H.
            std::tie(options.mResizeWidth, options.mResizeHeight) =
                IntPairOption(arg, value(), "W,H", 1, kMaxEditorSide);
        }
        else if (arg == "--drag" || arg == "--drop")
        {
            // "X,Y,DY": a vertical drag from (X, Y) of the editor by DY pixels;
            // "X,Y,DX,DY" moves sideways too. Repeatable: the drags run in order.
            // --drop is a drag-and-drop: it waits for the plug-in's drag to begin.
            const std::string text = value();
            const std::vector<std::string> parts = Split(text, ',');
            if (parts.size() != 3 && parts.size() != 4)
                Fail(arg + " expects X,Y,DY or X,Y,DX,DY, got '" + text + "'");
            HostOptions::EditorDrag drag;
            drag.mDragAndDrop = arg == "--drop";
            drag.mX = NumberOption<int>(arg, parts[0], 0, kMaxEditorSide);
            drag.mY = NumberOption<int>(arg, parts[1], 0, kMaxEditorSide);
            drag.mDx = parts.size() == 4 ? NumberOption<int>(arg, parts[2], -kMaxDrag, kMaxDrag) : 0;
            drag.mDy = NumberOption<int>(arg, parts.back(), -kMaxDrag, kMaxDrag);
            if (options.mDrags.empty())
            {
                options.mDragX = drag.mX;
                options.mDragY = drag.mY;
                options.mDragDy = drag.mDy;
            }
            options.mDrags.push_back(drag);
        }
        else if (arg == "--click")
        {
            // "X,Y": a click at (X, Y) of the editor. Repeatable, in order with --type.
            HostOptions::EditorAction action;
            std::tie(action.mX, action.mY) = IntPairOption(arg, value(), "X,Y", 0, kMaxEditorSide);
            options.mActions.push_back(action);
        }
        else if (arg == "--type")
        {
            // Text typed into the editor's focused field; a final "\n" presses Return.
            std::string text = value();
            const bool enter = text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0;
            if (enter)
                text.erase(text.size() - 2);
            for (const char c : text)
                if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != ' ')
                    Fail("--type takes letters, digits and spaces, got '" + text + "'");
            HostOptions::EditorAction action;
            action.mKind = HostOptions::EditorAction::Kind::Type;
            action.mText = enter ? text + "\n" : text;
            options.mActions.push_back(action);
        }
        else if (arg == "--key")
        {
            HostOptions::EditorAction action;
            action.mKind = HostOptions::EditorAction::Kind::Key;
            action.mText = value();
            if (action.mText.empty())
                Fail("--key expects a key name");
            options.mActions.push_back(action);
        }
        else if (arg == "--step-states")
            options.mStepStates = value();
        else if (arg == "--seeds")
            options.mSeeds = ParseSeedList(value());
        else if (arg == "--seconds")
            options.mStressSeconds = NumberOption<double>(arg, value(), kMinStressSeconds, kMaxStressSeconds);
        else if (arg == "--out" || arg == "-o")
            options.mOutput = value();
        else if (arg == "--rate")
            options.mSampleRate = NumberOption<double>(arg, value(), 8000.0, 384000.0);
        else if (arg == "--block")
            options.mBlockSize = NumberOption<int>(arg, value(), 1, 16384);
        else if (arg == "--tail")
            options.mTail = NumberOption<double>(arg, value(), 0.0, kMaxRenderSeconds);
        else if (arg == "--notes")
        {
            options.mNotes = ParseNoteList(value());
            notesGiven = true;
        }
        else if (arg == "--cc")
        {
            const std::vector<ControllerEvent> events = ParseControllerList(value());
            options.mControllers.insert(options.mControllers.end(), events.begin(), events.end());
        }
        else if (arg == "--param")
            options.mParameters.push_back(ParseParameter(value()));
        else if (arg == "--load-state")
            options.mLoadState = value();
        else if (arg == "--save-state")
            options.mSaveState = value();
        else if (arg == "--preset")
            options.mFactoryPreset = value();
        else if (arg == "--load-preset")
            options.mLoadPreset = value();
        else if (arg == "--save-preset")
            options.mSavePreset = value();
        else if (arg == "--cycles")
            options.mCycles = NumberOption<int>(arg, value(), 1, 10000);
        else if (arg == "--close-cycles")
            options.mCloseCycles = NumberOption<int>(arg, value(), 1, kMaxCloseCycles);
        else if (arg == "--fatal-x-errors")
            options.mFatalXErrors = true;
        else if (!arg.empty() && arg[0] == '-')
            Fail("unknown option '" + arg + "'");
        else if (options.mBundle.empty())
            options.mBundle = arg;
        else
            Fail("more than one bundle given: '" + options.mBundle + "' and '" + arg + "'");
    }

    if (options.mMode == HostOptions::Mode::Help)
        return options;
    if (options.mBundle.empty())
        Fail("no bundle given");
    if (options.mMode == HostOptions::Mode::Render && options.mOutput.empty())
        Fail("no output file given (--out FILE.wav)");
    if (options.mVst2 && (options.mMode == HostOptions::Mode::Stress || !options.mFactoryPreset.empty()))
        Fail("--vst2 plays a library, not a bundle: no --stress or --preset");
    if ((options.mCloseCycles > 0 || options.mFatalXErrors) && options.mMode != HostOptions::Mode::Editor)
        Fail("--close-cycles and --fatal-x-errors need --editor");
    if (!notesGiven)
        options.mNotes = DefaultPhrase();
    if (PhraseLength(options.mNotes, options.mTail) > kMaxRenderSeconds)
        Fail("the phrase is longer than 600 seconds");
    for (const ControllerEvent& event : options.mControllers)
        if (event.mTime >= PhraseLength(options.mNotes, options.mTail))
            Fail("a controller message comes after the end of the phrase");
    return options;
}

const char* HostUsage()
{
    return "usage:\n"
           "  tarvex-host --list BUNDLE.vst3\n"
           "  tarvex-host BUNDLE.vst3 --out FILE.wav [--rate HZ] [--block FRAMES]\n"
           "              [--notes PITCH:START:LENGTH[:VELOCITY],...] [--tail SECONDS]\n"
           "              [--cc CONTROLLER:VALUE[:SECONDS[:CHANNEL]],...]\n"
           "              [--param NAME=VALUE]... [--load-state FILE] [--save-state FILE]\n"
           "              [--preset [PACK/]NAME] [--load-preset FILE] [--save-preset FILE]\n"
           "              [--cycles N]\n"
           "  tarvex-host --vst2 LIBRARY.so ... (the same options, no --preset): a VST2 build\n"
           "  tarvex-host --editor BUNDLE.vst3 [--screenshot FILE.png] [--resize W,H] "
           "[--drag|--drop X,Y,[DX,]DY]... "
           "[--press X,Y "
           "[--out FILE.wav]] [--save-state FILE]\n"
           "              [--click X,Y | --type TEXT[\\n] | --key NAME]... [--step-states PREFIX]\n"
           "  tarvex-host --editor BUNDLE.vst3 --close-cycles N [--screenshot FILE.png] [--fatal-x-errors]\n"
           "  tarvex-host --stress BUNDLE.vst3 [--seeds SEED|FIRST-LAST,...] [--seconds S] [--rate HZ]\n"
           "Loads a VST3 bundle, prints its name and parameter count, plays the notes\n"
           "(times in seconds; a short default phrase without --notes) and writes a\n"
           "24-bit stereo WAV file, then prints its peak and RMS levels and the pitch\n"
           "heard. --cc sends MIDI controller messages (value 0 to 127, at a time in\n"
           "seconds, default 0, on a channel from 1 to 16, default 1) during the phrase;\n"
           "a message at the time of a note goes before it. --param sets a parameter by name or index to a "
           "normalised value\n"
           "from 0 to 1 (after --load-state applied a saved state); --save-state writes\n"
           "the plug-in's state after the render. --preset loads a factory preset of the\n"
           "bundle by name, --load-preset a preset file, both after --load-state;\n"
           "--save-preset writes the plug-in's state as a preset file after the render.\n"
           "--cycles repeats create, play and\n"
           "release N times in one process. --list prints the bundle's classes and\n"
           "their parameters.\n"
           "--editor opens the plug-in's editor and moves the real pointer: --drag drags, --drop\n"
           "drags and drops (the button stays down until the plug-in's drag image follows the pointer);\n"
           "--resize has the host resize the editor's window as a user dragging its border would\n"
           "(the plug-in may constrain the size) and takes a second screenshot, FILE-resized.png.\n"
           "--close-cycles opens the editor in a window the window manager frames and closes it\n"
           "through the window manager, N times (screenshots FILE.png and FILE-last.png);\n"
           "--fatal-x-errors ends the host at any X error on any connection, as a GTK 2 host does.\n"
           "--stress loads the plug-in once per seed (default 1) and for S seconds (default 5)\n"
           "plays it from an audio thread (random block sizes up to 8192 frames, notes,\n"
           "controllers, sample-rate changes) while a second thread automates its parameters\n"
           "and a third saves and restores its state; every output sample must be finite.\n"
           "Exit codes: 0 done, 1 bad arguments, 2 plug-in not loadable, 3 render or write failed,\n"
           "4 the stress run found a fault, 5 an X error ended the host (--fatal-x-errors).\n";
}

} // namespace Quenmar::Vst3Host

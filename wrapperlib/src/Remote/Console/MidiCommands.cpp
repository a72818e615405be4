// The console's MIDI commands: raw messages, notes and controllers handed to
// the maker's standalone application, and the notes the engine plays.
#include "wrapperlib/src/Remote/Console/CommandConsole.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"

#include "stlutils/AsciiCase.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace Quenmar::WrapperLib
{

namespace
{
using Tokens = CommandConsole::Tokens;

constexpr int kMaxDataByte = 127;
constexpr int kMaxChannel = 15;
constexpr uint8_t kStatusBit = 0x80;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kAllNotesOff = 123;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr const char* kNotStandalone = "Error: midi commands only available in standalone.";

/// The length of a message by its status byte (0 for system exclusive, which runs to its end byte).
std::size_t MessageLength(uint8_t status)
{
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF2)
        return 3;
    return status == kSysExStart ? 0 : 1;
}

/// A decimal 0..min(maximum, 127) at the start of word; throws with the text to show.
int ParseMidiNumber(const std::string& word, int maximum)
{
    const int limit = std::min(maximum, kMaxDataByte);
    int value = 0;
    try
    {
        value = Stoi(word);
    }
    catch (const std::invalid_argument&)
    {
        throw std::runtime_error("not a number: " + word);
    }
    catch (const std::out_of_range&)
    {
        throw std::runtime_error("number too large: " + word);
    }
    if (value < 0 || value > limit)
        throw std::runtime_error("must be between 0 and " + std::to_string(limit) + ".");
    return value;
}

/// "C-2" for 0 ... "G8" for 127: upper case, sharps only.
const std::unordered_map<std::string, int>& NoteNumbers()
{
    static const std::unordered_map<std::string, int> numbers = []
    {
        static const char* const kPitchClasses[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                    "F#", "G",  "G#", "A",  "A#", "B"};
        constexpr int kOctaveOffset = 2;
        std::unordered_map<std::string, int> table;
        for (int note = 0; note <= kMaxDataByte; ++note)
            table[std::string(kPitchClasses[note % 12]) + std::to_string(note / 12 - kOctaveOffset)] = note;
        return table;
    }();
    return numbers;
}

std::string SendMidiBytes(IConsoleTarget& target, const std::vector<uint8_t>& bytes)
{
    std::size_t position = 0;
    while (position < bytes.size())
    {
        const uint8_t status = bytes[position];
        if ((status & kStatusBit) == 0)
            return "Error: bad midi message : should start with a status byte";
        std::size_t length = MessageLength(status);
        if (length == 0)
        {
            const auto end =
                std::find(bytes.begin() + static_cast<std::ptrdiff_t>(position), bytes.end(), kSysExEnd);
            if (end == bytes.end())
                return "Error: Unfinished SysEx: missing F7.";
            length = static_cast<std::size_t>(end - bytes.begin()) - position + 1;
        }
        if (bytes.size() - position < length)
            return "Error: bad midi message: length does not match status byte.";
        target.SendMidi(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(position + length)));
        position += length;
    }
    return std::string();
}

std::string SendMidiText(IConsoleTarget& target, std::string text)
{
    if (!target.HasStandaloneHost())
        return kNotStandalone;
    text = stlutils::ToLowerAscii(std::move(text));
    if (text.empty())
        return "Error: empty midi message.";
    if (text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "Error: bad midi message: " + text;
    if (text.size() % 2 != 0)
        return "Error: bad midi message size (should be even): " + text;
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return SendMidiBytes(target, bytes);
}

std::string SendControlChanges(CommandConsole& console, const Tokens& words)
{
    IConsoleTarget& target = *console.GetTarget();
    if (!target.HasStandaloneHost())
        return kNotStandalone;
    if (words.Size() < 4 || words.Size() % 2 != 0)
        return console.UsageLines("cc");
    int channel = 0;
    try
    {
        channel = ParseMidiNumber(words.Word(1), kMaxChannel);
    }
    catch (const std::runtime_error& error)
    {
        return std::string("Error: bad channel: ") + error.what();
    }
    std::vector<uint8_t> bytes;
    try
    {
        for (std::size_t i = 2; i + 1 < words.Size(); i += 2)
        {
            const int number = ParseMidiNumber(words.Word(i), kMaxDataByte);
            const int value = ParseMidiNumber(words.Word(i + 1), kMaxDataByte);
            bytes.insert(bytes.end(), {static_cast<uint8_t>(kControlChange + channel),
                                       static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
        }
    }
    catch (const std::runtime_error& error)
    {
        return std::string("Error: bad cc/value: ") + error.what();
    }
    return SendMidiBytes(target, bytes);
}

std::string SendNotes(CommandConsole& console, const Tokens& words)
{
    IConsoleTarget& target = *console.GetTarget();
    if (!target.HasStandaloneHost())
        return kNotStandalone;
    if (words.Size() < 4)
        return console.UsageLines("note");
    const bool on = words.Word(1) == "on";
    if (!on && words.Word(1) != "off")
        return "Error: expected 'on' or 'off' after 'note'";
    int channel = 0;
    try
    {
        channel = ParseMidiNumber(words.Word(2), kMaxChannel);
    }
    catch (const std::runtime_error& error)
    {
        return std::string("Error: bad channel: ") + error.what();
    }
    if (words.Word(3) == "all")
    {
        if (on)
            return "Error: can't use 'all' for note on. Only note off.";
        if (words.Size() > 4)
            return console.UsageLines("note");
        return SendMidiBytes(target, {static_cast<uint8_t>(kControlChange + channel), kAllNotesOff, 0});
    }
    if (words.Size() < 5 || words.Size() % 2 == 0)
        return console.UsageLines("note");
    const auto status = static_cast<uint8_t>((on ? kNoteOn : kNoteOff) + channel);
    std::vector<uint8_t> bytes;
    try
    {
        for (std::size_t i = 3; i + 1 < words.Size(); i += 2)
        {
            const auto named = NoteNumbers().find(words.Word(i));
            const int note =
                named != NoteNumbers().end() ? named->second : ParseMidiNumber(words.Word(i), kMaxDataByte);
            const int velocity = ParseMidiNumber(words.Word(i + 1), kMaxDataByte);
            bytes.insert(bytes.end(), {status, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
        }
    }
    catch (const std::runtime_error& error)
    {
        return std::string("Error: bad note/velo : ") + error.what();
    }
    return SendMidiBytes(target, bytes);
}

std::vector<std::string> Channels()
{
    std::vector<std::string> channels;
    for (int channel = 0; channel <= kMaxChannel; ++channel)
        channels.push_back(std::to_string(channel));
    return channels;
}
} // namespace

void AddMidiCommands(CommandConsole& console)
{
    CommandConsole::CommandInfo cc;
    cc.mUsage = "cc channel number value [number value ...] :";
    cc.mHelp = "send one or more MIDI CCs on a channel.";
    cc.mDetails =
        "    channel: 0..15, number: 0..127, value: 0..127\n    This command accepts as many pairs "
        "number/value "
        "as you want.\n    Ex: cc 0 64 127 // activate Sustain\n    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 "
        "and cc 71 to 0.\n    Ex: cc 1 74 64 71 0 // same thing on channel 1\n";
    cc.mHandler = [&console](const Tokens& words) { return SendControlChanges(console, words); };
    cc.mCompleter = [](const Tokens& words, uint64_t cursor) {
        return cursor == 1 ? CommandConsole::CompleteFromList(words.Word(1), Channels(), true)
                           : std::string();
    };
    console.AddCommand("cc", std::move(cc));

    CommandConsole::CommandInfo note;
    note.mUsage = "note on|off channel note velo [note velo ...] :\nnote off channel all :";
    note.mHelp = "Press or release MIDI notes on a channel.";
    note.mDetails =
        "    channel: 0..15, note: 0..127 or A0..C8, velo: 0..127\n    Ex: note on 0 C3 100\n    Ex: note "
        "on 0 60 100 // same as above\n    Ex: note on 0 C3 127 E3 127 G3 127\n    Ex: note off 0 C3 0 E3 "
        "0 G3 0\n    Ex: note off 0 all // All Notes Off\n";
    note.mHandler = [&console](const Tokens& words) { return SendNotes(console, words); };
    note.mCompleter = [](const Tokens& words, uint64_t cursor)
    {
        if (cursor == 1)
            return CommandConsole::CompleteFromList(words.Word(1), {"on", "off"}, true);
        if (cursor == 2)
            return CommandConsole::CompleteFromList(words.Word(2), Channels(), true);
        return std::string();
    };
    console.AddCommand("note", std::move(note));

    CommandConsole::CommandInfo midi;
    midi.mUsage = "midi message :";
    midi.mHelp = "Send any kind of MIDI message.";
    midi.mDetails =
        "    message : any list of hex digits. spaces are removed.\n    See also the 'note' and 'cc' "
        "commands for simpler midi messages.\n    Ex: midi 90 3c 40 // note on C3 velo 64\n    Ex: midi "
        "b0007f // CC 0 (mod wheel) to 127\n    Ex: midi f0 ... f7 // sysex \n";
    midi.mHandler = [&console](const Tokens& words)
    {
        std::string text;
        for (std::size_t i = 1; i < words.Size(); ++i)
            text += words.Word(i);
        return SendMidiText(*console.GetTarget(), text);
    };
    console.AddCommand("midi", std::move(midi));

    CommandConsole::CommandInfo played;
    played.mUsage = "noteplayed :";
    played.mHelp = "Returns the index of the last note played by the audio engine";
    played.mHandler = [&console](const Tokens& words)
    {
        if (words.Size() > 1)
            return std::string("Error: incorrect number of arguments in command 'note played'\n");
        const auto notes = console.GetTarget()->GetSoundingNotes();
        std::string reply = "[";
        for (std::size_t note = 0; note < notes.size(); ++note)
            if (notes.test(note))
                reply += std::to_string(note) + (note + 1 < notes.size() ? "," : "");
        return reply + "]";
    };
    console.AddCommand("noteplayed", std::move(played));
}

} // namespace Quenmar::WrapperLib

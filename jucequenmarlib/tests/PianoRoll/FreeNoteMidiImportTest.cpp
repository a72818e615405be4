// MIDI file import into the free piano roll: time and octave mapping of
// written files, and malformed files refused with the roll left unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "PianoRollModelSupport.h"
#include "widgets/pianoroll/FreeNoteMidiImport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Import = FreeNoteMidiImport;

struct MidiNote
{
    int pitch;
    int velocity;
    double onTick;
    double offTick; // negative: no note-off
    int channel = 1;
};

class MidiImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of this process's own: CTest runs the cases side by side.
        mFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getChildFile("pianoroll-midi-" + juce::Uuid().toString());
        mFolder.createDirectory();
    }
    void TearDown() override { mFolder.deleteRecursively(); }

    std::string Write(const std::string& name, const std::vector<std::vector<MidiNote>>& tracks,
                      int ticks = 480)
    {
        juce::MidiFile file;
        file.setTicksPerQuarterNote(ticks);
        for (const auto& notes : tracks)
        {
            juce::MidiMessageSequence track;
            for (const MidiNote& n : notes)
            {
                track.addEvent(
                    juce::MidiMessage::noteOn(n.channel, n.pitch, static_cast<std::uint8_t>(n.velocity)),
                    n.onTick);
                if (n.offTick >= 0.0)
                    track.addEvent(juce::MidiMessage::noteOff(n.channel, n.pitch), n.offTick);
            }
            track.updateMatchedPairs();
            file.addTrack(track);
        }
        const juce::File target = mFolder.getChildFile(name);
        target.deleteFile(); // the stream would append
        juce::FileOutputStream out(target);
        file.writeTo(out);
        out.flush();
        return target.getFullPathName().toStdString();
    }
    std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const juce::File target = mFolder.getChildFile(name);
        target.replaceWithData(bytes.data(), bytes.size());
        return target.getFullPathName().toStdString();
    }
    /// A one-track file: header with the division, one note from tick 0 to 96.
    static std::vector<std::uint8_t> RawFile(std::uint8_t divisionHigh, std::uint8_t divisionLow)
    {
        return {'M',          'T',         'h',  'd',  0,   0,   0, 6,    0,    0,  0, 1,
                divisionHigh, divisionLow, 'M',  'T',  'r', 'k', 0, 0,    0,    13, 0, 0x90,
                60,           100,         0x60, 0x80, 60,  0,   0, 0xFF, 0x2F, 0,  0};
    }

    juce::File mFolder;
};

TEST_F(MidiImportTest, MapsQuarterNotesToStepsAndKeepsMatchedNotes)
{
    const std::string path = Write("notes.mid", {{{60, 100, 960, 1200, 3},
                                                  {62, 0, 0, 240},         // velocity 0 is no note
                                                  {64, 90, 480, -1},       // no note-off
                                                  {65, 80, 14880, 15360}}, // ends at step 32
                                                 {{67, 70, 0, 480}}});
    NoteList notes;
    ASSERT_EQ(Import::Read(path, 32, notes), Import::Error::kNone);
    ASSERT_EQ(notes.count, 2u);
    EXPECT_FLOAT_EQ(notes[0].start, 2.0f);
    EXPECT_FLOAT_EQ(notes[0].length, 0.5f);
    EXPECT_EQ(notes[0].channel, 3);
    EXPECT_EQ(notes[0].velocity, 100);
    EXPECT_EQ(notes[1].pitch, 67) << "later tracks follow the first";
}

TEST_F(MidiImportTest, RefusesMalformedFilesAndLeavesTheRollAsItWas)
{
    std::vector<std::uint8_t> trailing = RawFile(0x01, 0xE0);
    trailing.push_back(0);
    std::vector<std::uint8_t> huge = RawFile(0x01, 0xE0);
    huge.resize(static_cast<std::size_t>(Import::kMaxFileBytes) + 1, 0);
    std::vector<std::uint8_t> manyEvents = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
    const std::size_t eventBytes = 3u * (Import::kMaxEvents + 1);
    const std::size_t chunk = eventBytes + 4;
    manyEvents.insert(manyEvents.end(),
                      {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(chunk >> 24),
                       static_cast<std::uint8_t>(chunk >> 16), static_cast<std::uint8_t>(chunk >> 8),
                       static_cast<std::uint8_t>(chunk)});
    for (int e = 0; e <= Import::kMaxEvents; ++e)
        manyEvents.insert(manyEvents.end(), {0, 0xB0, 1}); // running status is not used: 3 bytes each
    manyEvents.back() = 0;
    manyEvents.insert(manyEvents.end(), {0, 0xFF, 0x2F, 0});
    // The running-status stream above is a valid track of controller events.
    struct Case
    {
        const char* what;
        std::string path;
        Import::Error want;
    };
    const Case cases[] = {
        {"empty path", "", Import::Error::kMissing},
        {"missing file", mFolder.getChildFile("none.mid").getFullPathName().toStdString(),
         Import::Error::kMissing},
        {"a folder", mFolder.getFullPathName().toStdString(), Import::Error::kMissing},
        {"a relative path", "notes.mid", Import::Error::kMissing},
        {"not MIDI", WriteBytes("text.mid", {'h', 'e', 'l', 'l', 'o'}), Import::Error::kInvalid},
        {"trailing bytes", WriteBytes("trailing.mid", trailing), Import::Error::kInvalid},
        {"division 0", WriteBytes("zero.mid", RawFile(0, 0)), Import::Error::kInvalid},
        {"SMPTE division", WriteBytes("smpte.mid", RawFile(0xE7, 0x28)), Import::Error::kInvalid},
        {"over the size cap", WriteBytes("huge.mid", huge), Import::Error::kInvalid},
        {"over the event cap", WriteBytes("events.mid", manyEvents), Import::Error::kInvalid},
        {"a good raw file", WriteBytes("good.mid", RawFile(0x01, 0xE0)), Import::Error::kNone},
    };
    for (const Case& c : cases)
    {
        NoteList notes;
        EXPECT_EQ(Import::Read(c.path, 32, notes), c.want) << c.what;
        if (c.want != Import::Error::kNone)
            EXPECT_EQ(notes.count, 0u) << c.what;
        else
            EXPECT_EQ(notes.count, 1u) << c.what;
    }
    EXPECT_EQ(Import::Message("/a/b.mid", Import::Error::kInvalid),
              "An error occured when trying to open the file /a/b.mid. The file is not a valid MIDI file.");
    EXPECT_EQ(Import::Message("x", Import::Error::kMissing),
              "An error occured when trying to open the file x. The file may be missing.");
    EXPECT_EQ(Import::Message("x", Import::Error::kCannotOpen),
              "An error occured when trying to open the file x. The file may be corrupted.");
}

TEST_F(MidiImportTest, ShiftsByOctavesIntoTheVisibleRows)
{
    struct Case
    {
        std::vector<int> pitches;
        std::vector<int> want;
    };
    const Case cases[] = {
        {{36, 59}, {48, 71}},         // moved up one octave
        {{30, 50, 71, 80}, {50, 71}}, // does not fit: not moved, the outside dropped
        {{84, 90}, {60, 66}},         // moved down until it fits
        {{50, 60}, {50, 60}},         // already inside
    };
    for (const Case& c : cases)
    {
        std::vector<MidiNote> track;
        double tick = 0.0;
        for (int pitch : c.pitches)
        {
            track.push_back({pitch, 100, tick, tick + 240.0});
            tick += 480.0;
        }
        const std::string path = Write("fit.mid", {track});
        NoteList notes;
        ASSERT_EQ(Import::Read(path, 32, notes), Import::Error::kNone);
        TestRoll roll(24, 32, 48);
        roll.ApplyImportedNotes(notes);
        std::vector<int> got;
        for (std::size_t i = 0; i < roll.Notes().count; ++i)
            got.push_back(roll.Notes()[i].pitch);
        EXPECT_EQ(got, c.want) << c.pitches.front() << " to " << c.pitches.back();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

#pragma once
// What one render does: which engine library, which patch (a state chunk
// and/or parameter values), which notes, how long, and where the WAV goes.
// Built from the command line (ParseRenderArguments) or by tests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Render
{

/// One note: when it starts and how long it is held, in seconds.
struct NoteEvent
{
    double mStart = 0.0;
    int mNote = 60;
    int mVelocity = 100;
    double mDuration = 1.0;
};

struct RenderJob
{
    std::string mLibraryPath;
    std::string mOutputPath;
    /// A raw state chunk loaded with SetState before the parameters.
    std::string mStatePath;
    /// Parameter names (or ids) and host values, applied in order after the state.
    std::vector<std::pair<std::string, float>> mParameters;
    std::vector<NoteEvent> mNotes;
    /// Seconds to render; unset: until one second after the last note ends (at least one second).
    std::optional<double> mLength;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f;
    bool mQuiet = false;
};

/// Parses "start:note:velocity:duration" (seconds, MIDI note 0..127, velocity 1..127, seconds).
/// Returns false with a reason for anything else.
bool ParseNote(const std::string& text, NoteEvent& note, std::string& error);

/// Parses "NAME=VALUE" (NAME a parameter name or id, VALUE a host value).
bool ParseParameter(const std::string& text, std::pair<std::string, float>& parameter, std::string& error);

/// Reads a file of lines, skipping blank lines and lines starting with '#', through `parse`.
template <class Item, class Parser>
bool ReadListFile(const std::string& path, Parser parse, std::vector<Item>& items, std::string& error);

/// The command line (without the program name). False with a reason, or with an
/// empty reason when help was asked for.
bool ParseRenderArguments(const std::vector<std::string>& arguments, RenderJob& job, std::string& error);

/// The usage text.
std::string RenderUsage();

} // namespace Quenmar::Render

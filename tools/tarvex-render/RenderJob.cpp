#include "RenderJob.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

namespace Quenmar::Render
{

namespace
{

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// A number in the C locale, the whole text consumed.
template <class Number> bool ParseNumber(const std::string& text, Number& value)
{
    std::istringstream stream(Trim(text));
    stream.imbue(std::locale::classic());
    stream >> value;
    return !stream.fail() && stream.eof();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace

bool ParseNote(const std::string& text, NoteEvent& note, std::string& error)
{
    std::vector<std::string> parts = Split(Trim(text), ':');
    if (parts.size() == 1)
    {
        // Whitespace-separated fields, as written in note files.
        parts.clear();
        std::istringstream stream(text);
        std::string field;
        while (stream >> field)
            parts.push_back(field);
    }
    if (parts.size() != 4 || !ParseNumber(parts[0], note.mStart) || !ParseNumber(parts[1], note.mNote) ||
        !ParseNumber(parts[2], note.mVelocity) || !ParseNumber(parts[3], note.mDuration))
    {
        error = "A note is start:note:velocity:duration (seconds, 0..127, 1..127, seconds): \"" + text + "\"";
        return false;
    }
    if (!(note.mStart >= 0.0) || note.mNote < 0 || note.mNote > 127 || note.mVelocity < 1 ||
        note.mVelocity > 127 || !(note.mDuration > 0.0) || !std::isfinite(note.mStart + note.mDuration))
    {
        error = "Note out of range: \"" + text + "\"";
        return false;
    }
    return true;
}

bool ParseParameter(const std::string& text, std::pair<std::string, float>& parameter, std::string& error)
{
    const size_t equals = text.find('=');
    float value = 0.0f;
    if (equals == std::string::npos || Trim(text.substr(0, equals)).empty() ||
        !ParseNumber(text.substr(equals + 1), value) || !std::isfinite(value))
    {
        error = "A parameter is NAME=VALUE with a number: \"" + text + "\"";
        return false;
    }
    parameter = {Trim(text.substr(0, equals)), value};
    return true;
}

template <class Item, class Parser>
bool ReadListFile(const std::string& path, Parser parse, std::vector<Item>& items, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "Cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        Item item;
        if (!parse(line, item, error))
        {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        items.push_back(item);
    }
    return true;
}

template bool ReadListFile<NoteEvent>(const std::string&,
                                      bool (*)(const std::string&, NoteEvent&, std::string&),
                                      std::vector<NoteEvent>&, std::string&);
template bool ReadListFile<std::pair<std::string, float>>(
    const std::string&, bool (*)(const std::string&, std::pair<std::string, float>&, std::string&),
    std::vector<std::pair<std::string, float>>&, std::string&);

std::string RenderUsage()
{
    return "Usage: tarvex-render --output FILE.wav [options]\n"
           "  --library PATH     the engine library (default: tarvexProcessor.so next to this program)\n"
           "  --state FILE       a state chunk (5288 bytes) loaded before the parameters\n"
           "  --param NAME=VALUE a parameter by name or id, host value 0..1 (repeatable)\n"
           "  --params FILE      parameters, one NAME=VALUE per line\n"
           "  --note S:N:V:D     a note: start s, MIDI note, velocity, duration s (repeatable)\n"
           "  --notes FILE       notes, one 'start note velocity duration' per line\n"
           "  --a440             the built-in 440 Hz reference tone (SELECT_A440=1)\n"
           "  --length SECONDS   length of the render (default: last note end + 1 s)\n"
           "  --rate HZ          sample rate (default 44100)\n"
           "  --tempo BPM        host tempo (default 120)\n"
           "  --quiet            no report on standard output\n";
}

bool ParseRenderArguments(const std::vector<std::string>& arguments, RenderJob& job, std::string& error)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        auto value = [&](std::string& out)
        {
            if (i + 1 >= arguments.size())
            {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h")
        {
            error.clear();
            return false;
        }
        if (option == "--a440")
        {
            job.mParameters.emplace_back("SELECT_A440", 1.0f);
            continue;
        }
        if (option == "--quiet")
        {
            job.mQuiet = true;
            continue;
        }
        if (!value(text))
            return false;
        if (option == "--library")
            job.mLibraryPath = text;
        else if (option == "--output" || option == "-o")
            job.mOutputPath = text;
        else if (option == "--state")
            job.mStatePath = text;
        else if (option == "--param")
        {
            std::pair<std::string, float> parameter;
            if (!ParseParameter(text, parameter, error))
                return false;
            job.mParameters.push_back(parameter);
        }
        else if (option == "--params")
        {
            if (!ReadListFile(text, &ParseParameter, job.mParameters, error))
                return false;
        }
        else if (option == "--note")
        {
            NoteEvent note;
            if (!ParseNote(text, note, error))
                return false;
            job.mNotes.push_back(note);
        }
        else if (option == "--notes")
        {
            if (!ReadListFile(text, &ParseNote, job.mNotes, error))
                return false;
        }
        else if (option == "--length")
        {
            double length = 0.0;
            if (!ParseNumber(text, length) || !(length > 0.0) || length > 3600.0)
            {
                error = "--length takes seconds between 0 and 3600";
                return false;
            }
            job.mLength = length;
        }
        else if (option == "--rate")
        {
            if (!ParseNumber(text, job.mSampleRate) || !(job.mSampleRate >= 8000.0f) ||
                job.mSampleRate > 384000.0f)
            {
                error = "--rate takes a sample rate between 8000 and 384000 Hz";
                return false;
            }
        }
        else if (option == "--tempo")
        {
            if (!ParseNumber(text, job.mTempo) || !std::isfinite(job.mTempo))
            {
                error = "--tempo takes beats per minute";
                return false;
            }
        }
        else
        {
            error = "Unknown option " + option;
            return false;
        }
    }
    if (job.mOutputPath.empty())
    {
        error = "--output is required";
        return false;
    }
    return true;
}

} // namespace Quenmar::Render

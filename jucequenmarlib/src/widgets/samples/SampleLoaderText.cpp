#include "widgets/samples/SampleLoaderText.h"
#include "stlutils/NumberText.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Samples/SamplePaths.h"

namespace Quenmar::JuceQuenmarLib::SampleLoaderText
{

namespace
{

constexpr std::uint64_t kMsPerSecond = 1000;
constexpr std::uint64_t kLargestMultipliable = UINT64_MAX / kMsPerSecond;
constexpr float kSecondsPerMs = 0.001f;

std::filesystem::path LexicalPath(const std::string& path)
{
    return std::filesystem::u8path(SamplePaths::ToGenericText(path)).lexically_normal();
}

/// Whether every component of `outer` starts `inner` (trailing separators ignored).
bool IsPrefix(const std::filesystem::path& outer, const std::filesystem::path& inner)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o)
    {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
        ++i;
    }
    return true;
}

/// Whether a complete path and a path relative to an unknown root can name
/// the same place: from some component on (not the first: a root comes
/// before), `complete` runs along `relative` until one of them ends.
bool OverlapsUnderSomeRoot(const std::filesystem::path& complete, const std::filesystem::path& relative)
{
    std::vector<std::filesystem::path> outer;
    std::vector<std::filesystem::path> inner;
    for (const auto& part : complete)
        if (!part.empty())
            outer.push_back(part);
    for (const auto& part : relative)
        if (!part.empty())
            inner.push_back(part);
    if (inner.empty())
        return false;
    for (std::size_t start = 1; start < outer.size(); ++start)
    {
        std::size_t i = 0;
        while (start + i < outer.size() && i < inner.size() && outer[start + i] == inner[i])
            ++i;
        if (start + i == outer.size() || i == inner.size())
            return true;
    }
    return false;
}

} // namespace

std::uint64_t DurationMs(std::uint64_t frames, std::uint64_t rate)
{
    if (rate == 0 || frames > kLargestMultipliable)
        return kEndlessMs;
    return frames * kMsPerSecond / rate;
}

std::string LongerMessage(std::uint64_t maxMs)
{
    return "Sample is longer than " + std::to_string(maxMs / kMsPerSecond) + " seconds ";
}

std::string ShorterMessage(std::uint64_t minMs)
{
    std::string seconds =
        FormatFixed(static_cast<double>(static_cast<float>(minMs) * kSecondsPerMs), kFixedDecimals);
    while (!seconds.empty() && seconds.back() == '0')
        seconds.pop_back();
    while (!seconds.empty() && seconds.back() == '.')
        seconds.pop_back();
    return "Sample is shorter than " + seconds + " seconds ";
}

std::string FileNameOf(const std::string& path)
{
    std::string text = SamplePaths::ToGenericText(path);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string StemOf(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool PathsOverlap(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return false;
    const std::filesystem::path a = LexicalPath(first);
    const std::filesystem::path b = LexicalPath(second);
    if (a.is_absolute() != b.is_absolute())
        return a.is_absolute() ? OverlapsUnderSomeRoot(a, b) : OverlapsUnderSomeRoot(b, a);
    return IsPrefix(a, b) || IsPrefix(b, a);
}

} // namespace Quenmar::JuceQuenmarLib::SampleLoaderText

#include "wrapperlib/src/VST3/PresetStateStream.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "Preset/PresetArchive.h"

#include <stdexcept>
#include <vector>

namespace Quenmar::WrapperLib::PresetStateStream
{

using namespace Steinberg;

namespace
{
int64 Tell(IBStream& stream)
{
    int64 position = -1;
    if (stream.tell(&position) != kResultOk)
        throw std::length_error("state stream cannot tell its position");
    return position;
}

void SeekTo(IBStream& stream, int64 position)
{
    if (stream.seek(position, IBStream::kIBSeekSet, nullptr) != kResultOk)
        throw std::length_error("state stream cannot seek");
}

std::vector<size_t> FindSignatures(std::string_view bytes)
{
    std::vector<size_t> found;
    for (size_t at = bytes.find(kArchiveSignature); at != std::string_view::npos;
         at = bytes.find(kArchiveSignature, at + 1))
    {
        found.push_back(at);
        if (found.size() == 2)
            break;
    }
    return found;
}
} // namespace

int64_t MeasureRest(IBStream& stream)
{
    const int64 start = Tell(stream);
    int64 end = -1;
    if (stream.seek(0, IBStream::kIBSeekEnd, &end) != kResultOk)
        throw std::length_error("state stream cannot seek to its end");
    end = Tell(stream);
    SeekTo(stream, start);
    if (start < 0 || end < start)
        throw std::length_error("state stream reports a negative length");
    const int64 rest = end - start;
    if (rest > kMaxStateBytes)
        throw std::length_error("state stream too large: " + std::to_string(rest) + " bytes");
    return rest;
}

std::string ReadRest(IBStream& stream)
{
    const int64 rest = MeasureRest(stream);
    std::string bytes(static_cast<size_t>(rest), '\0');
    int32 read = 0;
    if (rest > 0)
        stream.read(bytes.data(), static_cast<int32>(rest), &read);
    if (read != rest)
    {
        Log().Log("preset", LogLevel::Error, "error while reading in IBstream");
        bytes.resize(static_cast<size_t>(read < 0 ? 0 : read));
    }
    return bytes;
}

bool WritePresetDataToStream(IBStream& stream, JuceQuenmarLib::PresetData& record)
{
    const std::string text = JuceQuenmarLib::WritePresetArchiveText(record);
    if (text.size() > static_cast<size_t>(kMaxStateBytes))
        throw std::length_error("state too large to be written");
    int32 written = 0;
    stream.write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), &written);
    if (written == static_cast<int32>(text.size()))
        return true;
    Log().Log("preset", LogLevel::Error, "error while writing in IBstream");
    return false;
}

void ReadPresetDataFromStream(IBStream& stream, JuceQuenmarLib::PresetData& record)
{
    const std::string bytes = ReadRest(stream);
    JuceQuenmarLib::ReadPresetArchiveText(record, bytes);
}

bool StreamStartsWithArchiveSignature(IBStream& stream)
{
    const int64 start = Tell(stream);
    const int64 rest = MeasureRest(stream);
    bool equal = false;
    if (rest > static_cast<int64>(kArchiveSignature.size()))
    {
        char head[kArchiveSignature.size()] = {};
        int32 read = 0;
        stream.read(head, static_cast<int32>(sizeof(head)), &read);
        equal = read == static_cast<int32>(sizeof(head)) &&
                std::string_view(head, sizeof(head)) == kArchiveSignature;
    }
    SeekTo(stream, start);
    return equal;
}

std::string_view::size_type FindArchiveStart(std::string_view bytes)
{
    const std::vector<size_t> found = FindSignatures(bytes);
    if (found.empty())
        return std::string_view::npos;
    return found.size() == 1 ? found[0] : found[1];
}

bool SeekToArchiveSignature(IBStream& stream)
{
    const int64 start = Tell(stream);
    const std::string bytes = ReadRest(stream);
    const auto at = FindArchiveStart(bytes);
    if (at == std::string_view::npos)
    {
        Log().Log("preset", LogLevel::Error, "No VST3 State found in IBstream");
        SeekTo(stream, 0);
        return false;
    }
    SeekTo(stream, start + static_cast<int64>(at));
    return true;
}

} // namespace Quenmar::WrapperLib::PresetStateStream

#include "widgets/FeedbackStreamAccess.h"

#include <cstring>

#include "DeclarativeCore/IParameterController.h"
#include "processor/IFeedbackStreamReader.h"

namespace Quenmar::JuceQuenmarLib::FeedbackStreamAccess
{

namespace
{

/// Holds the stream's lock for one access.
class StreamLock
{
public:
    explicit StreamLock(IFeedbackStreamReader& stream) : mStream(stream) { mStream.Lock(); }
    ~StreamLock() { mStream.Unlock(); }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    IFeedbackStreamReader& mStream;
};

} // namespace

std::optional<IFeedbackStreamReader*> StreamOf(const DeclarativeUI::IParameterController& parameter)
{
    const auto [data, size] = parameter.GetDataValue();
    if (data == nullptr || size < sizeof(void*))
        return std::nullopt;
    void* address = nullptr;
    std::memcpy(&address, data, sizeof address);
    return static_cast<IFeedbackStreamReader*>(address);
}

std::size_t Available(IFeedbackStreamReader& stream)
{
    const StreamLock lock(stream);
    return stream.Available();
}

std::size_t Read(IFeedbackStreamReader& stream, float* out, std::size_t count)
{
    const StreamLock lock(stream);
    return count == 0 ? 0 : stream.Read(out, count);
}

} // namespace Quenmar::JuceQuenmarLib::FeedbackStreamAccess

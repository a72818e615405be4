#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <cstddef>
#include <cstring>
#include <iostream>

namespace nks
{
DEF_CLASS_IID(INKSHostInterface)
DEF_CLASS_IID(INKS1Plugin)
DEF_CLASS_IID(INKSMetadataPlugin)
} // namespace nks

namespace Quenmar
{

namespace
{
constexpr int32_t kQuestionKind = 12;
constexpr int32_t kQuestionMode = 13;
constexpr int32_t kQuestionByte = 28;
constexpr int32_t kQuestionVersion = 32;
constexpr int32_t kViewModeBig = 1;
constexpr int32_t kViewModeCompact = 2;

template <class T> bool Write(void* data, int64_t size, const T& value)
{
    if (!data || size < static_cast<int64_t>(sizeof(T)))
        return false;
    std::memcpy(data, &value, sizeof(T));
    return true;
}
} // namespace

bool NKSHostNotifier::SetKeyColor(uint8_t key, uint8_t colour)
{
    uint8_t data[2] = {key, colour};
    return SendRequest(kSetKeyColor, data, sizeof(data));
}

bool NKSHostNotifier::SetKeyState(uint8_t key, uint8_t state)
{
    uint8_t data[2] = {key, state};
    return SendRequest(kSetKeyState, data, sizeof(data));
}

bool NKSHostNotifier::SendByteRequest(uint8_t value)
{
    return SendRequest(kByteRequest, &value, 1);
}

bool NKSHostNotifier::SendRequest(int32_t number, void* data, int64_t size)
{
    const auto code = static_cast<int32_t>(kPluginPrefix | static_cast<uint32_t>(number));
    if (mVst3Host)
        return mVst3Host->OnPluginRequest(code, size, data, 0.0f) != 0;
    if (mVst2HostCallback && mVst2Effect && IsNKSHost())
        return mVst2HostCallback(mVst2Effect, kAudioMasterVendorSpecific, code,
                                 static_cast<t_fstPtrInt>(size), data, 0.0f) == 1;
    return false;
}

bool NKSHostNotifier::IsNKSHost() const
{
    if (mVst3Host)
        return true;
    if (!mVst2Effect || !mVst2HostCallback)
        return false;
    return mVst2HostCallback(mVst2Effect, kAudioMasterCanDo, 0, 0, const_cast<char*>(kVendorCallbacks),
                             0.0f) > 0;
}

int64_t NKSHostNotifier::AnswerHostRequest(int32_t code, int64_t size, void* data)
{
    const uint32_t prefix = static_cast<uint32_t>(code) >> 16;
    const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(code) & 0xFFFFu);
    if (prefix == kHostPrefixNI)
    {
        switch (number)
        {
        case kQuestionKind:
            return Write<int32_t>(data, size, 3) ? 1 : 0;
        case kQuestionMode:
            return Write<int32_t>(data, size, 0) ? 1 : 0;
        case kQuestionByte:
            return Write<uint8_t>(data, size, 1) ? 1 : 0;
        case kQuestionVersion:
            return Write<int64_t>(data, size, 2) ? 1 : 0;
        default:
            return 0;
        }
    }
    if (prefix == kHostPrefixNi)
    {
        ValueDescription description{};
        switch (number)
        {
        case kQuestionKind:
            description = {4, false};
            break;
        case kQuestionMode:
            description = {4, true};
            break;
        case kByteRequest:
        case kQuestionByte:
            description = {1, false};
            break;
        case kQuestionVersion:
            description = {8, true};
            break;
        default:
            return 0;
        }
        // Without a buffer the question is only acknowledged; a buffer too small is refused.
        if (!data)
            return 1;
        if (size < static_cast<int64_t>(sizeof(ValueDescription)))
            return 0;
        unsigned char record[sizeof(ValueDescription)] = {};
        std::memcpy(record + offsetof(ValueDescription, mSize), &description.mSize,
                    sizeof(description.mSize));
        record[offsetof(ValueDescription, mFlag)] = description.mFlag ? 1 : 0;
        std::memcpy(data, record, sizeof(record));
        return 1;
    }
    if (prefix == kHostPrefixni)
    {
        if (number == kQuestionMode && data && size == 4)
        {
            int32_t mode = 0;
            std::memcpy(&mode, data, sizeof(mode));
            const char* name = mode == kViewModeCompact ? "compact"
                               : mode == kViewModeBig   ? "big"
                                                        : "not embedded";
            std::cout << "Set the plugin to " << name << " view" << std::endl;
            mViewModeSet = true;
            return 1;
        }
        if (number == kQuestionVersion && data && size == 8)
        {
            uint64_t version = 0;
            std::memcpy(&version, data, sizeof(version));
            std::cout << "Current host version is: " << version << std::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace Quenmar

#include "wrapperlib/src/Params/ParamValue.h"

#include "wrapperlib/src/Params/ParamsLog.h"

#include <cstring>
#include <new>

namespace Quenmar::WrapperLib
{

ParamValue::ParamValue() noexcept : ParamValue(0.0f) {}

ParamValue::ParamValue(float value) noexcept : mKind(Kind::Float), mPayload{}, mLength(sizeof(float))
{
    mPayload.value = value;
}

ParamValue::ParamValue(const void* bytes, size_t length) : ParamValue(0.0f)
{
    SetData(bytes, length);
}

ParamValue::ParamValue(const ParamValue& other) : ParamValue(0.0f)
{
    *this = other;
}

ParamValue::ParamValue(ParamValue&& other) noexcept
    : mKind(other.mKind), mPayload(other.mPayload), mLength(other.mLength)
{
    other.mKind = Kind::Float;
    other.mPayload = Payload{};
    other.mPayload.value = 0.0f;
    other.mLength = sizeof(float);
}

ParamValue::~ParamValue()
{
    FreeHeap();
}

ParamValue& ParamValue::operator=(const ParamValue& other)
{
    if (this == &other)
        return *this;
    if (other.IsFloat())
    {
        SetFloat(other.mPayload.value);
        return *this;
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    other.GetData(bytes, length);
    SetData(bytes, length);
    return *this;
}

ParamValue& ParamValue::operator=(ParamValue&& other) noexcept
{
    if (this == &other)
        return *this;
    FreeHeap();
    mKind = other.mKind;
    mPayload = other.mPayload;
    mLength = other.mLength;
    other.mKind = Kind::Float;
    other.mPayload = Payload{};
    other.mPayload.value = 0.0f;
    other.mLength = sizeof(float);
    return *this;
}

void ParamValue::FreeHeap() noexcept
{
    if (mKind == Kind::HeapData)
    {
        delete[] mPayload.heap.bytes;
        mPayload.heap.bytes = nullptr;
        mPayload.heap.capacity = 0;
    }
}

void ParamValue::SetFloat(float value) noexcept
{
    FreeHeap();
    mKind = Kind::Float;
    mPayload = Payload{};
    mPayload.value = value;
    mLength = sizeof(float);
}

void ParamValue::SetData(const void* bytes, size_t length)
{
    if (length <= kInlineCapacity)
    {
        // The source may live inside our own heap block: copy before freeing.
        uint8_t copy[kInlineCapacity] = {};
        if (bytes != nullptr && length > 0)
            std::memcpy(copy, bytes, length);
        FreeHeap();
        mKind = Kind::InlineData;
        mPayload = Payload{};
        std::memcpy(mPayload.inlineBytes, copy, kInlineCapacity);
        mLength = length;
        return;
    }

    const bool reuse = mKind == Kind::HeapData && mPayload.heap.capacity >= length &&
                       mPayload.heap.capacity <= 2 * static_cast<uint64_t>(length);
    if (reuse)
    {
        if (bytes == nullptr)
            std::memset(mPayload.heap.bytes, 0, length);
        else
            std::memmove(mPayload.heap.bytes, bytes, length);
        mLength = length;
        return;
    }

    // Allocate before freeing so that a failure keeps the previous content.
    uint8_t* block = new uint8_t[length]();
    if (bytes != nullptr)
        std::memcpy(block, bytes, length);
    FreeHeap();
    mKind = Kind::HeapData;
    mPayload = Payload{};
    mPayload.heap.bytes = block;
    mPayload.heap.capacity = length;
    mLength = length;
}

float ParamValue::GetFloat() const
{
    if (mKind == Kind::Float)
        return mPayload.value;
    ParamsLog::Log("internal", ParamsLog::kError, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

void ParamValue::GetData(const uint8_t*& outBytes, size_t& outLength) const noexcept
{
    outLength = static_cast<size_t>(mLength);
    switch (mKind)
    {
    case Kind::Float:
        outBytes = reinterpret_cast<const uint8_t*>(&mPayload.value);
        return;
    case Kind::HeapData:
        outBytes = mPayload.heap.bytes;
        return;
    case Kind::InlineData:
        outBytes = mPayload.inlineBytes;
        return;
    }
    outBytes = nullptr;
}

bool ParamValue::operator==(const ParamValue& other) const noexcept
{
    if (IsFloat() != other.IsFloat())
        return false;
    if (IsFloat())
        return !(mPayload.value < other.mPayload.value) && !(mPayload.value > other.mPayload.value);
    if (mLength != other.mLength)
        return false;
    const uint8_t* a = nullptr;
    const uint8_t* b = nullptr;
    size_t la = 0;
    size_t lb = 0;
    GetData(a, la);
    other.GetData(b, lb);
    return la == 0 || std::memcmp(a, b, la) == 0;
}

} // namespace Quenmar::WrapperLib

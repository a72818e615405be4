#pragma once

#include <cstddef>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The value of one parameter: a normalized float, or a block of bytes.
/// Data of up to 16 bytes is kept inline (no allocation); larger data lives in
/// a heap block owned by the value, reused while the new length stays between
/// half the block and the block.
/// Any thread; one value is never shared between threads without a copy.
class ParamValue
{
public:
    enum class Kind : uint32_t
    {
        Float = 1,
        HeapData = 2,
        InlineData = 3,
    };

    static constexpr size_t kInlineCapacity = 16;

    ParamValue() noexcept;
    ParamValue(float value) noexcept; // NOLINT: implicit on purpose, a float is a value
    ParamValue(const void* bytes, size_t length);
    ParamValue(const ParamValue& other);
    ParamValue(ParamValue&& other) noexcept;
    ~ParamValue();

    ParamValue& operator=(const ParamValue& other);
    ParamValue& operator=(ParamValue&& other) noexcept;

    void SetFloat(float value) noexcept;
    /// Stores a copy of length bytes; a null pointer stores length zero bytes.
    /// On allocation failure the previous content is kept.
    void SetData(const void* bytes, size_t length);

    /// The float of a float value; for data logs an error and answers 0.
    float GetFloat() const;
    /// The bytes of the value (a float gives its 4 bytes).
    void GetData(const uint8_t*& outBytes, size_t& outLength) const noexcept;

    bool IsFloat() const noexcept { return mKind == Kind::Float; }
    Kind GetKind() const noexcept { return mKind; }
    size_t GetLength() const noexcept { return static_cast<size_t>(mLength); }
    /// Capacity of the heap block (0 unless the value holds one).
    size_t GetCapacity() const noexcept { return mKind == Kind::HeapData ? mPayload.heap.capacity : 0; }

    /// Two floats are equal unless one is less or greater than the other (so a
    /// NaN equals every float: NaN is refused where values enter the system).
    /// Data values are equal when their bytes are.
    bool operator==(const ParamValue& other) const noexcept;
    bool operator!=(const ParamValue& other) const noexcept { return !(*this == other); }

private:
    void FreeHeap() noexcept;

    struct HeapBlock
    {
        uint8_t* bytes;
        uint64_t capacity;
    };
    union Payload
    {
        float value;
        HeapBlock heap;
        uint8_t inlineBytes[kInlineCapacity];
    };

    Kind mKind;
    Payload mPayload;
    uint64_t mLength;
};

} // namespace Quenmar::WrapperLib

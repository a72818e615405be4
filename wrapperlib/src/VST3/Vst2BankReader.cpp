#include "wrapperlib/src/VST3/Vst2BankReader.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr size_t kHeaderWords = 7;   // chunk magic, size, fx magic, version, id, fx version, count
constexpr size_t kFutureBytes = 128; // current program and reserved bytes of a bank
constexpr int32_t kMaxWrapperHeader = 64;

class Cursor
{
public:
    explicit Cursor(std::string_view bytes) : mBytes(bytes) {}

    bool Has(size_t count) const { return mBytes.size() - mAt >= count; }
    bool Skip(size_t count)
    {
        if (!Has(count))
            return false;
        mAt += count;
        return true;
    }
    bool Magic(std::string_view& out)
    {
        if (!Has(4))
            return false;
        out = mBytes.substr(mAt, 4);
        mAt += 4;
        return true;
    }
    bool Int(int32_t& out)
    {
        if (!Has(4))
            return false;
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<uint8_t>(mBytes[mAt + i]);
        out = static_cast<int32_t>(value);
        mAt += 4;
        return true;
    }
    std::string_view Take(size_t count)
    {
        std::string_view out = mBytes.substr(mAt, count);
        mAt += count;
        return out;
    }
    size_t Position() const { return mAt; }

private:
    std::string_view mBytes;
    size_t mAt = 0;
};

bool Fail(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}
} // namespace

bool Vst2BankReader::Read(std::string_view bytes, Bank& bank, std::string* error)
{
    bank = Bank();
    Cursor cursor(bytes);
    std::string_view magic;
    if (!cursor.Magic(magic))
        return false;
    if (magic == "VstW")
    {
        int32_t size = 0;
        if (!cursor.Int(size) || size < 0 || size > kMaxWrapperHeader ||
            !cursor.Skip(static_cast<size_t>(size)))
            return Fail(error, "truncated VST2 wrapper header");
        bank.mWrapperHeader = true;
        if (!cursor.Magic(magic))
            return Fail(error, "VST2 wrapper header without a bank");
    }
    if (magic != "CcnK")
        return bank.mWrapperHeader ? Fail(error, "VST2 wrapper header without a bank") : false;

    int32_t byteSize = 0;
    std::string_view fxMagic;
    int32_t version = 0;
    if (!cursor.Int(byteSize) || !cursor.Magic(fxMagic))
        return Fail(error, "truncated VST2 bank header");
    if (fxMagic != "FBCh" && fxMagic != "FxBk")
        return false; // a program or something else: not a bank
    if (!cursor.Int(version) || !cursor.Int(bank.mFxId) || !cursor.Int(bank.mFxVersion) ||
        !cursor.Int(bank.mProgramCount))
        return Fail(error, "truncated VST2 bank header");
    if (!cursor.Skip(kFutureBytes))
        return Fail(error, "truncated VST2 bank header");
    static_assert(kHeaderWords * 4 + kFutureBytes == 156, "bank header layout");
    if (fxMagic == "FxBk")
        return true; // programs only: no opaque chunk
    int32_t chunkSize = 0;
    if (!cursor.Int(chunkSize) || chunkSize < 0 || !cursor.Has(static_cast<size_t>(chunkSize)))
        return Fail(error, "VST2 bank chunk size beyond the data");
    bank.mOpaque = true;
    bank.mChunk = std::string(cursor.Take(static_cast<size_t>(chunkSize)));
    return true;
}

} // namespace Quenmar::WrapperLib

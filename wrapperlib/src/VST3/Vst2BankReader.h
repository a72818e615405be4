#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar::WrapperLib
{

/// Reads the bank a VST2 host stored for a plug-in (the VST2 SDK's bank
/// format: "CcnK", then "FBCh" for a bank whose content is one opaque chunk
/// or "FxBk" for a bank of programs), optionally behind the VST3 SDK
/// wrapper's "VstW" header. Every length is checked against the bytes there
/// are; numbers are big-endian.
class Vst2BankReader
{
public:
    struct Bank
    {
        /// The opaque chunk (empty for a bank of programs).
        std::string mChunk;
        int32_t mFxId = 0;
        int32_t mFxVersion = 0;
        int32_t mProgramCount = 0;
        bool mWrapperHeader = false;
        bool mOpaque = false;
    };

    /// True when the bytes hold a bank; a truncated or inconsistent bank is
    /// not one (and an error text says why when one was recognised).
    static bool Read(std::string_view bytes, Bank& bank, std::string* error = nullptr);
};

} // namespace Quenmar::WrapperLib

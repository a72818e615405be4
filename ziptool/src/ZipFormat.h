#pragma once

// Constants and small helpers shared by the zip reader and writer.

#include <cstdint>
#include <string>

namespace Quenmar::zip::detail
{

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralRecordSignature = 0x02014b50;
constexpr uint32_t kEndRecordSignature = 0x06054b50;

constexpr uint32_t kLocalHeaderSize = 30;   // fixed part, signature included
constexpr uint32_t kCentralRecordSize = 46; // fixed part, signature included
constexpr uint32_t kEndRecordSize = 22;     // without the archive comment

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kMethodStored = 0;

/// Logs the message in "common" at "error" and throws it as a CException.
[[noreturn]] void Fail(const std::string& message);

} // namespace Quenmar::zip::detail

#pragma once

#include "ZipFile.h"

#include "basictools/tests/ExceptionTestSupport.h"

#include <string>

namespace Quenmar::Testing
{

/// The two-entry archive a.txt ("abc") and b.txt ("hello") with fixed times, written by ZipFile.
zip::ZipFile MakeSmallArchive();
std::string WriteArchive(const zip::ZipFile& archive);

/// Little-endian patching of archive bytes.
void Put16(std::string& bytes, size_t at, uint16_t value);
void Put32(std::string& bytes, size_t at, uint32_t value);

/// The folder of the checked-in fixtures.
std::string FixturePath(const std::string& name);

/// True when a shell command is available.
bool HasCommand(const std::string& name);

} // namespace Quenmar::Testing

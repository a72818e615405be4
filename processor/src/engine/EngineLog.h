#pragma once
// The engine's log: category "dsp" of the library's log. Only threads that
// set the engine up may write (construction, sample-rate set-up, state
// calls); what happens on the audio thread is counted there and written
// later from one of those calls, so the audio thread never formats or locks.

#include <cstdint>
#include <string_view>

namespace Quenmar::Processor::EngineLog
{

/// A processor starts using the library's log (creates it if needed).
void AddUser();
/// A processor stops using it; the last one destroys the library's log
/// instance, never while another processor of the library may still log.
void ReleaseUser();
/// Number of processors of this library that currently use the log.
int UserCount();

void Warning(std::string_view message);
void Error(std::string_view message);
/// "<text><number>" at level error, formatted only when the category passes.
void ErrorWithNumber(std::string_view text, int64_t number);
/// The refusal of a data parameter block of the wrong size.
void ParameterSizeError(int32_t id, uint32_t size);

} // namespace Quenmar::Processor::EngineLog

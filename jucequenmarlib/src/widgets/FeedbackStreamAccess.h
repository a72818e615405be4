#pragma once

#include <cstddef>
#include <optional>

namespace Quenmar
{
class IFeedbackStreamReader;
}

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IParameterController;
}

/// How the stream-fed displays reach the engine's feedback streams, in one
/// place: the stream a stream parameter refers to, and the reads, each under
/// the stream's lock (taken and released here, never two at once).
/// Message thread only.
namespace FeedbackStreamAccess
{

/// The stream the parameter's data refer to: null when the front end
/// unbound it; nothing when the data hold no reference at all (the binding
/// stays as it was).
std::optional<IFeedbackStreamReader*> StreamOf(const DeclarativeUI::IParameterController& parameter);
/// Samples waiting in the stream.
std::size_t Available(IFeedbackStreamReader& stream);
/// Takes up to count samples into out; how many were taken.
std::size_t Read(IFeedbackStreamReader& stream, float* out, std::size_t count);

} // namespace FeedbackStreamAccess

} // namespace Quenmar::JuceQuenmarLib

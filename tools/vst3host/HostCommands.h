#pragma once

#include "HostOptions.h"

#include <ostream>
#include <string>

namespace juce
{
class AudioPluginInstance;
}

namespace Quenmar::Vst3Host
{

/// The two things the tool does. Both need a JUCE message manager on the
/// calling thread, print their report to `out` and throw HostError on failure.

/// Prints every audio module class of the bundle with its parameters.
void RunList(const HostOptions& options, std::ostream& out);

/// Loads the first audio module class, prints its name and parameter count,
/// sets the parameters, plays the notes and writes the WAV file.
void RunRender(const HostOptions& options, std::ostream& out);

/// Opens the plug-in's editor in a window on the X display, takes a
/// screenshot, drags the mouse as asked and prints the parameters that
/// changed; with --save-state, writes the state the drags left. Main (message) thread; needs a display.
void RunEditor(const HostOptions& options, std::ostream& out);
/// Writes the plug-in's state to the file (in the working folder) and says so.
void SaveState(juce::AudioPluginInstance& plugin, const std::string& path, std::ostream& out);
/// Opens the editor in a window that the window manager frames and closes it
/// through the window manager, options.mCloseCycles times; each time the
/// editor must have drawn. Main (message) thread; needs a display and a
/// window manager.
void RunEditorCloseCycles(const HostOptions& options, std::ostream& out);
/// Xlib's thread locks and an error handler, as real hosts' toolkits set
/// them (one that ends the process with --fatal-x-errors); before JUCE starts.
void PrepareEditorHost(const HostOptions& options);
/// From now on the process runs Mesa's software OpenGL (see EditorSession.cpp).
void NoteEditorShown();

} // namespace Quenmar::Vst3Host

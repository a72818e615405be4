#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// How the root view uses an OpenGL context whose renderer rasterises on the
/// CPU (Mesa's llvmpipe, softpipe or swrast, as under Xvfb or on a machine
/// without a GPU driver). Drawn through OpenGL, every frame composites and
/// swaps the whole window, however little changed; JUCE's own software
/// painting redraws only the invalidated rectangles, which is far cheaper
/// there.
enum class SoftwareOpenGLUse
{
    kDraw,         ///< draw through the context all the same
    kPaintInstead, ///< give the context up and paint with JUCE's software renderer
};

/// Whether a GL_RENDERER string names a CPU rasteriser.
bool IsSoftwareOpenGLRenderer(const std::string& renderer);

/// Remembers that this process's OpenGL rasterises on the CPU, once an
/// editor has found it so, and tells whether one has. An editor opened
/// after that paints without making a context at all: each context on such
/// a renderer starts its rasteriser's threads (two per processor with Mesa's
/// llvmpipe), and the allocator keeps an arena of megabytes for each after
/// they end, so a context made only to be given up grew the host by
/// megabytes at every opening of the editor. Message thread.
void NoteSoftwareOpenGLFound();
bool WasSoftwareOpenGLFound();

/// The plug-in editor's choice, from the environment variable
/// TARVEX_EDITOR_OPENGL: "always" keeps a software OpenGL; anything else
/// (or nothing) paints instead.
SoftwareOpenGLUse SoftwareOpenGLUseFromEnvironment();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

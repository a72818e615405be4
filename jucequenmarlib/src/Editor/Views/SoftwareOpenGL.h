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

/// The plug-in editor's choice, from the environment variable
/// TARVEX_EDITOR_OPENGL: "always" keeps a software OpenGL; anything else
/// (or nothing) paints instead.
SoftwareOpenGLUse SoftwareOpenGLUseFromEnvironment();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

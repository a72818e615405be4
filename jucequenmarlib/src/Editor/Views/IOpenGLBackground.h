#pragma once

namespace Quenmar::JuceQuenmarLib
{
struct OpenGLRenderContext;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A renderer that draws the editor's OpenGL background, under every
/// component, on the render thread. While one is set the view repaints
/// continuously.
class IOpenGLBackground
{
public:
    virtual ~IOpenGLBackground() = default;
    virtual void Render(OpenGLRenderContext& context) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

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

/// The root view that draws an OpenGL background: the builder hands it the
/// component the description's "opengl-bg" names (null: none).
class IOpenGLBackgroundHost
{
public:
    virtual ~IOpenGLBackgroundHost() = default;
    virtual void SetOpenGLBackground(IOpenGLBackground* background) = 0;
    virtual IOpenGLBackground* GetOpenGLBackground() const = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

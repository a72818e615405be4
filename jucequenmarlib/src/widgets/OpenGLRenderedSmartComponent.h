#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"
#include "graphics/OpenGL/ComponentTextureCache.h"

namespace Quenmar::JuceQuenmarLib
{

/// A widget whose whole painting (its own and its ordinary descendants') is
/// cached in an OpenGL texture and drawn in the view's OpenGL pass instead of
/// JUCE's software path. Without an OpenGL context it paints like any smart
/// component.
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent
{
public:
    /// The cache: repaints only the rectangles invalidated since the last frame.
    class CachedTexture : public ComponentTextureCache
    {
    public:
        explicit CachedTexture(OpenGLRenderedSmartComponent& owner)
            : ComponentTextureCache(owner), mOwner(&owner)
        {
        }
        OpenGLRenderedSmartComponent* GetOwnerComponent() const { return mOwner; }

    private:
        OpenGLRenderedSmartComponent* mOwner;
    };

    explicit OpenGLRenderedSmartComponent(const std::string& name);
    ~OpenGLRenderedSmartComponent() override;

    /// Installs the cache as JUCE's cached image (the previous one is deleted).
    void SetCachedTexture(CachedTexture* texture);
    CachedTexture* GetCachedTexture() const { return mCachedTexture; }

    void OnOpenGLContextCreated() override;
    void OnOpenGLContextClosing() override;
    /// The component never marks the render context as drawing directly.
    void RegisterOpenGLRendering() override {}
    void LayoutChildren() override;
    bool HasOpenGLContent() const override { return false; }
    void RenderInOpenGL() override { RenderOpenGL(); }

    /// Draws the cached texture over the component's rectangle, between the
    /// two hooks. Without the texture shader the texture is drawn with the
    /// fixed-function pipeline, which gives the same plain software look.
    void RenderOpenGL();
    virtual void RenderOpenGLOverTexture() {}
    virtual void RenderOpenGLUnderTexture() {}

private:
    void RunHook(void (OpenGLRenderedSmartComponent::*hook)());

    CachedTexture* mCachedTexture = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib

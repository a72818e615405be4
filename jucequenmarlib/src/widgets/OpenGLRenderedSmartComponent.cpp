#include "widgets/OpenGLRenderedSmartComponent.h"

#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name)
{
    mIsOpenGLRendered = true;
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent() = default;

void OpenGLRenderedSmartComponent::SetCachedTexture(CachedTexture* texture)
{
    if (getCachedComponentImage() != texture)
    {
        setCachedComponentImage(texture);
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            repaint();
    }
    mCachedTexture = dynamic_cast<CachedTexture*>(getCachedComponentImage());
}

void OpenGLRenderedSmartComponent::OnOpenGLContextCreated()
{
    SmartComponent::OnOpenGLContextCreated();
    SetCachedTexture(new CachedTexture(*this));
}

void OpenGLRenderedSmartComponent::OnOpenGLContextClosing()
{
    if (mCachedTexture != nullptr)
        mCachedTexture->releaseResources();
    SetCachedTexture(nullptr);
    SmartComponent::OnOpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mCachedTexture != nullptr)
        mCachedTexture->invalidateAll();
}

void OpenGLRenderedSmartComponent::RunHook(void (OpenGLRenderedSmartComponent::*hook)())
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    (this->*hook)();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    if (mCachedTexture == nullptr)
        return;
    RunHook(&OpenGLRenderedSmartComponent::RenderOpenGLUnderTexture);
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    OpenGLRenderContext* context = FindRenderContext();
    const int textureId = mCachedTexture->Render(GetRenderScale());
    if (context != nullptr)
        context->mCurrentShader.clear(); // painting the texture may have changed the program
    if (textureId >= 0)
    {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        bool shader = false;
        if (context != nullptr)
        {
            if (context->HasClip())
                context->ApplyClip();
            shader = context->SetShader(OpenGLRenderContext::kTextureShader);
            if (juce::OpenGLShaderProgram* program = shader ? context->GetCurrentProgram() : nullptr)
                program->setUniform("texture0", 0);
        }
        // The texture holds premultiplied colour. The shader takes it as it
        // is; the fixed-function fallback multiplies by the current colour,
        // which must then be opaque white.
        glColor4f(1.0f, 1.0f, 1.0f, shader ? 0.0f : 1.0f);
        IFilterScreen::DrawTextureGL(static_cast<unsigned>(textureId), getWidth(), getHeight(), false, false);
        if (context != nullptr)
            context->SetShader(OpenGLRenderContext::kDefaultShader);
    }
    glPopAttrib();
    RunHook(&OpenGLRenderedSmartComponent::RenderOpenGLOverTexture);
}

} // namespace Quenmar::JuceQuenmarLib

#include "widgets/BlurableComponent.h"

#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

void SetBlurUniforms(OpenGLRenderContext& context, const char* extentName, int extent, float blurSize)
{
    juce::OpenGLShaderProgram* program = context.GetCurrentProgram();
    if (program == nullptr)
        return;
    program->setUniform(extentName, static_cast<GLfloat>(extent));
    program->setUniform("texture0", 0);
    program->setUniform("blurSize", static_cast<GLfloat>(blurSize));
    program->setUniform("bloom", static_cast<GLfloat>(BlurableComponent::kBloom));
}

/// Draws a premultiplied texture over the whole component rectangle.
void DrawWholeTexture(unsigned texture, int width, int height)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    IFilterScreen::DrawTextureGL(texture, width, height, false, false);
}

} // namespace

BlurableComponent::BlurableComponent(const std::string& name) : SmartComponent(name)
{
    // The blurred picture is drawn in the OpenGL pass, whatever the children are.
    mIsOpenGLRendered = true;
}

BlurableComponent::~BlurableComponent()
{
    mBlurSnapshot = {};
    // GL objects can only go while a context is current (the closing hook
    // released them otherwise).
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        ReleaseGLObjects();
}

void BlurableComponent::BeginBlur()
{
    // A blur in progress keeps its picture: its children are hidden by now.
    if (mBlurBegun)
        return;
    mBlurBegun = true;
    mTextureLoaded = false;
    mSnapshotRequested = true;
    getInterceptsMouseClicks(mSavedInterceptsClicks, mSavedAllowsChildClicks);
    setInterceptsMouseClicks(false, false);
    RepaintRenderCache();
}

void BlurableComponent::SetBlur(int direction, float size)
{
    const bool changed = direction != mDirection || size != mBlurSize;
    mDirection = direction;
    mBlurSize = size;
    if (changed)
        RepaintRenderCache();
}

void BlurableComponent::EndBlur()
{
    if (!mBlurBegun)
        return;
    mBlurBegun = false;
    mSnapshotRequested = false;
    setInterceptsMouseClicks(mSavedInterceptsClicks, mSavedAllowsChildClicks);
    ShowHiddenSmartChildren();
    mDirection = kNone;
    RepaintRenderCache();
}

void BlurableComponent::HideSmartChildren()
{
    // Only the children shown now come back at the end: one that was hidden
    // on purpose stays hidden.
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        if (SmartComponent* child = GetSmartChildAt(i); child != nullptr && child->isVisible())
        {
            mHiddenChildren.emplace_back(child);
            child->setVisible(false);
        }
}

void BlurableComponent::ShowHiddenSmartChildren()
{
    for (auto& child : mHiddenChildren)
        if (child != nullptr)
            child->setVisible(true);
    mHiddenChildren.clear();
}

void BlurableComponent::RefreshRenderCache()
{
    if (!mSnapshotRequested)
        return;
    mBlurSnapshot = getWidth() > 0 && getHeight() > 0 ? createComponentSnapshot(getLocalBounds(), true, 1.0f)
                                                      : juce::Image();
    mSnapshotRequested = false;
    HideSmartChildren();
}

void BlurableComponent::RenderInOpenGL()
{
    RefreshRenderCache();
    OpenGLRenderContext* context = FindRenderContext();
    if (mSnapshotRequested || context == nullptr || mDirection == kNone || !mBlurSnapshot.isValid())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (!mTextureLoaded)
    {
        mSnapshotTexture.loadImage(mBlurSnapshot);
        mTextureLoaded = true;
    }
    unsigned source = mSnapshotTexture.getTextureID();
    const char* finalShader = mDirection == kHorizontal ? kBlurXShader : kBlurYShader;
    if (mDirection == kBoth)
    {
        if (!RenderFirstPass(*context, width, height))
            return;
        source = mPassTexture;
    }
    if (!context->SetShader(finalShader))
        return;
    const bool horizontal = mDirection == kHorizontal;
    SetBlurUniforms(*context, horizontal ? "width" : "height", horizontal ? width : height,
                    FinalPassBlurSize(mBlurSize));
    glActiveTexture(GL_TEXTURE0);
    DrawWholeTexture(source, width, height);
    context->SetShader(OpenGLRenderContext::kTextureShader);
}

bool BlurableComponent::RenderFirstPass(OpenGLRenderContext& context, int width, int height)
{
    if (!context.SetShader(kBlurXShader))
        return false;
    SetBlurUniforms(context, "width", width, FirstPassBlurSize(mBlurSize));
    glActiveTexture(GL_TEXTURE0);
    if (mPassFrameBuffer == 0)
    {
        glGenTextures(1, &mPassTexture);
        glGenFramebuffers(1, &mPassFrameBuffer);
    }
    // The view may draw into a frame buffer of its own: come back to that one.
    GLint previousFrameBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mPassFrameBuffer);
    glBindTexture(GL_TEXTURE_2D, mPassTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mPassTexture, 0);

    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    IFilterScreen::DrawTextureGL(mSnapshotTexture.getTextureID(), width, height, false, false);
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFrameBuffer));
    return true;
}

void BlurableComponent::ReleaseGLObjects()
{
    mSnapshotTexture.release();
    mTextureLoaded = false;
    if (mPassFrameBuffer != 0)
    {
        glDeleteFramebuffers(1, &mPassFrameBuffer);
        glDeleteTextures(1, &mPassTexture);
        mPassFrameBuffer = 0;
        mPassTexture = 0;
    }
}

void BlurableComponent::OnOpenGLContextClosing()
{
    ReleaseGLObjects();
    SmartComponent::OnOpenGLContextClosing();
}

} // namespace Quenmar::JuceQuenmarLib

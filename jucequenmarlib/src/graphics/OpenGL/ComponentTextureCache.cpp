#include "graphics/OpenGL/ComponentTextureCache.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

ComponentTextureCache::ComponentTextureCache(juce::Component& owner, Painter painter)
    : mOwner(owner), mPainter(std::move(painter))
{
}

ComponentTextureCache::~ComponentTextureCache() = default;

bool ComponentTextureCache::invalidateAll()
{
    mInvalidArea.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mInvalidArea.add(mOwner.getLocalBounds());
    return true;
}

bool ComponentTextureCache::invalidate(const juce::Rectangle<int>& area)
{
    mInvalidArea.add(area);
    return true;
}

void ComponentTextureCache::releaseResources()
{
    if (mFrameBuffer != nullptr && juce::OpenGLContext::getCurrentContext() != nullptr)
    {
        mFrameBuffer->release();
        mFrameBuffer.reset();
    }
}

bool ComponentTextureCache::EnsureFrameBuffer(float scale, juce::OpenGLContext& context)
{
    if (mFrameBuffer == nullptr)
        mFrameBuffer = std::make_unique<juce::OpenGLFrameBuffer>();
    const int width = static_cast<int>(scale * static_cast<float>(mOwner.getWidth()));
    const int height = static_cast<int>(scale * static_cast<float>(mOwner.getHeight()));
    if (mFrameBuffer->isValid() && mFrameBuffer->getWidth() == width && mFrameBuffer->getHeight() == height)
        return true;
    mFrameBuffer->release();
    if (width <= 0 || height <= 0 || !mFrameBuffer->initialise(context, width, height))
    {
        mFrameBuffer->release();
        return false;
    }
    invalidateAll();
    return true;
}

int ComponentTextureCache::Render(float scale)
{
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    if (context == nullptr || !EnsureFrameBuffer(scale, *context))
        return -1;
    if (!mInvalidArea.isEmpty())
    {
        juce::RectangleList<int> pixels;
        for (const juce::Rectangle<int>& area : mInvalidArea)
            pixels.addWithoutMerging(area.toFloat()
                                         .transformedBy(juce::AffineTransform::scale(scale))
                                         .getSmallestIntegerContainer());
        const int bufferHeight = mFrameBuffer->getHeight();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glEnable(GL_SCISSOR_TEST);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer->getFrameBufferID());
        for (const juce::Rectangle<int>& area : pixels)
        {
            glScissor(area.getX(), bufferHeight - area.getY() - area.getHeight(), area.getWidth(),
                      area.getHeight());
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        {
            std::unique_ptr<juce::LowLevelGraphicsContext> low(juce::createOpenGLGraphicsContext(
                *context, mFrameBuffer->getFrameBufferID(), mFrameBuffer->getWidth(), bufferHeight));
            juce::Graphics g(*low);
            g.reduceClipRegion(pixels);
            g.addTransform(juce::AffineTransform::scale(scale));
            if (mPainter)
                mPainter(g);
            else
                mOwner.paintEntireComponent(g, false);
        }
        // JUCE's renderer leaves its own program and buffers bound; the
        // legacy drawing that follows needs neither.
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0);
        mInvalidArea.clear();
    }
    return static_cast<int>(mFrameBuffer->getTextureID());
}

} // namespace Quenmar::JuceQuenmarLib

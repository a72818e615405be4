#include "widgets/scopes/GLAnimatedImage.h"

#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kMaxLoadFactor = 1.0f;
}

GLAnimatedImage::GLAnimatedImage(const std::string& name) : SmartComponent(name)
{
    mIsOpenGLRendered = true;
    mTextures.max_load_factor(kMaxLoadFactor);
}

GLAnimatedImage::~GLAnimatedImage() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> GLAnimatedImage::Create(const rapidxml::xml_node<>& /*node*/,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared&)
{
    return std::make_unique<GLAnimatedImage>(name);
}

void GLAnimatedImage::SetCachedImage(const juce::Image& image)
{
    {
        const std::lock_guard<std::mutex> lock(mStateLock);
        if (image.getPixelData() == mImage.getPixelData())
            return;
        mImage = image;
    }
    RepaintRenderCache();
}

void GLAnimatedImage::LayoutChildren()
{
    const std::lock_guard<std::mutex> lock(mStateLock);
    mTexturesDirty = true;
    mWidth = getWidth();
    mHeight = getHeight();
}

void GLAnimatedImage::OnOpenGLContextClosing()
{
    mTextures.clear();
}

void GLAnimatedImage::RenderInOpenGL()
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    juce::Image image;
    bool dirty = false;
    int width = 0;
    int height = 0;
    {
        const std::lock_guard<std::mutex> lock(mStateLock);
        image = mImage;
        dirty = mTexturesDirty;
        mTexturesDirty = false;
        width = mWidth;
        height = mHeight;
    }
    if (!image.isValid())
        return;
    if (dirty)
        mTextures.clear();
    auto found = mTextures.find(image.getPixelData());
    if (found == mTextures.end())
    {
        Texture texture{image, std::make_unique<juce::OpenGLTexture>()};
        texture.mTexture->loadImage(image);
        found = mTextures.emplace(image.getPixelData(), std::move(texture)).first;
    }
    const unsigned id = found->second.mTexture->getTextureID();
    if (id == 0)
        return;
    juce::gl::glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    IFilterScreen::DrawTextureGL(id, width, height, false, false);
}

} // namespace Quenmar::JuceQuenmarLib

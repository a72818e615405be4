#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <juce_opengl/juce_opengl.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows the image last given to it as an OpenGL texture ("glanimatedimage"),
/// one texture per distinct image, so that an animation cycling through a
/// fixed set of frames uploads each frame once. The image and the size are
/// handed to the OpenGL pass under a lock; the textures belong to the pass.
class GLAnimatedImage : public DeclarativeUI::SmartComponent
{
public:
    explicit GLAnimatedImage(const std::string& name);
    ~GLAnimatedImage() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Message thread: the frame to show. The frames an animation action
    /// shows become the texture's frames (the software image would be
    /// covered by the OpenGL pass anyway).
    void SetCachedImage(const juce::Image& image) override;
    void LayoutChildren() override;
    void OnOpenGLContextClosing() override;
    void RenderInOpenGL() override;

private:
    struct Texture
    {
        /// Holds the pixel data, so its address is never reused while it keys the map.
        juce::Image mImage;
        std::unique_ptr<juce::OpenGLTexture> mTexture;
    };

    std::mutex mStateLock;
    juce::Image mImage;
    bool mTexturesDirty = false;
    int mWidth = 0;
    int mHeight = 0;
    std::unordered_map<const juce::ImagePixelData*, Texture> mTextures;
};

} // namespace Quenmar::JuceQuenmarLib

#include "graphics/OpenGL/OpenGLRenderContext.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kVertexFile = "vertex.glsl";
constexpr const char* kFragmentFile = "fragment.glsl";
constexpr const char* kVersionDirective = "#version";

/// The file's lines joined with "\n"; nullopt when it cannot be read.
std::optional<std::string> ReadShaderText(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::string text;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line;
        text += '\n';
    }
    return text;
}

/// A shader that names its language version is compiled as written: the
/// drawing helpers feed the legacy matrix stack and vertex calls, which only
/// the compatibility language sees, and JUCE's translation would put a core
/// version line in front. Others get JUCE's translation for GLSL 3.
juce::String PrepareShader(const std::string& text, bool vertex)
{
    const juce::String code(text);
    if (code.trimStart().startsWith(kVersionDirective))
        return code;
    return vertex ? juce::OpenGLHelpers::translateVertexShaderToV3(code)
                  : juce::OpenGLHelpers::translateFragmentShaderToV3(code);
}

} // namespace

std::string ShaderFilePath(const std::string& name, const std::string& file)
{
    const std::string relative = "shaders/" + name + "/" + file;
    std::string folder;
    if (!Resources::GetInstance().FindFile(relative, folder, false))
        return relative;
    return folder + relative;
}

void OpenGLRenderContext::UpdateBackingImage()
{
    if (!mUsed)
    {
        mBackingGraphics.reset();
        mBackingImage = {};
        return;
    }
    if (mRoot == nullptr || mRoot->getWidth() <= 0 || mRoot->getHeight() <= 0)
        return;
    const juce::Rectangle<int> needed = mRoot->getLocalBounds()
                                            .toFloat()
                                            .transformedBy(juce::AffineTransform::scale(mBackingScale))
                                            .getSmallestIntegerContainer();
    if (mBackingImage.isValid() && mBackingImage.getWidth() >= needed.getWidth() &&
        mBackingImage.getHeight() >= needed.getHeight())
        return;
    mBackingGraphics.reset();
    mBackingImage = juce::Image(juce::Image::ARGB, needed.getWidth(), needed.getHeight(), true);
    mBackingGraphics = mBackingImage.createLowLevelContext();
}

bool OpenGLRenderContext::SetShader(const std::string& name)
{
    using namespace juce::gl;
    if (name.empty() || name == mCurrentShader)
        return name.empty() || name == kDefaultShader || GetCurrentProgram() != nullptr;
    if (name == kDefaultShader)
    {
        glUseProgram(0);
        mCurrentShader = name;
        return true;
    }
    if (mFailedShaders.count(name) != 0 || mContext == nullptr)
        return false;
    auto found = mShaderPrograms.find(name);
    if (found == mShaderPrograms.end())
    {
        auto program = std::make_unique<juce::OpenGLShaderProgram>(*mContext);
        const std::string vertexPath = ShaderFilePath(name, kVertexFile);
        const std::string fragmentPath = ShaderFilePath(name, kFragmentFile);
        const std::optional<std::string> vertex = ReadShaderText(vertexPath);
        const std::optional<std::string> fragment = ReadShaderText(fragmentPath);
        std::string failure;
        if (!vertex)
            failure = "file " + vertexPath + " not found";
        else if (!fragment)
            failure = "file " + fragmentPath + " not found";
        else if (!program->addVertexShader(PrepareShader(*vertex, true)) ||
                 !program->addFragmentShader(PrepareShader(*fragment, false)) || !program->link())
            failure = program->getLastError().toStdString();
        if (!failure.empty())
        {
            mFailedShaders.insert(name);
            QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Shader ", name,
                        " unavailable, drawing without it: ", failure);
            return false;
        }
        found = mShaderPrograms.emplace(name, std::move(program)).first;
    }
    found->second->use();
    mCurrentShader = name;
    return true;
}

juce::OpenGLShaderProgram* OpenGLRenderContext::GetCurrentProgram() const
{
    const auto found = mShaderPrograms.find(mCurrentShader);
    return found == mShaderPrograms.end() ? nullptr : found->second.get();
}

void OpenGLRenderContext::ReleaseShaders()
{
    for (auto& entry : mShaderPrograms)
        entry.second->release();
    mShaderPrograms.clear();
    mFailedShaders.clear();
    mCurrentShader.clear();
}

void OpenGLRenderContext::PushClip(juce::Rectangle<int>& rect)
{
    rect = rect.toFloat()
               .transformedBy(juce::AffineTransform::scale(mBackingScale))
               .getSmallestIntegerContainer();
    mViewportStack.push_back(rect);
    if (mClipStack.empty())
    {
        mClipStack.push_back(rect);
        return;
    }
    const juce::Rectangle<int> top = mClipStack.back();
    mClipStack.push_back(top.intersects(rect) ? top.getIntersection(rect) : juce::Rectangle<int>());
}

void OpenGLRenderContext::ApplyClip() const
{
    using namespace juce::gl;
    if (!HasClip())
        return;
    const juce::Rectangle<int> clip = mClipStack.back();
    const juce::Rectangle<int> viewport = mViewportStack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

juce::Rectangle<int> OpenGLRenderContext::NarrowTopClip(juce::Rectangle<int> area)
{
    if (mClipStack.empty())
        return {};
    const juce::Rectangle<int> before = mClipStack.back();
    const juce::Rectangle<int> scaled = area.toFloat()
                                            .transformedBy(juce::AffineTransform::scale(mBackingScale))
                                            .getSmallestIntegerContainer();
    mClipStack.back() = before.intersects(scaled) ? before.getIntersection(scaled) : juce::Rectangle<int>();
    ApplyClip();
    return before;
}

void OpenGLRenderContext::RestoreTopClip(juce::Rectangle<int> clip)
{
    if (mClipStack.empty())
        return;
    mClipStack.back() = clip;
    ApplyClip();
}

void OpenGLRenderContext::PopClip()
{
    if (!mClipStack.empty())
        mClipStack.pop_back();
    if (!mViewportStack.empty())
        mViewportStack.pop_back();
}

void OpenGLRenderContext::ReadBackIntoBackingImage()
{
    using namespace juce::gl;
    if (!mBackingImage.isValid())
        return;
    const juce::Image::BitmapData pixels(mBackingImage, juce::Image::BitmapData::writeOnly);
    // Rows without padding: the image's rows are exactly width * 4 bytes long.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
    glReadPixels(0, 0, mBackingImage.getWidth(), mBackingImage.getHeight(), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

} // namespace Quenmar::JuceQuenmarLib

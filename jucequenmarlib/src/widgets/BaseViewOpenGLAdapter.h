#pragma once

#include <atomic>
#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The holder of one processor slot's view in the editor. The slot's view
/// is built after the editor's OpenGL context exists, so it would never hear
/// that the context was created: the first OpenGL frame that reaches the
/// holder announces it to the view once. Runs in the OpenGL pass.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& name);

    void RenderInOpenGL() override;
    void OnOpenGLContextCreated() override;
    void OnOpenGLContextClosing() override;

private:
    // Touched by the OpenGL pass and by the context's closing hook.
    std::atomic<bool> mContextAnnounced{false};
};

} // namespace Quenmar::JuceQuenmarLib

#include "widgets/BaseViewOpenGLAdapter.h"

namespace Quenmar::JuceQuenmarLib
{

BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& name) : SmartComponent(name)
{
    mIsOpenGLRendered = true;
}

void BaseViewOpenGLAdapter::RenderInOpenGL()
{
    if (!mContextAnnounced)
        OnOpenGLContextCreated();
}

void BaseViewOpenGLAdapter::OnOpenGLContextCreated()
{
    mContextAnnounced = true;
    SmartComponent::OnOpenGLContextCreated();
}

void BaseViewOpenGLAdapter::OnOpenGLContextClosing()
{
    // A context made later is new to the slot's view again.
    mContextAnnounced = false;
    SmartComponent::OnOpenGLContextClosing();
}

} // namespace Quenmar::JuceQuenmarLib

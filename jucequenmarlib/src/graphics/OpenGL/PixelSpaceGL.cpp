#include "graphics/OpenGL/PixelSpaceGL.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

PixelSpaceGL::PixelSpaceGL(float width, float height, unsigned int extraState, YAxis y)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | extraState);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (y == YAxis::kUp)
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    else
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

PixelSpaceGL::~PixelSpaceGL()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

} // namespace Quenmar::JuceQuenmarLib

// The OpenGL pass over the smart component tree, render-context links and
// frozen snapshots.

#include "DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "DeclarativeCore/IOpenGLBackground.h"
#include "DeclarativeCore/ShownOnScreen.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

using namespace juce::gl;

namespace
{

bool IsIdentity(const juce::AffineTransform& t)
{
    return t.isIdentity();
}

/// Blending of the pass: straight alpha for colour, accumulated coverage for alpha.
void EnablePassBlending()
{
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}

template <class F> void ForEachVisibleSmartChild(juce::Component& component, F&& f)
{
    for (juce::Component* child : component.getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && smart->isVisible())
            f(*smart);
}

/// Whether the component hides what lies behind it: its background fills it with an opaque colour.
bool HidesWhatIsBehind(juce::Component& component)
{
    if (component.isOpaque())
        return true;
    auto* smart = dynamic_cast<SmartComponent*>(&component);
    return smart != nullptr && smart->GetCurrentDrawable().GetBackground().GetColour().isOpaque();
}

/// The parts of the area (in the root's coordinates) that the component, or
/// its descendants within it, hide when they are painted over it.
void AddCovers(juce::Component& front, const juce::Component& root, juce::Rectangle<int> area,
               juce::RectangleList<int>& covers)
{
    if (!front.isVisible())
        return;
    const juce::Rectangle<int> bounds = root.getLocalArea(&front, front.getLocalBounds());
    const juce::Rectangle<int> within = bounds.getIntersection(area);
    if (within.isEmpty())
        return;
    if (HidesWhatIsBehind(front))
    {
        covers.add(within);
        return;
    }
    for (juce::Component* child : front.getChildren())
        AddCovers(*child, root, within, covers);
}

/// The parts of the area that the components painted after the component
/// (the later children of it and of each of its ancestors) hide: the 2D
/// pass paints them over it, but the OpenGL pass runs after the 2D pass.
juce::RectangleList<int> CoversInFront(juce::Component& component, const juce::Component& root,
                                       juce::Rectangle<int> area)
{
    juce::RectangleList<int> covers;
    for (juce::Component* c = &component; c != &root && c->getParentComponent() != nullptr;
         c = c->getParentComponent())
    {
        juce::Component& parent = *c->getParentComponent();
        for (int i = parent.getIndexOfChildComponent(c) + 1; i < parent.getNumChildComponents(); ++i)
            AddCovers(*parent.getChildComponent(i), root, area, covers);
    }
    return covers;
}

} // namespace

void SmartComponent::CopyEffectsFrom(const SmartComponent& source)
{
    if (source.mEffects != nullptr)
        ComponentFXStack::CopyTo(*source.mEffects, *this, GetMainDrawable(), mEffects);
}

OpenGLRenderContext* SmartComponent::FindRenderContext() const
{
    for (const SmartComponent* component = this; component != nullptr;
         component = component->FindSmartAncestor())
        if (component->mRenderContext != nullptr)
            return component->mRenderContext;
    return nullptr;
}

void SmartComponent::AttachRenderContext()
{
    const SmartComponent* ancestor = FindSmartAncestor();
    if (ancestor == nullptr)
        return;
    mRenderContext = ancestor->FindRenderContext();
    UpdateRenderContextUsage();
}

void SmartComponent::UpdateRenderContextUsage()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context != nullptr && IsOpenGLRendered())
        context->mUsed = true;
}

void SmartComponent::OnOpenGLContextCreated()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OnOpenGLContextCreated();
}

void SmartComponent::OnOpenGLContextClosing()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OnOpenGLContextClosing();
}

void SmartComponent::RepaintRenderCache()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context != nullptr && context->mContext != nullptr && IsShownOnScreen(*this))
        context->mContext->triggerRepaint();
}

void SmartComponent::RenderOpenGLChild(SmartComponent& child, juce::Rectangle<int> boundsHere,
                                       juce::Point<int> offset)
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    if (context->mRoot == nullptr)
    {
        child.RenderOpenGLTree(offset + boundsHere.getPosition());
        return;
    }
    const int rootHeight = context->mRoot->getHeight();
    const juce::AffineTransform childTransform = child.getTransform();
    juce::Rectangle<float> bounds = boundsHere.toFloat();
    if (!IsIdentity(childTransform))
        bounds = bounds.transformedBy(childTransform);
    bounds = bounds.transformedBy(context->mTransform);
    const int x = juce::roundToInt(bounds.getX());
    const int y = juce::roundToInt(bounds.getY());
    const int w = juce::roundToInt(bounds.getWidth());
    const int h = juce::roundToInt(bounds.getHeight());
    const juce::Point<int> childOffset(offset.x + x, offset.y + y);
    juce::Rectangle<int> clip(offset.x + x, rootHeight - (offset.y + y) - h, w, h);
    context->PushClip(clip);
    juce::AffineTransform t = childTransform;
    const bool transformed = !IsIdentity(t);
    const bool rotated = transformed && child.GetRotation() != 0.0f;
    if (transformed)
    {
        if (!rotated)
        {
            t.mat02 = 0.0f;
            t.mat12 = 0.0f;
        }
        else
        {
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glTranslatef(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 0.0f);
            glRotatef(-child.GetRotation(), 0.0f, 0.0f, 1.0f);
            glTranslatef(t.getTranslationX() - static_cast<float>(w) / 2.0f,
                         t.getTranslationY() - static_cast<float>(h) / 2.0f, 0.0f);
        }
        context->ApplyTransform(t);
    }
    const juce::Rectangle<int> top = context->TopClip();
    if (top.getWidth() > 0 && top.getHeight() > 0)
    {
        if (child.IsOpenGLRendered())
        {
            context->ApplyClip();
            glEnable(GL_LINE_SMOOTH);
            glMatrixMode(GL_PROJECTION);
            EnablePassBlending();
            glLoadIdentity();
            RenderUncoveredParts(child, childOffset, {childOffset.x, childOffset.y, w, h});
        }
        else
            child.RenderOpenGLTree(childOffset);
    }
    if (transformed)
    {
        if (rotated)
        {
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
        context->ApplyTransform(t.inverted());
    }
    context->PopClip();
    if (child.IsOpenGLRendered())
        context->ApplyClip();
}

void SmartComponent::RenderUncoveredParts(SmartComponent& child, juce::Point<int> childOffset,
                                          juce::Rectangle<int> area)
{
    OpenGLRenderContext* context = FindRenderContext();
    const juce::RectangleList<int> covers = CoversInFront(child, *context->mRoot, area);
    if (covers.isEmpty())
    {
        child.RenderOpenGLTree(childOffset);
        return;
    }
    juce::RectangleList<int> uncovered(area);
    uncovered.subtract(covers);
    const int rootHeight = context->mRoot->getHeight();
    for (const juce::Rectangle<int>& part : uncovered)
    {
        const juce::Rectangle<int> clip = context->NarrowTopClip(
            {part.getX(), rootHeight - part.getBottom(), part.getWidth(), part.getHeight()});
        child.RenderOpenGLTree(childOffset);
        context->RestoreTopClip(clip);
    }
}

void SmartComponent::RenderOpenGLTree(juce::Point<int> offset)
{
    const SmartComponent* ancestor = FindSmartAncestor();
    mAncestorFrozen = ancestor != nullptr && ancestor->IsFrozen();
    OpenGLRenderContext* context = FindRenderContext();
    if (mFrozen || mAncestorFrozen || context == nullptr)
        return;
    if (IsOpenGLRendered())
        RenderInOpenGL();
    ForEachVisibleSmartChild(*this, [&](SmartComponent& child)
                             { RenderOpenGLChild(child, child.getBounds(), offset); });
    if (context->mRoot == nullptr)
        return;
    if (mOpenGLOverlayColour.getAlpha() != 0)
    {
        context->ApplyClip();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, getWidth(), 0.0, getHeight(), -1.0, 1.0);
        EnablePassBlending();
        const juce::Colour c = mOpenGLOverlayColour;
        glColor4f(c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f, c.getAlpha() / 255.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, static_cast<float>(getHeight()));
        glVertex2f(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
        glVertex2f(static_cast<float>(getWidth()), 0.0f);
        glEnd();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
    }
}

bool SmartComponent::IsFrozen() const
{
    if (mFrozen)
        return true;
    const SmartComponent* ancestor = FindSmartAncestor();
    return ancestor != nullptr && ancestor->IsFrozen();
}

void SmartComponent::SetFrozen(bool frozen, bool withNewSnapshot)
{
    mFrozen = frozen;
    mSnapshotPending = frozen && withNewSnapshot;
    if (!frozen)
        mSnapshot = {};
    repaint();
}

void SmartComponent::UpdateSnapshots()
{
    if (mFrozen && mSnapshotPending)
    {
        mFrozen = false;
        mSnapshot = CaptureSnapshot();
        mFrozen = true;
        mSnapshotPending = false;
        repaint();
        return;
    }
    if (mFrozen)
        return;
    ForEachVisibleSmartChild(*this, [](SmartComponent& child) { child.UpdateSnapshots(); });
}

bool SmartComponent::PaintFrozen(juce::Graphics& g)
{
    if (mFrozen)
    {
        if (mSnapshot.isValid())
            g.drawImage(mSnapshot, getLocalBounds().toFloat());
        return true;
    }
    const SmartComponent* ancestor = FindSmartAncestor();
    return ancestor != nullptr && ancestor->IsFrozen();
}

namespace
{

/// Draws into a cleared frame buffer of the size and reads it back as an
/// image (render thread); null when no frame buffer can be made.
template <class Draw>
juce::Image RenderToImage(OpenGLRenderContext& context, int width, int height, Draw&& draw)
{
    if (context.mContext == nullptr || width <= 0 || height <= 0)
        return {};
    juce::OpenGLFrameBuffer buffer;
    if (!buffer.initialise(*context.mContext, width, height))
        return {};
    juce::Image image(juce::Image::ARGB, width, height, true);
    buffer.makeCurrentRenderingTarget();
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    EnablePassBlending();
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        std::vector<juce::uint8> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // OpenGL's rows run bottom-up.
        for (int row = 0; row < height; ++row)
            std::memcpy(pixels.getLinePointer(height - 1 - row),
                        rows.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4,
                        static_cast<std::size_t>(width) * 4);
    }
    buffer.releaseAsRenderingTarget();
    buffer.release();
    return image;
}

} // namespace

juce::Image SmartComponent::RenderOpenGLLayer(int width, int height)
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return {};
    return RenderToImage(*context, width, height,
                         [&]
                         {
                             // The walk places children against the root's height: put this component
                             // at the bottom-left of a root-sized space so it lands at (0, 0).
                             const int rootHeight =
                                 context->mRoot != nullptr ? context->mRoot->getHeight() : height;
                             juce::Rectangle<int> whole(0, 0, width, height);
                             const juce::AffineTransform savedTransform = context->mTransform;
                             const float savedScale = context->mBackingScale;
                             context->mTransform = juce::AffineTransform();
                             context->mBackingScale = 1.0f;
                             context->PushClip(whole);
                             context->ApplyClip();
                             // The capture sees the live component, as the software snapshot did.
                             const bool frozen = mFrozen;
                             mFrozen = false;
                             RenderOpenGLTree({0, std::max(0, rootHeight - height)});
                             mFrozen = frozen;
                             context->PopClip();
                             context->mTransform = savedTransform;
                             context->mBackingScale = savedScale;
                         });
}

juce::Image SmartComponent::RenderOpenGLBackdrop(int width, int height, IOpenGLBackground& background)
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return {};
    return RenderToImage(*context, width, height,
                         [&]
                         {
                             // As in a frame: the whole image, no scissor, no transforms.
                             glDisable(GL_SCISSOR_TEST);
                             glMatrixMode(GL_MODELVIEW);
                             glLoadIdentity();
                             glMatrixMode(GL_PROJECTION);
                             glLoadIdentity();
                             background.Render(*context);
                         });
}

juce::Image SmartComponent::CaptureSnapshot()
{
    if (!isShowing() || getWidth() <= 0 || getHeight() <= 0)
        return {};
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    if (display == nullptr)
        return {};
    const float scale = static_cast<float>(display->scale);
    OpenGLRenderContext* context = FindRenderContext();
    const bool withOpenGL = context != nullptr && context->mContext != nullptr && HasOpenGLContent() &&
                            context->mContext->isAttached();
    // The root view's OpenGL background lies under everything it paints; a
    // frozen root no longer draws it, so its snapshot has to carry it.
    IOpenGLBackground* background = nullptr;
    if (const auto* host = dynamic_cast<const IOpenGLBackgroundHost*>(this);
        withOpenGL && host != nullptr && context->mRoot == this)
        background = host->GetOpenGLBackground();
    juce::Image snapshot;
    if (background != nullptr)
    {
        // With transparency even for an opaque root, so the background shows
        // where the root lets it show live.
        snapshot = juce::Image(juce::Image::ARGB, std::max(1, juce::roundToInt(scale * getWidth())),
                               std::max(1, juce::roundToInt(scale * getHeight())), true);
        juce::Graphics g(snapshot);
        g.addTransform(juce::AffineTransform::scale(scale));
        paintEntireComponent(g, true);
    }
    else
    {
        snapshot = createComponentSnapshot(getLocalBounds(), true, scale);
    }
    if (!withOpenGL)
        return snapshot;
    // The OpenGL layers belong to the render thread: render them there, under
    // the message manager's lock, and composite them when they come back.
    const juce::Component::SafePointer<SmartComponent> self(this);
    const int width = getWidth();
    const int height = getHeight();
    context->mContext->executeOnGLThread(
        [self, context, width, height, background](juce::OpenGLContext&)
        {
            juce::Image backdrop;
            juce::Image layer;
            context->RunLocked(
                [&]
                {
                    if (self == nullptr)
                        return;
                    if (background != nullptr)
                        backdrop = self->RenderOpenGLBackdrop(width, height, *background);
                    layer = self->RenderOpenGLLayer(width, height);
                });
            if (!backdrop.isValid() && !layer.isValid())
                return;
            juce::MessageManager::callAsync(
                [self, backdrop, layer]
                {
                    if (self == nullptr || !self->mSnapshot.isValid())
                        return;
                    const juce::Rectangle<float> area = self->mSnapshot.getBounds().toFloat();
                    if (backdrop.isValid())
                    {
                        juce::Image under(juce::Image::ARGB, self->mSnapshot.getWidth(),
                                          self->mSnapshot.getHeight(), true);
                        juce::Graphics g(under);
                        g.drawImage(backdrop, area);
                        g.drawImage(self->mSnapshot, area);
                        self->mSnapshot = under;
                    }
                    if (layer.isValid())
                    {
                        juce::Graphics g(self->mSnapshot);
                        g.drawImage(layer, area);
                    }
                    self->repaint();
                });
        },
        false);
    return snapshot;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

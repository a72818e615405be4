#include "widgets/samples/SampleViewer.h"

#include <algorithm>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/SShared.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using namespace juce::gl;

} // namespace

// ---- ISampleViewer ------------------------------------------------------------------------------

ISampleViewer::ISampleViewer(const std::string& name, MultiSampleMemory* memory, std::int64_t slot)
    : SmartComponent(name)
{
    mIsOpenGLRendered = true;
    mListenSlot = slot;
    RegisterSignal<double, double>("ZoomChanged", &mZoomChanged);
    RegisterSignal<double>("LengthChanged", &mLengthChanged);
    RegisterSignal<int>("SampleLength", &mSampleLength);
    RegisterSignal<double, double>("SampleLengthAndSR", &mSampleLengthAndSR);
    RegisterSlot<double, double>(
        "NewZoom",
        std::function<void(double, double)>([this](double length, double start) { NewZoom(length, start); }));
    RegisterSlot<int>("ListenSlot", std::function<void(int)>([this](int index) { ListenSlot(index); }));
    RegisterSlot<const std::string&>(
        "SetCurveColor",
        std::function<void(const std::string&)>([this](const std::string& text) { SetCurveColor(text); }));
    if (memory != nullptr)
        memory->AddSlotListener(*this, slot);
}

ISampleViewer::~ISampleViewer()
{
    if (mMemory != nullptr)
        mMemory->RemoveSlotListener(*this, mListenSlot);
    EndConnections();
}

const SampleSlotData* ISampleViewer::ListenedSample() const
{
    if (mMemory == nullptr || mListenSlot < 0)
        return nullptr;
    const SampleSlotData* sample = mMemory->GetSample(static_cast<std::size_t>(mListenSlot));
    return sample != nullptr && sample->mChannels > 0 ? sample : nullptr;
}

void ISampleViewer::NewZoom(double length, double start)
{
    mZoomStart = start;
    mZoomEnd = start + length;
    mRecompute = true;
}

void ISampleViewer::ListenSlot(int slot)
{
    if (mMemory == nullptr)
        return;
    MultiSampleMemory* memory = mMemory;
    memory->RemoveSlotListener(*this, mListenSlot);
    memory->AddSlotListener(*this, slot);
    SampleSlotChanged(static_cast<std::size_t>(std::max(slot, 0)));
}

void ISampleViewer::SetCurveColor(const std::string& text)
{
    const juce::Colour colour = ColourFromHexString(text);
    if (colour == mCurveColours.mNormal)
        return;
    mCurveColours.mNormal = colour;
    if (mCurveColours.mOwner != nullptr)
        mCurveColours.mOwner->repaint();
}

std::pair<MultiSampleMemory*, std::int64_t>
ISampleViewer::SourceOf(const DeclarativeUI::ComponentCreation& creation)
{
    auto* memory = dynamic_cast<MultiSampleMemory*>(creation.mContext.FindSampleMemory(creation.mElement));
    const std::int64_t slot =
        creation.mElement.first_attribute("listen-slot") != nullptr
            ? MultiSampleMemory::ReadListenSlot(creation.mElement, creation.mContext.GetRegistry())
            : MultiSampleMemory::kEverySlot;
    return {memory, slot};
}

void ISampleViewer::ReadCurveColours(const DeclarativeUI::ComponentCreation& creation)
{
    const DeclarativeUI::SShared& shared = creation.mContext.GetRegistry();
    mCurveColours.InitFromXML("curve-color", &creation.mElement,
                              shared.GetPredefinedStyleNode(&creation.mElement), shared, this);
}

juce::Colour ISampleViewer::GetCurrentCurveColour() const
{
    // Hovered as every widget counts it: under the pointer, or shown hovered on request.
    return mCurveColours.GetColourToDraw(IsHighlighted());
}

void ISampleViewer::SampleSlotChanged(std::size_t /*slot*/)
{
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    mRecompute = true;
    mZoomChanged(1.0, 0.0);
    if (const SampleSlotData* sample = ListenedSample())
    {
        const auto frames = static_cast<float>(sample->mFrames);
        mLengthChanged(static_cast<double>(frames / sample->mSampleRate));
        mSampleLength(static_cast<int>(sample->mFrames));
        mSampleLengthAndSR(static_cast<double>(sample->mFrames), static_cast<double>(sample->mSampleRate));
    }
    else
    {
        mSampleLength(0);
        mSampleLengthAndSR(0.0, 1.0);
    }
    repaint();
}

void ISampleViewer::SampleMemoryDestroyed()
{
    mFirst.clear();
    mSecond.clear();
}

void ISampleViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mRecompute = true;
}

void ISampleViewer::GetMargins(float /*width*/, float /*height*/, float& left, float& top) const
{
    left = 0.0f;
    top = 0.0f;
}

void ISampleViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    GetMargins(width, height, mLeft, mTop);
    mDrawWidth = width - 2.0f * mLeft;
    mDrawHeight = height - 2.0f * mTop;
    mRecompute = true;
}

void ISampleViewer::UpdateColumns()
{
    if (!mRecompute)
        return;
    mRecompute = false;
    ReduceSampleToColumns(ListenedSample(), static_cast<int>(mDrawWidth), mZoomStart, mZoomEnd, mFirst,
                          mSecond);
    BuildShapes();
}

void ISampleViewer::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr)
        return;
    UpdateColumns();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, getWidth(), 0.0, getHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawShapes();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// ---- SampleViewer -------------------------------------------------------------------------------

std::unique_ptr<DeclarativeUI::SmartComponent>
SampleViewer::Create(const DeclarativeUI::ComponentCreation& creation)
{
    const auto [memory, slot] = SourceOf(creation);
    auto viewer = std::make_unique<SampleViewer>(creation.mName, memory, slot);
    viewer->ReadCurveColours(creation);
    return viewer;
}

void SampleViewer::GetMargins(float /*width*/, float height, float& left, float& top) const
{
    left = 0.0f;
    top = kTopMarginShare * height;
}

void SampleViewer::BuildShapes()
{
    const float half = mDrawHeight / 2.0f;
    const float centre = static_cast<float>(getHeight()) / 2.0f;
    const float scale = GetComponentScale();
    for (int channel = 0; channel < 2; ++channel)
    {
        const std::vector<SampleColumn>& columns = GetColumns(channel);
        std::vector<juce::Point<float>>& polygon = mPolygons[channel];
        const std::size_t n = columns.size();
        polygon.assign(2 * n, {});
        for (std::size_t j = 0; j < n; ++j)
        {
            const SampleColumn& column = columns[j];
            const float top = half * column.maximum + centre;
            polygon[j] = {mLeft + column.x, top};
            polygon[2 * n - 1 - j] = {
                mLeft + column.x, std::min(half * column.minimum + centre, top - kMinimumThickness * scale)};
        }
    }
}

void SampleViewer::DrawShapes()
{
    const juce::Colour colour = GetCurrentCurveColour();
    const juce::Rectangle<float> bounds(0.0f, 0.0f, static_cast<float>(getWidth()),
                                        static_cast<float>(getHeight()));
    for (const auto& polygon : mPolygons)
        if (!polygon.empty())
            IFilterScreen::DrawStencilMaskedGL(reinterpret_cast<const float*>(polygon.data()),
                                               static_cast<int>(polygon.size()), 0, GL_TRIANGLE_FAN,
                                               [&] { IFilterScreen::DrawRectangleGL(bounds, colour); });
}

} // namespace Quenmar::JuceQuenmarLib

#include "widgets/ResultListHeader.h"

#include <algorithm>

#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The bottom bar sits this many scaled pixels above the bottom edge.
constexpr float kBarOffset = 4.0f;

} // namespace

ResultListHeader::ResultListHeader(const std::string& name, const ResultListParams& params)
    : SmartComponent(name), mParams(params)
{
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (getWidth() > 0)
        mDeclaredWidth = getWidth();
    mInitialised = true;
}

void ResultListHeader::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    LayoutColumns(mColumns, getWidth() - 2 * pad, pad);
}

void ResultListHeader::PaintBackground(juce::Graphics& g)
{
    if (!mInitialised)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int pad = static_cast<int>(static_cast<float>(width) * mParams.paddingX);
    const int titleBand = mTitle.empty() ? 0 : height / 4;
    const int rowTop = 2 * titleBand;
    const juce::Colour background = GetMainDrawable().GetBackground().GetColour();
    g.setColour(background);
    g.fillRect(g.getClipBounds());
    const float scale =
        mDeclaredWidth > 0 ? static_cast<float>(width) / static_cast<float>(mDeclaredWidth) : 1.0f;
    if (mParams.displayTitle && !mTitle.empty())
    {
        g.setFont(AFont::GetInstance()
                      .GetFont(mParams.fontTitle)
                      .withHeight(std::max(1.0f, mParams.fontSizeTitle * scale)));
        g.setColour(mParams.titleColour);
        g.drawText(juce::String::fromUTF8(mTitle.c_str()), pad, titleBand, width - 2 * pad,
                   rowTop - titleBand, juce::Justification::centredLeft, false);
    }
    g.setFont(
        AFont::GetInstance().GetFont(mParams.font).withHeight(std::max(1.0f, mParams.fontSize * scale)));
    const juce::Colour sorted = GetTextPart().GetColour();
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        const ColumnDescription& column = mColumns[i];
        g.setColour(static_cast<int>(i) == mSortedColumn ? sorted : mParams.headerColour);
        g.drawText(juce::String::fromUTF8(column.title.c_str()), column.textX, rowTop, column.textWidth,
                   height - rowTop, juce::Justification(column.justification), false);
    }
    g.setColour(background);
    for (std::size_t i = 1; i < mColumns.size(); ++i)
        if (rowTop < height)
            g.fillRect(mColumns[i].x, rowTop, 1, height - rowTop);
    if (pad < width)
    {
        g.setColour(mParams.barColour);
        g.fillRect(pad, static_cast<int>(static_cast<float>(height) - kBarOffset * GetComponentScale()),
                   width - pad, 1);
    }
}

} // namespace Quenmar::JuceQuenmarLib

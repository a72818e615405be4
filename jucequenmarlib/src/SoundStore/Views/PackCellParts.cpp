#include "SoundStore/Views/PackCellParts.h"

#include <cmath>

#include "DeclarativeUI/SmartComponent.h"
#include "graphics/DrawableImage.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::array<const char*, PackCellParts::kPartCount> kTitles = {"Sound Bank Name",
                                                                        "Sound Bank Count",
                                                                        "Sound Bank Baseline",
                                                                        "Sound Bank Icon",
                                                                        "Sound Bank New Icon",
                                                                        "Sound Bank Price 1",
                                                                        "Sound Bank Price 2",
                                                                        "Sound Bank Price Strikethrough",
                                                                        "Sound Bank Price Delimiter",
                                                                        "Sound Bank Play"};
} // namespace

const char* PackCellParts::Title(Part part)
{
    return kTitles[static_cast<std::size_t>(part)];
}

void PackCellParts::TakeFrom(DeclarativeUI::SmartComponent& grid)
{
    for (int index = 0; index < kPartCount; ++index)
    {
        const auto part = static_cast<Part>(index);
        std::unique_ptr<IDrawable> model = grid.TakeExtraDrawable(Title(part));
        if (model == nullptr)
            continue;
        // Their places were read against the grid's area: keep them in pixels of one cell.
        mPlaces[static_cast<std::size_t>(index)] = model->GetBounds();
        if (const auto* line = dynamic_cast<const DrawableLine*>(model.get()))
        {
            const juce::Rectangle<float> reference = line->GetReferenceArea();
            const DrawableLine::Line ends = line->GetLine();
            mLine = {ends[0] * reference.getWidth(), ends[1] * reference.getHeight(),
                     ends[2] * reference.getWidth(), ends[3] * reference.getHeight()};
        }
        model->SetParentDrawable(&grid.GetMainDrawable());
        mModels[static_cast<std::size_t>(index)] = std::move(model);
    }
}

bool PackCellParts::IsEmpty() const
{
    for (const std::unique_ptr<IDrawable>& model : mModels)
        if (model != nullptr)
            return false;
    return true;
}

std::optional<juce::Colour> PackCellParts::GetTextColour(Part part) const
{
    const auto* model = dynamic_cast<const ADrawable*>(mModels[static_cast<std::size_t>(part)].get());
    if (model == nullptr)
        return std::nullopt;
    return model->GetTextPart().GetColour();
}

PackCellParts::Cell PackCellParts::MakeCell(juce::Rectangle<int> cell, float scale) const
{
    Cell copies;
    const juce::Rectangle<float> area = cell.withZeroOrigin().toFloat();
    for (std::size_t index = 0; index < mModels.size(); ++index)
    {
        if (mModels[index] == nullptr)
            continue;
        std::unique_ptr<IDrawable> copy = DeclarativeUI::SmartComponent::CopyDrawable(mModels[index].get());
        // The cell is painted as a whole: its parts ask for no repaint of their own.
        copy->SetRepaintHandler(nullptr);
        copy->SetParentBounds(area);
        copy->SetBounds(mPlaces[index] * scale);
        if (auto* line = dynamic_cast<DrawableLine*>(copy.get()))
            line->SetLine(mLine[0] * scale, mLine[1] * scale, mLine[2] * scale, mLine[3] * scale);
        copies.mParts[index] = std::move(copy);
    }
    return copies;
}

ADrawable* PackCellParts::Cell::Get(Part part) const
{
    return dynamic_cast<ADrawable*>(mParts[static_cast<std::size_t>(part)].get());
}

DrawableLine* PackCellParts::Cell::GetStrikethrough() const
{
    return dynamic_cast<DrawableLine*>(mParts[kStrikethrough].get());
}

void PackCellParts::Cell::Draw(juce::Graphics& g, const juce::Image& icon) const
{
    for (std::size_t index = 0; index < mParts.size(); ++index)
    {
        IDrawable* part = mParts[index].get();
        if (part == nullptr)
            continue;
        auto* picture = dynamic_cast<ADrawable*>(part);
        if (index != kIcon || picture == nullptr)
        {
            part->Draw(g);
            continue;
        }
        // The pack's picture is a file of the catalogue's icons folder, not a resource.
        picture->DrawBackground(g);
        if (icon.isValid())
            g.drawImage(icon, picture->GetBounds(), juce::RectanglePlacement::centred);
        picture->DrawBorder(g);
    }
}

int PartTextWidth(const ADrawable& part, const std::string& text)
{
    const juce::Font font = part.GetTextPart().GetScaledFont();
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
}

} // namespace Quenmar::JuceQuenmarLib

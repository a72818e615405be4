#pragma once
// Pictures for the image sliders, drawn by the tests themselves into a
// resources folder of their own: knob strips, digit glyphs, joystick grids.

#include <filesystem>
#include <functional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// Makes a fresh temporary folder the library's resources folder while it lives.
class ResourceFolder
{
public:
    ResourceFolder()
    {
        mPath = std::filesystem::temp_directory_path() /
                ("sliders-images-" + juce::Uuid().toDashedString().toStdString());
        std::filesystem::create_directories(mPath);
        Resources::GetInstance().EnsureInitialized();
        mSaved = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(mPath.string() + "/");
    }
    ~ResourceFolder()
    {
        Resources::GetInstance().SetResourcesFolder(mSaved);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

    void Write(const std::string& name, const juce::Image& image) const
    {
        juce::File file(juce::String((mPath / name).string()));
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    /// Frames 1..count of a strip "stem.png" as the files stem1.png, stem2.png...
    void WriteStrip(const std::string& stem, int count, int width, int height,
                    const std::function<void(juce::Graphics&, int frame, int count)>& draw) const
    {
        for (int frame = 1; frame <= count; ++frame)
        {
            juce::Image image(juce::Image::ARGB, width, height, true);
            {
                juce::Graphics g(image);
                draw(g, frame, count);
            }
            Write(stem + std::to_string(frame) + ".png", image);
        }
    }

private:
    std::filesystem::path mPath;
    std::string mSaved;
};

/// A knob frame: a filled disc with a pointer at the frame's angle.
inline void DrawKnobFrame(juce::Graphics& g, int frame, int count, int size, juce::Colour colour)
{
    const float s = static_cast<float>(size);
    g.setColour(colour);
    g.fillEllipse(2.0f, 2.0f, s - 4.0f, s - 4.0f);
    const float turn = count > 1 ? static_cast<float>(frame - 1) / static_cast<float>(count - 1) : 0.0f;
    const float angle = (turn - 0.5f) * 1.5f * juce::MathConstants<float>::pi;
    g.setColour(juce::Colours::white);
    const juce::Point<float> centre(s / 2.0f, s / 2.0f);
    g.drawLine({centre, centre.getPointOnCircumference(s / 2.0f - 5.0f, angle)}, 3.0f);
}

/// The digit glyphs: 1..10 the digits, 11 minus, 12 blank, 13 point.
inline void DrawDigitFrame(juce::Graphics& g, int frame, int /*count*/, int width, int height)
{
    g.setColour(juce::Colour(0xff40ff80u));
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    if (frame <= 10)
    {
        g.setFont(juce::Font(static_cast<float>(height) * 0.9f, juce::Font::bold));
        g.drawText(juce::String(frame - 1), area, juce::Justification::centred, false);
    }
    else if (frame == 11)
        g.fillRect(area.reduced(2.0f, static_cast<float>(height) * 0.45f));
    else if (frame == 13)
        g.fillEllipse(area.withSizeKeepingCentre(4.0f, 4.0f).withY(static_cast<float>(height) - 5.0f));
}

} // namespace Quenmar::JuceQuenmarLib::Testing

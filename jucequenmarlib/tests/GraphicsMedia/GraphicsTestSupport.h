#pragma once

// Fixtures of the fonts, images and effects tests: a JUCE GUI session, a
// resource folder of their own, pictures written on the fly and the capture
// of the "gui" messages.

#include "resources/Resources.h"
#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "graphics/GraphicsLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

using GuiLogCapture = Quenmar::Testing::ObservedLogCapture<GraphicsLog::Channel>;

/// Makes a temporary folder the library's resources folder for the test.
class ResourceFolderTest : public ::testing::Test
{
protected:
    ResourceFolderTest()
    {
        mResources = mFolder.Path() / "resources";
        std::filesystem::create_directories(mResources);
        Resources::GetInstance().EnsureInitialized();
        mSavedResourcesFolder = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(mResources.string());
    }
    ~ResourceFolderTest() override { Resources::GetInstance().SetResourcesFolder(mSavedResourcesFolder); }

    /// The full path of a file under the resources folder.
    std::string InResources(const std::string& relative) const { return (mResources / relative).string(); }

    Quenmar::Testing::TempFolder mFolder;
    std::filesystem::path mResources;
    std::string mSavedResourcesFolder;
    GuiLogCapture mLog;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A PNG of that size filled with one colour.
inline std::string PngBytes(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

inline void WritePng(const std::filesystem::path& path, int width, int height, juce::Colour colour)
{
    WriteBytes(path, PngBytes(width, height, colour));
}

inline std::string LittleEndian32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
    {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

/// An ".astr" strip of the frames: header, offset table, then the frames.
/// Offsets and count can be overridden to make damaged strips.
inline std::string StripBytes(const std::vector<std::string>& frames, std::uint32_t width,
                              std::uint32_t height)
{
    std::string bytes = "ASTR" + LittleEndian32(0) +
                        LittleEndian32(static_cast<std::uint32_t>(frames.size())) + LittleEndian32(width) +
                        LittleEndian32(height);
    std::uint32_t offset = 20 + 4 * static_cast<std::uint32_t>(frames.size());
    for (const std::string& frame : frames)
    {
        bytes += LittleEndian32(offset);
        offset += static_cast<std::uint32_t>(frame.size());
    }
    for (const std::string& frame : frames)
    {
        bytes += frame;
    }
    return bytes;
}

/// Replaces the 32-bit word at the position.
inline std::string WithWord(std::string bytes, std::size_t position, std::uint32_t value)
{
    bytes.replace(position, 4, LittleEndian32(value));
    return bytes;
}

/// Where tests leave their pictures for a person to look at.
inline std::filesystem::path PictureFolder()
{
    const std::filesystem::path folder = std::filesystem::current_path() / "pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

inline void SavePng(const juce::Image& image, const std::string& name)
{
    juce::File file(juce::String((PictureFolder() / name).string()));
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

/// The contrast ratio of two colours by their relative luminance (1 for the same, 21 at most).
inline float ContrastRatio(juce::Colour a, juce::Colour b)
{
    const auto luminance = [](juce::Colour c)
    {
        const auto linear = [](float v)
        { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.getFloatRed()) + 0.7152f * linear(c.getFloatGreen()) +
               0.0722f * linear(c.getFloatBlue());
    };
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

} // namespace Quenmar::JuceQuenmarLib::Testing

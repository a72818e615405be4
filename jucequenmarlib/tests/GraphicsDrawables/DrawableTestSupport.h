#pragma once

// Fixtures of the drawable tests: a JUCE GUI session with a resource folder
// holding the bundled DejaVu fonts, XML elements with a style element, and a
// repaint handler that counts its calls.

#include "../GraphicsCore/GraphicsTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"

#include "error/CException.h"
#include "graphics/IDrawable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

using Quenmar::Testing::Element;

/// The GUI session and a resource folder whose fonts/ holds DejaVuSans.
class DrawableTest : public ResourceFolderTest
{
protected:
    DrawableTest()
    {
        const std::filesystem::path fonts = mResources / "fonts";
        std::filesystem::create_directories(fonts);
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / name,
                                       fonts / name);
        mShared = Quenmar::Testing::MakeRegistry(true);
    }

    DeclarativeUI::SShared mShared;
};

/// Counts repaint requests and remembers the drawables that asked.
class CountingRepaintHandler : public IDrawable::RepaintHandler
{
public:
    void RepaintRequested(IDrawable& drawable) override { mRequests.push_back(&drawable); }
    std::vector<IDrawable*> mRequests;
};

/// Rectangles equal but for float rounding.
inline void ExpectNear(juce::Rectangle<float> actual, juce::Rectangle<float> expected,
                       const std::string& what)
{
    constexpr float kTolerance = 1e-4f;
    EXPECT_NEAR(actual.getX(), expected.getX(), kTolerance) << what;
    EXPECT_NEAR(actual.getY(), expected.getY(), kTolerance) << what;
    EXPECT_NEAR(actual.getWidth(), expected.getWidth(), kTolerance) << what;
    EXPECT_NEAR(actual.getHeight(), expected.getHeight(), kTolerance) << what;
}

/// The message of the CException the action throws, else "no error".
template <class Action> std::string ErrorOf(Action&& action)
{
    try
    {
        action();
    }
    catch (const CException& error)
    {
        return error.what();
    }
    return "no error";
}

/// The message without the "(origin:line)" that CException::what appends.
inline std::string MessageOnly(const std::string& what)
{
    const auto origin = what.rfind('(');
    return origin == std::string::npos ? what : what.substr(0, origin);
}

} // namespace Quenmar::JuceQuenmarLib::Testing

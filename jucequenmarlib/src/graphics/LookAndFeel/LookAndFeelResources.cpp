#include "graphics/LookAndFeel/LookAndFeelResources.h"

#include <mutex>

#include "graphics/AColour.h"
#include "graphics/AFont.h"

namespace Quenmar::JuceQuenmarLib
{

LookAndFeelResources::LookAndFeelResources(std::shared_ptr<AColour> colours, std::shared_ptr<AFont> fonts)
    : mColours(std::move(colours)), mFonts(std::move(fonts))
{
}

std::shared_ptr<LookAndFeelResources> LookAndFeelResources::Create()
{
    return std::shared_ptr<LookAndFeelResources>(
        new LookAndFeelResources(AColour::CreateTable(), SharedFontCache()));
}

std::shared_ptr<AFont> LookAndFeelResources::SharedFontCache()
{
    static std::mutex mutex;
    static std::weak_ptr<AFont> shared;
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<AFont> fonts = shared.lock();
    if (fonts == nullptr)
    {
        fonts = std::make_shared<AFont>();
        shared = fonts;
    }
    return fonts;
}

} // namespace Quenmar::JuceQuenmarLib

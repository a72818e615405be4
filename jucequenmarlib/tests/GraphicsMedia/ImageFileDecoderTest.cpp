// Picture files decoded by libpng, libjpeg-turbo and giflib: for sound files
// the same pictures as JUCE's own readers give (PNG of every colour type,
// depth, transparency and interlacing, GIF with either colour table,
// transparency and interlacing, JPEG as JUCE writes it, the shipped pictures),
// and for damaged files no picture and a log line where JUCE's readers would
// crash the process.

#include "GraphicsTestSupport.h"

#include "graphics/ImageFileDecoder.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr unsigned kPaletteSize = 16;

/// A PNG written by libpng: a gradient with an alpha ramp where the type has alpha.
struct PngKind
{
    const char* mLabel;
    int mColourType;
    int mBitDepth;
    bool mTransparency;
    bool mInterlaced;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

std::string WrittenPng(const PngKind& kind, int width, int height)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << kind.mLabel << ": the test's own writer failed";
        return {};
    }
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.mBitDepth,
                 kind.mColourType, kind.mInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.mColourType == PNG_COLOR_TYPE_PALETTE)
    {
        for (unsigned i = 0; i < kPaletteSize; ++i)
            palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16),
                               static_cast<png_byte>(i * 8)});
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    std::vector<png_byte> alphas = {0, 64, 128, 255};
    png_color_16 transparentColour{};
    transparentColour.gray = 3;
    transparentColour.red = 3;
    if (kind.mTransparency)
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), &transparentColour);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const std::size_t sampleBytes = kind.mBitDepth == 16 ? 2 : 1;
    const std::size_t stride = png_get_rowbytes(png, info);
    std::vector<png_byte> row(stride);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
        {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                {
                    const unsigned levels = kind.mColourType == PNG_COLOR_TYPE_PALETTE ? kPaletteSize : 256u;
                    const unsigned value = static_cast<unsigned>(x * 37 + y * 11 + c * 71) % levels;
                    if (kind.mBitDepth < 8)
                    {
                        const int perByte = 8 / kind.mBitDepth;
                        const unsigned sample = value % (1u << kind.mBitDepth);
                        row[static_cast<std::size_t>(x / perByte)] |=
                            static_cast<png_byte>(sample << (8 - kind.mBitDepth * (x % perByte + 1)));
                    }
                    else
                    {
                        png_byte* at =
                            row.data() + (static_cast<std::size_t>(x * channels + c)) * sampleBytes;
                        at[0] = static_cast<png_byte>(value);
                        if (sampleBytes == 2)
                            at[1] = static_cast<png_byte>(255 - value);
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string JucePng(juce::Image::PixelFormat format)
{
    juce::Image image(format, 40, 30, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colours::red.withAlpha(0.3f), 0.0f, 0.0f,
                                           juce::Colours::blue, 40.0f, 30.0f, false));
    g.fillRect(5, 5, 30, 20);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

std::string JuceJpeg()
{
    juce::Image image(juce::Image::RGB, 48, 36, true);
    juce::Graphics g(image);
    g.setGradientFill(
        juce::ColourGradient(juce::Colours::orange, 0.0f, 0.0f, juce::Colours::teal, 48.0f, 36.0f, false));
    g.fillAll();
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

/// A GIF written by giflib: one picture of colour indexes in a pattern, with
/// the colour table in the file or in the picture, a transparent index and
/// interlacing as asked.
struct GifKind
{
    const char* mLabel;
    bool mLocalColours;
    int mTransparent; // -1: none
    bool mInterlaced;
};

int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

std::string WrittenGif(const GifKind& kind, int width, int height)
{
    constexpr int kColours = 8;
    GifColorType colours[kColours];
    for (int i = 0; i < kColours; ++i)
        colours[i] = {static_cast<GifByteType>(i * 32), static_cast<GifByteType>(255 - i * 30),
                      static_cast<GifByteType>(i * 11)};
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
    ColorMapObject* screenMap = kind.mLocalColours ? nullptr : GifMakeMapObject(kColours, colours);
    ColorMapObject* pictureMap = kind.mLocalColours ? GifMakeMapObject(kColours, colours) : nullptr;
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, screenMap);
    if (kind.mTransparent >= 0)
    {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, kind.mTransparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, 0, 0, width, height, kind.mInterlaced, pictureMap);
    std::vector<int> order;
    if (kind.mInterlaced)
    {
        for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
            for (int y = start; y < height; y += step)
                order.push_back(y);
    }
    else
    {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (const int y : order)
    {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x * 3 + y * 5) % kColours);
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(screenMap);
    GifFreeMapObject(pictureMap);
    return bytes;
}

/// Where the two pictures differ ("" when they are the same).
std::string Difference(const juce::Image& ours, const juce::Image& juces)
{
    if (ours.isValid() != juces.isValid())
        return std::string("valid ") + (ours.isValid() ? "here" : "in JUCE's reader") + " only";
    if (ours.getFormat() != juces.getFormat() || ours.getBounds() != juces.getBounds())
        return "format or size differ";
    for (int y = 0; y < ours.getHeight(); ++y)
        for (int x = 0; x < ours.getWidth(); ++x)
            if (ours.getPixelAt(x, y) != juces.getPixelAt(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       ours.getPixelAt(x, y).toString().toStdString() + " against " +
                       juces.getPixelAt(x, y).toString().toStdString();
    return {};
}

juce::Image Ours(const std::string& bytes)
{
    return ImageFileDecoder::Decode(bytes.data(), bytes.size(), "test");
}

juce::Image Juces(const std::string& bytes)
{
    return juce::ImageFileFormat::loadFrom(bytes.data(), bytes.size());
}

class ImageFileDecoderTest : public ResourceFolderTest
{
};

TEST_F(ImageFileDecoderTest, SoundFilesGiveThePicturesJucesReadersGive)
{
    const PngKind kinds[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 4 bit", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"grey 8 bit with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, true, false},
        {"grey 16 bit", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette 4 bit", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16 bit", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGBA 16 bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, true},
    };
    for (const PngKind& kind : kinds)
    {
        const std::string bytes = WrittenPng(kind, 23, 17);
        const juce::Image ours = Ours(bytes);
        ASSERT_TRUE(ours.isValid()) << kind.mLabel << "\n" << mLog.All();
        EXPECT_EQ(Difference(ours, Juces(bytes)), "") << kind.mLabel;
    }
    const GifKind gifs[] = {
        {"GIF", false, -1, false},
        {"GIF with its own colours", true, -1, false},
        {"GIF with a transparent index", false, 3, false},
        {"GIF interlaced", false, -1, true},
    };
    for (const GifKind& kind : gifs)
    {
        const std::string bytes = WrittenGif(kind, 21, 19);
        const juce::Image ours = Ours(bytes);
        ASSERT_TRUE(ours.isValid()) << kind.mLabel << "\n" << mLog.All();
        EXPECT_EQ(Difference(ours, Juces(bytes)), "") << kind.mLabel;
    }
    const std::pair<const char*, std::string> written[] = {
        {"JUCE's ARGB PNG", JucePng(juce::Image::ARGB)},
        {"JUCE's RGB PNG", JucePng(juce::Image::RGB)},
        {"JUCE's JPEG", JuceJpeg()},
    };
    for (const auto& [label, bytes] : written)
        EXPECT_EQ(Difference(Ours(bytes), Juces(bytes)), "") << label;

    int shipped = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TARVEX_SOURCE_DIR) / "resources"))
        if (entry.path().extension() == ".png")
        {
            const juce::File file(entry.path().string());
            EXPECT_EQ(Difference(ImageFileDecoder::ReadFile(file), juce::ImageFileFormat::loadFrom(file)), "")
                << entry.path();
            ++shipped;
        }
    EXPECT_GT(shipped, 0);
    EXPECT_FALSE(mLog.Contains("not decoded")) << mLog.All();
}

TEST_F(ImageFileDecoderTest, DamagedFilesGiveNoPictureAndALogLine)
{
    const std::string png = WrittenPng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 64, 48);
    const std::string jpeg = JuceJpeg();
    struct Damage
    {
        const char* mLabel;
        std::string mBytes;
    };
    std::vector<Damage> damages;
    // Bytes flipped through the compressed picture data, each place in turn:
    // JUCE's PNG reader crashes on the first of them.
    for (std::size_t at = 60; at + 16 < png.size(); at += 29)
    {
        std::string bytes = png;
        for (std::size_t i = at; i < at + 8; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        damages.push_back({"PNG data flipped", bytes});
    }
    damages.push_back({"PNG cut short", png.substr(0, png.size() / 2)});
    damages.push_back({"PNG cut inside its header", png.substr(0, 20)});
    std::string huge = png;
    huge[16] = '\x7F'; // a width of about two thousand million pixels
    damages.push_back({"PNG declaring a huge width", huge});
    damages.push_back({"JPEG header only", jpeg.substr(0, 40)});
    std::string badJpeg = jpeg;
    for (std::size_t i = 20; i < 200 && i < badJpeg.size(); ++i)
        badJpeg[i] = static_cast<char>(badJpeg[i] ^ 0x5A);
    damages.push_back({"JPEG tables flipped", badJpeg});

    const std::string gif = WrittenGif({"GIF", false, 3, true}, 40, 30);
    damages.push_back({"GIF cut short", gif.substr(0, gif.size() / 2)});
    damages.push_back({"GIF cut inside its header", gif.substr(0, 9)});
    std::string hugeGif = gif;
    hugeGif[6] = '\xFF';
    hugeGif[7] = '\xFF';
    damages.push_back({"GIF declaring a huge screen", hugeGif});

    for (const Damage& damage : damages)
    {
        mLog.Clear();
        EXPECT_FALSE(Ours(damage.mBytes).isValid()) << damage.mLabel;
        EXPECT_TRUE(mLog.Contains("picture test not decoded: ")) << damage.mLabel << "\n" << mLog.All();
    }
}

// Every byte of a GIF set to other values in turn, and the file cut at every
// byte: JUCE's reader writes past its buffers on some of them; here each gives
// a picture or none, and the process goes on.
TEST_F(ImageFileDecoderTest, AGifDamagedAtAnyByteDecodesOrIsRefused)
{
    const std::string gif = WrittenGif({"GIF", false, 3, true}, 12, 9);
    int refused = 0;
    for (std::size_t at = 0; at < gif.size(); ++at)
    {
        for (const int value : {0x00, 0x0C, 0x7F, 0x80, 0xFF})
        {
            std::string bytes = gif;
            bytes[at] = static_cast<char>(value);
            refused += Ours(bytes).isValid() ? 0 : 1;
        }
        refused += Ours(gif.substr(0, at)).isValid() ? 0 : 1;
    }
    EXPECT_GT(refused, 0);
}

// The cached read shares JUCE's image cache: the same file is decoded once,
// and a picture JUCE's cache already holds is not decoded again.
TEST_F(ImageFileDecoderTest, CachedReadsShareJucesCache)
{
    const std::filesystem::path path = mResources / "pics" / "cached.png";
    WriteBytes(path, JucePng(juce::Image::ARGB));
    const juce::File file(path.string());
    const juce::Image first = ImageFileDecoder::ReadFileCached(file);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(ImageFileDecoder::ReadFileCached(file), first) << "the cached picture itself";
    EXPECT_EQ(juce::ImageCache::getFromFile(file), first);
    EXPECT_FALSE(ImageFileDecoder::ReadFile(juce::File((mResources / "missing.png").string())).isValid());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

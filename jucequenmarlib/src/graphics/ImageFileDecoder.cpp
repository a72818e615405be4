#include "graphics/ImageFileDecoder.h"

#include "graphics/GraphicsLog.h"
#include "graphics/ResourceLimits.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr unsigned char kGifSignature[] = {'G', 'I', 'F', '8'};
/// Bytes of one decoded pixel: red, green, blue, alpha.
constexpr std::size_t kRgbaBytes = 4;
constexpr png_byte kOpaque = 0xFF;
constexpr std::size_t kMessageCapacity = 256;

template <std::size_t N>
bool StartsWith(const unsigned char* data, std::size_t size, const unsigned char (&prefix)[N])
{
    return size >= N && std::memcmp(data, prefix, N) == 0;
}

juce::Image Refused(const std::string& source, const char* format, const char* reason)
{
    GraphicsLog::Log(LogLevel::Error, "[ImageFileDecoder] ", format, " picture ", source,
                     " not decoded: ", reason);
    return {};
}

bool WithinLimits(std::size_t width, std::size_t height)
{
    return width > 0 && height > 0 && width <= ResourceLimits::kMaxImageSide &&
           height <= ResourceLimits::kMaxImageSide;
}

/// Rows of RGBA bytes as JUCE's own readers turn them into an image.
juce::Image ImageFromRgba(const unsigned char* pixels, int width, int height, bool alpha)
{
    juce::Image image(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, alpha);
    image.getProperties()->set("originalImageHadAlpha", image.hasAlphaChannel());
    const bool keepAlpha = image.hasAlphaChannel();
    const juce::Image::BitmapData bits(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* source =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * kRgbaBytes;
        juce::uint8* target = bits.getLinePointer(y);
        for (int x = 0; x < width; ++x, source += kRgbaBytes, target += bits.pixelStride)
        {
            if (keepAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(target);
                pixel->setARGB(source[3], source[0], source[1], source[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*>(target)->setARGB(0, source[0], source[1], source[2]);
            }
        }
    }
    return image;
}

// ---- PNG ----------------------------------------------------------------------------------
// libpng reports an error by a long jump back into the function that set it
// up: each such function holds only plain data, so nothing is left undestroyed.

struct PngReading
{
    const unsigned char* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mOffset = 0;
    std::jmp_buf mJump;
    char mMessage[kMessageCapacity] = {};
};

struct PngHeader
{
    png_uint_32 mWidth = 0;
    png_uint_32 mHeight = 0;
    bool mAlpha = false;
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::snprintf(reading->mMessage, sizeof reading->mMessage, "%s", message != nullptr ? message : "error");
    std::longjmp(reading->mJump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (length > reading->mSize - reading->mOffset)
        png_error(png, "the file ends inside the picture");
    std::memcpy(out, reading->mData + reading->mOffset, length);
    reading->mOffset += length;
}

/// The header, and the same conversions to 8-bit RGBA JUCE's reader asks for.
bool ReadPngHeader(png_structp png, png_infop info, PngReading& reading, PngHeader& header)
{
    if (setjmp(reading.mJump) != 0)
        return false;
    png_set_read_fn(png, &reading, ReadPngBytes);
    png_set_user_limits(png, ResourceLimits::kMaxImageSide, ResourceLimits::kMaxImageSide);
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &header.mWidth, &header.mHeight, &bitDepth, &colourType, nullptr, nullptr,
                 nullptr);
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header.mAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparent;
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || transparent)
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, PngReading& reading, png_bytepp rows)
{
    if (setjmp(reading.mJump) != 0)
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

juce::Image DecodePngWith(png_structp png, png_infop info, PngReading& reading, const std::string& source)
{
    PngHeader header;
    if (!ReadPngHeader(png, info, reading, header))
        return Refused(source, "PNG", reading.mMessage);
    const std::size_t stride = static_cast<std::size_t>(header.mWidth) * kRgbaBytes;
    std::vector<unsigned char> pixels(stride * header.mHeight);
    std::vector<png_bytep> rows(header.mHeight);
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels.data() + y * stride;
    if (!ReadPngRows(png, info, reading, rows.data()))
        return Refused(source, "PNG", reading.mMessage);
    return ImageFromRgba(pixels.data(), static_cast<int>(header.mWidth), static_cast<int>(header.mHeight),
                         header.mAlpha);
}

juce::Image DecodePng(const unsigned char* data, std::size_t size, const std::string& source)
{
    PngReading reading;
    reading.mData = data;
    reading.mSize = size;
    // The error handler is set once the structure exists: it jumps to a
    // point only the readers above set.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return Refused(source, "PNG", "no memory for the reader");
    png_set_error_fn(png, &reading, OnPngError, OnPngWarning);
    png_infop info = png_create_info_struct(png);
    juce::Image image = info != nullptr ? DecodePngWith(png, info, reading, source)
                                        : Refused(source, "PNG", "no memory for the reader");
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return image;
}

// ---- JPEG ---------------------------------------------------------------------------------

juce::Image DecodeJpegWith(tjhandle decoder, const unsigned char* data, std::size_t size,
                           const std::string& source)
{
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decoder, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                            &colourSpace) != 0)
        return Refused(source, "JPEG", tjGetErrorStr2(decoder));
    if (!WithinLimits(static_cast<std::size_t>(width), static_cast<std::size_t>(height)))
        return Refused(source, "JPEG", "its size is out of bounds");
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                      kRgbaBytes);
    // A warning (a file cut short, say) still leaves a whole picture, as JUCE's reader gives it.
    if (tjDecompress2(decoder, data, static_cast<unsigned long>(size), pixels.data(), width, 0, height,
                      TJPF_RGBX, 0) != 0 &&
        tjGetErrorCode(decoder) != TJERR_WARNING)
        return Refused(source, "JPEG", tjGetErrorStr2(decoder));
    return ImageFromRgba(pixels.data(), width, height, false);
}

juce::Image DecodeJpeg(const unsigned char* data, std::size_t size, const std::string& source)
{
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr)
        return Refused(source, "JPEG", tjGetErrorStr2(nullptr));
    juce::Image image = DecodeJpegWith(decoder, data, size, source);
    tjDestroy(decoder);
    return image;
}

// ---- GIF ----------------------------------------------------------------------------------
// The first picture of the file, as JUCE's reader takes it: its own size, its
// own colour table else the file's, transparent where the control block
// before it says so.

constexpr int kGifPasses = 4;
constexpr int kInterlaceStart[kGifPasses] = {0, 4, 2, 1};
constexpr int kInterlaceStep[kGifPasses] = {8, 8, 4, 2};
constexpr int kGraphicsControl = 0xF9;

struct GifReading
{
    const unsigned char* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mOffset = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* reading = static_cast<GifReading*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), reading->mSize - reading->mOffset);
    std::memcpy(out, reading->mData + reading->mOffset, count);
    reading->mOffset += count;
    return static_cast<int>(count);
}

/// Reads an extension; sets `transparent` from a graphics control block.
bool ReadGifExtension(GifFileType* gif, int& transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    GraphicsControlBlock control;
    if (code == kGraphicsControl && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

/// The picture's colour indexes, row by row, undoing the interlacing.
bool ReadGifRows(GifFileType* gif, std::vector<GifPixelType>& indexes, int width, int height)
{
    const auto row = [&](int y)
    { return indexes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); };
    if (!gif->Image.Interlace)
    {
        for (int y = 0; y < height; ++y)
            if (DGifGetLine(gif, row(y), width) != GIF_OK)
                return false;
        return true;
    }
    for (int pass = 0; pass < kGifPasses; ++pass)
        for (int y = kInterlaceStart[pass]; y < height; y += kInterlaceStep[pass])
            if (DGifGetLine(gif, row(y), width) != GIF_OK)
                return false;
    return true;
}

juce::Image DecodeGifWith(GifFileType* gif, const std::string& source)
{
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK || record == TERMINATE_RECORD_TYPE)
            return Refused(source, "GIF", gif->Error != 0 ? GifErrorString(gif->Error) : "no picture");
        if (record == EXTENSION_RECORD_TYPE)
        {
            if (!ReadGifExtension(gif, transparent))
                return Refused(source, "GIF", GifErrorString(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return Refused(source, "GIF", GifErrorString(gif->Error));
        const int width = gif->Image.Width;
        const int height = gif->Image.Height;
        if (width <= 0 || height <= 0 ||
            !WithinLimits(static_cast<std::size_t>(width), static_cast<std::size_t>(height)))
            return Refused(source, "GIF", "its size is out of bounds");
        std::vector<GifPixelType> indexes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        if (!ReadGifRows(gif, indexes, width, height))
            return Refused(source, "GIF", GifErrorString(gif->Error));
        const ColorMapObject* colours = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        std::vector<unsigned char> pixels(indexes.size() * kRgbaBytes);
        for (std::size_t i = 0; i < indexes.size(); ++i)
        {
            unsigned char* pixel = pixels.data() + i * kRgbaBytes;
            const int index = indexes[i];
            if (index == transparent)
                continue; // transparent black
            if (colours != nullptr && index < colours->ColorCount)
            {
                const GifColorType& colour = colours->Colors[index];
                pixel[0] = colour.Red;
                pixel[1] = colour.Green;
                pixel[2] = colour.Blue;
            }
            pixel[3] = kOpaque;
        }
        return ImageFromRgba(pixels.data(), width, height, transparent != NO_TRANSPARENT_COLOR);
    }
}

juce::Image DecodeGif(const unsigned char* data, std::size_t size, const std::string& source)
{
    GifReading reading;
    reading.mData = data;
    reading.mSize = size;
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, ReadGifBytes, &error);
    if (gif == nullptr)
        return Refused(source, "GIF", GifErrorString(error));
    juce::Image image = WithinLimits(static_cast<std::size_t>(std::max(gif->SWidth, 0)),
                                     static_cast<std::size_t>(std::max(gif->SHeight, 0)))
                            ? DecodeGifWith(gif, source)
                            : Refused(source, "GIF", "its size is out of bounds");
    DGifCloseFile(gif, &error);
    return image;
}

} // namespace

juce::Image ImageFileDecoder::Decode(const void* data, std::size_t size, const std::string& source)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr || size == 0)
        return {};
    if (StartsWith(bytes, size, kPngSignature))
        return DecodePng(bytes, size, source);
    if (StartsWith(bytes, size, kJpegSignature))
        return DecodeJpeg(bytes, size, source);
    if (StartsWith(bytes, size, kGifSignature))
        return DecodeGif(bytes, size, source);
    return juce::ImageFileFormat::loadFrom(data, size);
}

juce::Image ImageFileDecoder::Decode(juce::InputStream& stream, const std::string& source)
{
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes);
    return Decode(bytes.getData(), bytes.getSize(), source);
}

juce::Image ImageFileDecoder::ReadFile(const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return {};
    return Decode(stream, file.getFullPathName().toStdString());
}

juce::Image ImageFileDecoder::ReadFileCached(const juce::File& file)
{
    const juce::int64 key = file.hashCode64();
    juce::Image image = juce::ImageCache::getFromHashCode(key);
    if (image.isNull())
    {
        image = ReadFile(file);
        juce::ImageCache::addImageToCache(image, key);
    }
    return image;
}

} // namespace Quenmar::JuceQuenmarLib

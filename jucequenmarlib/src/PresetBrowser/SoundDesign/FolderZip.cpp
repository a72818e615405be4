#include "PresetBrowser/SoundDesign/FolderZip.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem.hpp>

#include <fstream>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

bool CompressFolderToZip(const std::string& folder, const std::string& zipPath, std::string& error)
{
    bool written = false;
    {
        std::ofstream out(zipPath, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            error = "cannot create " + zipPath;
            return false;
        }
        try
        {
            Poco::Zip::Compress compress(out, true);
            compress.addRecursive(Poco::Path::forDirectory(folder), Poco::Zip::ZipCommon::CL_MAXIMUM, true);
            compress.close();
            out.flush();
            written = static_cast<bool>(out);
            if (!written)
            {
                error = "cannot write " + zipPath;
            }
        }
        catch (const Poco::Exception& exception)
        {
            error = exception.displayText();
        }
        catch (const std::exception& exception)
        {
            error = exception.what();
        }
    }
    if (!written)
    {
        boost::system::error_code ignored;
        boost::filesystem::remove(zipPath, ignored);
    }
    return written;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager

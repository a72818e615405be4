#include "Editor/Builder/GuiFileGuard.h"

#include <algorithm>
#include <filesystem>

#include "error/CException.h"
#include "log/CLog.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// The same file reached through different relative paths is one file.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

[[noreturn]] void Fail(const std::string& message)
{
    CLog::GetInstance().Log("gui", LogLevel::Error, message);
    QUENMAR_THROW(message);
}

} // namespace

GuiFileGuard::GuiFileGuard(std::vector<std::string>& openFiles, const std::string& path)
    : mOpenFiles(openFiles)
{
    const std::string key = Canonical(path);
    if (std::find(mOpenFiles.begin(), mOpenFiles.end(), key) != mOpenFiles.end())
    {
        std::string chain;
        for (const std::string& file : mOpenFiles)
            chain += file + " -> ";
        Fail("GUI file " + key + " includes itself: " + chain + key);
    }
    if (mOpenFiles.size() >= kMaxFileDepth)
        Fail("GUI file " + key + " is nested more than " + std::to_string(kMaxFileDepth) +
             " files deep (opened from " + mOpenFiles.back() + ")");
    mOpenFiles.push_back(key);
}

GuiFileGuard::~GuiFileGuard()
{
    mOpenFiles.pop_back();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Marks a GUI file as open for the time it is read. Files that pull each
/// other in (component files, constants files, style and template files)
/// would otherwise recurse until the stack runs out: a file that is already
/// open further out, or a nesting deeper than kMaxFileDepth, is refused with a
/// logged CException that names the chain of files.
class GuiFileGuard
{
public:
    /// Files (each opened from the previous one) accepted in one build.
    static constexpr std::size_t kMaxFileDepth = 16;

    GuiFileGuard(std::vector<std::string>& openFiles, const std::string& path);
    ~GuiFileGuard();
    GuiFileGuard(const GuiFileGuard&) = delete;
    GuiFileGuard& operator=(const GuiFileGuard&) = delete;

private:
    std::vector<std::string>& mOpenFiles;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

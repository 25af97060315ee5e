#pragma once
// A file's pending changes reach the disk before anyone looks at the file: the INI engine
// collects writes to large files in memory, and installs this hook so that every platform
// operation that reads, measures, stamps, copies, renames, replaces or deletes a file first lets
// it write them out.
#include <functional>
#include <string>

namespace vpm::platform {

/// Installs the hook (an empty function removes it). Returns the previous one.
std::function<void(const std::string& winPath)> SetBeforeAccessHook(std::function<void(const std::string&)> hook);

/// Called by the file operations before they touch a file. Calls made while the hook itself runs
/// do nothing, so the hook may use the file operations.
void BeforeAccess(const std::string& winPath);

}  // namespace vpm::platform

#pragma once
// Fault injection for tests: every writing file operation of the platform layer asks the hook
// first; a non-zero answer is thrown as that runtime error before anything is changed on disk.
#include <functional>
#include <string>

namespace vpm::platform {

enum class FileOp { Write, Copy, Rename, Delete, CreateFolder, DeleteFolder, SetAttr, Read };

/// Returns a runtime error number to fail the operation with, or 0 to let it run.
using FaultHook = std::function<int(FileOp op, const std::string& winPath)>;

/// Installs the hook (an empty function removes it). Returns the previous one.
FaultHook SetFaultHook(FaultHook hook);

/// Called by the platform layer before an operation: throws the injected error, if any.
void CheckFault(FileOp op, const std::string& winPath);

}  // namespace vpm::platform

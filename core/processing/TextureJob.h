// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture job of a processing run: the SLT models the scene uses, the texture maps they
// name, copied into the project's work folder (<project>_ObjectTGA), and the job file
// (VPM_UserModels.ini) that tells makecmp to build one palette and one texture file from them.
#include <string>
#include <unordered_set>
#include <vector>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// The message shown when makecmp.exe is not in the program's folder.
inline constexpr const char* kMakeCmpMissing =
    "Cannot find makecmp.exe where you installed Velloran Project Manager.  Please Skipping texture processing...";

/// The program's own makecmp.exe (in the program's folder).
std::string MakeCmpExe();

/// Full paths in first-seen order, each once: a path equal to one already held without regard
/// to case is not added again.
class PathSet {
 public:
  void Add(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
  std::unordered_set<std::string> keys_;  // the held paths in upper case
};

/// The SLT files of the scene's models: UserModelsPath\<base name>.slt for each entry of
/// lstSCNdata1 (the text before its first "|"), first seen first, each once.
std::vector<std::string> SltSet(const AppState& state, const FormView& main);

/// The texture maps the SLT files name (UserModelsPath\<TextureMap> of each material), first
/// seen first, each once. Throws RuntimeError when a count cannot be read as a number. A count
/// that reaches past the file's last material is taken up to it, and `cuts`, when given, gets
/// the message for it. A TextureMap that leads out of UserModels is left out, and `cuts` gets
/// the refusal (OutsideFolderText, then "  Please verify your SLT files.").
std::vector<std::string> TextureSet(const AppState& state, const std::vector<std::string>& slts,
                                    std::vector<std::string>* cuts = nullptr);

/// Prepares the job: makecmp.exe present, every SLT file present (one critical message per
/// missing one), the work folder made afresh with the textures copied in (one message per missing
/// texture), the job file written (a working file: not flushed to disk) and the profile cache
/// flushed, then a wait of up to 2000 ms until the job file reads back complete (none after a
/// failure: no job is handed over). Any failure raises ProcessingError with its message shown
/// critical (other failures: "Unexpected error in ProcessMakeCMPfiles " ...) and, when the log is
/// generated, records the message in the change log.
void ProcessMakeCMPfiles(AppState& state, FormView& main);

}  // namespace vpm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One texture job of the makecmp stand-in: reads the job file's "CreatePalette" and
// "TextureMap" sections, reads the TGA files they name in the job's folder, and writes the
// palette (PAL), the palette-mapped companion (CMP) and the compressed texture files (TEX),
// logging every step to makecmp.log in the job's folder.
#include <functional>
#include <string>

namespace makecmp {

/// The title line, also the log's first line: "ColorMapper and TextureMap processor" + version.
std::string TitleLine();

/// What became of a job.
struct JobResult {
  bool done = false;   ///< the log ends with the "Done processing" line
  int texturesRead = 0;
  int texturesSkipped = 0;
  std::string failure;  ///< why the job stopped, when not done
};

/// Thrown out of RunJob when the caller asks the tool to stop.
struct StopRequested {};

/// Runs the job in `jobFile` (a Windows path). The log starts afresh with the title and the job
/// file. Every TGA file read gets one line; a damaged one is logged and left out. The outputs
/// are written whole through a temporary file; only when all are in place does the log end with
/// a line beginning "Done processing". A job that cannot be done (job file unreadable, an
/// output name with a folder, an unknown output format, an output that cannot be written) ends
/// the log with "Processing failed: " and the reason instead. `echo` gets every log line too.
/// `stop` is asked between textures; when it answers true, StopRequested is thrown.
JobResult RunJob(const std::string& jobFile, const std::function<void(const std::string&)>& echo,
                 const std::function<bool()>& stop);

}  // namespace makecmp

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Launcher.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/Launch.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

// Shows a document that exists in our own viewer, when one is installed.
void ShowInViewer(const std::string& file, DocumentKind kind) {
  const DocumentViewer& viewer = CurrentServices().showDocument;
  if (!viewer || !platform::FileExists(file)) return;
  if (auto native = platform::ToNative(file)) viewer(*native, kind);
}

}  // namespace

void LaunchFile(const std::string& file, const std::string& parameters, const std::string& folder) {
  if (platform::ShellOpen(file, parameters, folder) <= 32) MsgBox("Error launching " + file);
}

void LaunchHelpFile(const std::string& file) {
  if (platform::ShellOpen(file, "", "") > 32) return;
  MsgBox("Error launching help file.");
  ShowInViewer(file, DocumentKind::Html);
}

void LaunchNotepad(const std::string& file, const std::string& folder) {
  const std::string notepad = "Notepad.exe";
  if (platform::ShellOpen(notepad, file, folder) > 32) return;
  MsgBox("Error launching " + notepad);
  ShowInViewer(file, DocumentKind::PlainText);
}

std::string HelpFilePath() {
  return platform::AppPath() + "\\" + platform::AppExeName() + "_Help.html";
}

}  // namespace vpm

#include "app/Launcher.h"

#include <utility>

#include "runtime/Messages.h"
#include "platform/FileSystem.h"
#include "platform/Launch.h"
#include "platform/WinPath.h"

namespace vpm {
namespace {

DocumentViewer& Viewer() {
  static DocumentViewer viewer;
  return viewer;
}

// Shows a document that exists in our own viewer, when one is installed.
void ShowInViewer(const std::string& file, DocumentKind kind) {
  if (!Viewer() || !platform::FileExists(file)) return;
  if (auto native = platform::ToNative(file)) Viewer()(*native, kind);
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

std::string HelpFilePath() { return platform::AppPath() + "\\" + platform::AppExeName() + "_Help.html"; }

DocumentViewer SetDocumentViewer(DocumentViewer viewer) {
  return std::exchange(Viewer(), std::move(viewer));
}

}  // namespace vpm

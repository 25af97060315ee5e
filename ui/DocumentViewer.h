// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own read-only viewer for the help page and the change log, shown when no outside
// program (browser, text editor) could open them. One window per document, reused when the same
// document is shown again.
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Launcher.h"
#include "runtime/Services.h"

class QTextBrowser;

namespace vpm::ui {

/// One document in a read-only text browser; Escape or the close box closes it.
class DocumentWindow : public QWidget {
 public:
  DocumentWindow();
  /// Loads the document (a native path): an HTML page with its links and pictures, or plain
  /// text in the Windows code page in a fixed-pitch font.
  void Load(const std::string& nativeFile, vpm::DocumentKind kind);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

/// The program's own document viewer: owns the windows it opens. Becomes the showDocument of the
/// given services (the program's), or without them installs services that show documents in it
/// while it lives.
class DocumentViewers {
 public:
  explicit DocumentViewers(vpm::Services& services);
  DocumentViewers();
  ~DocumentViewers();
  DocumentViewers(const DocumentViewers&) = delete;
  DocumentViewers& operator=(const DocumentViewers&) = delete;

  /// Shows the document in its window (loaded afresh) and raises it.
  void Show(const std::string& nativeFile, vpm::DocumentKind kind);

 private:
  std::map<std::string, std::unique_ptr<DocumentWindow>> windows_;
  std::optional<vpm::ScopedServices> installed_;  // only without the program's services
  vpm::Services* services_;
};

}  // namespace vpm::ui

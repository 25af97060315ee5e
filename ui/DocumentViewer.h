#pragma once
// The program's own read-only viewer for the help page and the change log, shown when no outside
// program (browser, text editor) could open them. One window per document, reused when the same
// document is shown again.
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "app/Launcher.h"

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

/// Installs itself as the core's document viewer while it lives (restoring the previous one
/// after) and owns the windows it opens.
class DocumentViewers {
 public:
  DocumentViewers();
  ~DocumentViewers();
  DocumentViewers(const DocumentViewers&) = delete;
  DocumentViewers& operator=(const DocumentViewers&) = delete;

  /// Shows the document in its window (loaded afresh) and raises it.
  void Show(const std::string& nativeFile, vpm::DocumentKind kind);

 private:
  std::map<std::string, std::unique_ptr<DocumentWindow>> windows_;
  vpm::DocumentViewer previous_;
};

}  // namespace vpm::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "FixedPitchFont.h"
#include "QtMessenger.h"

namespace vpm::ui {

DocumentWindow::DocumentWindow() : browser_(new QTextBrowser(this)) {
  setObjectName("DocumentViewer");
  browser_->setObjectName("DocumentText");
  browser_->setReadOnly(true);
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  resize(760, 560);
}

void DocumentWindow::Load(const std::string& nativeFile, vpm::DocumentKind kind) {
  const QString path = QString::fromStdString(nativeFile);
  setWindowTitle(QFileInfo(path).fileName() + " - " + DefaultTitle());
  if (kind == vpm::DocumentKind::Html) {
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    browser_->reload();  // the same page shown again is read afresh
    return;
  }
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  browser_->setFont(FixedPitchFont(10));
  browser_->setPlainText(FromAnsi(bytes.toStdString()));
}

DocumentViewers::DocumentViewers(vpm::Services& services) : services_(&services) {
  services.showDocument = [this](const std::string& nativeFile, vpm::DocumentKind kind) { Show(nativeFile, kind); };
}

DocumentViewers::DocumentViewers() : installed_(std::in_place), services_(&**installed_) {
  services_->showDocument = [this](const std::string& nativeFile, vpm::DocumentKind kind) { Show(nativeFile, kind); };
}

DocumentViewers::~DocumentViewers() {
  if (!installed_) services_->showDocument = nullptr;  // the program's services outlive the windows
}

void DocumentViewers::Show(const std::string& nativeFile, vpm::DocumentKind kind) {
  auto& window = windows_[nativeFile];
  if (!window) window = std::make_unique<DocumentWindow>();
  window->Load(nativeFile, kind);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vpm::ui

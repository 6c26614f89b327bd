#pragma once
// DesktopOpenRecorder: stands in for the desktop's opener of local files
// while it lives. QDesktopServices hands it each file a window asks the
// desktop to open, and it records the file's path instead of opening it.

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

namespace nimbrel::test {

class DesktopOpenRecorder : public QObject {
  Q_OBJECT

 public:
  DesktopOpenRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~DesktopOpenRecorder() override { QDesktopServices::unsetUrlHandler("file"); }

  // The files asked for, in order.
  const std::vector<std::string>& Opened() const noexcept { return opened_; }

 public slots:
  void Open(const QUrl& url) { opened_.push_back(url.toLocalFile().toStdString()); }

 private:
  std::vector<std::string> opened_;
};

}  // namespace nimbrel::test

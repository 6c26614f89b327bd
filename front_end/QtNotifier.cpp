#include "QtNotifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace nimbrel {
namespace {

QMessageBox::StandardButtons ButtonsOf(int buttons) {
  switch (buttons) {
    case msgbox::kOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case msgbox::kAbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case msgbox::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case msgbox::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case msgbox::kRetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case msgbox::kCancel:
      return QMessageBox::Cancel;
    case msgbox::kAbort:
      return QMessageBox::Abort;
    case msgbox::kRetry:
      return QMessageBox::Retry;
    case msgbox::kIgnore:
      return QMessageBox::Ignore;
    case msgbox::kYes:
      return QMessageBox::Yes;
    case msgbox::kNo:
      return QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

int AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return msgbox::kCancel;
    case QMessageBox::Abort:
      return msgbox::kAbort;
    case QMessageBox::Retry:
      return msgbox::kRetry;
    case QMessageBox::Ignore:
      return msgbox::kIgnore;
    case QMessageBox::Yes:
      return msgbox::kYes;
    case QMessageBox::No:
      return msgbox::kNo;
    default:
      return msgbox::kOk;
  }
}

}  // namespace

int QtNotifier::Show(const std::string& text, const std::string& title, int buttons, int default_answer) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return default_answer;
  if (QThread::currentThread() == app->thread()) return ShowHere(text, title, buttons, default_answer);
  // A run on its own thread waits for the answer; the window thread shows
  // the box and keeps drawing the window meanwhile.
  int answer = default_answer;
  QMetaObject::invokeMethod(
      app, [&] { answer = ShowHere(text, title, buttons, default_answer); }, Qt::BlockingQueuedConnection);
  return answer;
}

int QtNotifier::ShowHere(const std::string& text, const std::string& title, int buttons, int default_answer) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(title.empty() ? std::string("Nimbrel_V6") : title));
  box.setText(QString::fromStdString(text));
  box.setStandardButtons(ButtonsOf(buttons));
  box.setDefaultButton(ButtonOf(default_answer));
  // The box waits for an answer: the busy cursor of work going on the run
  // thread would say otherwise.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int pressed = box.exec();
  QApplication::restoreOverrideCursor();
  // Closing the box without a button gives the default answer.
  return pressed == 0 ? default_answer : AnswerOf(pressed);
}

}  // namespace nimbrel

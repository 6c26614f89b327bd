#pragma once
// Helpers of the window tests: a folder with copies of the demo databases,
// a settings file that points at them and at a recording viewer, and the
// widgets of a window found by their names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "FrontEndTestFiles.h"
#include "RecordingNotifier.h"
#include "SavedEnv.h"
#include "TamblinState.h"

namespace nimbrel::test {

template <typename W>
W* Find(QWidget* parent, const char* name) {
  W* widget = parent->findChild<W*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// A user's click on a button; on its indicator for a check box or an
// option button, which take clicks on their indicator and caption only.
inline void ClickButton(QAbstractButton* button) {
  const bool indicator = button->inherits("QCheckBox") || button->inherits("QRadioButton");
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                    indicator ? QPoint(6, button->height() / 2) : button->rect().center());
}

// A program that writes its arguments and its folder, one a line, into `record`.
inline void WriteRecorder(const std::string& path, const std::string& record) {
  WriteFile(path, "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; } > '" + record + ".tmp'\nmv '" + record + ".tmp' '" +
                      record + "'\n");
  chmod(path.c_str(), 0700);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateFiles(dir_);
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
    for (const char* name : {"demo_notices.db3", "demo_reference.db3", "demo_rules.db3", "demo_plan_rules.db3"}) {
      CopyDemo(dir_, name);
    }
    mkdir(dir_.File("work").c_str(), 0700);
    WriteRecorder(dir_.File("viewer"), dir_.File("viewer.txt"));
    WriteSettings("");
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    ResetTamblinState();
  }

  // program_lines: further lines of [Nimbrel_V6]; sections: further sections.
  void WriteSettings(const std::string& program_lines, const std::string& sections = "") {
    WriteFile(dir_.File("QX_SOFT.ini"),
              DemoSettings(dir_, dir_.File("demo_rules.db3")) + "[Nimbrel_V6]\nWorkDir=" + dir_.File("work") + "\n" +
                  program_lines + "[Tessaly6.0]\nEXEFile=" + dir_.File("viewer") + "\nININame=tessaly.ini\nWorkDir=" +
                  dir_.File("work") + "\n[KadrixFIXV6]\nEXEName=\n" + sections);
  }

  // The files UsePrivateFiles points to are this test's only.
  SavedEnv ini_{"NIMBREL_INI"};
  SavedEnv odbc_ini_{"ODBCINI"};
  SavedEnv odbc_sys_ini_{"ODBCSYSINI"};
  TempDir dir_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

}  // namespace nimbrel::test

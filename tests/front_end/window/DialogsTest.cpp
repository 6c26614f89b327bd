#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "Connection.h"
#include "DesktopOpenRecorder.h"
#include "HelpDialog.h"
#include "IniFile.h"
#include "NoticeFinderDialog.h"
#include "SqliteConnection.h"
#include "WebUpdateDialog.h"
#include "WindowTestFiles.h"

namespace nimbrel {
namespace {

using test::Find;

void Show(QWidget* dialog) {
  dialog->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
}

void Click(QWidget* dialog, const char* name) { test::ClickButton(Find<QAbstractButton>(dialog, name)); }

class HelpDialogTest : public test::WindowTest {
 protected:
  std::string ProgramDir() const { return dir_.Path() + "/"; }

  test::DesktopOpenRecorder desktop_;
};

TEST_F(HelpDialogTest, RulesDocumentFollowsTheChoiceOfThisShowingOnly) {
  for (const char* file : {"VR6Ap42e.pdf", "VR6Ap43e.pdf"}) test::WriteFile(dir_.File(file), "%PDF");
  {
    HelpDialog help(ProgramDir(), "6.2.1");
    EXPECT_EQ(Find<QLabel>(&help, "LblVersion")->text().toStdString(), "Version 6.2.1");
    Show(&help);
    Click(&help, "optVREe");
    Click(&help, "cmdValRuleS");
    EXPECT_FALSE(help.isVisible()) << "a document button closes the dialog";
  }
  HelpDialog again(ProgramDir(), "6.2.1");
  Show(&again);
  Click(&again, "cmdValRuleS");
  EXPECT_EQ(desktop_.Opened(), (std::vector<std::string>{dir_.File("VR6Ap43e.pdf"), dir_.File("VR6Ap42e.pdf")}));
  EXPECT_TRUE(notifier_->Messages().empty());
}

// A missing document is named with the path it was looked for at.
TEST_F(HelpDialogTest, MissingDocumentIsToldAndClosesTheDialog) {
  struct Case {
    const char* option;  // nullptr: the dialog's first choice
    const char* button;
    const char* file;
  };
  const Case cases[] = {
      {nullptr, "cmdReadMe", "ReadMe.txt"},
      {nullptr, "cmdValRuleS", "VR6Ap42e.pdf"},
      {"optVRPe", "cmdValRuleS", "VR6PLANe.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    notifier_->Clear();
    HelpDialog help(ProgramDir(), "6.2.1");
    Show(&help);
    if (c.option != nullptr) Click(&help, c.option);
    Click(&help, c.button);
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"File not found: " + dir_.File(c.file)});
    EXPECT_FALSE(help.isVisible());
  }
  EXPECT_TRUE(desktop_.Opened().empty()) << "nothing to open for a missing file";
}

// Read Me and What's New ask the desktop to open the README and the list of
// changes that the build puts beside the program.
TEST_F(HelpDialogTest, ReadMeAndWhatsNewOpenTheDocumentsTheBuildShips) {
  const std::string program_dir = std::string(NIMBREL_SCREENSHOT_DIR) + "/front_end/";
  for (const char* button : {"cmdReadMe", "cmdWhatsNew"}) {
    HelpDialog help(program_dir, "6.2.1");
    Show(&help);
    Click(&help, button);
  }
  EXPECT_EQ(desktop_.Opened(),
            (std::vector<std::string>{program_dir + "ReadMe.txt", program_dir + "WhatsNew.txt"}));
  for (const std::string& document : desktop_.Opened()) EXPECT_FALSE(test::ReadFile(document).empty()) << document;
  EXPECT_TRUE(test::ReadFile(program_dir + "ReadMe.txt").starts_with("# Nimbrel\n"));
  EXPECT_TRUE(notifier_->Messages().empty()) << notifier_->Texts()[0];
}

// A desktop with nothing that opens the document's type: the user learns
// where the file is, to open it by hand.
TEST_F(HelpDialogTest, ADocumentNoProgramCanShowIsToldWithItsPath) {
  test::WriteFile(dir_.File("ReadMe.txt"), "read me");
  QDesktopServices::unsetUrlHandler("file");  // the fixture's recorder stands aside
  // No opener the desktop could find on the search path or in the settings of a browser.
  const test::SavedEnv path("PATH");
  const test::SavedEnv browser("BROWSER");
  const test::SavedEnv default_browser("DEFAULT_BROWSER");
  setenv("PATH", dir_.File("work").c_str(), 1);
  unsetenv("BROWSER");
  unsetenv("DEFAULT_BROWSER");
  HelpDialog help(ProgramDir(), "6.2.1");
  Show(&help);
  Click(&help, "cmdReadMe");
  EXPECT_EQ(notifier_->Texts(),
            std::vector<std::string>{"No program on this computer could show the document. It is the file " +
                                     dir_.File("ReadMe.txt")});
  EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpDialogTest, CheckForUpdateKeepsTheHelpOpen) {
  HelpDialog help(ProgramDir(), "6.2.1");
  Show(&help);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* update = qobject_cast<WebUpdateDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(update, nullptr);
    seen = true;
    Click(update, "CmdCancel");
  });
  Click(&help, "cmdCheckUpdate");
  EXPECT_TRUE(seen);
  EXPECT_TRUE(help.isVisible());
}

class WebUpdateDialogTest : public test::WindowTest {};

TEST_F(WebUpdateDialogTest, StoredLetterSelectsTheFrequency) {
  const std::pair<std::string, std::string> cases[] = {
      {"Check4Update=w\n", "W"}, {"Check4Update=A\n", "A"}, {"Check4Update=X\n", ""}, {"", ""}};
  for (const auto& [line, letter] : cases) {
    WriteSettings(line);
    WebUpdateDialog dialog(600001, "6.2.1");
    EXPECT_EQ(dialog.SelectedLetter(), letter) << line;
  }
}

TEST_F(WebUpdateDialogTest, OkWritesTheLetterAndCancelWritesNothing) {
  WriteSettings("Check4Update=X\n");
  {
    WebUpdateDialog dialog(600001, "6.2.1");
    Show(&dialog);
    Click(&dialog, "CmdOK");
    EXPECT_EQ(IniFile::Settings().GetString("Nimbrel_V6", "Check4Update", "absent"), "absent");
  }
  {
    WebUpdateDialog dialog(600001, "6.2.1");
    Show(&dialog);
    Click(&dialog, "OptDaily");
    Click(&dialog, "CmdOK");
    EXPECT_EQ(IniFile::Settings().GetString("Nimbrel_V6", "Check4Update", ""), "D");
  }
  const std::string before = test::ReadFile(dir_.File("QX_SOFT.ini"));
  WebUpdateDialog dialog(600001, "6.2.1");
  Show(&dialog);
  Click(&dialog, "OptNever");
  Click(&dialog, "CmdCancel");
  EXPECT_EQ(test::ReadFile(dir_.File("QX_SOFT.ini")), before);
}

TEST_F(WebUpdateDialogTest, CheckNowOnlyTellsWhatTheVersionFileSays) {
  const std::string file = dir_.File("update.inf");
  WriteSettings("UpdateInfoFile=" + file + "\n");
  struct Case {
    std::string version_file;  // "-": none
    std::string starts_with;
  };
  const Case cases[] = {
      {"-", "Unable to run the Orvane Web Update utility!\r\rYour current version"},
      {"[Nimbrel_V6]\nVersionSeqNo=600001\n", "You are using the newest version of Nimbrel (6.2.1)."},
      {"[Nimbrel_V6]\nVersionSeqNo=600002\nVersionNoLit=6.2.2\nUpdateRequired=yes\n",
       "NB!  There is a newer version of Nimbrel available!"},
  };
  for (const Case& c : cases) {
    notifier_->Clear();
    remove(file.c_str());
    if (c.version_file != "-") test::WriteFile(file, c.version_file);
    WebUpdateDialog dialog(600001, "6.2.1");
    Show(&dialog);
    Click(&dialog, "CmdNow");
    ASSERT_EQ(notifier_->Messages().size(), 1u) << c.version_file;
    EXPECT_EQ(notifier_->Messages()[0].text.rfind(c.starts_with, 0), 0u) << notifier_->Messages()[0].text;
    EXPECT_TRUE(dialog.isVisible()) << "the check leaves the dialog open, and a required update ends nothing here";
    EXPECT_FALSE(Find<QWidget>(&dialog, "GifProgress")->isVisible());
  }
}

class NoticeFinderDialogTest : public test::WindowTest {
 protected:
  // A user's clicks at one point of the screen, within the double-click
  // time of each other: each press and release goes where the window system
  // sends it, to the open popup, which holds the mouse, else to the window
  // under the point; the window system's layer makes a second press a
  // double click.
  static void ClicksAt(QPoint global, int clicks) {
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    for (int i = 0; i < 2 * clicks; ++i) {
      const bool press = i % 2 == 0;
      QWidget* popup = QApplication::activePopupWidget();
      QWidget* target = popup != nullptr ? popup : QApplication::topLevelAt(global);
      if (target == nullptr || target->windowHandle() == nullptr) continue;  // no window of ours there
      QWindow* window = target->windowHandle();
      qt_handleMouseEvent(window, window->mapFromGlobal(global), global, press ? Qt::LeftButton : Qt::NoButton,
                          Qt::LeftButton, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                          Qt::NoModifier, ++QTest::lastMouseTimestamp);
      QApplication::processEvents();
    }
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
  }
  // Where a line of the box's open list shows on the screen.
  static QPoint LineOnScreen(QComboBox* box, int row) {
    QAbstractItemView* list = box->view();
    const QModelIndex line = list->model()->index(row, 0);
    list->scrollTo(line);
    return list->viewport()->mapToGlobal(list->visualRect(line).center());
  }
  // A user's click on the box, through the window system's layer: the list
  // opens, and stays open while the user's eye finds a line.
  static void OpenList(QComboBox* box) {
    QWindow* window = box->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, box->mapTo(box->window(), box->rect().center()));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(box->view()->isVisible()) << "a click on the box opens its list, and chooses nothing";
  }
  static bool WaitUntilHidden(QWidget* widget) {
    for (int waited = 0; widget->isVisible(); waited += 10) {
      if (waited >= 5000) return false;
      QTest::qWait(10);
    }
    return true;
  }

  void SetUp() override {
    WindowTest::SetUp();
    cn_ = SqliteConnection::Open(dir_.File("demo_notices.db3"), false, false);
  }
  void Pick(NoticeFinderDialog& finder, const std::string& text) {
    QComboBox* box = Find<QComboBox>(&finder, "cmboSatNames");
    const int index = box->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
  }
  std::vector<std::string> Items(NoticeFinderDialog& finder) {
    QComboBox* box = Find<QComboBox>(&finder, "cmboSatNames");
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
  }

  std::shared_ptr<Connection> cn_;
};

TEST_F(NoticeFinderDialogTest, SatelliteWithOneNoticeReturnsItAtOnce) {
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  EXPECT_EQ(Items(finder), (std::vector<std::string>{"ALDEBARAN-7W", "ALTAIR-NG", "BOREAL-NG", "HESPERIA-13E",
                                                     "MERIDIAN-33W", "POLARIS-LEO", "VEGA-30W"}));
  Pick(finder, "ALTAIR-NG");
  Click(&finder, "OKButton");
  EXPECT_EQ(finder.ReturnId(), "126500002");
  EXPECT_EQ(finder.ReturnSatStn(), "ALTAIR-NG");
  EXPECT_EQ(finder.result(), QDialog::Accepted);
}

TEST_F(NoticeFinderDialogTest, SecondStepReturnsThePickedNoticeAndItsStation) {
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  Pick(finder, "HESPERIA-13E");
  Click(&finder, "OKButton");
  EXPECT_EQ(finder.windowTitle().toStdString(), "List of Notices for the Satellite");
  EXPECT_EQ(Find<QLabel>(&finder, "Title")->text().toStdString(), "Satellite Name: HESPERIA-13E");
  EXPECT_TRUE(Find<QLabel>(&finder, "lblSatInfo")->isVisible());
  ASSERT_EQ(Items(finder).size(), 2u);
  Pick(finder, Items(finder)[1]);
  Click(&finder, "OKButton");
  EXPECT_EQ(finder.ReturnId(), "126500003");
  EXPECT_EQ(finder.ReturnSatStn(), "KERLAN-1");
}

// A user's double click on a line of the box's open list acts as OK, in
// both steps: the list opens with a click on the box, and each press and
// release of the double click goes where the window system sends it.
TEST_F(NoticeFinderDialogTest, DoubleClickOnALineOfTheOpenListActsAsOk) {
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  QComboBox* box = Find<QComboBox>(&finder, "cmboSatNames");
  const auto double_click_line = [&](int row) {
    OpenList(box);
    ClicksAt(LineOnScreen(box, row), 2);
  };
  double_click_line(3);  // HESPERIA-13E
  ASSERT_EQ(Items(finder).size(), 2u) << "the first double click lists the satellite's notices";
  EXPECT_TRUE(finder.isVisible());
  double_click_line(1);
  EXPECT_EQ(finder.ReturnId(), "126500003");
  EXPECT_EQ(finder.ReturnSatStn(), "KERLAN-1");
  EXPECT_EQ(finder.result(), QDialog::Accepted);
  EXPECT_FALSE(finder.isVisible());
}

// A single click on a line still chooses it and closes the list; OK then
// takes it.
TEST_F(NoticeFinderDialogTest, AClickOnALineOfTheOpenListChoosesIt) {
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  QComboBox* box = Find<QComboBox>(&finder, "cmboSatNames");
  OpenList(box);
  ClicksAt(LineOnScreen(box, 1), 1);
  EXPECT_TRUE(WaitUntilHidden(box->view())) << "the list closes once the double-click time is out";
  EXPECT_EQ(box->currentText().toStdString(), "ALTAIR-NG");
  Click(&finder, "OKButton");
  EXPECT_EQ(finder.ReturnId(), "126500002");
}

TEST_F(NoticeFinderDialogTest, CancelAfterTheFirstStepKeepsTheSatellite) {
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  Pick(finder, "HESPERIA-13E");
  Click(&finder, "OKButton");
  Click(&finder, "CancelButton");
  EXPECT_EQ(finder.ReturnId(), "");
  EXPECT_EQ(finder.ReturnSatStn(), "HESPERIA-13E");
  EXPECT_EQ(finder.result(), QDialog::Rejected);
}

TEST_F(NoticeFinderDialogTest, EmptyDatabaseGivesNoId) {
  cn_->Execute("DELETE FROM com_el");
  NoticeFinderDialog finder(cn_);
  Show(&finder);
  EXPECT_EQ(Items(finder), std::vector<std::string>{"No satellite names"});
  Click(&finder, "OKButton");
  ASSERT_EQ(notifier_->Messages().size(), 1u);
  EXPECT_EQ(notifier_->Messages()[0].text.rfind("No network info found for: No satellite names\n", 0), 0u);
  Click(&finder, "OKButton");
  EXPECT_EQ(finder.ReturnId(), "");
}

}  // namespace
}  // namespace nimbrel

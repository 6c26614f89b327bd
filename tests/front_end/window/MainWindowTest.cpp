#include "MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <functional>

#include "BasicRuntime.h"
#include "DamagedFile.h"
#include "DemoOnServer.h"
#include "FixToolWarnings.h"
#include "IniFile.h"
#include "NoticeFinderDialog.h"
#include "OdbcConnection.h"
#include "RefusedWaitCases.h"
#include "SqliteConnection.h"
#include "ValidationRun.h"
#include "WindowTestFiles.h"

namespace nimbrel {
namespace {

using test::Find;

class MainWindowTest : public test::WindowTest {
 protected:
  std::unique_ptr<MainWindow> Open(const std::string& role) {
    MainWindow::Config config;
    config.found_role = role;
    config.program_dir = dir_.Path() + "/";
    config.oper_id = "TESTER";
    config.pick_file = [this](const std::string&) { return picked_; };
    auto window = std::make_unique<MainWindow>(config);
    EXPECT_TRUE(window->Load());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }
  void Click(QWidget* window, const char* name) { test::ClickButton(Find<QAbstractButton>(window, name)); }
  void TypeNoticeId(QWidget* window, const char* id) {
    QComboBox* box = Find<QComboBox>(window, "cmbNtcId");
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), id);
  }
  // Presses Open and waits until the opening, on the run thread, has ended.
  void PressOpen(QWidget* window) {
    Click(window, "cmdOpenDB");
    EXPECT_TRUE(WaitUntil([window] { return !qobject_cast<MainWindow*>(window)->Busy(); }, 120000))
        << "the opening did not end";
  }
  // Opens the demo notice database and types the notice id.
  void OpenDemoNotice(QWidget* window, const char* id) {
    picked_ = dir_.File("demo_notices.db3");
    PressOpen(window);
    TypeNoticeId(window, id);
  }
  // Presses Validate and waits until the run, on its own thread, has ended.
  void Validate(MainWindow& window) {
    Click(&window, "cmdRun");
    EXPECT_TRUE(WaitUntil([&] { return !window.Busy(); }, 120000)) << "the run did not end";
  }
  // Lets the window handle its events until `done` holds; false when it
  // does not hold within `ms` milliseconds.
  static bool WaitUntil(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done(); waited += 10) {
      if (waited >= ms) return false;
      QTest::qWait(10);
    }
    return true;
  }
  std::string Text(QWidget* window, const char* label) { return Find<QLabel>(window, label)->text().toStdString(); }
  bool Shown(QWidget* window, const char* name) { return Find<QWidget>(window, name)->isVisibleTo(window); }

  std::string picked_;
};

// A user's road: open the demo database, pick a notice, set options, run,
// read the status line and the counts, open the report.
TEST_F(MainWindowTest, OpenPickRunAndShowTheReport) {
  auto window = Open("N");
  QWidget* w = window.get();
  EXPECT_EQ(Text(w, "lblStatus"), "Press Open to choose and open a notice database");
  EXPECT_EQ(Text(w, "lblOpName"), "TESTER");
  EXPECT_FALSE(Find<QPushButton>(w, "cmdRun")->isEnabled());

  picked_ = dir_.File("demo_notices.db3");
  PressOpen(w);
  EXPECT_EQ(Text(w, "lblDBname"), basic::LCase(picked_));
  EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->count(), 10);
  EXPECT_EQ(Text(w, "lblStatus"), "Enter a Notice Id or select one from the drop-down list");

  TypeNoticeId(w, "126500001");
  EXPECT_EQ(Text(w, "lblSatName"), "HESPERIA-13E");
  EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
  Click(w, "ChkFreqOvlp");
  Click(w, "optFatal");
  EXPECT_EQ(window->Logic().Values().frq_ovl_opt, "Y");
  EXPECT_EQ(window->Logic().Values().err_level, "F");
  EXPECT_TRUE(window->Logic().Values().fix_things) << "an outside user always runs the fix tool";

  Validate(*window);
  const std::string status = Text(w, "lblStatus");
  EXPECT_TRUE(status == "Validation completed without errors." ||
              status == "Validation completed with findings: press Report to see them")
      << status << "\n" << ::testing::PrintToString(notifier_->Texts());
  EXPECT_NE(Text(w, "lblCounts").find("Notice 126500001: "), std::string::npos) << Text(w, "lblCounts");
  EXPECT_NE(Text(w, "lblCounts").find(" fatal, "), std::string::npos);
  EXPECT_FALSE(Find<QWidget>(w, "GifProg")->isVisible());
  ASSERT_TRUE(Find<QPushButton>(w, "cmdViewR")->isEnabled());
  EXPECT_TRUE(Shown(w, "IconPointerShow"));

  QTest::qWait(50);
  ASSERT_TRUE(window->grab().save(QString(NIMBREL_SCREENSHOT_DIR) + "/main_window.png"));

  Click(w, "cmdViewR");
  EXPECT_EQ(test::WaitForFile(dir_.File("viewer.txt")),
            " DB=" + picked_ + ",ID=126500001,QQ=12,GO=Yes\n" + dir_.File("work") + "\n");
  EXPECT_EQ(IniFile(dir_.File("tessaly.ini")).GetString("Queries", "ValidationMessages", ""), "Error");
  EXPECT_FALSE(Shown(w, "IconPointerShow"));
}

// The keyboard after a button's work on the run thread, which disables the
// controls meanwhile: after Open it is the notice id's, so that an id typed
// at once lands there and names its notice; after Validate it is back on
// the button pressed.
TEST_F(MainWindowTest, KeysTypedAfterOpenGoToTheNoticeId) {
  auto window = Open("N");
  QWidget* w = window.get();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  picked_ = dir_.File("demo_notices.db3");
  PressOpen(w);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "126500001");
  EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), "126500001");
  EXPECT_EQ(Text(w, "lblSatName"), "HESPERIA-13E");

  Validate(*window);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(w, "cmdRun"));
}

// Report with the demo settings starts the report viewer built beside the
// program; its window comes up with the fatal findings of the run. The viewer
// runs offscreen like this test and tells what its window shows through its
// window log.
TEST_F(MainWindowTest, ReportShowsTheViewerWindowWithTheDemoSettings) {
  const IniFile demo(test::DemoFile("QX_SOFT.ini"));
  std::string viewer;
  for (const char* key : {"EXEFile", "ININame", "WorkDir"}) {
    viewer += std::string(key) + "=" + demo.GetString("Tessaly6.0", key, "") + "\n";
  }
  test::WriteFile(dir_.File("QX_SOFT.ini"), test::DemoSettings(dir_, dir_.File("demo_rules.db3")) +
                                                "[Nimbrel_V6]\nWorkDir=" + dir_.File("work") + "\n[Tessaly6.0]\n" +
                                                viewer + "[KadrixFIXV6]\nEXEName=\n");
  const std::string log = dir_.File("viewer-window.txt");
  setenv("NIMBREL_VIEWER_WINDOW_LOG", log.c_str(), 1);
  struct LogScope {
    ~LogScope() { unsetenv("NIMBREL_VIEWER_WINDOW_LOG"); }
  } log_scope;

  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  Click(w, "optFatal");
  Validate(*window);
  ASSERT_TRUE(Find<QPushButton>(w, "cmdViewR")->isEnabled()) << Text(w, "lblStatus");
  Click(w, "cmdViewR");
  const std::string shown = test::WaitForFile(log);
  for (const std::string& text : notifier_->Texts()) {
    EXPECT_EQ(text.find("essaly"), std::string::npos) << "the viewer was started: " << text;
  }

  ASSERT_TRUE(shown.starts_with("pid\t")) << shown;
  const std::string pid_line = shown.substr(0, shown.find('\n'));
  struct Viewer {
    int pid;
    ~Viewer() { kill(pid, SIGTERM); }
  } viewer_process{std::stoi(shown.substr(4))};
  EXPECT_NE(shown.find("\ntitle\tNotice 126500001 - demo_notices.db3 - QX Tessaly\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\nheader\tReport of notice 126500001\t"), std::string::npos) << shown;
  EXPECT_EQ(IniFile(dir_.File("Tessaly.ini")).GetString("Queries", "ValidationMessages", ""), "Error");
  // The fatal findings of the run, and only they.
  auto cn = SqliteConnection::Open(picked_, false, true);
  const int fatal = basic::CLng(cn->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500001 AND sever_code = 'F'"));
  int rows = 0;
  for (size_t at = shown.find("\nrow\t"); at != std::string::npos; at = shown.find("\nrow\t", at + 1), ++rows) {
    EXPECT_EQ(shown.substr(at + 5, 2), "F\t") << shown;
  }
  EXPECT_EQ(rows, fatal) << shown;

  // Report again, after a run of another notice: the open viewer shows that
  // notice's report, no second viewer starts.
  std::remove(log.c_str());
  TypeNoticeId(w, "126500003");
  Validate(*window);
  ASSERT_TRUE(Find<QPushButton>(w, "cmdViewR")->isEnabled()) << Text(w, "lblStatus");
  Click(w, "cmdViewR");
  const std::string again = test::WaitForFile(log);
  EXPECT_TRUE(again.starts_with(pid_line + "\n")) << again;
  EXPECT_NE(again.find("\ntitle\tNotice 126500003 - demo_notices.db3 - QX Tessaly\n"), std::string::npos) << again;
  EXPECT_NE(again.find("\nheader\tReport of notice 126500003\t"), std::string::npos) << again;
  EXPECT_TRUE(notifier_->Texts().empty() || notifier_->Texts().back().find("essaly") == std::string::npos);
}

// A run that a validator stops: the status of an abnormal end, the counts
// of what it kept and where it stopped, and the Report button on them.
TEST_F(MainWindowTest, AStoppedRunTellsWhereAndKeepsItsReportForTheViewer) {
  SqliteConnection::Open(dir_.File("demo_rules.db3"), false, false)
      ->Execute("DELETE FROM vr_db_str WHERE \"table\" = 'grp' AND field = 'adm_resp'");
  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  Validate(*window);

  EXPECT_EQ(Text(w, "lblStatus"),
            "Abnormal termination - the rules database has no rule for table grp, field adm_resp; check validation "
            "report");
  const std::string counts = Text(w, "lblCounts");
  EXPECT_NE(counts.find("Notice 126500001: "), std::string::npos) << counts;
  EXPECT_NE(counts.find("written before the run stopped"), std::string::npos) << counts;
  EXPECT_NE(counts.find("It stopped at table grp, field adm_resp"), std::string::npos) << counts;
  ASSERT_FALSE(notifier_->Texts().empty());
  EXPECT_TRUE(notifier_->Texts().back().starts_with("Error no:7500; ")) << notifier_->Texts().back();
  ASSERT_TRUE(Find<QPushButton>(w, "cmdViewR")->isEnabled());
  Click(w, "cmdViewR");
  EXPECT_EQ(test::WaitForFile(dir_.File("viewer.txt")),
            " DB=" + picked_ + ",ID=126500001,QQ=12,GO=Yes\n" + dir_.File("work") + "\n");
  auto cn = SqliteConnection::Open(picked_, false, true);
  EXPECT_TRUE(cn->Scalar("SELECT d_end FROM vr_rep_com WHERE ntc_id = 126500001").IsNull());
}

// A run refused at its start (a rules statement the run would refuse, a
// rules database without its message texts) shows its message, and the
// status line says that the run was refused and why until the next
// choice: an option puts the line before the run back, Validate stays on
// (to run again once the cause is mended) and is refused again, a notice
// chosen gives its line.
TEST_F(MainWindowTest, ARefusedRunSaysSoOnTheStatusLineUntilTheNextChoice) {
  const std::string select = "Select Validation / Error Msg options and Start Validation";
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  const std::pair<const char*, const char*> cases[] = {
      {"UPDATE vr_ntc_str SET sql_stmt = sql_stmt || ' -- which beam?' WHERE spa_earth = 'S' AND val_table = 'grp'",
       "Validation refused: the rules database holds a statement that the run would refuse; nothing was changed."},
      {"DELETE FROM vr_val_msg", "Validation refused: a database lacks what the run needs; nothing was changed."},
  };
  for (const auto& [change, refused] : cases) {
    SCOPED_TRACE(change);
    test::WriteFile(rules, all_rules);
    SqliteConnection::Open(rules, false, false)->Execute(change);
    const std::string before = test::ReadFile(dir_.File("demo_notices.db3"));
    auto window = Open("N");
    QWidget* w = window.get();
    OpenDemoNotice(w, "126500001");
    ASSERT_EQ(Text(w, "lblStatus"), select);
    notifier_->Clear();

    Validate(*window);
    EXPECT_EQ(notifier_->Texts().size(), 1u) << ::testing::PrintToString(notifier_->Texts());
    EXPECT_EQ(Text(w, "lblStatus"), refused);
    EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
    EXPECT_TRUE(test::ReadFile(dir_.File("demo_notices.db3")) == before) << "the notice database changed";

    Click(w, "optFatal");
    EXPECT_EQ(Text(w, "lblStatus"), select);
    Validate(*window);
    EXPECT_EQ(Text(w, "lblStatus"), refused);
    TypeNoticeId(w, "126500003");
    EXPECT_EQ(Text(w, "lblStatus"), select);
  }
}

TEST_F(MainWindowTest, UnknownNoticeIdStopsTheRunWithItsStatus) {
  auto window = Open("N");
  QWidget* w = window.get();
  picked_ = dir_.File("demo_notices.db3");
  PressOpen(w);
  TypeNoticeId(w, "12a");
  EXPECT_FALSE(Find<QPushButton>(w, "cmdRun")->isEnabled());
  EXPECT_EQ(Text(w, "lblStatus"), "Please enter or select a proper network ID before continuing!");
  TypeNoticeId(w, "4711");
  Validate(*window);
  EXPECT_EQ(Text(w, "lblStatus"), "Please enter or select a valid notice ID before continuing!");
  EXPECT_FALSE(Find<QPushButton>(w, "cmdRun")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(w, "cmdViewR")->isEnabled());
}

// Validate pressed while another program keeps the notice database locked
// past the lock wait: the run says the database is busy and changes
// nothing, the status line says that the run was refused and why, and the
// notice id stays chosen with Validate on; once the lock has gone, the
// same id validates.
class BusyNoticeDatabaseTest : public MainWindowTest, public ::testing::WithParamInterface<TestBackend> {
 protected:
  void SetUp() override {
    std::string sections = "[Database]\nLockWaitSeconds=1\n";
    if (GetParam() == TestBackend::Postgres) {
      NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
      // Before the test's private files: it copies the process's ODBC files.
      server_ = test::LoadDemoOnServer(dir_);
      const std::string settings = test::ReadFile(dir_.File("QX_SOFT.ini"));
      sections += settings.substr(settings.find("[ServerLogin]"));
    }
    MainWindowTest::SetUp();
    WriteSettings("", sections);
  }

  // Opens the engine's notice database and types the notice id.
  std::unique_ptr<MainWindow> OpenNotice(const char* id) {
    if (!server_) {
      auto window = Open("N");
      OpenDemoNotice(window.get(), id);
      return window;
    }
    auto window = Open("Y");
    QTest::keyClicks(Find<QComboBox>(window.get(), "CblDSN")->lineEdit(), QString::fromStdString(PostgresDsn()));
    PressOpen(window.get());
    TypeNoticeId(window.get(), id);
    return window;
  }

  std::shared_ptr<Connection> server_;
};

TEST_P(BusyNoticeDatabaseTest, TheRunSaysTheDatabaseIsBusyAndKeepsTheNoticeId) {
  struct Lock {
    std::vector<std::string> statements;  // of another program, in its transaction
    std::string told;
    std::string status;  // the status line it leaves
  };
  std::vector<Lock> locks;
  std::shared_ptr<Connection> other;
  if (server_) {
    other = OdbcConnection::Open(PostgresDsn(), "", "", false);
    locks = {{{"LOCK TABLE notice IN ACCESS EXCLUSIVE MODE"},
              "The notice data source " + PostgresDsn() + " is busy: another run or program kept its notices locked "
                                                          "for 1 s ([Database] LockWaitSeconds). Nothing was "
                                                          "changed; validate again when it is free.",
              "Validation refused: the notice data source is busy; nothing was changed."},
             {{"SELECT ntc_id FROM notice WHERE ntc_id = 126500002 FOR UPDATE"},
              "Notice 126500002 is being validated by another run, which did not end within 1 s ([Database] "
              "LockWaitSeconds). Nothing was changed; validate it again when that run has ended.",
              "Validation refused: the run could not begin on the notice data source; nothing was changed."}};
  } else {
    other = SqliteConnection::Open(dir_.File("demo_notices.db3"), false, false);
    locks = {{{}, "The notice database " + dir_.File("demo_notices.db3") +
                      " is busy: another run or program kept it locked for 1 s ([Database] LockWaitSeconds). "
                      "Nothing was changed; validate again when it is free.",
              "Validation refused: the notice database is busy; nothing was changed."}};
  }
  auto window = OpenNotice("126500002");
  QWidget* w = window.get();
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.told);
    notifier_->Clear();
    if (server_) {
      other->BeginTrans();
      for (const std::string& sql : lock.statements) other->Execute(sql);
    } else {
      other->Execute("BEGIN EXCLUSIVE");  // not even a reader gets in
    }
    Validate(*window);
    if (server_) {
      other->Rollback();
    } else {
      other->Execute("ROLLBACK");
    }
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{lock.told});
    EXPECT_EQ(Text(w, "lblStatus"), lock.status);
    EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), "126500002");
  }
  Validate(*window);
  EXPECT_TRUE(Text(w, "lblStatus").starts_with("Validation completed"))
      << Text(w, "lblStatus") << "\n" << ::testing::PrintToString(notifier_->Texts());
}

INSTANTIATE_TEST_SUITE_P(Engines, BusyNoticeDatabaseTest, AllBackends(), BackendParamName());

// Exit, or the window's close box, during a run: the window says at once
// that it closes when the run has ended, and keeps saying so while the run
// waits; it closes when the run has ended and the user has closed a dialog
// still open, never before.
TEST_F(MainWindowTest, ClosingDuringARunIsToldAtOnceAndDoneWhenTheRunHasEnded) {
  struct Way {
    const char* name;
    std::function<void(MainWindow&)> close;
    bool help_open_at_the_end;
  };
  const Way ways[] = {
      {"Exit", [this](MainWindow& window) { Click(&window, "cmdExit"); }, true},
      {"the close box", [](MainWindow& window) { window.windowHandle()->close(); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    auto window = Open("N");
    QWidget* w = window.get();
    OpenDemoNotice(w, "126500001");
    auto holder = SqliteConnection::Open(picked_, false, false);
    holder->BeginTrans();  // the run waits for the file's write lock
    Click(w, "cmdRun");
    way.close(*window);
    QApplication::processEvents();
    const std::string closing = "The window closes when the run has ended.";
    EXPECT_EQ(Text(w, "lblCounts"), closing);
    EXPECT_TRUE(WaitUntil([&] { return Text(w, "lblStatus").starts_with("waiting for "); }, 30000));
    EXPECT_EQ(Text(w, "lblCounts"), closing) << "the run's status does not hide it";
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(window->Busy());

    if (way.help_open_at_the_end) {
      bool seen = false;
      QTimer::singleShot(0, [&] {
        QWidget* help = QApplication::activeModalWidget();
        ASSERT_NE(help, nullptr);
        seen = true;
        holder->Rollback();
        EXPECT_TRUE(WaitUntil([&] { return !window->Busy(); }, 120000));
        EXPECT_TRUE(window->isVisible()) << "closed over the help the user is reading";
        EXPECT_TRUE(help->isVisible());
        help->close();
      });
      Click(w, "cmdHelp");
      EXPECT_TRUE(seen);
    } else {
      holder->Rollback();
      EXPECT_TRUE(WaitUntil([&] { return !window->Busy(); }, 120000));
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Text(w, "lblStatus").starts_with("Validation completed")) << Text(w, "lblStatus");
  }
}

TEST_F(MainWindowTest, CancelledFileDialogOpensNothing) {
  auto window = Open("N");
  picked_ = "";
  PressOpen(window.get());
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"You MUST select a valid Kadrix-formatted database to continue!"});
  EXPECT_FALSE(window->Run().DbOpened());
  EXPECT_FALSE(Find<QComboBox>(window.get(), "cmbNtcId")->isEnabled());
}

TEST_F(MainWindowTest, BureauUserChoosesTypeAndRole) {
  auto window = Open("Y");
  QWidget* w = window.get();
  EXPECT_TRUE(Shown(w, "frameDBType"));
  EXPECT_TRUE(Shown(w, "frameUser"));
  EXPECT_EQ(Text(w, "lblQXUser"), "QX");
  EXPECT_TRUE(Find<QRadioButton>(w, "OptIngres")->isChecked());
  EXPECT_FALSE(Shown(w, "frameValOp"));

  PressOpen(w);
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"No data source chosen: choose or type the name of the "
                                                         "server's data source, then press Open"});
  notifier_->Clear();
  QTest::keyClicks(Find<QComboBox>(w, "CblDSN")->lineEdit(), "NOPE-ING");
  PressOpen(w);
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"The data source NOPE-ING is not set up on this computer (it "
                                                         "is not in the ODBC settings); ask your administrator to add it"});

  Click(w, "OptAccess");
  EXPECT_FALSE(Find<QComboBox>(w, "CblDSN")->isEnabled());
  picked_ = dir_.File("demo_notices.db3");
  PressOpen(w);
  ASSERT_TRUE(window->Run().DbOpened());
  TypeNoticeId(w, "126500001");
  for (const char* frame : {"frameFixTh", "frameAPIChk", "framePMrg", "frameValOp"}) EXPECT_TRUE(Shown(w, frame)) << frame;
  Click(w, "chkFTDisable");
  EXPECT_FALSE(window->Logic().Values().fix_things);

  TypeNoticeId(w, "126500004");  // a plan notice
  EXPECT_EQ(Text(w, "lblSatName"), "MERIDIAN-33W");
  for (const char* frame : {"frameFixTh", "frameAPIChk", "framePMrg", "frameValOp"}) EXPECT_FALSE(Shown(w, frame)) << frame;
  EXPECT_EQ(window->Logic().Values().strap_opt, "Y");

  Click(w, "OptNonQX");
  EXPECT_EQ(window->Logic().Values().qx_user, "N");
  EXPECT_EQ(window->Logic().Values().db_type, "Access");
  Click(w, "OptQX");
  EXPECT_EQ(window->Logic().Values().qx_user, "Y");
}

TEST_F(MainWindowTest, OutsideUserCannotTakeTheBureauRole) {
  auto window = Open("N");
  QWidget* w = window.get();
  EXPECT_FALSE(Shown(w, "frameUser"));
  EXPECT_FALSE(Shown(w, "frameDBType"));
  EXPECT_EQ(Text(w, "lblQXUser"), "");
  // Even a button that is forced on does not raise the role.
  Find<QRadioButton>(w, "OptQX")->setChecked(true);
  Find<QRadioButton>(w, "OptQX")->click();
  EXPECT_EQ(window->Logic().Values().qx_user, "N");
  EXPECT_EQ(Text(w, "lblQXUser"), "");
}

TEST_F(MainWindowTest, FinderFillsTheNoticeId) {
  auto window = Open("N");
  QWidget* w = window.get();
  picked_ = dir_.File("demo_notices.db3");
  PressOpen(w);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* finder = qobject_cast<NoticeFinderDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(finder, nullptr);
    seen = true;
    Find<QComboBox>(finder, "cmboSatNames")->setCurrentText("ALTAIR-NG");
    QTest::mouseClick(Find<QPushButton>(finder, "OKButton"), Qt::LeftButton);
  });
  Click(w, "cmdGetSats");
  EXPECT_TRUE(seen);
  EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), " 126500002");
  EXPECT_EQ(Text(w, "lblSatName"), "ALTAIR-NG");
  EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
}

// The run goes on its own thread: while it waits for the notice file that
// another program holds locked, the window handles its events (a timer
// ticks), its status line names the wait, and the controls that would
// change the run take no input until it has ended.
TEST_F(MainWindowTest, RunWaitsForALockedFileOnItsThreadAndSaysSo) {
  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  auto holder = SqliteConnection::Open(picked_, false, false);
  holder->BeginTrans();  // the file's write lock
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);

  Click(w, "cmdRun");
  EXPECT_TRUE(window->Busy());
  for (const char* control : {"cmdOpenDB", "cmdRun", "cmdViewR", "cmdGetSats", "cmbNtcId", "frameErrLevel",
                              "frameValOp"}) {
    EXPECT_FALSE(Find<QWidget>(w, control)->isEnabled()) << control;
  }
  EXPECT_TRUE(Find<QWidget>(w, "GifProg")->isVisible());
  const std::string waiting = "demo_notices.db3: locked by another program (";
  EXPECT_TRUE(WaitUntil([&] { return Text(w, "lblStatus").find(waiting) != std::string::npos; }, 30000))
      << Text(w, "lblStatus");
  EXPECT_TRUE(Text(w, "lblStatus").starts_with("waiting for ")) << Text(w, "lblStatus");
  EXPECT_TRUE(Text(w, "lblStatus").ends_with(" s left)")) << Text(w, "lblStatus");
  const int ticks_then = ticks;
  QTest::qWait(200);
  EXPECT_GT(ticks, ticks_then) << "the window handles events while the run waits";
  EXPECT_TRUE(window->Busy());

  holder->Rollback();
  EXPECT_TRUE(WaitUntil([&] { return !window->Busy(); }, 120000));
  EXPECT_TRUE(Text(w, "lblStatus").starts_with("Validation completed")) << Text(w, "lblStatus");
  EXPECT_TRUE(Find<QWidget>(w, "cmdOpenDB")->isEnabled());
  EXPECT_TRUE(Find<QWidget>(w, "cmdViewR")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(w, "GifProg")->isVisible());
}

// Open pressed on a file another program keeps locked: the opening waits as
// a run does, on the run thread (the window handles its events, its status
// line counts the wait down, nothing that would change the opening takes
// input). Locked past the wait, the box says the database is busy and to
// open it again, and the database open before stays with the notice
// chosen; freed during the wait, the file opens.
TEST_F(MainWindowTest, OpenWaitsForALockedFileOnTheRunThreadAndSaysToOpenAgain) {
  WriteSettings("", "[Database]\nLockWaitSeconds=2\n");
  const std::string locked = dir_.File("locked.db3");
  std::filesystem::copy_file(dir_.File("demo_notices.db3"), locked);
  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  const std::string location = Text(w, "lblDBname");
  const std::string status = Text(w, "lblStatus");
  auto holder = SqliteConnection::Open(locked, false, false);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);

  for (const bool freed_during_the_wait : {false, true}) {
    SCOPED_TRACE(freed_during_the_wait ? "freed during the wait" : "locked past the wait");
    notifier_->Clear();
    holder->Execute("BEGIN EXCLUSIVE");  // not even a reader gets in
    picked_ = locked;
    Click(w, "cmdOpenDB");
    EXPECT_TRUE(window->Busy());
    for (const char* control : {"cmdOpenDB", "cmdRun", "cmbNtcId", "frameErrLevel"}) {
      EXPECT_FALSE(Find<QWidget>(w, control)->isEnabled()) << control;
    }
    const std::string waiting = "waiting for " + locked + ": locked by another program (";
    EXPECT_TRUE(WaitUntil([&] { return Text(w, "lblStatus").starts_with(waiting); }, 10000)) << Text(w, "lblStatus");
    EXPECT_TRUE(Text(w, "lblStatus").ends_with(" s left)")) << Text(w, "lblStatus");
    const int ticks_then = ticks;
    QTest::qWait(100);
    EXPECT_GT(ticks, ticks_then) << "the window handles events while the opening waits";
    if (freed_during_the_wait) holder->Execute("ROLLBACK");
    EXPECT_TRUE(WaitUntil([&] { return !window->Busy(); }, 30000));
    EXPECT_TRUE(Find<QWidget>(w, "cmdOpenDB")->isEnabled());
    if (freed_during_the_wait) {
      EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{});
      EXPECT_EQ(Text(w, "lblDBname"), basic::LCase(locked));
      EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->count(), 10);
      EXPECT_EQ(Text(w, "lblStatus"), "Enter a Notice Id or select one from the drop-down list");
    } else {
      holder->Execute("ROLLBACK");
      EXPECT_EQ(notifier_->Texts(),
                std::vector<std::string>{"The notice database " + locked +
                                         " is busy: another run or program kept it locked for 2 s ([Database] "
                                         "LockWaitSeconds). Nothing was changed; open it again when it is free."});
      EXPECT_EQ(Text(w, "lblDBname"), location);
      EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), "126500001");
      EXPECT_EQ(Text(w, "lblStatus"), status);
      EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
    }
  }
}

// A run that goes on without the station-database fix tool (none set up,
// or one that cannot start), or after one that failed, says so in the
// window, once, before it goes on, and completes: which setting names the
// tool, how to set it up or leave it out, how a failed tool ended. An
// outside user, whose window hides FixThings: Skip, is told what is open to
// them; a bureau user the Skip.
TEST_F(MainWindowTest, ARunWithoutTheFixToolSaysSoInTheWindow) {
  const std::string ini = dir_.File("QX_SOFT.ini");
  const std::string missing_tool = dir_.File("no_such_tool");
  const std::string failing_tool = dir_.File("fails");
  test::WriteFile(failing_tool, "#!/bin/sh\nexit 3\n");
  chmod(failing_tool.c_str(), 0700);
  const std::string unset = "[KadrixFIXV6]\nEXEName=\n";
  const std::string fixture_settings = test::ReadFile(ini);
  ASSERT_NE(fixture_settings.find(unset), std::string::npos);
  const auto validate = [&](const std::string& tool, const std::string& warning, bool bureau) {
    SCOPED_TRACE(warning);
    std::string settings = fixture_settings;
    test::WriteFile(ini, settings.replace(settings.find(unset), unset.size(), "[KadrixFIXV6]\nEXEName=" + tool + "\n"));
    notifier_->Clear();
    auto window = Open(bureau ? "Y" : "N");
    QWidget* w = window.get();
    if (bureau) Click(w, "OptAccess");
    OpenDemoNotice(w, "126500001");
    EXPECT_EQ(Shown(w, "frameFixTh"), bureau);
    ASSERT_TRUE(window->Logic().Values().fix_things);
    Validate(*window);
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{warning});
    EXPECT_TRUE(Text(w, "lblStatus").starts_with("Validation completed")) << Text(w, "lblStatus");
  };
  for (const auto& [tool, warning] : test::FixToolWarnings(ini, missing_tool, failing_tool, false)) {
    validate(tool, warning, false);
  }
  const test::FixToolWarning none = test::FixToolWarnings(ini, missing_tool, failing_tool, true).front();
  validate(none.tool, none.warning, true);
}

// Open that is cancelled or fails at a check keeps the database that was
// open, its notice list and the notice chosen: Validate still runs it.
TEST_F(MainWindowTest, CancelledOrFailedOpenKeepsTheOpenDatabase) {
  const std::string old_version = dir_.File("old.db3");
  const std::string empty = dir_.File("empty.db3");
  std::filesystem::copy_file(dir_.File("demo_notices.db3"), old_version);
  SqliteConnection::Open(old_version, false, false)->Execute("UPDATE kadrix_ooak SET version_no = 5");
  test::WriteFile(empty, "");

  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  const std::string location = Text(w, "lblDBname");
  for (const std::string& file : {std::string(), old_version, empty}) {
    SCOPED_TRACE(file);
    picked_ = file;
    PressOpen(w);
    EXPECT_EQ(Text(w, "lblDBname"), location);
    EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->count(), 10);
    EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), "126500001");
    EXPECT_EQ(Text(w, "lblSatName"), "HESPERIA-13E");
    EXPECT_TRUE(Find<QPushButton>(w, "cmdRun")->isEnabled());
  }
  Validate(*window);
  EXPECT_TRUE(Text(w, "lblStatus").starts_with("Validation completed"))
      << Text(w, "lblStatus") << "\n" << ::testing::PrintToString(notifier_->Texts());
}

// A notice file with a damaged table, opened: the list of notices cannot be
// read, and the message says which table failed, as a run says it; the
// file is left as it was, and the database that was open stays open.
TEST_F(MainWindowTest, ADamagedFileOpenedNamesItsDamagedTableAndIsLeftAsItWas) {
  const std::string damaged = dir_.File("damaged_notice.db3");
  std::filesystem::copy_file(dir_.File("demo_notices.db3"), damaged);
  test::DamageTable(damaged, "notice");
  const std::string before = test::ReadFile(damaged);
  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  notifier_->Clear();

  picked_ = damaged;
  PressOpen(w);

  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"The list of notices cannot be read: ODBC--call failed. "
                                                         "database disk image is malformed (the read of table "
                                                         "notice failed)"});
  EXPECT_EQ(Text(w, "lblDBname"), basic::LCase(dir_.File("demo_notices.db3")));
  EXPECT_TRUE(test::ReadFile(damaged) == before) << "the damaged file changed";
}

// Opening a database again starts with an empty notice id; a fraction typed
// is no notice id (rounded, 126500003.6 would name the plan notice 126500004
// and hide the options of a non-plan notice).
TEST_F(MainWindowTest, ReopeningEmptiesTheNoticeIdAndAFractionIsNoId) {
  auto window = Open("N");
  QWidget* w = window.get();
  OpenDemoNotice(w, "126500001");
  PressOpen(w);
  EXPECT_EQ(Find<QComboBox>(w, "cmbNtcId")->currentText().toStdString(), "");
  EXPECT_FALSE(Find<QPushButton>(w, "cmdRun")->isEnabled());

  TypeNoticeId(w, "126500003.6");
  EXPECT_EQ(Text(w, "lblSatName"), "");
  EXPECT_FALSE(Find<QPushButton>(w, "cmdRun")->isEnabled());
  EXPECT_TRUE(Shown(w, "frameValOp"));
  EXPECT_FALSE(window->Logic().Values().plan_notice);
}

// Debug=1: the start-up boxes of the rule library's file and the caption.
TEST_F(MainWindowTest, DebugShowsTheRuleLibraryAndCaptionBoxes) {
  WriteSettings("Debug=1\n");
  const std::string library = dir_.File("work") + "/libquenmark.so";
  test::WriteFile(library, "");
  auto window = Open("N");
  std::vector<std::string> debug;
  for (const RecordingNotifier::Message& m : notifier_->Messages()) {
    if (m.title == "Nimbrel Debug") debug.push_back(m.text);
  }
  ASSERT_EQ(debug.size(), 3u) << ::testing::PrintToString(debug);
  EXPECT_EQ(debug[0], "Preparing to get dll date/version for: " + library);
  EXPECT_TRUE(debug[1].starts_with("Dll date/time:")) << debug[1];
  EXPECT_GT(debug[1].size(), std::string("Dll date/time:").size()) << debug[1];
  EXPECT_EQ(debug[2], "Dll date/time in caption: " + window->windowTitle().toStdString());
}

// Database waits out of the range both engines take are refused at the
// start, as a missing reference database is told: the message names the
// entry, its range and the settings file, and the reference database is
// not opened; a notice database opened afterwards is refused with it.
TEST_F(MainWindowTest, DatabaseWaitsOutOfRangeAreRefusedAtStart) {
  const std::string notices = dir_.File("demo_notices.db3");
  const std::string before = test::ReadFile(notices);
  for (const test::RefusedWait& c : test::kRefusedWaits) {
    SCOPED_TRACE(test::RefusedWaitSection(c));
    WriteSettings("", test::RefusedWaitSection(c));
    notifier_->Clear();
    MainWindow::Config config;
    config.pick_file = [&](const std::string&) { return notices; };
    MainWindow window(config);
    EXPECT_FALSE(window.Load());
    const std::string refusal = test::RefusedWaitText(dir_.File("QX_SOFT.ini"), c);
    ASSERT_EQ(notifier_->Messages().size(), 1u) << ::testing::PrintToString(notifier_->Texts());
    EXPECT_EQ(notifier_->Messages()[0].text.rfind(refusal, 0), 0u) << notifier_->Messages()[0].text;
    EXPECT_EQ(notifier_->Messages()[0].title, "Nimbrel_V6");

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    notifier_->Clear();
    PressOpen(&window);
    EXPECT_FALSE(window.Run().DbOpened());
    ASSERT_EQ(notifier_->Messages().size(), 1u) << ::testing::PrintToString(notifier_->Texts());
    EXPECT_NE(notifier_->Messages()[0].text.find(refusal), std::string::npos) << notifier_->Messages()[0].text;
    EXPECT_TRUE(test::ReadFile(notices) == before) << "the file changed";
  }
}

// The window's messages of a database the settings cannot name say, after
// their own words, what the batch line says: which setting of which
// settings file names what, or where a settings file was looked for.
TEST_F(MainWindowTest, MissingReferenceDatabaseIsTold) {
  const std::string ini = dir_.File("QX_SOFT.ini");
  test::WriteFile(ini, "[GLOBAL]\nPellidordb=" + dir_.File("missing.db3") + "\n");
  MainWindow::Config config;
  MainWindow window(config);
  EXPECT_FALSE(window.Load());
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{" Ref database doesn't exist\nThe reference database " +
                                                         dir_.File("missing.db3") + " does not exist (named by "
                                                         "[GLOBAL] Pellidordb of " + ini + ")."});
}

TEST_F(MainWindowTest, WithoutASettingsFileTheMessagesSayWhereItWasLookedFor) {
  const std::string ini = dir_.File("QX_SOFT.ini");
  std::filesystem::remove(ini);
  const std::string looked_for = "The settings file " + ini + " does not exist (looked for at $NIMBREL_INI, else "
                                 "$XDG_CONFIG_HOME/nimbrel/QX_SOFT.ini, else ~/.config/nimbrel/QX_SOFT.ini).";
  MainWindow::Config config;
  config.pick_file = [this](const std::string&) { return dir_.File("demo_notices.db3"); };
  MainWindow window(config);
  EXPECT_FALSE(window.Load());
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{" Ref database doesn't exist\n" + looked_for});

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  notifier_->Clear();
  PressOpen(&window);
  TypeNoticeId(&window, "126500001");
  Validate(window);
  EXPECT_EQ(notifier_->Texts(),
            std::vector<std::string>{" Requested Val database doesn't exist: (no [GLOBAL] VALDBV6 in the settings "
                                     "file)\n" + looked_for});
}

}  // namespace
}  // namespace nimbrel

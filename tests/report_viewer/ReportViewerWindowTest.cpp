// The viewer on a notice database holding a small report, on each backend:
// the rows it shows for "All" and "Error", the record of each finding, its
// filters and sorting, the header, notice data with control characters, the
// messages for what it cannot show, and that it never writes.
#include "ReportViewerWindow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BasicRuntime.h"
#include "DamagedFile.h"
#include "DdlScript.h"
#include "DisplaySockets.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

extern char** environ;

namespace nimbrel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int32_t kNotice = 126500001;
constexpr int32_t kUnreported = 126500002;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the viewer as another program would: this process's environment
// without the variables named in `unset` and with the NAME=value entries of
// `env` in place of their names'; its streams go to the files out and err
// (none: this process's). Gives its process id, 0 when it did not start.
pid_t StartViewer(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::vector<std::string>& unset, const std::string& out = "", const std::string& err = "") {
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    const std::string_view name = v.substr(0, v.find('='));
    const auto named = [&](const std::string& entry) {
      return std::string_view(entry).substr(0, entry.find('=')) == name;
    };
    if (std::none_of(env.begin(), env.end(), named) && std::none_of(unset.begin(), unset.end(), named)) {
      env_text.emplace_back(v);
    }
  }
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text = {NIMBREL_VIEWER_PROGRAM};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argv_text) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& [fd, file] : {std::pair{1, out}, std::pair{2, err}}) {
    if (!file.empty()) posix_spawn_file_actions_addopen(&actions, fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, NIMBREL_VIEWER_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// The report of kNotice: (severity, table, field, value, message, beam, group,
// record) in the report's key order.
const Rows kAll = {
    {"F", "notice", "adm", "XYZ", "Administration is not in the reference list", "", "", ""},
    {"W", "s_beam", "beam_name", "HE13D", "Beam has no antenna diagram", "HE13D", "", ""},
    {"F", "grp", "freq_min", "10.2", "Lower frequency outside the band", "HE13D", "17", ""},
    {"F", "grp", "freq_max", "31", "Upper frequency outside the band", "HE13U", "9", ""},
    {"I", "", "", "", "ERRORS F/W: 3/1", "", "", ""},
};
const Rows kFatal = {kAll[0], kAll[2], kAll[3]};

class ReportViewerWindowTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, NoticeSchemaDdl());
    cn_->ExecuteScript(ReadText(std::string(NIMBREL_SOURCE_DIR) + "/examples/demo_notices.sql"));
    cn_->Execute(
        "INSERT INTO vr_rep_com (ntc_id, oper_id, d_val, d_start, d_end) "
        "VALUES (?, 'TESTER', '2026-12-14 00:00:00', '2026-12-14 10:00:01', '2026-12-14 10:00:05')",
        {Value(kNotice)});
    // Written out of order: the viewer shows the report's key order.
    cn_->ExecuteScript(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp, grp_id, "
        "table_name, field_name, value_val) VALUES "
        "(126500001, 9, 'S00', 1, 'I', 'ERRORS F/W: 3/1', NULL, NULL, NULL, NULL, NULL, NULL), "
        "(126500001, 3, 'G12', 2, 'F', 'Upper frequency outside the band', 'HE13U', 'R', 9, 'grp', 'freq_max', '31'), "
        "(126500001, 1, 'N01', 1, 'F', 'Administration is not in the reference list', NULL, NULL, NULL, 'notice', "
        "'adm', 'XYZ'), "
        "(126500001, 3, 'G12', 1, 'F', 'Lower frequency outside the band', 'HE13D', 'E', 17, 'grp', 'freq_min', "
        "'10.2'), "
        "(126500001, 2, 'B07', 1, 'W', 'Beam has no antenna diagram', 'HE13D', 'E', NULL, 's_beam', 'beam_name', "
        "'HE13D')\n");
  }

  // A summary of another notice's run, begun at 10:00:01 and ended at d_end.
  void AddSummary(int32_t ntc_id, const char* d_end) {
    cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id, d_start, d_end) "
                 "VALUES (?, 'TESTER', '2026-12-14 10:00:01', ?)",
                 {Value(ntc_id), Value(std::string(d_end))});
  }

  // The database as the Report button names it: the file, or the data source.
  std::string Database() const { return GetParam() == TestBackend::Sqlite ? cn_->Name() : PostgresDsn(); }
  std::vector<std::string> Line(int32_t ntc_id) const {
    return {" DB=" + Database() + ",ID=" + std::to_string(ntc_id) + ",QQ=12,GO=Yes"};
  }
  // The window's title on a notice's report: the notice, the database (a file by its name).
  std::string Title(int32_t ntc_id) const {
    const std::string database =
        GetParam() == TestBackend::Sqlite ? std::filesystem::path(cn_->Name()).filename().string() : PostgresDsn();
    return "Notice " + std::to_string(ntc_id) + " - " + database + " - QX Tessaly";
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(ReportViewerWindowTest, ShowsEveryFindingOrTheFatalOnes) {
  for (const auto& [level, rows, shown] :
       {std::tuple{ValidationReport::Level::All, kAll, "5 of 5 findings shown"},
        std::tuple{ValidationReport::Level::Error, kFatal, "3 of 3 fatal findings shown"}}) {
    ReportViewerWindow window;
    ASSERT_TRUE(window.Load(Line(kNotice), level)) << window.Problem();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle().toStdString(), Title(kNotice));
    EXPECT_EQ(window.ShownRows(), rows);
    if (level == ValidationReport::Level::All && GetParam() == TestBackend::Sqlite) {
      EXPECT_TRUE(window.grab().save(QString(NIMBREL_SCREENSHOT_DIR) + "/report_viewer.png"));
    }
    EXPECT_EQ(window.findChild<QLabel*>("lblShown")->text().toStdString(), shown);
    // The counts cover the whole report whichever findings are shown.
    EXPECT_EQ(window.HeaderText(),
              "Report of notice 126500001\nRun started 2026-12-14 10:00:01, ended 2026-12-14 10:00:05, by TESTER\n"
              "Findings: 3 fatal, 1 warning, 1 other\nDatabase: " + Database());
  }
}

// A run that stopped by its own error handling committed its header
// without an end time: the header says so, and the findings show as ever.
TEST_P(ReportViewerWindowTest, SaysThatTheRunEndedAbnormally) {
  cn_->Execute("UPDATE vr_rep_com SET d_end = NULL WHERE ntc_id = ?", {Value(kNotice)});
  ReportViewerWindow window;
  ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::All)) << window.Problem();
  EXPECT_EQ(window.HeaderText(),
            "Report of notice 126500001\nRun started 2026-12-14 10:00:01, by TESTER, ENDED ABNORMALLY: no end time, "
            "no summary; the findings are those written before it stopped\n"
            "Findings: 3 fatal, 1 warning, 1 other\nDatabase: " + Database());
  EXPECT_EQ(window.ShownRows(), kAll);
}

TEST_P(ReportViewerWindowTest, FiltersBySeverityAndTableAndSorts) {
  ReportViewerWindow window;
  ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::All)) << window.Problem();
  auto* severity = window.findChild<QComboBox*>("cmbSeverity");
  auto* table = window.findChild<QComboBox*>("cmbTable");
  ASSERT_NE(severity, nullptr);
  ASSERT_NE(table, nullptr);

  table->setCurrentText("grp");
  EXPECT_EQ(window.ShownRows(), (Rows{kAll[2], kAll[3]}));
  // Groups sort as numbers: 9 before 17.
  window.findChild<QTableView*>("tblFindings")->sortByColumn(6, Qt::AscendingOrder);
  EXPECT_EQ(window.ShownRows(), (Rows{kAll[3], kAll[2]}));
  window.findChild<QTableView*>("tblFindings")->sortByColumn(0, Qt::DescendingOrder);
  table->setCurrentText("(all)");
  severity->setCurrentText("W");
  EXPECT_EQ(window.ShownRows(), (Rows{kAll[1]}));
  table->setCurrentText("notice");
  EXPECT_EQ(window.ShownRows(), Rows{});
  EXPECT_EQ(window.findChild<QLabel*>("lblShown")->text().toStdString(), "0 of 5 findings shown");
}

// The summary a run writes last (validation number 0, rule " ", blank
// severity and table) is listed but is no finding: the count beside the
// filters agrees with the header's. Blank severities and tables are one
// choice each, named for what they mean, and a user steps to it by keys.
TEST_P(ReportViewerWindowTest, CountsNoSummaryAndNamesTheBlankChoices) {
  cn_->Execute(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, table_name, field_name, "
      "value_val) VALUES (?, 0, ' ', 1, ' ', 'Validation ended: v6.2.1; ERRORS F/W: 3/1; OTHER FINDINGS: 1', ' ', "
      "' ', ' ')",
      {Value(kNotice)});
  const std::vector<std::string> summary = {
      " ", " ", " ", " ", "Validation ended: v6.2.1; ERRORS F/W: 3/1; OTHER FINDINGS: 1", "", "", ""};
  ReportViewerWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::All)) << window.Problem();
  auto* severity = window.findChild<QComboBox*>("cmbSeverity");
  auto* table = window.findChild<QComboBox*>("cmbTable");
  auto* shown = window.findChild<QLabel*>("lblShown");
  ASSERT_NE(severity, nullptr);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(shown, nullptr);
  const auto choices = [](const QComboBox* box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
    return texts;
  };

  Rows all = {summary};
  all.insert(all.end(), kAll.begin(), kAll.end());
  EXPECT_EQ(window.ShownRows(), all);
  EXPECT_TRUE(window.HeaderText().ends_with("Findings: 3 fatal, 1 warning, 1 other\nDatabase: " + Database()));
  EXPECT_EQ(shown->text().toStdString(), "5 of 5 findings shown");
  EXPECT_EQ(choices(severity), (std::vector<std::string>{"(all)", "(blank: information)", "F", "I", "W"}));
  EXPECT_EQ(choices(table), (std::vector<std::string>{"(all)", "(blank: no table)", "grp", "notice", "s_beam"}));

  QTest::keyClick(severity, Qt::Key_Down);
  EXPECT_EQ(window.ShownRows(), Rows{summary});
  EXPECT_EQ(shown->text().toStdString(), "0 of 5 findings shown");
  QTest::keyClick(severity, Qt::Key_Up);
  QTest::keyClick(table, Qt::Key_Down);
  EXPECT_EQ(window.ShownRows(), (Rows{summary, kAll[4]}));
  EXPECT_EQ(shown->text().toStdString(), "1 of 5 findings shown");
}

// A report longer than the view measures when it sizes a column (the rows
// in sight and a thousand more): the widest beam and group lie at its end,
// and once a click on the column's title sorts them to the top they show
// whole.
TEST_P(ReportViewerWindowTest, SizesBeamAndGroupToTheWholeReport) {
  constexpr int32_t kLarge = 126500003;
  constexpr int kRows = 1500;
  AddSummary(kLarge, "2026-12-14 10:00:09");
  std::string rows;
  for (int seq_no = 1; seq_no <= kRows; ++seq_no) {
    rows += "(126500003, 2, 'B07', " + std::to_string(seq_no) +
            ", 'W', 'Beam has no antenna diagram', 'HE13D', 'E', 17, 's_beam', 'beam_name', 'HE13D'), ";
  }
  cn_->ExecuteScript(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp, grp_id, "
      "table_name, field_name, value_val) VALUES " + rows +
      "(126500003, 3, 'G12', 1, 'F', 'Lower frequency outside the band', 'HE13D-SPOT-EAST-WIDE', 'E', 126500701, "
      "'grp', 'freq_min', '10.2')\n");
  ReportViewerWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.Load(Line(kLarge), ValidationReport::Level::All)) << window.Problem();
  ASSERT_EQ(window.ShownRows().size(), size_t{kRows + 1});
  auto* view = window.findChild<QTableView*>("tblFindings");
  ASSERT_NE(view, nullptr);
  QHeaderView* titles = view->horizontalHeader();
  for (const auto& [column, widest] : {std::pair{5, "HE13D-SPOT-EAST-WIDE"}, std::pair{6, "126500701"}}) {
    for (int clicks = 0; clicks < 2 && window.ShownRows()[0][static_cast<size_t>(column)] != widest; ++clicks) {
      const int x = titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2;
      ASSERT_LT(x, titles->viewport()->width()) << "the title is in sight";
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(x, titles->height() / 2));
    }
    ASSERT_EQ(window.ShownRows()[0][static_cast<size_t>(column)], widest);
    EXPECT_GE(view->columnWidth(column), view->sizeHintForIndex(view->model()->index(0, column)).width()) << widest;
  }
}

// The demo notice's beams are as wide as one another in whole pixels, not
// as drawn (kerning and fractional advances: HES13E-DL is the wider), and
// the narrower comes first in the report: the Beam column fits the widest as
// the view draws it, so that no beam name shows cut.
TEST_P(ReportViewerWindowTest, ShowsEveryBeamWhole) {
  constexpr int32_t kBeams = 126500003;
  AddSummary(kBeams, "2026-12-14 10:00:09");
  cn_->ExecuteScript(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp, grp_id, "
      "table_name, field_name, value_val) VALUES "
      "(126500003, 2, 'B07', 1, 'W', 'Beam has no antenna diagram', 'HES13E-UL', 'E', NULL, 's_beam', 'beam_name', "
      "'HES13E-UL'), "
      "(126500003, 2, 'B07', 2, 'W', 'Beam has no antenna diagram', 'HES13E-DL', 'R', NULL, 's_beam', 'beam_name', "
      "'HES13E-DL')\n");
  ReportViewerWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.Load(Line(kBeams), ValidationReport::Level::All)) << window.Problem();
  auto* view = window.findChild<QTableView*>("tblFindings");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 2);
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    const QModelIndex beam = view->model()->index(row, 5);
    // The cell as the view paints it (the grid line is not the text's)
    // against the room its text needs.
    EXPECT_GE(view->visualRect(beam).width(), view->sizeHintForIndex(beam).width())
        << beam.data().toString().toStdString();
  }
}

// Findings of one field on two planes (the orbit rows' seq_no_rec; a
// phase row's plane in grp_id) show apart, and sort by their numbers; a
// value's escape sequences and line break show as text.
TEST_P(ReportViewerWindowTest, ShowsTheRecordOfEachFindingAndEscapesControlCharacters) {
  constexpr int32_t kOrbits = 126500002;
  AddSummary(kOrbits, "2026-12-14 10:00:05");
  cn_->Execute(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, grp_id, table_name, "
      "field_name, value_val, seq_no_rec) VALUES "
      "(?, 248, '3', 1, 'F', 'Repeat period missing', NULL, NULL, 'orbit', 'rpt_prd_ss', ' ', 10), "
      "(?, 248, '3', 2, 'F', 'Repeat period missing', NULL, NULL, 'orbit', 'rpt_prd_ss', ' ', 9), "
      "(?, 261, '1', 1, 'F', 'Phase angle above 360', NULL, 2, 'phase', 'phase_ang', ?, 3)",
      {Value(kOrbits), Value(kOrbits), Value(kOrbits), Value(std::string("\x1b]0;owned\x07\x1b[2J\n400"))});
  const Rows rows = {
      {"F", "orbit", "rpt_prd_ss", " ", "Repeat period missing", "", "", "plane 10"},
      {"F", "orbit", "rpt_prd_ss", " ", "Repeat period missing", "", "", "plane 9"},
      {"F", "phase", "phase_ang", "\\x1B]0;owned\\x07\\x1B[2J\\n400", "Phase angle above 360", "", "",
       "plane 2 sat 3"},
  };
  ReportViewerWindow window;
  ASSERT_TRUE(window.Load(Line(kOrbits), ValidationReport::Level::All)) << window.Problem();
  EXPECT_EQ(window.ShownRows(), rows);
  window.findChild<QTableView*>("tblFindings")->sortByColumn(7, Qt::AscendingOrder);
  EXPECT_EQ(window.ShownRows(), (Rows{rows[2], rows[1], rows[0]}));
}

TEST_P(ReportViewerWindowTest, SaysWhyItShowsNothing) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {Line(999999999), "Notice 999999999 is not in this database."},
      {Line(kUnreported), "Notice 126500002 has no validation report: validate it first."},
      {{" DB=" + dir_.File("missing.db3") + ",ID=1,QQ=12,GO=Yes"},
       "The report of notice 1 cannot be read: The database '" + dir_.File("missing.db3") +
           "' was not found: it is neither a file nor a data source."},
      {{" DB=NoSuchSource-ING,ID=1,QQ=12,GO=Yes"},
       "The report of notice 1 cannot be read: The database 'NoSuchSource-ING' was not found: it is neither a file "
       "nor a data source."},
      {{" DB=" + Database() + ",ID=x1"}, "The notice id 'x1' is not a notice id"},
  };
  for (const auto& [line, start] : cases) {
    ReportViewerWindow window;
    EXPECT_FALSE(window.Load(line, ValidationReport::Level::All));
    EXPECT_TRUE(window.Problem().starts_with(start)) << window.Problem();
    EXPECT_TRUE(window.HeaderText().starts_with(start)) << "the window shows it";
    EXPECT_EQ(window.ShownRows(), Rows{});
  }
}

// A notice file whose report table is damaged: the report cannot be read,
// and the message says which table failed, as a run says it; the file is
// left as it was.
TEST_P(ReportViewerWindowTest, NamesTheDamagedTableOfAFile) {
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a server's pages are not the program's to damage";
  const std::string file = cn_->Name();
  const std::vector<std::string> line = Line(kNotice);
  cn_.reset();
  test::DamageTable(file, "vr_rep_det");
  const std::string before = ReadText(file);
  ReportViewerWindow window;
  EXPECT_FALSE(window.Load(line, ValidationReport::Level::All));
  EXPECT_EQ(window.Problem(), "The report of notice 126500001 cannot be read: ODBC--call failed. database disk image "
                              "is malformed (the read of table vr_rep_det failed)");
  EXPECT_EQ(window.ShownRows(), Rows{});
  EXPECT_TRUE(ReadText(file) == before) << "the damaged file changed";
}

// At half a screen's width the Message column keeps a readable width (the
// table scrolls) and shows a cut text whole in its tool tip; a second Load
// shows the other report; Esc and Ctrl+W close the window.
TEST_P(ReportViewerWindowTest, KeepsTheMessageReadableReloadsAndClosesByKey) {
  const std::string long_message = "Lower frequency outside the band " + std::string(200, 'x');
  cn_->Execute("UPDATE vr_rep_det SET msg_txt = ? WHERE ntc_id = ? AND val_no = 3 AND seq_no = 1",
               {Value(long_message), Value(kNotice)});
  ReportViewerWindow window;
  window.resize(480, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::All)) << window.Problem();
  QTest::qWait(20);
  auto* table = window.findChild<QTableView*>("tblFindings");
  ASSERT_NE(table, nullptr);
  EXPECT_GE(table->columnWidth(4), 40 * table->fontMetrics().averageCharWidth());
  const QModelIndex cut = table->model()->index(2, 4);
  EXPECT_EQ(cut.data(Qt::ToolTipRole).toString().toStdString(), long_message);

  EXPECT_FALSE(window.Load(Line(kUnreported), ValidationReport::Level::All));
  EXPECT_EQ(window.ShownRows(), Rows{});
  ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::Error)) << window.Problem();
  EXPECT_EQ(window.ShownRows().size(), kFatal.size());
  EXPECT_EQ(window.windowTitle().toStdString(), Title(kNotice));

  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, keys);
    EXPECT_FALSE(window.isVisible()) << keys.toString().toStdString();
  }
}

TEST_P(ReportViewerWindowTest, NeverWritesTheDatabase) {
  const std::string before = GetParam() == TestBackend::Sqlite ? ReadText(cn_->Name()) : "";
  {
    ReportViewerWindow window;
    ASSERT_TRUE(window.Load(Line(kNotice), ValidationReport::Level::All));
  }
  if (GetParam() == TestBackend::Sqlite) {
    EXPECT_EQ(ReadText(cn_->Name()), before);
  }
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?", {Value(kNotice)})), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportViewerWindowTest, AllBackends(), BackendParamName());

// The program itself, as the Report button starts it: offscreen, its level
// from its own settings file, what its window shows read from its window log.
class ReportViewerProgramTest : public ReportViewerWindowTest {
 protected:
  // Starts the viewer with `args`, waits for its window log, ends it.
  std::string Start(const std::vector<std::string>& args) {
    const std::string log = dir_.File("window.txt");
    const pid_t pid = StartViewer(args,
                                  {"NIMBREL_INI=" + dir_.File("QX_SOFT.ini"), "NIMBREL_VIEWER_WINDOW_LOG=" + log,
                                   "QT_QPA_PLATFORM=offscreen"},
                                  {});
    if (pid == 0) return "";
    for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return ReadText(log);
  }
  void Settings(const std::string& messages) {
    std::ofstream(dir_.File("QX_SOFT.ini")) << "[Tessaly6.0]\nININame=Tessaly.ini\n";
    std::ofstream(dir_.File("Tessaly.ini")) << "[Queries]\nValidationMessages=" << messages << "\n";
  }
  static std::string RowLines(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
      text += "row";
      for (const std::string& cell : row) text += "\t" + cell;
      text += "\n";
    }
    return text;
  }
};

TEST_P(ReportViewerProgramTest, ShowsTheLevelItsSettingsAsk) {
  for (const auto& [messages, rows] : {std::pair{"All", kAll}, std::pair{"error", kFatal}, std::pair{"", kAll}}) {
    Settings(messages);
    const std::string log = Start(Line(kNotice));
    EXPECT_NE(log.find("\ntitle\t" + Title(kNotice) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("header\tReport of notice 126500001\t"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(RowLines(rows))) << messages << "\n" << log;
    std::filesystem::remove(dir_.File("window.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportViewerProgramTest, AllBackends(), BackendParamName());

// Without a display a person can see, the viewer says that it needs one and
// ends with 2, where the toolkit would abort or a window would wait unseen;
// so it does when the displays named do not answer or an X server lacks the
// screen named, saying which, even with a window log; its help needs no
// display at all.
TEST(ReportViewerStartTest, SaysItNeedsADisplayAndHelpsWithoutOne) {
  TempDir dir;
  const std::string viewer = "nimbrel-viewer: the report viewer ";
  const std::string without =
      "; nimbrel --print-report prints a run's report without one (see nimbrel-viewer --help)\n";
  const std::string needs = viewer + "needs a display and there is none" + without;
  const std::string silent = test::UnansweredX11Display();
  const std::string unreached = viewer + "cannot reach its display: nothing answers at ";
  const test::AnsweringX11Display x11;  // of one screen
  ASSERT_FALSE(x11.Name().empty());
  const std::string no_screen =
      viewer + "cannot reach its display: the X server at DISPLAY=" + x11.Name() + ".5 has no screen 5" + without;
  const std::string line = " DB=" + dir.File("notices.db3") + ",ID=126500001,QQ=12,GO=Yes";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exit_code;
    std::string out_start;
    std::string err;
  };
  const Case cases[] = {
      {{line}, {}, 2, "", needs},
      {{line}, {"QT_QPA_PLATFORM=offscreen"}, 2, "", needs},
      {{line}, {"DISPLAY=" + silent}, 2, "", unreached + "DISPLAY=" + silent + without},
      {{line}, {"WAYLAND_DISPLAY=wayland-bogus", "XDG_RUNTIME_DIR=" + dir.Path()}, 2, "",
       unreached + "WAYLAND_DISPLAY=wayland-bogus" + without},
      {{line}, {"DISPLAY=" + silent, "NIMBREL_VIEWER_WINDOW_LOG=" + dir.File("window.txt")}, 2, "",
       unreached + "DISPLAY=" + silent + without},
      {{line}, {"DISPLAY=" + x11.Name() + ".5"}, 2, "", no_screen},
      {{line}, {"DISPLAY=" + x11.Name() + ".5", "NIMBREL_VIEWER_WINDOW_LOG=" + dir.File("window.txt")}, 2, "",
       no_screen},
      {{"--help"}, {}, 0, "usage: nimbrel-viewer \" DB=DATABASE,ID=NOTICE_ID,QQ=12,GO=Yes\"\n", ""},
      {{"-h"}, {}, 0, "usage: nimbrel-viewer ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.env.empty() ? "" : " with " + c.env[0]));
    const pid_t pid =
        StartViewer(c.args, c.env, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NIMBREL_VIEWER_WINDOW_LOG"},
                    dir.File("out.txt"), dir.File("err.txt"));
    ASSERT_NE(pid, 0);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the viewer waits with a window nobody sees";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), c.exit_code);
    EXPECT_TRUE(ReadText(dir.File("out.txt")).starts_with(c.out_start)) << ReadText(dir.File("out.txt"));
    EXPECT_EQ(ReadText(dir.File("err.txt")), c.err);
  }
}

}  // namespace
}  // namespace nimbrel

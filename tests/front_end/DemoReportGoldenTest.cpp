// The whole report of each demo notice, pinned: the batch program is run as
// a process on the demo databases as delivered (a file copy on SQLite; the
// PostgreSQL data source loaded with the same scripts) the way scripts/demo
// runs it, and what the run leaves is compared exactly with the notice's
// file of tests/front_end/demo_reports. Each file is named <ntc_id>.txt;
// blank lines and lines starting with '#' are comments, every other line is
// a record, two spaces, "--", a space and the reason the record is expected
// (the rule, message or check behind it), so that a reader checks each row
// against the rules and not against the program. The records:
//   det|val_no|rul_id|seq_no|sever_code|beam_name|emi_rcp|grp_id|table_name|
//       field_name|seq_no_rec|value_val|msg_txt   every vr_rep_det row, in
//                                                 the report's key order
//   com|st_cur                        the report header's status
//   count|<fatal>|<warning>|<other>   the counts the printed report gives
//   status|<st_cur>                   the notice's status after a run on
//                                     the server, which writes the outcome
//                                     into it; without the record, and
//                                     always on a database file, the run
//                                     must leave the status as it was
// Null is written as nothing. Times, dates and the operator vary from run
// to run and are not compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DemoOnServer.h"
#include "DemoScripts.h"
#include "OdbcIni.h"
#include "ProgramRunner.h"
#include "ReportRows.h"
#include "Recordset.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "UserAccount.h"

namespace nimbrel {
namespace {

const std::string kGoldenDir = std::string(NIMBREL_SOURCE_DIR) + "/tests/front_end/demo_reports";

// One record of a golden file with the reason given for it.
struct GoldenLine {
  std::string record;
  std::string reason;
  int line_no = 0;
};

// A golden file, its records by kind; `problems` lists the lines that do
// not keep to the format.
struct Golden {
  std::vector<GoldenLine> det;
  std::vector<GoldenLine> com;
  std::vector<GoldenLine> count;
  std::vector<GoldenLine> status;
  std::vector<std::string> problems;
};

Golden ReadGolden(const std::string& path) {
  Golden golden;
  std::istringstream in(test::ReadFile(path));
  std::string line;
  for (int line_no = 1; std::getline(in, line); ++line_no) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line.starts_with("#")) continue;
    const size_t cut = line.find("  -- ");
    const std::string where = "line " + std::to_string(line_no) + ": ";
    if (cut == std::string::npos || line.find_first_not_of(' ', cut + 5) == std::string::npos) {
      golden.problems.push_back(where + "no \"  -- <reason>\": " + line);
      continue;
    }
    GoldenLine g{.record = line.substr(0, cut), .reason = line.substr(cut + 5), .line_no = line_no};
    const std::string kind = g.record.substr(0, g.record.find('|'));
    if (kind == "det") {
      golden.det.push_back(std::move(g));
    } else if (kind == "com") {
      golden.com.push_back(std::move(g));
    } else if (kind == "count") {
      golden.count.push_back(std::move(g));
    } else if (kind == "status") {
      golden.status.push_back(std::move(g));
    } else {
      golden.problems.push_back(where + "no record kind det, com, count or status: " + line);
    }
  }
  if (golden.com.size() != 1) golden.problems.push_back("one com| record is needed");
  if (golden.count.size() != 1) golden.problems.push_back("one count| record is needed");
  if (golden.status.size() > 1) golden.problems.push_back("at most one status| record");
  return golden;
}

// The notices of the golden folder (its file names without ".txt"), read
// when the tests are listed.
std::vector<std::string> GoldenNotices() {
  std::vector<std::string> ids;
  if (!std::filesystem::is_directory(kGoldenDir)) return ids;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".txt") ids.push_back(entry.path().stem().string());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The notices that carry straps are run with the straps option on, as
// scripts/demo runs them, so that their straps are checked.
std::string StrapOption(const std::string& ntc_id) {
  return ntc_id == "126500005" || ntc_id == "126500008" ? "Y" : "N";
}

// The rest of the batch line as scripts/demo gives it, with the outside
// role asked for, so that the report does not hang on whether the test's
// account is in the bureau group (administration mode adds rules).
std::string LineTail(const std::string& ntc_id) {
  return ",kadrixfix=0,strapopt=" + StrapOption(ntc_id) + ",partmrg=0,skipapi=1,qxuser=N,frqovlopt=N";
}

// The actual records of a run, by kind.
struct Actual {
  std::vector<std::string> det;
  std::string com;
  std::string count;
  std::string status;
};

// What differs between the expected records (with their reasons) and the
// actual ones: the missing, the unexpected, and the order when only it
// differs. Empty when they are equal.
std::string Difference(const std::string& kind, const std::vector<GoldenLine>& expected,
                       const std::vector<std::string>& actual) {
  std::vector<std::string> want;
  for (const GoldenLine& g : expected) want.push_back(g.record);
  if (want == actual) return "";
  std::string text = kind + " records differ (- expected, not written; + written, not expected):\n";
  std::multiset<std::string> got(actual.begin(), actual.end());
  std::multiset<std::string> wanted(want.begin(), want.end());
  bool listed = false;
  for (const GoldenLine& g : expected) {
    if (auto it = got.find(g.record); it != got.end()) {
      got.erase(it);
    } else {
      text += "  - " + g.record + "    [line " + std::to_string(g.line_no) + ": " + g.reason + "]\n";
      listed = true;
    }
  }
  for (const std::string& a : actual) {
    if (auto it = wanted.find(a); it != wanted.end()) {
      wanted.erase(it);
    } else {
      text += "  + " + a + "\n";
      listed = true;
    }
  }
  if (!listed) {
    text += "  the same records in another order; written:\n";
    for (const std::string& a : actual) text += "    " + a + "\n";
  }
  return text;
}

// The findings among the report's det| records whose message the rules
// database lacks: the recorder writes its question marks for them (and a
// blank severity, counted as "other"). Every message a demo notice's run
// records must be in the rules database it runs with, the plan rules for a
// plan notice, so a golden file that pinned question marks would hide a
// message missing from it.
std::vector<std::string> WithoutText(const std::vector<std::string>& det) {
  std::vector<std::string> found;
  for (const std::string& row : det) {
    const std::string text = row.substr(row.rfind('|') + 1);
    if (!text.empty() && text.find_first_not_of('?') == std::string::npos) found.push_back(row);
  }
  return found;
}

class DemoReportGoldenTest : public ::testing::TestWithParam<std::tuple<TestBackend, std::string>> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(Backend());
    if (Backend() == TestBackend::Sqlite) {
      notices_ = test::CopyDemoSet(dir_);
      return;
    }
    // The rules' statements run under the server's reader role.
    cn_ = test::LoadDemoOnServer(dir_, "StructureReader=nimbrel_reader\n");
  }

  TestBackend Backend() const { return std::get<0>(GetParam()); }
  const std::string& NtcId() const { return std::get<1>(GetParam()); }

  std::shared_ptr<Connection> Notices() {
    return Backend() == TestBackend::Sqlite ? SqliteConnection::Open(notices_, false, true) : cn_;
  }

  std::string Line() const {
    const std::string source = Backend() == TestBackend::Sqlite ? "dbtype=Access,dsn=,dbname=" + notices_
                                                                  : "dbtype=Ingres,dsn=" + PostgresDsn() + ",dbname=";
    return "ntc_id=" + NtcId() + "," + source + LineTail(NtcId());
  }

  std::vector<Value> Key() const { return {Value(basic::CLng(Value(NtcId())))}; }

  std::string NoticeStatus() { return basic::ToText(Notices()->Scalar("SELECT st_cur FROM notice WHERE ntc_id = ?", Key())); }

  // The report's rows, in its key order.
  std::vector<std::string> DetailRows() { return test::ReportRows(*Notices(), NtcId(), "det"); }

  TempDir dir_;
  std::string notices_;             // the file, on SQLite
  std::shared_ptr<Connection> cn_;  // the server's notice database
};

TEST_P(DemoReportGoldenTest, TheWholeReportIsTheGoldenOne) {
  const Golden golden = ReadGolden(kGoldenDir + "/" + NtcId() + ".txt");
  for (const std::string& p : golden.problems) ADD_FAILURE() << NtcId() << ".txt " << p;
  ASSERT_TRUE(golden.problems.empty());
  const std::string status_before = NoticeStatus();

  const test::ProgramRun run = test::RunProgram(dir_, {"--print-report", Line()});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  Actual actual;
  actual.det = DetailRows();
  actual.com = "com|" + basic::ToText(Notices()->Scalar("SELECT st_cur FROM vr_rep_com WHERE ntc_id = ?", Key()));
  std::smatch m;
  static const std::regex kCounts(R"(Findings: (\d+) fatal, (\d+) warning, (\d+) other)");
  ASSERT_TRUE(std::regex_search(run.out, m, kCounts)) << run.out;
  actual.count = "count|" + m[1].str() + "|" + m[2].str() + "|" + m[3].str();
  actual.status = "status|" + NoticeStatus();
  const bool status_written = Backend() == TestBackend::Postgres && !golden.status.empty();
  const std::vector<GoldenLine> status =
      status_written ? golden.status
                     : std::vector<GoldenLine>{{.record = "status|" + status_before, .reason = "left as it was"}};

  EXPECT_EQ(WithoutText(actual.det), std::vector<std::string>{})
      << "notice " << NtcId() << " on " << BackendName(Backend()) << ": findings without their message";
  std::string differences = Difference("det", golden.det, actual.det) + Difference("com", golden.com, {actual.com}) +
                            Difference("count", golden.count, {actual.count}) +
                            Difference("status", status, {actual.status});
  EXPECT_TRUE(differences.empty()) << "notice " << NtcId() << " on " << BackendName(Backend()) << "\n" << differences;
}

std::string GoldenName(const ::testing::TestParamInfo<std::tuple<TestBackend, std::string>>& info) {
  return BackendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Notices, DemoReportGoldenTest,
                         ::testing::Combine(AllBackends(), ::testing::ValuesIn(GoldenNotices())), GoldenName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DemoReportGoldenTest);

}  // namespace
}  // namespace nimbrel

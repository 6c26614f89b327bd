// Every nullable column of the demo notices that holds data, set to Null
// in every row of its table, one column at a time, and every demo notice
// validated through the run core with every validator: an empty value the
// schema allows never stops a run. Only the columns of the notice row that
// the start of a run needs may refuse the run, and then the message names
// the field. A column added to the schema or the demo later is swept too.
//
// The delivered demo closes some gates before the checks behind them read
// their values (a fatal finding they respect, a plan category or mode none
// of the notices has): the sweep runs again on variants of the demo that
// open them.
//
// An empty text '' in a number or date column of a file is that missing
// value too: each such column set to '' must give every notice the report
// the column gives as Null.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "FrontEndTestFiles.h"
#include "NoticeContext.h"
#include "Recordset.h"
#include "RecordingNotifier.h"
#include "ReportRows.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TamblinState.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

const char* const kDemoNotices[] = {"126500001", "126500002", "126500003", "126500004", "126500005",
                                    "126500006", "126500007", "126500008", "126500009", "126500010"};

// A pass of the sweep: the notices it runs (none: every demo notice), the
// changes of the demo made before the column is set to Null, changes of
// the plan rules for the pass and how they are undone, and whether it runs
// in administration mode with the production look-ups and a diagram
// database.
// `opened` tells by the report of the first notice of the pass, before any
// column is set to Null, that the gate is open: the report rows it picks,
// and how many there must be.
struct Variant {
  const char* name;
  std::vector<const char*> notices;
  std::vector<const char*> changes;
  const char* opened;
  int64_t opened_rows;
  std::vector<const char*> plan_rules = {};
  std::vector<const char*> plan_rules_undone = {};
  bool administration = false;
};

const Variant kVariants[] = {
    {"as delivered", {}, {}, "1 = 0", 0},
    // At 7 west the plan notice is outside the orbital arc of its band: the
    // fatal finding on the satellite's longitude closes the boresight check
    // of its beams (bore_long, bore_lat).
    {"plan notice inside its arc",
     {"126500005"},
     {"UPDATE geo SET long_nom = -60 WHERE ntc_id = 126500005"},
     "val_no = 101 AND sever_code = 'F'",
     0},
    // Plan 30_2 never meets the windows of the 11.7-12.2 GHz plan, nor the
    // EIRP test off its positions (gain and peak power of the beams), which
    // 38 + 19 dB fails.
    {"plan 00DN in the 11.7-12.2 GHz band, off its positions",
     {"126500005"},
     {"UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005",
      "UPDATE geo SET long_nom = -25.5 WHERE ntc_id = 126500005",
      "UPDATE assgn SET freq_mhz = 11800 WHERE grp_id = 126500501",
      "UPDATE assgn SET freq_mhz = 12000 WHERE grp_id = 126500502",
      "UPDATE emiss SET pep_max = 19 WHERE grp_id = 126500501"},
     "val_no = 101 AND rul_id = '4.3'",
     1},
    // The checks of the other plan categories: 3 and 4 (a notification
    // under 11.2, which the demo plan rules do not list) and 5 and 6 (under
    // 8.1), none of which the demo has.
    {"plan notice of category 4",
     {"126500005"},
     {"UPDATE notice SET prov = '11.2' WHERE ntc_id = 126500005"},
     "val_no = 5 OR (val_no = 0 AND rul_id = 'A')",
     0,
     {"INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst) "
      "VALUES ('S', 'all', 'B', 5, 99, '11.2')"},
     {"DELETE FROM vr_bas_lst WHERE val_no = 5 AND seq_no = 99"}},
    {"plan notice of category 6",
     {"126500005"},
     {"UPDATE notice SET prov = '8.1' WHERE ntc_id = 126500005"},
     "val_no = 5 OR (val_no = 0 AND rul_id = 'A')",
     0},
    // The checks of administration mode (dates of receipt, modifications,
    // the production look-ups, which find no production database) and the
    // beams' diagram check, on a notice of each kind.
    {"administration mode with a diagram database",
     {"126500005", "126500001", "126500004", "126500006", "126500007"},
     {},
     "val_no = 9000 AND msg_txt LIKE 'Diagram missing%'",
     4,
     {},
     {},
     true},
};

// Nullable columns that a check reads but no pass sets to Null, and why.
// The sweep nulls the columns that hold data; a column the demo leaves
// empty in every row is read as missing by every run already, but one whose
// table has no row at all is read by no run.
struct Unreached {
  const char* table;
  const char* column;
  const char* reason;
};

const Unreached kUnreached[] = {
    {"ntc_memo", "adm_remark",
     "no demo notice has a memo row: the notice-link check of a plan 00DN or 00UP notice finds no remark, which it "
     "reads as it reads a Null one (an empty text)"},
};

// The report and the run's own bookkeeping are written, not validated.
bool IsSwept(const std::string& table) {
  return !table.starts_with("vr_") && table != "history" && table != "kadrix_ooak" && !table.starts_with("sqlite_");
}

struct Column {
  std::string table;
  std::string name;
  std::string type;  // as declared
};

// The nullable columns (neither NOT NULL nor part of the key) that hold a
// value in some row of the file.
std::vector<Column> NullableColumnsWithData(Connection& cn) {
  std::vector<std::string> tables;
  for (auto rs = cn.OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                                  RecordsetType::Snapshot, LockType::ReadOnly);
       !rs->Eof(); rs->MoveNext()) {
    const std::string table = basic::CStr(rs->Field(0));
    if (IsSwept(table)) tables.push_back(table);
  }
  std::vector<Column> columns;
  for (const std::string& table : tables) {
    auto info = cn.OpenRecordset("SELECT name, \"notnull\", pk, type FROM pragma_table_info(?)",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(table)});
    for (; !info->Eof(); info->MoveNext()) {
      if (basic::CLng(info->Field(1)) != 0 || basic::CLng(info->Field(2)) != 0) continue;
      const std::string name = basic::CStr(info->Field(0));
      const Value held = cn.Scalar("SELECT count(*) FROM " + QuoteIdent(table) + " WHERE " + QuoteIdent(name) +
                                   " IS NOT NULL");
      if (basic::CLng(held) > 0) columns.push_back({table, name, basic::CStr(info->Field(3))});
    }
  }
  return columns;
}

// The run stopped, and its message or the finding where it stopped names
// a field of the notice row that the start of a run needs. (Without its
// plan_id a notice is no plan notice, and its plan provision stops it.)
bool NamesANoticeField(const RunResult& result, const std::set<std::string>& start_fields) {
  for (const std::string& field : start_fields) {
    const std::string column = field.substr(field.find('.') + 1);
    if (result.reason.find(field) != std::string::npos ||
        result.stopped_at.find("table notice, field " + column + ",") != std::string::npos) {
      return true;
    }
  }
  return false;
}

class EmptyValueSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notices_ = test::CopyDemoSet(dir_);
    test::UsePrivateFiles(dir_);
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
    pristine_ = dir_.File("pristine.db3");
    std::filesystem::copy_file(notices_, pristine_);
    options_.fix_things = false;
    options_.strap_opt = "Y";   // the strap and ngma validators too
    options_.frq_ovl_opt = "Y";
    options_.oper_id = "TESTER";
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    ResetTamblinState();
  }

  TempDir dir_;
  std::string notices_;
  std::string pristine_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  RunOptions options_;
};

TEST_F(EmptyValueSweepTest, TheColumnsNoPassReachesHoldNoDataInTheDemo) {
  auto cn = SqliteConnection::Open(pristine_, false, true);
  for (const Unreached& u : kUnreached) {
    SCOPED_TRACE(std::string(u.table) + "." + u.column + ": " + u.reason);
    EXPECT_EQ(basic::CLng(cn->Scalar("SELECT count(*) FROM " + QuoteIdent(u.table) + " WHERE " +
                                     QuoteIdent(u.column) + " IS NOT NULL")),
              0)
        << "the sweep sets it to Null now: take it off the list";
  }
}

TEST_F(EmptyValueSweepTest, AnEmptyValueNeverStopsARun) {
  // The notice row's columns that the start of a run needs: a run of a
  // notice without them cannot begin, and says which field it lacks.
  const std::set<std::string> start_fields = {"notice.ntc_type", "notice.prov", "notice.ntf_rsn", "notice.plan_id"};
  std::vector<Column> columns;
  {
    auto cn = SqliteConnection::Open(pristine_, false, true);
    columns = NullableColumnsWithData(*cn);
  }
  ASSERT_GT(columns.size(), 200u) << "the demo notices hold data in most columns";

  // A diagram database without diagrams: every beam's diagrams are looked
  // for, and found missing.
  const std::string diagrams = dir_.File("diagrams.db3");
  SqliteConnection::Open(diagrams, true, false)
      ->ExecuteScript(test::ReadFile(std::string(NIMBREL_SOURCE_DIR) + "/schema/diagrams.sql"));
  {
    // The notices' networks, so that the beams' diagrams are looked for.
    auto cn = SqliteConnection::Open(diagrams, false, false);
    for (const char* ntc_id : kDemoNotices) {
      cn->Execute("INSERT INTO hv_network (ntc_id, sat_name, ntf_rsn, adm) VALUES (?, 'DEMO', 'N', 'F')",
                  {Value(basic::CLng(Value(ntc_id)))});
    }
  }
  test::WriteFile(dir_.File("QX_SOFT.ini"), test::ReadFile(dir_.File("QX_SOFT.ini")) + "[HALVEX]\nWorkDir=" +
                                                 dir_.Path() + "\n");
  const auto plan_rules = [&](const std::vector<const char*>& statements) {
    auto cn = SqliteConnection::Open(dir_.File("demo_plan_rules.db3"), false, false);
    for (const char* sql : statements) cn->Execute(sql);
  };
  RunOptions administration = options_;
  administration.qx_user = "Y";
  administration.api_skip = false;
  administration.halvex_db_file = diagrams;

  ValidationRun run(ValidatorEntries::Built(), [](const std::string&) {});
  ASSERT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  std::vector<std::string> stopped;
  for (const Variant& variant : kVariants) {
    const RunOptions& options = variant.administration ? administration : options_;
    std::vector<const char*> notices = variant.notices;
    if (notices.empty()) notices.assign(std::begin(kDemoNotices), std::end(kDemoNotices));
    plan_rules(variant.plan_rules);
    {
      SCOPED_TRACE(variant.name);
      std::filesystem::copy_file(pristine_, notices_, std::filesystem::copy_options::overwrite_existing);
      {
        auto cn = SqliteConnection::Open(notices_, false, false);
        for (const char* sql : variant.changes) cn->Execute(sql);
      }
      ASSERT_TRUE(run.OpenNoticeDatabase(options, notices_));
      const RunResult result = run.Run(options, notices.front());
      ASSERT_EQ(result.end, RunEnd::Completed) << result.reason;
      EXPECT_EQ(basic::CLng(SqliteConnection::Open(notices_, false, true)
                                ->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = " +
                                         std::string(notices.front()) + " AND (" + variant.opened + ")")),
                variant.opened_rows)
          << "the pass does not open what it is there for";
    }
    for (const Column& column : columns) {
      const std::string field = column.table + "." + column.name;
      std::filesystem::copy_file(pristine_, notices_, std::filesystem::copy_options::overwrite_existing);
      {
        auto cn = SqliteConnection::Open(notices_, false, false);
        for (const char* sql : variant.changes) cn->Execute(sql);
        cn->Execute("UPDATE " + QuoteIdent(column.table) + " SET " + QuoteIdent(column.name) + " = NULL");
      }
      ASSERT_TRUE(run.OpenNoticeDatabase(options, notices_)) << field;
      for (const char* ntc_id : notices) {
        const RunResult result = run.Run(options, ntc_id);
        if (result.end == RunEnd::Completed) continue;
        if (start_fields.contains(field) && NamesANoticeField(result, start_fields)) continue;
        stopped.push_back(std::string(variant.name) + ": " + field + " Null, notice " + ntc_id + ": " +
                          result.reason + (result.stopped_at.empty() ? "" : " (stopped " + result.stopped_at + ")"));
      }
    }
    plan_rules(variant.plan_rules_undone);
  }
  std::string list;
  for (const std::string& s : stopped) list += s + "\n";
  EXPECT_TRUE(stopped.empty()) << stopped.size() << " runs did not complete:\n" << list;
}

// An empty text '' in a number or date column is one value, the missing
// value a server holds there as Null: set in every row of one such column
// at a time, it gives each demo notice the report the same column gives as
// Null (how the run ended and every finding, in order), whatever reads it
// (loaders, field rules, stops, cross-checks, the program's own SQL).
TEST_F(EmptyValueSweepTest, AnEmptyTextInANumberOrDateColumnGivesTheReportOfNull) {
  std::vector<Column> columns;
  {
    auto cn = SqliteConnection::Open(pristine_, false, true);
    for (Column& column : NullableColumnsWithData(*cn)) {
      const VType type = SqliteDeclaredType(column.type.c_str());
      if (type != VType::String && type != VType::Empty) columns.push_back(std::move(column));
    }
  }
  ASSERT_GT(columns.size(), 100u) << "the demo notices hold numbers and dates in most such columns";

  ValidationRun run(ValidatorEntries::Built(), [](const std::string&) {});
  ASSERT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  // Every notice's end and findings with the column set to `value` in every row.
  const auto reports = [&](const Column& column, const char* value) {
    std::filesystem::copy_file(pristine_, notices_, std::filesystem::copy_options::overwrite_existing);
    SqliteConnection::Open(notices_, false, false)
        ->Execute("UPDATE " + QuoteIdent(column.table) + " SET " + QuoteIdent(column.name) + " = " + value);
    EXPECT_TRUE(run.OpenNoticeDatabase(options_, notices_));
    std::vector<std::string> lines;
    for (const char* ntc_id : kDemoNotices) {
      const RunResult result = run.Run(options_, ntc_id);
      lines.push_back(std::string(ntc_id) + " ended " + std::to_string(static_cast<int>(result.end)) + " " +
                      result.reason + " " + result.stopped_at);
      for (std::string& row : test::ReportRows(*SqliteConnection::Open(notices_, false, true), ntc_id, ntc_id)) {
        lines.push_back(std::move(row));
      }
    }
    return lines;
  };
  for (const Column& column : columns) {
    SCOPED_TRACE(column.table + "." + column.name + " " + column.type);
    EXPECT_EQ(reports(column, "''"), reports(column, "NULL"));
  }
}

}  // namespace
}  // namespace nimbrel

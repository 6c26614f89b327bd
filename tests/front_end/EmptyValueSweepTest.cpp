// Every nullable column of the demo notices that holds data, set to Null
// in every row of its table, one column at a time, and every demo notice
// validated through the run core with every validator: an empty value the
// schema allows never stops a run. Only the columns of the notice row that
// the start of a run needs may refuse the run, and then the message names
// the field. A column added to the schema or the demo later is swept too.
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
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

const char* const kDemoNotices[] = {"126500001", "126500002", "126500003", "126500004", "126500005",
                                    "126500006", "126500007", "126500008", "126500009", "126500010"};

// The report and the run's own bookkeeping are written, not validated.
bool IsSwept(const std::string& table) {
  return !table.starts_with("vr_") && table != "history" && table != "kadrix_ooak" && !table.starts_with("sqlite_");
}

struct Column {
  std::string table;
  std::string name;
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
    auto info = cn.OpenRecordset("SELECT name, \"notnull\", pk FROM pragma_table_info(?)", RecordsetType::Snapshot,
                                 LockType::ReadOnly, std::vector<Value>{Value(table)});
    for (; !info->Eof(); info->MoveNext()) {
      if (basic::CLng(info->Field(1)) != 0 || basic::CLng(info->Field(2)) != 0) continue;
      const std::string name = basic::CStr(info->Field(0));
      const Value held = cn.Scalar("SELECT count(*) FROM " + QuoteIdent(table) + " WHERE " + QuoteIdent(name) +
                                   " IS NOT NULL");
      if (basic::CLng(held) > 0) columns.push_back({table, name});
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

  ValidationRun run(ValidatorEntries::Built(), [](const std::string&) {});
  ASSERT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  std::vector<std::string> stopped;
  for (const Column& column : columns) {
    const std::string field = column.table + "." + column.name;
    std::filesystem::copy_file(pristine_, notices_, std::filesystem::copy_options::overwrite_existing);
    SqliteConnection::Open(notices_, false, false)
        ->Execute("UPDATE " + QuoteIdent(column.table) + " SET " + QuoteIdent(column.name) + " = NULL");
    ASSERT_TRUE(run.OpenNoticeDatabase(options_, notices_)) << field;
    for (const char* ntc_id : kDemoNotices) {
      const RunResult result = run.Run(options_, ntc_id);
      if (result.end == RunEnd::Completed) continue;
      if (start_fields.contains(field) && NamesANoticeField(result, start_fields)) continue;
      {
        stopped.push_back(field + " Null, notice " + ntc_id + ": " + result.reason +
                          (result.stopped_at.empty() ? "" : " (stopped " + result.stopped_at + ")"));
      }
    }
  }
  std::string list;
  for (const std::string& s : stopped) list += s + "\n";
  EXPECT_TRUE(stopped.empty()) << stopped.size() << " runs did not complete:\n" << list;
}

}  // namespace
}  // namespace nimbrel

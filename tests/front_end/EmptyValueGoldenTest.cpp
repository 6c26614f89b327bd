// The findings that an empty value of each column that once ended a run
// now gives, through the run core on the demo notices of both backends:
// each column set to Null in every row of its table, the run completes,
// and the report's rows about that column are the ones listed. A column
// that the rules make mandatory gives its basic rule's "mandatory value
// missing" once per row; an optional one gives nothing, since the checks
// that read it see a missing value; the steerable-beam gain check counts a
// missing gain as too low.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DemoScripts.h"
#include "FrontEndTestFiles.h"
#include "NoticeContext.h"
#include "OdbcIni.h"
#include "Recordset.h"
#include "RecordingNotifier.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "UserAccount.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

struct NullCase {
  const char* ntc_id;
  const char* table;
  const char* column;
  std::vector<std::string> rows;  // val_no|rul_id|seq_no|sever_code|beam|grp_id|seq_no_rec|value|message
  const char* also = nullptr;     // a further change of the same table, made first
};

constexpr char kSeqNoMissing[] =
    "provn.seq_no (sequence number of the provision): mandatory value missing, or value given where none is allowed";
constexpr char kFreqMhzMissing[] =
    "assgn.freq_mhz (assigned frequency in MHz): mandatory value missing, or value given where none is allowed";
constexpr char kPlanesMissing[] =
    "non_geo.nbr_plane (number of orbital planes): mandatory value missing, or value given where none is allowed";
constexpr char kSatellitesMissing[] =
    "orbit.nbr_sat_pl (satellites in the plane): mandatory value missing, or value given where none is allowed";

std::string Row(const char* head, const char* beam, const char* grp, const char* rec, const char* text) {
  return std::string(head) + "|" + beam + "|" + grp + "|" + rec + "| |" + text;
}

const std::vector<NullCase>& Cases() {
  static const std::vector<NullCase> cases = {
      // Optional in the rules: the checks that read them find no value.
      {"126500001", "grp", "adm_resp", {}},
      {"126500001", "grp", "op_agcy", {}},
      {"126500001", "grp", "bdwdth", {}},
      {"126500001", "emiss", "pep_max", {}},
      {"126500001", "emiss", "pwr_ds_max", {}},
      {"126500001", "s_beam", "gain", {}},
      {"126500001", "e_as_stn", "gain", {}},
      {"126500001", "s_as_stn", "stn_type", {}},
      {"126500003", "e_stn", "sat_name", {}},
      {"126500005", "beam_tr", "grp_id", {}},
      // A steerable beam without a gain: below the least gain of such a beam.
      {"126500001", "s_beam", "gain",
       {Row("504|3|1|W", "HES13E-DL", "", "", "Steerable beam: the maximum antenna gain must be at least 24.2 dBi")},
       "UPDATE s_beam SET f_steer = 'Y' WHERE beam_name = 'HES13E-DL'"},
      // Mandatory: missing in every row, each row once.
      {"126500001", "provn", "seq_no",
       {Row("620|1|1|F", "HES13E-DL", "126500101", "", kSeqNoMissing),
        Row("620|1|2|F", "HES13E-DL", "126500101", "", kSeqNoMissing),
        Row("620|1|3|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|4|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|5|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|6|F", "HES13E-UL", "126500103", "", kSeqNoMissing),
        Row("620|1|7|F", "HES13E-UL", "126500103", "", kSeqNoMissing)}},
      {"126500001", "assgn", "freq_mhz",
       {Row("753|1|1|F", "HES13E-DL", "126500101", "1", kFreqMhzMissing),
        Row("753|1|2|F", "HES13E-DL", "126500101", "2", kFreqMhzMissing),
        Row("753|1|3|F", "HES13E-DL", "126500101", "3", kFreqMhzMissing),
        Row("753|1|4|F", "HES13E-DL", "126500102", "1", kFreqMhzMissing),
        Row("753|1|5|F", "HES13E-DL", "126500102", "2", kFreqMhzMissing),
        Row("753|1|6|F", "HES13E-UL", "126500103", "1", kFreqMhzMissing),
        Row("753|1|7|F", "HES13E-UL", "126500103", "2", kFreqMhzMissing)}},
      // The plan notice's straps find no frequency to hold against a channel.
      {"126500005", "assgn", "freq_mhz",
       {Row("753|1|1|F", "ALD7W-BSS", "126500501", "1", kFreqMhzMissing),
        Row("753|1|2|F", "ALD7W-BSS", "126500502", "1", kFreqMhzMissing),
        Row("753|1|3|F", "ALD7W-FL", "126500503", "1", kFreqMhzMissing),
        Row("753|1|4|F", "ALD7W-FL", "126500503", "2", kFreqMhzMissing)}},
      {"126500006", "non_geo", "nbr_plane", {Row("204|1|1|F", "", "", "", kPlanesMissing)}},
      {"126500006", "orbit", "nbr_sat_pl",
       {Row("231|1|1|F", "", "", "1", kSatellitesMissing), Row("231|1|2|F", "", "", "2", kSatellitesMissing),
        Row("231|1|3|F", "", "", "3", kSatellitesMissing)}},
  };
  return cases;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

class EmptyValueGoldenTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    for (const char* name : {"NIMBREL_INI", "ODBCINI", "ODBCSYSINI"}) {
      if (const char* v = std::getenv(name)) saved_env_.emplace_back(name, v);
    }
    options_.fix_things = false;
    options_.oper_id = "TESTER";
    std::string settings_more;
    if (GetParam() == TestBackend::Sqlite) {
      notices_ = test::CopyDemoSet(dir_);
      pristine_ = dir_.File("pristine.db3");
      std::filesystem::copy_file(notices_, pristine_);
    } else {
      // The whole demo, as its file is built, on the server.
      cn_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
      RunDdl(*cn_, NoticeSchemaDdl());
      for (const std::string& script : test::DemoScripts("notices")) cn_->ExecuteScript(script);
      for (const char* name : {"demo_rules.db3", "demo_plan_rules.db3", "demo_reference.db3"}) {
        test::CopyDemo(dir_, name);
      }
      const std::string sys_dir = EnvOr("ODBCSYSINI", "");
      std::filesystem::copy_file(EnvOr("ODBCINI", sys_dir + "/odbc.ini"), dir_.File("odbc.ini"));
      std::filesystem::copy_file(sys_dir + "/odbcinst.ini", dir_.File("odbcinst.ini"));
      const std::string login = OdbcIni::GetAttribute(PostgresDsn(), "Username");
      test::WriteFile(dir_.File("QX_SOFT.ini"), test::DemoSettings(dir_, dir_.File("demo_rules.db3")) +
                                                    "[ServerLogin]\nServiceUser=" + UserAccount::Name() +
                                                    "\nServiceLogin=" + login + "\nSharedUser=" + login + "\n");
      options_.db_type = "Ingres";
      options_.dsn = PostgresDsn();
    }
    test::UsePrivateFiles(dir_);
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
  }
  void TearDown() override {
    if (previous_) Notifier::SetCurrent(previous_);
    ResetTamblinState();
    for (const char* name : {"NIMBREL_INI", "ODBCINI", "ODBCSYSINI"}) unsetenv(name);
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
  }

  // Sets the column Null (after the case's further change), runs the
  // notice, puts the table back, and gives the run's rows about the column.
  std::vector<std::string> RunWithNull(const NullCase& c, RunResult& result) {
    const std::string table = QuoteIdent(c.table);
    std::shared_ptr<Connection> cn = cn_;
    if (GetParam() == TestBackend::Sqlite) {
      std::filesystem::copy_file(pristine_, notices_, std::filesystem::copy_options::overwrite_existing);
      cn = SqliteConnection::Open(notices_, false, false);
    } else {
      cn->Execute("CREATE TEMP TABLE kept AS SELECT * FROM " + table);
    }
    if (c.also != nullptr) cn->Execute(c.also);
    cn->Execute("UPDATE " + table + " SET " + QuoteIdent(c.column) + " = NULL");
    {
      ValidationRun run(ValidatorEntries::Built(), [](const std::string&) {});
      EXPECT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
      EXPECT_TRUE(run.OpenNoticeDatabase(options_, notices_));
      result = run.Run(options_, c.ntc_id);
    }
    if (GetParam() == TestBackend::Postgres) {
      cn->Execute("DELETE FROM " + table);
      cn->Execute("INSERT INTO " + table + " SELECT * FROM kept");
      cn->Execute("DROP TABLE kept");
    }
    std::vector<std::string> rows;
    auto rs = cn->OpenRecordset(
        "SELECT val_no, rul_id, seq_no, sever_code, beam_name, grp_id, seq_no_rec, value_val, msg_txt "
        "FROM vr_rep_det WHERE ntc_id = ? AND table_name = ? AND field_name = ? ORDER BY val_no, rul_id, seq_no",
        RecordsetType::Snapshot, LockType::ReadOnly,
        std::vector<Value>{Value(basic::CLng(Value(c.ntc_id))), Value(c.table), Value(c.column)});
    for (; !rs->Eof(); rs->MoveNext()) {
      std::string row;
      for (int i = 0; i < rs->FieldCount(); ++i) row += (i == 0 ? "" : "|") + basic::ToText(rs->Field(i));
      rows.push_back(row);
    }
    return rows;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;  // the server's notice database
  std::string notices_;             // the file's, on SQLite
  std::string pristine_;
  RunOptions options_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  std::vector<std::pair<std::string, std::string>> saved_env_;
};

TEST_P(EmptyValueGoldenTest, EachColumnThatOnceEndedARunGivesItsMissingValueFindings) {
  for (const NullCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.ntc_id) + " " + c.table + "." + c.column + (c.also ? " (also changed)" : ""));
    RunResult result;
    const std::vector<std::string> rows = RunWithNull(c, result);
    EXPECT_EQ(result.end, RunEnd::Completed) << result.reason << " " << result.stopped_at;
    EXPECT_EQ(rows, c.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, EmptyValueGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

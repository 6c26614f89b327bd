// The production-database look-up: which com_el rows count as a notice in
// status "50", that names are values, and that a production database that
// cannot be reached is a failure, not a notice that is missing.
#include "ProductionLookups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DdlScript.h"
#include "Error.h"
#include "IniFile.h"
#include "NoticeContext.h"
#include "RecordingNotifier.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"
#include "UserAccount.h"

namespace nimbrel {
namespace {

// Fills com_el in a fresh database, calls GetProdDbNtcData and checks its two found flags, error
// fields and status. The thread's CurNtc() decides which database is asked: with NtcDbNotDefault
// set it is the connection in NtcDbCn, here the test's own, and otherwise the data source named by
// the ProdDSN setting. Context, settings and rows therefore have to be in place before Lookup
// runs. The settings path leads into a temporary folder and messages go to a recording notifier,
// so a test can tell which route was taken and what the user was told.
struct ComEl {
  int32_t ntc_id;
  const char* sat_name;
  const char* ntf_rsn;
  const char* st_cur;
};

class ProductionLookupTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    if (const char* old = std::getenv("NIMBREL_INI")) old_ini_ = old;
    setenv("NIMBREL_INI", settings_dir_.File("QX_SOFT.ini").c_str(), 1);
    // Never the user's or the system's data sources.
    const char* odbc_ini = std::getenv("ODBCINI");
    // An ODBCINI that is already set and not empty stays in force. Otherwise both variables lead
    // into the temporary folder.
    if (odbc_ini == nullptr || *odbc_ini == '\0') {
      setenv("ODBCINI", settings_dir_.File("odbc.ini").c_str(), 1);
      setenv("ODBCSYSINI", settings_dir_.Path().c_str(), 1);
    }
    previous_notifier_ = Notifier::SetCurrent(notifier_);
    db_ = OpenFreshDatabase(GetParam(), db_dir_);
    RunDdl(*db_, NoticeSchemaDdl());
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_notifier_);
    if (old_ini_) {
      setenv("NIMBREL_INI", old_ini_->c_str(), 1);
    } else {
      unsetenv("NIMBREL_INI");
    }
    ResetNoticeContext();
  }

  // Replaces the whole table, so that cases sharing one database do not see each other's rows.
  // Rows go in by the order given, which the first two cases of the status test vary.
  void Rows(const std::vector<ComEl>& rows) {
    db_->Execute("DELETE FROM com_el");
    for (const ComEl& r : rows) {
      db_->Execute("INSERT INTO com_el (ntc_id, sat_name, ntf_rsn, st_cur) VALUES (?, ?, ?, ?)",
                   {Value(r.ntc_id), Value(r.sat_name), Value(r.ntf_rsn), Value(r.st_cur)});
    }
  }

  // A status of " " means the look-up worked and "F" that it failed. err_src starts as "caller" so
  // that a test can see it come back unchanged after a failure.
  struct Outcome {
    bool found_a = false, found_c = false;
    int32_t err_nbr = 0;
    std::string err_src = "caller", err_dscr, status = " ";
  };
  static Outcome Lookup(const std::string& sat_name, const std::string& ntf_rsn) {
    Outcome o;
    o.found_a = o.found_c = true;  // both are answers, whatever they held
    GetProdDbNtcData(sat_name, ntf_rsn, o.found_a, o.found_c, o.err_nbr, o.err_src, o.err_dscr, o.status);
    return o;
  }

  TempDir settings_dir_, db_dir_;
  std::optional<std::string> old_ini_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_notifier_;
  std::shared_ptr<Connection> db_;
};

TEST_P(ProductionLookupTest, NoticesInStatus50OfTheSatelliteName) {
  struct Case {
    const char* what;
    std::vector<ComEl> rows;
    const char* ntc_type;
    const char* sat_name;
    const char* ntf_rsn;
    bool found_a, found_c;
  };
  // The first two cases put the row in status 50 last and then first, so a look-up judging by a
  // single row would miss one. A C notice counts only for type "G" with reason "N": the same C row
  // is ignored for type "N" or reason "C". Spliced into a quoted literal, the last name would read
  // '' OR ''='' and match every row; as a value it matches none.
  const std::vector<Case> cases = {
      {"second A notice in 50", {{1, "SAT1", "A", "31"}, {2, "SAT1", "A", "50"}}, "G", "SAT1", "C", true, false},
      {"first A notice in 50", {{2, "SAT1", "A", "50"}, {1, "SAT1", "A", "31"}}, "N", "SAT1", "N", true, false},
      {"no notice in 50", {{1, "SAT1", "A", "31"}, {3, "SAT1", "C", "50"}}, "N", "SAT1", "N", false, false},
      {"geostationary N: A found, no C", {{1, "SAT1", "A", "50"}}, "G", "SAT1", "N", true, false},
      {"geostationary N: C only", {{1, "SAT1", "C", "50"}, {2, "SAT2", "A", "50"}}, "G", "SAT1", "N", false, true},
      {"reason C asks for A only", {{1, "SAT1", "C", "50"}}, "G", "SAT1", "C", false, false},
      {"blanks around the name", {{1, "SAT1", "A", "50"}}, "N", "  SAT1 ", "N", true, false},
      {"a quote is part of the name", {{1, "O'NEIL", "A", "50"}, {2, "X", "A", "50"}}, "N", "O'NEIL", "A", true,
       false},
      {"quote cannot widen the search", {{2, "X", "A", "50"}}, "N", "' OR ''='", "A", false, false},
  };
  NoticeContext& ctx = CurNtc();
  ctx.NtcDbNotDefault = true;
  ctx.NtcDbCn = db_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows(c.rows);
    ctx.NtcType = c.ntc_type;
    const Outcome o = Lookup(c.sat_name, c.ntf_rsn);
    EXPECT_EQ(o.status, " ") << o.err_dscr;
    EXPECT_EQ(o.found_a, c.found_a);
    EXPECT_EQ(o.found_c, c.found_c);
  }
  // The notice database itself was asked: no production data source, no message.
  EXPECT_TRUE(notifier_->Texts().empty());
  EXPECT_EQ(ctx.ProdDbObj, nullptr);
}

TEST_P(ProductionLookupTest, AFailingStatementIsAFailure) {
  NoticeContext& ctx = CurNtc();
  ctx.NtcDbNotDefault = true;
  ctx.NtcDbCn = db_;
  // The connection stays good and only the statement fails, which separates this case from a
  // database that cannot be reached.
  db_->Execute("DROP TABLE com_el");
  const Outcome o = Lookup("SAT1", "A");
  EXPECT_EQ(o.status, "F");
  EXPECT_NE(o.err_nbr, 0);
  EXPECT_EQ(o.err_src, "caller");
}

TEST_P(ProductionLookupTest, AnUnreachableProductionDatabaseIsAFailureNotAMissingNotice) {
  ASSERT_TRUE(IniFile::Settings().WriteString("GLOBAL", "ProdDSN", "NimbrelNoProd-ING"));
  CurNtc().NtcType = "G";
  const Outcome o = Lookup("SAT1", "N");
  // Both messages are expected in this order: first the missing entry, then the failed opening.
  EXPECT_EQ(notifier_->Texts(), (std::vector<std::string>{
                                    "ODBC entry for DSN:NimbrelNoProd-ING missing. Please contact KVD.",
                                    "Could not open Ingres Production DB"}));
  // Lookup passes both flags in as true, so they are cleared on failure too. They then look the
  // same as for a missing notice, and a caller has to read the status to tell the two apart.
  EXPECT_FALSE(o.found_a);
  EXPECT_FALSE(o.found_c);
  EXPECT_EQ(o.status, "F");
  EXPECT_EQ(o.err_nbr, err::kOdbcCallFailed);
  EXPECT_NE(o.err_dscr.find("NimbrelNoProd-ING"), std::string::npos);
  EXPECT_EQ(o.err_src, "caller");
}

TEST_P(ProductionLookupTest, TheProductionDataSourceIsAskedOnTheDefaultNoticeDatabase) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "the production data source is a server";
  // The run's account logs in as the test server's own user.
  const IniFile settings = IniFile::Settings();
  // ProdDSN leads back to the test server, so the look-up finds over its own connection the rows
  // that were stored through db_.
  ASSERT_TRUE(settings.WriteString("GLOBAL", "ProdDSN", PostgresDsn()));
  ASSERT_TRUE(settings.WriteString("ServerLogin", "ServiceUser", UserAccount::Name()));
  ASSERT_TRUE(settings.WriteString("ServerLogin", "ServiceLogin", "postgres"));
  ASSERT_TRUE(settings.WriteString("ServerLogin", "SharedUser", "postgres"));
  Rows({{1, "SAT1", "A", "50"}, {2, "SAT1", "C", "50"}});
  NoticeContext& ctx = CurNtc();
  ctx.NtcDbNotDefault = false;
  // Type "G" with reason "N" is the combination that asks for both notices, so one call checks
  // both flags.
  ctx.NtcType = "G";
  const Outcome o = Lookup("SAT1", "N");
  EXPECT_EQ(o.status, " ") << o.err_dscr;
  EXPECT_TRUE(o.found_a);
  EXPECT_TRUE(o.found_c);
  EXPECT_NE(ctx.ProdDbObj, nullptr);
  EXPECT_EQ(ctx.ProdDbCn, nullptr);  // opened anew by every look-up
  EXPECT_TRUE(notifier_->Texts().empty());
}

// Each test runs once per backend, and SetUp skips those that are not available.
INSTANTIATE_TEST_SUITE_P(Backends, ProductionLookupTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

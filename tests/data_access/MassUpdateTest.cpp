/*
 * Runs cMassUpdate against a notice database whose antenna pattern numbers are rewritten from a
 * conversion table held in a second, reference database. SetUp builds both databases and writes
 * the settings file that names the reference one. Each test then puts rows in through Conversion
 * before it calls StartMassUpdate, and compares what Patterns reads back. The cases cover chained
 * conversions, an empty table, an updater without a database and a failure midway, once per
 * backend.
 */
#include "cMassUpdate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DdlScript.h"
#include "Error.h"
#include "InjectedFailure.h"
#include "OdbcIni.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"
#include "TransferFixtures.h"

namespace nimbrel {
namespace {

using testing_support::DumpRows;
using testing_support::ErrorNumber;

using Rows = std::vector<std::string>;

// A notice database on the test's backend with pattern 12 on an earth
// antenna, both beams of a space notice and an associated earth station, and
// a reference database whose conversion table the test fills.
class MassUpdateTest : public testing_support::TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    // A skip raised in the base SetUp only ends that function, so it must be asked for here before
    // a database is opened.
    if (IsSkipped()) return;
    db_ = testing_support::OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", [](Connection& cn) {
      cn.ExecuteScript(testing_support::kTransferNotices);
    });
    const std::string ref_file = dir_.File("refdata.db3");
    ref_ = SqliteConnection::Open(ref_file, true, false);
    RunDdl(*ref_, ReferenceSchemaDdl());
    // The unnamed stream is closed at the end of this statement, so the settings are on disk
    // before an update reads them.
    std::ofstream(settings_.Path()) << "[GLOBAL]\nPellidordb=" << ref_file << "\n";
    update_.input_db(db_);
  }
  void TearDown() override {
    OdbcIni::RemoveDsn("myrefdb");
    TamblinFixture::TearDown();
  }

  void Conversion(const char* sql) { ref_->Execute(std::string("INSERT INTO rf_ant_type_convert_rtoe VALUES ") + sql); }
  Rows Patterns() {
    Rows all;
    // The tables are read in this fixed order and each row is tagged with its table, so expected
    // lists must follow the same order.
    for (const char* table : {"e_ant", "s_beam", "e_as_stn"}) {
      for (const std::string& row : DumpRows(*db_->Cn(), std::string("SELECT pattern_id FROM ") + table, {})) {
        all.push_back(std::string(table) + ": " + row);
      }
    }
    return all;
  }

  std::shared_ptr<cDb> db_;
  std::shared_ptr<Connection> ref_;
  cMassUpdate update_;
};

TEST_P(MassUpdateTest, ReceptionRowsWithANewIdConvertEveryTable) {
  // Pattern 12 has two rows here; the result 15, not 30, shows that the 'R' row decides.
  Conversion("(12, 'R', 15), (12, 'E', 30), (40, 'R', NULL)");
  update_.StartMassUpdate();
  EXPECT_EQ(Patterns(), (Rows{"e_ant: pattern_id=15; ", "s_beam: pattern_id=15; ", "s_beam: pattern_id=15; ",
                              "s_beam: pattern_id=<null>; ", "s_beam: pattern_id=<null>; ",
                              "e_as_stn: pattern_id=15; "}));
}

TEST_P(MassUpdateTest, ChainedRowsConvertInOneRun) {
  // The first row turns 12 into 15 and the second must then find that 15 and make it 20, so each
  // row works on what earlier ones wrote.
  Conversion("(12, 'R', 15)");
  Conversion("(15, 'R', 20)");
  update_.StartMassUpdate();
  EXPECT_EQ(DumpRows(*db_->Cn(), "SELECT DISTINCT pattern_id FROM e_ant", {}), Rows{"pattern_id=20; "});
}

TEST_P(MassUpdateTest, AnEmptyTableChangesNothingAndNoDatabaseIsRefused) {
  const Rows before = Patterns();
  update_.StartMassUpdate();
  EXPECT_EQ(Patterns(), before);
  cMassUpdate without_db;
  EXPECT_EQ(ErrorNumber([&] { without_db.StartMassUpdate(); }), err::kObjectNotSet);
}

TEST_P(MassUpdateTest, AFailureHalfWayLeavesNoTableConverted) {
  Conversion("(12, 'R', 15)");
  // e_ant converts first; the beams then refuse the update.
  Connection& cn = *db_->Cn();
  InjectFailure(cn, GetParam(), "s_beam", "UPDATE");
  const Rows before = Patterns();
  // ErrorNumber gives 0 when nothing is raised, so whichever error the backend reports is
  // accepted.
  EXPECT_NE(ErrorNumber([&] { update_.StartMassUpdate(); }), 0);
  EXPECT_EQ(Patterns(), before);
  EXPECT_FALSE(cn.InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Backends, MassUpdateTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

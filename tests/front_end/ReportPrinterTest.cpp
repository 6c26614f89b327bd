// The batch printer's layout of a small report, on each backend: header,
// titles, one line per finding in the report's key order, the row count.
#include "ReportPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "DdlScript.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

class ReportPrinterTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_com"));
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
  }
  std::string Print(int32_t ntc_id) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    ReportPrinter::Print(*cn_, ntc_id, out.get());
    std::rewind(out.get());
    std::string text;
    for (int c; (c = std::fgetc(out.get())) != EOF;) text += static_cast<char>(c);
    return text;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(ReportPrinterTest, PrintsHeaderFindingsAndCount) {
  cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id, d_start, d_end) "
               "VALUES (7, 'TESTER', '2026-12-14 10:00:01', '2026-12-14 10:00:05')");
  cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, grp_id, "
               "table_name, field_name, value_val) VALUES "
               "(7, 3, 'G12', 1, 'F', 'Lower frequency outside the band', 'HE13D', 17, 'grp', 'freq_min', '10.2'), "
               "(7, 1, 'N01', 1, 'W', 'Administration unknown', NULL, NULL, 'notice', 'adm', 'XYZ')");
  EXPECT_EQ(Print(7),
            "Report of notice 7\n"
            "Run started 2026-12-14 10:00:01, ended 2026-12-14 10:00:05, by TESTER\n"
            "Findings: 1 fatal, 1 warning, 0 other\n"
            "sev table        field          value            beam         group     message\n"
            "W   notice       adm            XYZ                                     Administration unknown\n"
            "F   grp          freq_min       10.2             HE13D        17        Lower frequency outside the band\n"
            "2 finding row(s)\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportPrinterTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

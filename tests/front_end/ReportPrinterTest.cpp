// The batch printer's layout of a small report, on each backend: header,
// titles, one line per finding in the report's key order (with the record
// it is about), the row count; notice data with its control characters
// escaped.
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
               "(7, 1, 'N01', 1, 'W', 'Administration unknown', NULL, NULL, 'notice', 'adm', 'XYZ'), "
               "(7, 0, ' ', 1, 'I', 'Validation ended with findings. v6.2.1; ERRORS F/W: 1/1', NULL, NULL, ' ', ' ', "
               "' ')");
  // The run's summary is listed and not counted as a finding.
  EXPECT_EQ(Print(7),
            "Report of notice 7\n"
            "Run started 2026-12-14 10:00:01, ended 2026-12-14 10:00:05, by TESTER\n"
            "Findings: 1 fatal, 1 warning, 0 other\n"
            "sev table        field          value            beam         group     record        message\n"
            "I                                                                                     Validation ended "
            "with findings. v6.2.1; ERRORS F/W: 1/1\n"
            "W   notice       adm            XYZ                                                   Administration unknown\n"
            "F   grp          freq_min       10.2             HE13D        17                      Lower frequency outside "
            "the band\n"
            "3 finding row(s)\n");
}

// Findings of one field on rows of one table differ only in the row: the
// orbit findings by the plane (seq_no_rec), the phase findings by the
// satellite (seq_no_rec) and, for the rules of orb_sat_id and phase_ang,
// the plane (grp_id, which is no group there). A group's rows by number.
TEST_P(ReportPrinterTest, NamesTheRecordOfEachFinding) {
  cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id, d_start, d_end) "
               "VALUES (126500002, 'TESTER', '2026-12-14 10:00:01', '2026-12-14 10:00:05')");
  cn_->Execute(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, grp_id, table_name, "
      "field_name, value_val, seq_no_rec) VALUES "
      "(126500002, 248, '3', 1, 'F', 'Repeat period missing', NULL, NULL, 'orbit', 'rpt_prd_ss', ' ', 1), "
      "(126500002, 248, '3', 2, 'F', 'Repeat period missing', NULL, NULL, 'orbit', 'rpt_prd_ss', ' ', 2), "
      "(126500002, 261, '1', 1, 'F', 'Phase angle above 360', NULL, 2, 'phase', 'phase_ang', '400', 3), "
      "(126500002, 261, '0', 1, 'W', 'Not for this notice', NULL, NULL, 'phase', 'phase_ang', '90', 1), "
      "(126500002, 300, '2', 1, 'W', 'Power density low', 'ALT-KU-DL', 126500201, 'emiss', 'pwr_ds_max', '-74', 2)");
  EXPECT_EQ(Print(126500002),
            "Report of notice 126500002\n"
            "Run started 2026-12-14 10:00:01, ended 2026-12-14 10:00:05, by TESTER\n"
            "Findings: 3 fatal, 2 warning, 0 other\n"
            "sev table        field          value            beam         group     record        message\n"
            "F   orbit        rpt_prd_ss                                             plane 1       Repeat period missing\n"
            "F   orbit        rpt_prd_ss                                             plane 2       Repeat period missing\n"
            "W   phase        phase_ang      90                                      sat 1         Not for this notice\n"
            "F   phase        phase_ang      400                                     plane 2 sat 3 Phase angle above 360\n"
            "W   emiss        pwr_ds_max     -74              ALT-KU-DL    126500201 row 2         Power density low\n"
            "5 finding row(s)\n");
}

// A value that holds a terminal's escape sequences (retitle the window,
// clear the screen) or a line break prints them as text, and so do the
// header's texts.
TEST_P(ReportPrinterTest, EscapesTheControlCharactersOfNoticeData) {
  cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id, d_start, d_end) "
               "VALUES (7, ?, '2026-12-14 10:00:01', '2026-12-14 10:00:05')",
               {Value(std::string("TEST\x1b[2JER"))});
  cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, grp_id, "
               "table_name, field_name, value_val, seq_no_rec) VALUES "
               "(7, 85, '1', 1, 'F', ?, ?, 17, 'provn', 'adm', ?, 1)",
               {Value(std::string("Not in rf_adm")), Value(std::string("B\xc2\x9b" "1")),
                Value(std::string("\x1b]0;owned\x07\x1b[2J\nX"))});
  const std::string text = Print(7);
  EXPECT_EQ(text,
            "Report of notice 7\n"
            "Run started 2026-12-14 10:00:01, ended 2026-12-14 10:00:05, by TEST\\x1B[2JER\n"
            "Findings: 1 fatal, 0 warning, 0 other\n"
            "sev table        field          value            beam         group     record        message\n"
            "F   provn        adm            \\x1B]0;owned\\x07\\x1B[2J\\nX B\\u009B1     17        row 1         "
            "Not in rf_adm\n"
            "1 finding row(s)\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportPrinterTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

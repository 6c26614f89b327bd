// One notice, one report: each case is run by the batch program as a
// process twice, once on a copy of the demo notice file and once on the
// test server loaded with the same rows, with the same changes made to both
// first; the two runs must end alike (exit status), keep alike (the report
// header and every finding, or none of them) and report alike, row by row
// in the report's key order with every column but the times (seq_no
// included, so a finding numbered otherwise is a difference too).
//
// The cases: every demo notice as scripts/demo runs it (and the strap
// notices with the straps option off too), and changed copies where the two
// engines once parted: a Null in the columns the record sets order by (a
// file orders Nulls first, a server last unless told), an empty text in a
// number or date column that only a file holds (a server holds Null in its
// place) where a read and the file's own aggregate meet it, a column
// renamed so
// that a read fails half way through a run, and a notice of hundreds of
// groups, frequencies beyond single precision on a notice of straps, a NaN
// that only a server holds (a file holds Null in its place) where a read
// meets it and where the server's own aggregate does, dates outside the
// years 100 to 9999, infinity and -infinity, a notice of 200000000 and
// above whose base notice neither database holds; the same on
// a second server database whose locale (ICU en-US) folds and sorts
// letters beyond A to Z, which is named before the run since it folds names
// otherwise than a file; names that differ only in the case of such a
// letter, on the database of the locale C; and notice-structure statements
// of the rules database that the two engines would read otherwise, and
// ones whose comments end with a carriage return and a line feed, which
// both run; and an empty text (a file's) or a NaN (a server's) in a number
// or date column that a notice-structure statement tests, counted as Null
// on both. The server is restored after each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "DemoOnServer.h"
#include "ProgramRunner.h"
#include "ReportRows.h"
#include "Recordset.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

struct SameReportCase {
  std::string name;
  std::string ntc_id;
  std::string strapopt = "N";
  // The frequency-overlap and API-skipping options of the run.
  std::string frqovlopt = "N";
  std::string skipapi = "1";
  // Made on both databases before the run, in order.
  std::vector<std::string> changes = {};
  // Undoes the changes' schema changes on the server (its rows are
  // restored from copies).
  std::vector<std::string> undo_on_server = {};
  // Made on the server only, after the changes: what a file cannot hold
  // and holds otherwise (a NaN, which a file's engine stores as Null).
  std::vector<std::string> server_changes = {};
  // Made on the file only, after the changes: what a server cannot hold
  // and holds otherwise (an empty text in a number or date column, which a
  // server holds as Null).
  std::vector<std::string> file_changes = {};
  // Copies of the group made under new ids (with its rows below it) before
  // the run: a notice of that many more groups.
  int32_t copied_group = 0;
  int copies = 0;
  // A notice whose notice-level rows (not its groups) are copied under
  // ntc_id before the run.
  int32_t copied_notice = 0;
  // On the server database of the ICU locale en-US, not the one of the
  // locale C.
  bool icu = false;
  // Notice-structure statements put in the rules database first, by table.
  std::vector<std::pair<std::string, std::string>> ntc_str = {};
  // The run must complete (exit 0) on both, not merely end alike.
  bool completes = false;
  // The run must be refused at its start on both (exit 2), alike, leaving
  // no report.
  bool refused_at_start = false;
  // Worked out by hand: a text and how many findings hold it.
  std::vector<std::pair<std::string, size_t>> holds = {};
};

std::string Name(const ::testing::TestParamInfo<SameReportCase>& info) { return info.param.name; }

// How the program names, before its run, a server database that folds the
// case of letters beyond A to Z.
constexpr char kFoldsOtherwise[] = "folds the case of letters beyond A to Z";

void PrintTo(const SameReportCase& c, std::ostream* os) { *os << c.name; }

std::vector<SameReportCase> Cases() {
  std::vector<SameReportCase> cases;
  for (int id = 126500001; id <= 126500010; ++id) {
    const std::string ntc = std::to_string(id);
    const bool straps = id == 126500005 || id == 126500008;
    cases.push_back({.name = "demo_" + ntc, .ntc_id = ntc, .strapopt = straps ? "Y" : "N"});
    if (straps) cases.push_back({.name = "demo_" + ntc + "_no_straps", .ntc_id = ntc});
    cases.push_back({.name = "icu_demo_" + ntc, .ntc_id = ntc, .strapopt = straps ? "Y" : "N", .icu = true});
  }
  const auto changed = [&](std::string name, std::string ntc, std::vector<std::string> changes,
                           std::string strapopt = "N") {
    cases.push_back({.name = std::move(name), .ntc_id = std::move(ntc), .strapopt = std::move(strapopt),
                     .changes = std::move(changes)});
  };
  // A Null up-link group on the third planned strap: read first on a file,
  // where its fatal finding makes the check of a later strap pass over.
  changed("null_strap_up_link_group", "126500005",
          {"UPDATE pl_strap SET grp_id_up = NULL WHERE ntc_id = 126500005 AND grp_id_up = 126500503 "
           "AND grp_id_dn = 126500502 AND freq_up > 17345 AND freq_up < 17346"},
          "Y");
  changed("null_strap_frequency", "126500005",
          {"UPDATE pl_strap SET freq_up = NULL WHERE ntc_id = 126500005 AND grp_id_up = 126500501"}, "Y");
  // The repeated provision with a Null sequence number: the file reports the
  // repetition on the other row.
  changed("null_provision_seq_no", "126500001",
          {"UPDATE provn SET seq_no = NULL WHERE grp_id = 126500102 AND seq_no = 3"});
  changed("null_provision", "126500001",
          {"UPDATE provn SET coord_prov = NULL WHERE grp_id = 126500102 AND seq_no = 3"});
  changed("null_provision_state", "126500001", {"UPDATE provn SET agree_st = NULL WHERE grp_id = 126500103"});
  changed("null_station_satellite", "126500001",
          {"UPDATE s_as_stn SET sat_name = NULL WHERE grp_id = 126500103 AND sat_name = 'PACIFICA-170W'"});
  changed("null_service_area", "126500001",
          {"UPDATE srv_area SET ctry = NULL WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500001)"});
  changed("null_assignment_frequency", "126500001",
          {"UPDATE assgn SET freq_mhz = NULL WHERE seq_no = 1 AND grp_id IN "
           "(SELECT grp_id FROM grp WHERE ntc_id = 126500001)"});
  changed("null_station_class", "126500001",
          {"UPDATE srv_cls SET stn_cls = NULL WHERE grp_id = 126500102 AND seq_no = 2"});
  changed("null_strap_beam", "126500005",
          {"UPDATE pl_strap SET pbeam_name = NULL WHERE ntc_id = 126500005 AND grp_id_dn = 126500502"}, "Y");
  changed("null_strap_up_link_beam", "126500008",
          {"UPDATE strap SET beam_up = NULL, freq_symup = NULL WHERE ntc_id = 126500008 AND strp_id = 2"}, "Y");
  changed("null_earth_station_name", "126500002",
          {"UPDATE e_as_stn SET stn_name = NULL WHERE grp_id = 126500202 AND seq_no = 1"});
  // A read that fails half way through a run: the service areas' country.
  for (const char* ntc : {"126500006", "126500008"}) {
    cases.push_back({.name = std::string("renamed_service_area_country_") + ntc,
                     .ntc_id = ntc,
                     .strapopt = std::string(ntc) == "126500008" ? "Y" : "N",
                     .changes = {"ALTER TABLE srv_area RENAME COLUMN ctry TO ctry_gone"},
                     .undo_on_server = {"ALTER TABLE srv_area RENAME COLUMN ctry_gone TO ctry"}});
  }
  cases.push_back({.name = "renamed_provision_state",
                   .ntc_id = "126500001",
                   .changes = {"ALTER TABLE provn RENAME COLUMN agree_st TO agree_gone"},
                   .undo_on_server = {"ALTER TABLE provn RENAME COLUMN agree_gone TO agree_st"}});
  cases.push_back({.name = "renamed_emission_class",
                   .ntc_id = "126500003",
                   .changes = {"ALTER TABLE emiss RENAME COLUMN design_emi TO design_gone"},
                   .undo_on_server = {"ALTER TABLE emiss RENAME COLUMN design_gone TO design_emi"}});
  // Frequencies that single precision cannot hold, read by the strap links
  // (a WITH statement that rounds them to single precision), with the
  // frequency-overlap check on, and that read failing half way through.
  const auto strap_run = [&](std::string name, std::vector<std::string> changes,
                             std::vector<std::string> undo_on_server = {}) {
    cases.push_back({.name = std::move(name),
                     .ntc_id = "126500008",
                     .strapopt = "Y",
                     .frqovlopt = "Y",
                     .skipapi = "0",
                     .changes = std::move(changes),
                     .undo_on_server = std::move(undo_on_server)});
  };
  strap_run("strap_up_link_frequency_below_single",
            {"UPDATE strap SET freq_up = 1e-50 WHERE ntc_id = 126500008 AND strp_id = 2"});
  strap_run("strap_up_link_frequency_above_single",
            {"UPDATE strap SET freq_up = 1e39 WHERE ntc_id = 126500008 AND strp_id = 2"});
  strap_run("assignment_frequency_below_single",
            {"UPDATE assgn SET freq_assgn = 1e-50 WHERE grp_id = 126500803 AND seq_no = 2"});
  strap_run("renamed_emission_class_of_straps", {"ALTER TABLE emiss RENAME COLUMN design_emi TO design_gone"},
            {"ALTER TABLE emiss RENAME COLUMN design_gone TO design_emi"});
  // A NaN in the assigned frequencies of every group's first assignment,
  // which a file holds as Null: the field checks and the repetition check
  // of later assignments read it as missing on both.
  cases.push_back(
      {.name = "nan_assignment_frequency",
       .ntc_id = "126500001",
       .changes = {"UPDATE assgn SET freq_assgn = NULL, freq_mhz = NULL WHERE seq_no = 1 AND grp_id IN "
                   "(SELECT grp_id FROM grp WHERE ntc_id = 126500001)"},
       .server_changes = {"UPDATE assgn SET freq_assgn = CAST('NaN' AS DOUBLE PRECISION), freq_mhz = CAST('NaN' AS "
                          "DOUBLE PRECISION) WHERE seq_no = 1 AND grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = "
                          "126500001)"}});
  // A NaN that the server's own aggregate meets: the notice's highest
  // assigned frequency, which names the plan band of its orbital position.
  const std::string plan_band_assignment = " WHERE grp_id = 126500502 AND seq_no = 1";
  cases.push_back(
      {.name = "nan_assignment_frequency_of_the_plan_band",
       .ntc_id = "126500005",
       .strapopt = "Y",
       .changes = {"UPDATE assgn SET freq_mhz = NULL" + plan_band_assignment},
       .server_changes = {"UPDATE assgn SET freq_mhz = CAST('NaN' AS DOUBLE PRECISION)" + plan_band_assignment}});
  // An empty text in a number or date column of the file, as a CSV import
  // leaves an empty cell, where the server holds Null: a date the group's
  // date checks compare, a number a check stops on when it cannot convert
  // it, a station's longitude, and the aggregate that names the plan band.
  const auto emptied = [&](std::string name, std::string ntc, const std::string& table, const std::string& set,
                           const std::string& where, std::string strapopt = "N") {
    cases.push_back({.name = std::move(name),
                     .ntc_id = std::move(ntc),
                     .strapopt = std::move(strapopt),
                     .changes = {"UPDATE " + table + " SET " + set + " = NULL" + where},
                     .file_changes = {"UPDATE " + table + " SET " + set + " = ''" + where}});
  };
  emptied("empty_date_received", "126500001", "notice", "d_rcv", " WHERE ntc_id = 126500001");
  emptied("empty_lowest_emission_power", "126500001", "emiss", "pep_min",
          " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500001)");
  emptied("empty_earth_station_longitude", "126500001", "e_as_stn", "long_dec",
          " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500001)");
  emptied("empty_assignment_frequency_of_the_plan_band", "126500005", "assgn", "freq_mhz", plan_band_assignment,
          "Y");
  // Dates outside the years a date holds (100 to 9999), which a file keeps
  // as the text given and a server as a timestamp.
  for (const char* date : {"10000-01-01 00:00:00", "0050-01-01 00:00:00"}) {
    const std::string year = std::string(date).substr(0, std::string(date).find('-'));
    changed("group_date_in_use_of_year_" + year, "126500001",
            {std::string("UPDATE grp SET d_inuse = '") + date + "' WHERE grp_id = 126500101"});
    changed("notice_date_received_of_year_" + year, "126500001",
            {std::string("UPDATE notice SET d_rcv = '") + date + "' WHERE ntc_id = 126500001"});
    changed("phase_reference_date_of_year_" + year, "126500002",
            {std::string("UPDATE phase SET d_ref = '") + date + "' WHERE ntc_id = 126500002 AND orb_id = 1 AND "
                                                                "orb_sat_id = 2"});
  }
  // infinity and -infinity, which a file keeps as the text given and a
  // server as a timestamp that its driver writes as another date, in every
  // date column of a group and as the notice's date of receipt.
  for (const std::string date : {"infinity", "-infinity"}) {
    const std::string name = date == "infinity" ? "infinity" : "minus_infinity";
    for (const std::string column : {"d_wic", "d_inuse", "d_prot_eff", "d_rcv", "d_st_cur", "d_upd"}) {
      changed("group_" + column + "_" + name, "126500001",
              {"UPDATE grp SET " + column + " = '" + date + "' WHERE grp_id = 126500101"});
    }
    changed("notice_date_received_" + name, "126500001",
            {"UPDATE notice SET d_rcv = '" + date + "' WHERE ntc_id = 126500001"});
  }
  cases.push_back({.name = "hundreds_of_groups", .ntc_id = "126500001", .copied_group = 126500102, .copies = 300});
  // A CRD notice (an id of 200000000 and above) whose base notice, 110000001,
  // is in neither database: on the server its status is written, the base
  // notice's cannot be.
  cases.push_back({.name = "crd_notice_without_its_base_notice", .ntc_id = "310000001", .copied_notice = 126500001});
  // Names that differ only in the case of a letter beyond A to Z, which a
  // file does not fold: two stations of one beam (É and é), a beam and its
  // groups (Ö and ö).
  changed("accented_station_names", "126500001",
          {"UPDATE e_as_stn SET stn_name = 'T\xc3\x89L\xc3\x89PORT-1' WHERE grp_id = 126500101 AND seq_no = 1",
           "UPDATE e_as_stn SET stn_name = 'T\xc3\xa9L\xc3\xa9PORT-1' WHERE grp_id = 126500102 AND seq_no = 2"});
  changed("accented_beam_name", "126500006",
          {"UPDATE s_beam SET beam_name = 'P\xc3\x96L-KA-DL' WHERE ntc_id = 126500006 AND beam_name = 'POL-KA-DL'",
           "UPDATE grp SET beam_name = 'P\xc3\xb6L-KA-DL' WHERE ntc_id = 126500006 AND beam_name = 'POL-KA-DL'"});
  // Two more up-link emissions that no down link carries, typed with a
  // stray mark, reported strap by strap in the order of their
  // designations: by bytes on a file ('.' before '_'), where a server's
  // locale may put '_' first.
  cases.push_back({.name = "icu_unstrapped_emissions_with_marks",
                   .ntc_id = "126500008",
                   .strapopt = "Y",
                   .changes = {"INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, "
                               "pwr_ds_min, c_to_n) VALUES (126500803, 2, '36M0G7W_-', 22, 10, -53.5, -65.5, 11), "
                               "(126500803, 3, '36M0G7W.-', 22, 10, -53.5, -65.5, 11)"},
                   .icu = true});
  // Notice-structure statements that both engines would run but read
  // otherwise: a line comment that a carriage return alone ends on the
  // server and not on a file, and a comment that nests on the server only;
  // refused alike, at the start of the run. And line comments ended by a
  // carriage return and a line feed (rules kept on Windows), which the
  // server ends at the one and a file at the other: the same statement to
  // both, which runs.
  const auto ntc_str = [&](std::string name, std::string ntc, std::string table, std::string sql,
                           std::string strapopt, bool completes) {
    cases.push_back({.name = std::move(name),
                     .ntc_id = std::move(ntc),
                     .strapopt = std::move(strapopt),
                     .ntc_str = {{std::move(table), std::move(sql)}},
                     .completes = completes,
                     .refused_at_start = !completes});
  };
  ntc_str("beam_statement_comment_ended_by_carriage_return", "126500006", "s_beam",
          "select count(*) as n from s_beam where ntc_id = &1 -- c\r and 1 = 0", "N", false);
  ntc_str("beam_statement_nested_comment", "126500006", "s_beam",
          "select count(*) as n from s_beam where ntc_id = &1 /* /* */ and 0 = 1 --*/", "N", false);
  ntc_str("group_statement_comment_ended_by_carriage_return", "126500008", "assgn",
          "select count(*) as n from assgn where grp_id = &4 -- c\r and 1 = 0", "Y", false);
  ntc_str("beam_statement_comments_ended_by_cr_lf", "126500006", "s_beam",
          "select count(*) as n -- the notice's beams\r\nfrom s_beam\r\nwhere ntc_id = &1 -- of this notice\r\n",
          "N", true);
  ntc_str("group_statement_comment_ended_by_cr_lf", "126500008", "assgn",
          "select count(*) as n from assgn -- the group's assignments\r\nwhere grp_id = &4", "Y", true);
  // The same missing values where a statement of the rules database tests
  // them: it counts them as Null on both engines, as the program reads
  // them (a file's '', a server's NaN), so that a group (a beam) whose
  // values are all missing has no row that "is not null" or count(column)
  // counts, and every row that "coalesce(column, 0) = 0" counts. Group
  // 126500101 (E), 126500102 (E) and 126500103 (R) have emissions; the
  // notice has two beams.
  const std::string of_the_notice = " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500001)";
  const auto tested = [&](std::string name, std::string table, std::string sql, std::string column,
                          std::string where, const char* server_nan, size_t missing_rows) {
    SameReportCase c{.name = std::move(name),
                     .ntc_id = "126500001",
                     .changes = {"UPDATE " + table + " SET " + column + " = NULL" + where}};
    if (server_nan != nullptr) {
      c.server_changes = {"UPDATE " + table + " SET " + column + " = CAST('NaN' AS " + server_nan + ")" + where};
    } else {
      c.file_changes = {"UPDATE " + table + " SET " + column + " = ''" + where};
    }
    c.holds = {{"|" + table + "| || |Missing rows in table", missing_rows}};
    c.ntc_str = {{std::move(table), std::move(sql)}};
    cases.push_back(std::move(c));
  };
  tested("empty_lowest_emission_power_tested_not_null", "emiss",
         "select count(*) as n from emiss where grp_id = &4 and pep_min is not null", "pep_min", of_the_notice,
         nullptr, 3);
  tested("empty_lowest_emission_power_counted", "emiss", "select count(pep_min) as n from emiss where grp_id = &4",
         "pep_min", of_the_notice, nullptr, 3);
  tested("empty_lowest_emission_power_coalesced", "emiss",
         "select count(*) as n from emiss where grp_id = &4 and coalesce(pep_min, 0) = 0", "pep_min", of_the_notice,
         nullptr, 0);
  tested("empty_group_date_in_use_tested_not_null", "grp",
         "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3 and d_inuse is not null",
         "d_inuse", " WHERE ntc_id = 126500001", nullptr, 2);
  tested("nan_lowest_emission_power_tested_not_null", "emiss",
         "select count(*) as n from emiss where grp_id = &4 and pep_min is not null", "pep_min", of_the_notice, "REAL",
         3);
  return cases;
}

// What a run left that a user reads: the exit status, the report header but
// its times (whether the end time is set), and every finding.
struct Outcome {
  int exit_code = -1;
  std::string header;
  std::vector<std::string> findings;
};

class SameReportOnFileAndServerPostgres : public ::testing::TestWithParam<SameReportCase> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    if (Dsn().empty()) GTEST_SKIP() << "no server database of the ICU locale (NIMBREL_TEST_PG_ICU_DSN)";
    server_ = test::LoadDemoOnServer(dir_, "StructureReader=nimbrel_reader\n", Dsn());
    file_ = test::CopyDemo(dir_, "demo_notices.db3");
    if (!GetParam().ntc_str.empty()) {
      auto rules = SqliteConnection::Open(dir_.File("demo_rules.db3"), false, false);
      for (const auto& [table, sql] : GetParam().ntc_str) {
        rules->Execute("UPDATE vr_ntc_str SET sql_stmt = ? WHERE val_table = ?", {Value(sql), Value(table)});
      }
    }
  }

  std::string Dsn() const { return GetParam().icu ? PostgresIcuDsn() : PostgresDsn(); }

  std::string Line(bool server) const {
    const std::string source =
        server ? "dbtype=Ingres,dsn=" + Dsn() + ",dbname=" : "dbtype=Access,dsn=,dbname=" + file_;
    return "ntc_id=" + GetParam().ntc_id + "," + source + ",kadrixfix=0,strapopt=" + GetParam().strapopt +
           ",partmrg=0,skipapi=" + GetParam().skipapi + ",qxuser=N,frqovlopt=" + GetParam().frqovlopt;
  }

  // The statements that copy the case's group `copies` times, each copy
  // under an id of its own, with its rows in every table below it.
  std::vector<std::string> GroupCopies(Connection& file) const {
    const SameReportCase& c = GetParam();
    std::vector<std::string> out;
    if (c.copies == 0) return out;
    const std::string numbers = "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                                std::to_string(c.copies) + ") ";
    for (const std::string& table : TablesWith(file, "p.name = 'grp_id'")) {
      out.push_back(numbers + CopyRows(file, table, "grp_id", "900000000 + n.k",
                                       " t, n WHERE t.grp_id = " + std::to_string(c.copied_group)));
    }
    return out;
  }

  // The statements that copy the case's notice's rows in every table keyed
  // by the notice alone (no group, no report or history) under the case's id.
  std::vector<std::string> NoticeCopy(Connection& file) const {
    const SameReportCase& c = GetParam();
    std::vector<std::string> out;
    if (c.copied_notice == 0) return out;
    for (const std::string& table :
         TablesWith(file, "p.name = 'ntc_id') AND m.name <> 'history' AND NOT EXISTS (SELECT 1 FROM "
                          "pragma_table_info(m.name) p WHERE p.name = 'grp_id'")) {
      out.push_back(CopyRows(file, table, "ntc_id", c.ntc_id, " t WHERE t.ntc_id = " + std::to_string(c.copied_notice)));
    }
    return out;
  }

  // The file's tables, but the report's, that hold a column the condition
  // on pragma_table_info's row p picks.
  static std::vector<std::string> TablesWith(Connection& file, const std::string& column_condition) {
    auto tables = file.OpenRecordset(
        "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name NOT LIKE 'vr_%' AND EXISTS "
        "(SELECT 1 FROM pragma_table_info(m.name) p WHERE " + column_condition + ") ORDER BY m.name",
        RecordsetType::Snapshot, LockType::ReadOnly);
    std::vector<std::string> out;
    for (; !tables->Eof(); tables->MoveNext()) out.push_back(basic::CStr(tables->Field(0)));
    return out;
  }

  // A copy of the rows of `table` that the text after FROM table picks
  // (alias t), with the key column given the value of `new_key`.
  static std::string CopyRows(Connection& file, const std::string& table, std::string_view key,
                              const std::string& new_key, const std::string& picked) {
    std::string columns, values;
    for (const std::string& column : file.TableColumns(table)) {
      columns += (columns.empty() ? "" : ", ") + QuoteIdent(column);
      values += (values.empty() ? "" : ", ") + (column == key ? new_key : "t." + QuoteIdent(column));
    }
    return "INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM " + table + picked;
  }

  // The tables the statements write (the first each names), and those a run writes.
  static std::set<std::string> Touched(const std::vector<std::string>& statements) {
    static const std::regex kTable(R"((?:UPDATE|INSERT\s+INTO|DELETE\s+FROM)\s+([A-Za-z_0-9]+))", std::regex::icase);
    std::set<std::string> tables = {"notice", "com_el", "history", "vr_rep_com", "vr_rep_det"};
    for (const std::string& sql : statements) {
      std::smatch m;
      if (std::regex_search(sql, m, kTable)) tables.insert(basic::LCase(m[1].str()));
    }
    return tables;
  }

  Outcome Read(Connection& cn, int exit_code) const {
    Outcome out;
    out.exit_code = exit_code;
    const std::vector<Value> key = {Value(basic::CLng(Value(GetParam().ntc_id)))};
    auto header = cn.OpenRecordset(
        "SELECT \"language\", spa_earth, oper_id, st_cur, d_val, d_start, d_end "
        "FROM vr_rep_com WHERE ntc_id = ?",
        RecordsetType::Snapshot, LockType::ReadOnly, key);
    for (; !header->Eof(); header->MoveNext()) {
      for (int i = 0; i < 4; ++i) out.header += '|' + basic::ToText(header->Field(i));
      // The times differ from run to run; whether each is set does not.
      for (int i = 4; i < header->FieldCount(); ++i) out.header += header->Field(i).IsNull() ? "|unset" : "|set";
    }
    // A run-time finding quotes the engine's own text of a failed statement
    // ("Error:1;no such column: x" on a file, "Error:1;ERROR: column \"x\"
    // does not exist" on a server): the only words two engines never share.
    static const std::regex kEngineText(R"((Error:-?\d+;)[\s\S]*)");
    out.findings = test::ReportRows(cn, GetParam().ntc_id, "", [](std::string text) {
      return std::regex_replace(text, kEngineText, "$1<the engine's text>");
    });
    return out;
  }

  Outcome OnFile() {
    std::vector<std::string> changes = GetParam().changes;
    {
      auto cn = SqliteConnection::Open(file_, false, false);
      for (const std::string& sql : GroupCopies(*cn)) changes.push_back(sql);
      for (const std::string& sql : NoticeCopy(*cn)) changes.push_back(sql);
      for (const std::string& sql : changes) cn->Execute(sql);
      for (const std::string& sql : GetParam().file_changes) cn->Execute(sql);
    }
    copies_ = changes;
    const test::ProgramRun run = test::RunProgram(dir_, {Line(false)});
    file_err_ = run.err;
    return Read(*SqliteConnection::Open(file_, false, true), run.exit_code);
  }

  Outcome OnServer() {
    std::vector<std::string> changes = copies_;
    for (const std::string& sql : GetParam().server_changes) changes.push_back(sql);
    const std::set<std::string> touched = Touched(changes);
    for (const std::string& table : touched) {
      server_->Execute("CREATE TEMP TABLE kept_" + table + " AS SELECT * FROM " + QuoteIdent(table));
    }
    for (const std::string& sql : changes) server_->Execute(sql);
    const test::ProgramRun run = test::RunProgram(dir_, {Line(true)});
    server_err_ = run.err;
    Outcome out = Read(*server_, run.exit_code);
    for (const std::string& sql : GetParam().undo_on_server) server_->Execute(sql);
    for (const std::string& table : touched) {
      server_->Execute("DELETE FROM " + QuoteIdent(table));
      server_->Execute("INSERT INTO " + QuoteIdent(table) + " SELECT * FROM kept_" + table);
      server_->Execute("DROP TABLE kept_" + table);
    }
    return out;
  }

  TempDir dir_;
  std::shared_ptr<Connection> server_;
  std::string file_;
  std::vector<std::string> copies_;  // the changes as made on the file
  std::string file_err_;
  std::string server_err_;
};

TEST_P(SameReportOnFileAndServerPostgres, GivesTheSameReport) {
  const Outcome file = OnFile();
  const Outcome server = OnServer();
  EXPECT_EQ(file.exit_code, server.exit_code) << "file:\n" << file_err_ << "\nserver:\n" << server_err_;
  if (GetParam().completes) {
    EXPECT_EQ(file.exit_code, 0) << file_err_;
    EXPECT_EQ(server.exit_code, 0) << server_err_;
  }
  EXPECT_EQ(file.header, server.header) << "the report header, kept or not";
  if (GetParam().refused_at_start) {
    EXPECT_EQ(file.exit_code, 2) << file_err_;
    EXPECT_TRUE(file.findings.empty() && server.findings.empty()) << "no report";
    // The refusal, the one line of the run's own that names the rules row.
    const auto refusal = [](const std::string& err) {
      const size_t at = err.find("nimbrel: The rules database ");
      return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
    };
    EXPECT_NE(refusal(file_err_), "") << file_err_;
    EXPECT_EQ(refusal(file_err_), refusal(server_err_));
  } else {
    EXPECT_FALSE(file.findings.empty()) << "the case reaches the report: " << file_err_;
  }
  std::string differences;
  for (size_t i = 0; i < std::max(file.findings.size(), server.findings.size()); ++i) {
    const std::string f = i < file.findings.size() ? file.findings[i] : "(none)";
    const std::string s = i < server.findings.size() ? server.findings[i] : "(none)";
    if (f != s) differences += "  file   " + f + "\n  server " + s + "\n";
  }
  for (const auto& [text, rows] : GetParam().holds) {
    for (const Outcome* run : {&file, &server}) {
      EXPECT_EQ(std::count_if(run->findings.begin(), run->findings.end(),
                              [&](const std::string& f) { return f.find(text) != std::string::npos; }),
                static_cast<std::ptrdiff_t>(rows))
          << (run == &file ? "file" : "server") << ": " << text;
    }
  }
  EXPECT_TRUE(differences.empty()) << file.findings.size() << " findings on the file, " << server.findings.size()
                                   << " on the server; rows that differ:\n"
                                   << differences;
  // Named once, and only where the server folds letters beyond A to Z.
  size_t named = 0;
  for (size_t at = server_err_.find(kFoldsOtherwise); at != std::string::npos;
       at = server_err_.find(kFoldsOtherwise, at + 1)) {
    ++named;
  }
  EXPECT_EQ(named, GetParam().icu ? 1u : 0u) << server_err_;
  if (GetParam().icu) {
    EXPECT_NE(server_err_.find("LOCALE_PROVIDER libc LOCALE 'C'"), std::string::npos) << server_err_;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameReportOnFileAndServerPostgres, ::testing::ValuesIn(Cases()), Name);

}  // namespace
}  // namespace nimbrel

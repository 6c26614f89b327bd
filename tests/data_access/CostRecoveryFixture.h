#pragma once
// What the splitter and cost-recovery tests share: a notice database on the
// test's backend with hand-built notices, and a splitting-rules and
// reference database (one SQLite file, named by [GLOBAL] Pellidordb and
// FreqRules of the test's settings file) that each test fills.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DdlScript.h"
#include "OdbcIni.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "TamblinTestSupport.h"
#include "TransferFixtures.h"
#include "Value.h"

namespace nimbrel::testing_support {

// Notices: 5001 geostationary coordination request, 5002 non-geostationary
// coordination request, 5003 geostationary notice under modification in
// status 07; each with an emitting beam DL and a receiving beam UL.
inline constexpr char kPricedNotices[] = R"SQL(
INSERT INTO notice (ntc_id, act_code, adm, ntc_type, ntf_rsn, prov, st_cur) VALUES
    (5001, 'A', 'F', 'G', 'C', '9.6', '01'),
    (5002, 'A', 'F', 'N', 'C', '9.6', '01'),
    (5003, 'M', 'F', 'G', 'C', '9.6', '07');
INSERT INTO com_el (ntc_id, act_code, adm, ntc_type, ntf_rsn, st_cur, sat_name) VALUES
    (5001, 'A', 'F', 'G', 'C', '01', 'TESSA-1'),
    (5002, 'A', 'F', 'N', 'C', '01', 'TESSA-NG'),
    (5003, 'M', 'F', 'G', 'C', '07', 'TESSA-3');
INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code) VALUES
    (5001, 'E', 'DL', 'A'), (5001, 'R', 'UL', 'B'), (5002, 'E', 'DL', 'A'), (5002, 'R', 'UL', 'A'),
    (5003, 'E', 'DL', 'A'), (5003, 'R', 'UL', 'A');
)SQL";

// One hand-built group: its assignments (MHz), its emissions (non-sensor
// and sensor) and its station classes.
struct GroupSpec {
  int32_t grp_id = 0;
  int32_t ntc_id = 5001;
  std::vector<double> freqs;
  std::vector<std::string> classes = {"EC"};
  int emissions = 1;
  int sensors = 0;
  Value bdwdth = Value(int32_t{5000});
  std::string act_code = "A";
  std::string beam = "DL";
  std::string emi_rcp = "E";
  Value prov = Value::Null();
  Value f_cost_rec = Value::Null();
};

class CostRecoveryFixture : public TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    if (IsSkipped()) return;
    db_ = OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", [](Connection& cn) { cn.ExecuteScript(kPricedNotices); });
    cn_ = db_->Cn();
    Tamblin().gCn = cn_;
    rules_file_ = dir_.File("refdata.db3");
    rules_ = SqliteConnection::Open(rules_file_, true, false);
    RunDdl(*rules_, ReferenceSchemaDdl());
    std::ofstream(settings_.Path()) << "[GLOBAL]\nPellidordb=" << rules_file_ << "\nFreqRules=" << rules_file_ << "\n";
  }
  void TearDown() override {
    for (const char* dsn : {"FreqRule", "Crecover", "TEMPTCR"}) OdbcIni::RemoveDsn(dsn);
    TamblinFixture::TearDown();
  }

  Connection& cn() { return *cn_; }

  void AddGroup(const GroupSpec& g) {
    cn().Execute(
        "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, prov, f_cost_rec) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(g.grp_id), Value(g.ntc_id), Value(g.beam), Value(g.emi_rcp), Value(g.act_code), g.bdwdth, g.prov,
         g.f_cost_rec});
    int16_t seq = 1;
    for (double f : g.freqs) {
      cn().Execute("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (?, ?, ?, 'M', ?)",
                   {Value(g.grp_id), Value(seq++), Value(f), Value(f)});
    }
    seq = 1;
    for (int i = 0; i < g.emissions + g.sensors; ++i) {
      cn().Execute("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (?, ?, ?)",
                   {Value(g.grp_id), Value(seq++), Value(i < g.emissions ? "36M0G7W" : "SENSOR")});
    }
    seq = 1;
    for (const std::string& c : g.classes) {
      cn().Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (?, ?, ?, 'CV')",
                   {Value(g.grp_id), Value(seq++), Value(c)});
    }
  }

  // A range of a rules table, with its station classes in the class table.
  void AddRange(const std::string& table, int32_t id, double fr, double to, const Value& provn,
                const std::vector<std::string>& classes = {}, const Value& ntc_type = Value::Null()) {
    rules_->Execute("INSERT INTO " + table + " (rnge_id, freq_fr, freq_to, ntc_type, provn) VALUES (?, ?, ?, ?, ?)",
                    {Value(id), Value(fr), Value(to), ntc_type, provn});
    const std::string cls_table = table == "rf_cr_freq_rnge_482" ? "rf_cr_rnge_cls_482" : "rf_split_freq_cls";
    for (const std::string& c : classes) {
      rules_->Execute("INSERT INTO " + cls_table + " (rnge_id, cls_stn) VALUES (?, ?)", {Value(id), Value(c)});
    }
  }

  // Every assignment of a notice's groups, by frequency: what a split must keep.
  std::vector<std::string> NoticeFrequencies(int32_t ntc_id) {
    return DumpRows(cn(), "SELECT a.freq_mhz FROM assgn a INNER JOIN grp g ON g.grp_id = a.grp_id WHERE g.ntc_id = ?",
                    {Value(ntc_id)});
  }
  // The groups of a notice: id, prov, assignments (seq_no@MHz) and classes.
  std::vector<std::string> Groups(int32_t ntc_id) {
    std::vector<std::string> out;
    const SourceRows groups =
        ReadRows(cn(), "SELECT grp_id, prov FROM grp WHERE ntc_id = ? ORDER BY grp_id", {Value(ntc_id)});
    for (size_t i = 0; i < groups.rows.size(); ++i) {
      const Value id = groups.rows[i][0];
      std::string line = (groups.rows[i][1].IsNull() ? std::string("-") : basic::CStr(groups.rows[i][1])) + ":";
      for (const auto& a :
           ReadRows(cn(), "SELECT seq_no, freq_mhz FROM assgn WHERE grp_id = ? ORDER BY seq_no", {id}).rows) {
        line += ' ' + basic::CStr(a[0]) + "@" + basic::CStr(Value(basic::CDbl(a[1])));
      }
      line += " |";
      for (const auto& c : ReadRows(cn(), "SELECT stn_cls FROM srv_cls WHERE grp_id = ? ORDER BY seq_no", {id}).rows) {
        line += ' ' + basic::CStr(c[0]);
      }
      out.push_back(line);
    }
    return out;
  }

  std::shared_ptr<cDb> db_;
  std::shared_ptr<Connection> cn_;
  std::string rules_file_;
  std::shared_ptr<Connection> rules_;
};

}  // namespace nimbrel::testing_support

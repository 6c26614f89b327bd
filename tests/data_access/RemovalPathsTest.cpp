// Every way the library removes or moves a row that others name, on both
// backends: with a statement failing part way, the database is left exactly
// as it was; without, no row is left naming what went (ids and numbers are
// handed out again, and the next one given them would inherit it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BasicRuntime.h"
#include "HookedConnection.h"
#include "InjectedFailure.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "cASSGNset.h"
#include "cCMR_SYSTset.h"
#include "cEMISSset.h"
#include "cE_AS_STNset.h"
#include "cFDG_REFset.h"
#include "cGPUBset.h"
#include "cGRPset.h"
#include "cHISTORYset.h"
#include "cMANUFACTset.h"
#include "cMASK_INFOset.h"
#include "cNOTICEset.h"
#include "cORBITset.h"
#include "cPROVIDERset.h"
#include "cPUB_SSNset.h"
#include "cSRV_CLSset.h"
#include "cS_BEAMset.h"

namespace nimbrel {
namespace {

// Notice 5 (groups 100 emitting on beam B1, 101 receiving on B2) is the one
// taken apart; notice 6 (groups 200, 201) names its groups, as the second
// emission, station and assignment of group 100 are named by link values
// (on the up side too). Group 100's assignments lie in falling frequency.
constexpr std::string_view kNamingRows[] = {
    "INSERT INTO mask_eirp (mask_id, theta, eirp) VALUES (1, 0, 40)",
    "INSERT INTO mask_pfd (mask_id, lat_dec, theta, pfd) VALUES (1, 0, 0, -120)",
    "UPDATE e_as_stn SET stn_type = 'S'",
    "INSERT INTO emiss (grp_id, seq_no) VALUES (100, 2), (101, 1)",
    "INSERT INTO assgn (grp_id, seq_no) VALUES (100, 2), (101, 1)",
    "INSERT INTO e_as_stn (grp_id, seq_no, stn_type) VALUES (100, 2, 'S')",
    "INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (100, 1, 1, 1, 1.5), (100, 2, 2, 2, 2.5)",
    "INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, oepm) "
    "VALUES (100, 101, 2, 2, 2, 1, 1, 0.5), (200, 100, 1, 1, 1, 1, 1, 0.7), (200, 100, 1, 1, 1, 2, 2, 0.9)",
    "UPDATE assgn SET freq_mhz = 12000 - seq_no",
    "INSERT INTO c2i_aggr (grp_id_up, grp_id_dn, aggr_c2i) VALUES (100, 200, 20.5)",
    "INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn, se_c2i) VALUES (100, 200, 101, 200, 30)",
    "INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (200, 101)",
    "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (6, 100, 200)",
    "INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id) VALUES (200, 100, 6, 5)",
};

class RemovalPathsTest : public NoticeDatabaseTest {
 protected:
  // The two notices afresh, in one transaction: a file would otherwise sync
  // once per row.
  void Fill() {
    Transaction fill(*cn_);
    for (std::string_view table : orphan_walk::kTables) {
      if (cn_->TableExists(table)) Exec("DELETE FROM " + QuoteIdent(table));
    }
    Exec("INSERT INTO mask_info (mask_id) VALUES (1)");
    FillWholeNotice(*cn_, {6, 200, 201, 6, 200, "PB"});
    FillWholeNotice(*cn_, {5, 100, 101, 6, 200, "PA"});
    for (std::string_view sql : kNamingRows) Exec(std::string(sql));
    fill.Commit();
  }

  // Runs `renumber` with its first write failing, as an engine refusing it
  // would, then its second, and so on until a run meets no failure: each
  // failed run raises the failure under `source` and changes nothing, the
  // caller's transaction, when one is open, staying open with its work.
  void FailEachWriteInTurn(const std::function<void()>& renumber, const std::string& source) {
    const auto before = EveryRow();
    const bool in_callers = cn_->InTransaction();
    for (int fail_at = 1;; ++fail_at) {
      SCOPED_TRACE("write " + std::to_string(fail_at) + " failing");
      int writes = 0;
      Tamblin().gCn = std::make_shared<HookedConnection>(cn_, [&](std::string_view sql, Connection&) {
        const bool write = sql.starts_with("UPDATE") || sql.starts_with("INSERT") || sql.starts_with("DELETE");
        if (write && ++writes == fail_at) {
          throw Error(err::kOdbcCallFailed, "driver", Error::StandardText(err::kOdbcCallFailed),
                      {EngineError{0, "injected failure", "HY000"}});
        }
      });
      const std::optional<Error> e = Caught(renumber);
      Tamblin().gCn = cn_;
      if (writes < fail_at) {  // ran to its end
        EXPECT_FALSE(e.has_value()) << e->Source() << " " << e->Description();
        EXPECT_GT(writes, 0) << "no write to fail";
        return;
      }
      EXPECT_TRUE(e.has_value());
      if (e) {
        EXPECT_EQ(e->Number(), err::kOdbcCallFailed);
        EXPECT_EQ(e->Source(), source);
        EXPECT_EQ(e->Description(), "injected failure");
      }
      EXPECT_EQ(cn_->InTransaction(), in_callers);
      EXPECT_EQ(EveryRow(), before);
    }
  }

  // Every row of the database, with the network systems' providers and
  // manufacturers, which hang on no notice.
  std::map<std::string, std::vector<std::string>> EveryRow() {
    auto dump = DumpTables(*cn_);
    for (const char* table : {"provider", "manufact"}) {
      dump[table] = SortedRows(*cn_, std::string("SELECT * FROM ") + table);
    }
    return dump;
  }
};

struct RemovalPath {
  const char* what;
  const char* failing_table;  // whose delete fails part way through
  std::function<void()> run;
  // Report rows stay under a group removed from a notice that stays: the
  // notice's next run replaces them.
  bool keeps_report = false;
  const char* failing_event = "DELETE";
};

TEST_P(RemovalPathsTest, APathFailingPartWayChangesNothingAndOneThatEndsLeavesNothingNamingWhatWent) {
  const Value null = Value::Null();
  const RemovalPath paths[] = {
      {"group Remove", "c2i_se", [&] {
         cGRPset set;
         set.Init(null, null, null, Value(100));
         set.Remove();
       }, true},
      {"group RemoveALL", "pl_strap", [&] {
         cGRPset set;
         set.Init(null, null, Value(5), null);
         set.RemoveALL();
       }, true},
      {"beam Remove", "c2i_se", [&] {
         cS_BEAMset set;
         set.Init(Value(5), Value("E"), Value("B1"));
         set.Remove();
       }, true},
      {"notice Remove", "tr_aff_ntw", [&] {
         cNOTICEset set;
         set.Init(Value(5));
         set.Remove();
       }},
      {"emission Remove", "link_epm", [] {
         cEMISSset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       }},
      {"emission RemoveALL", "ovrl_epm", [&] {
         cEMISSset set;
         set.Init(Value(100), null);
         set.RemoveALL();
       }},
      {"emission SplitRow", "link_epm", [] {
         cEMISSset set;
         set.Init(Value(100), Value(1));
         set.SplitRow(200, 5);
       }},
      {"station Remove", "link_epm", [] {
         cE_AS_STNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       }},
      {"station RemoveALL", "ovrl_epm", [&] {
         cE_AS_STNset set;
         set.Init(Value(100), null);
         set.RemoveALL();
       }},
      {"station RemoveJustTpnts", "link_epm", [&] {
         cE_AS_STNset set;
         set.Init(Value(100), null);
         set.RemoveJustTpnts();
       }},
      {"station SplitRow", "link_epm", [] {
         cE_AS_STNset set;
         set.Init(Value(100), Value(1));
         set.SplitRow(200, 5);
       }},
      {"assignment Remove", "link_epm", [] {
         cASSGNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       }},
      {"assignment RemoveALL", "ovrl_epm", [&] {
         cASSGNset set;
         set.Init(Value(100), null);
         set.RemoveALL();
       }},
      {"assignment Splitassgns", "link_epm", [] { cASSGNset().Splitassgns(100, 1, 200, 5); }},
      {"assignment Sort", "ovrl_epm", [] { cASSGNset().Sort(100); }, false, "UPDATE"},
      {"mask Remove", "mask_pfd", [] {
         cMASK_INFOset set;
         set.MaskCN(Tamblin().gCn);
         set.Init(Value(1));
         set.Remove();
       }},
      {"orbit Remove", "orbit_lnk", [] {
         cORBITset set;
         set.Init(Value(5), Value(1));
         set.Remove();
       }},
  };
  Fill();
  ASSERT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
  ASSERT_EQ(FindNumberOrphans(*cn_), std::vector<std::string>{});
  for (const RemovalPath& path : paths) {
    SCOPED_TRACE(path.what);
    Fill();
    InjectFailure(*cn_, GetParam(), path.failing_table, path.failing_event);
    const auto before = DumpTables(*cn_);
    EXPECT_NE(ErrorNumber([&] { path.run(); }), 0);
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(DumpTables(*cn_), before);
    RemoveInjectedFailure(*cn_, GetParam(), path.failing_table);

    Fill();
    ASSERT_EQ(ErrorNumber([&] { path.run(); }), 0);
    const std::set<std::string> keep = path.keeps_report ? std::set<std::string>{"vr_rep_det"} : std::set<std::string>{};
    EXPECT_EQ(FindOrphans(*cn_, keep), std::vector<std::string>{});
    EXPECT_EQ(FindNumberOrphans(*cn_), std::vector<std::string>{});
  }
}

// Removing the first of group 100's two emissions, stations or assignments
// and renumbering the group: what named the second names it as number 1,
// and nothing names number 2, which the next row given it would inherit.
// A renumbering that fails at any of its writes changes nothing and says
// so, on its own and inside the caller's transaction that removed the row.
TEST_P(RemovalPathsTest, RenumberingAfterARemovalTakesTheLinkValuesOnEitherSideAlong) {
  // A column that names a numbered row of group 100 by its group and number.
  struct Naming {
    const char* table;
    const char* group_column;
    const char* number_column;
  };
  struct Case {
    const char* parent;
    std::function<void()> remove;
    std::function<void()> renumber;
    std::vector<Naming> naming;
    const char* source;  // of the renumbering's failures
  };
  const Case cases[] = {
      {"emiss",
       [] {
         cEMISSset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       },
       [] { cEMISSset().Renumseq_no(100); },
       {{"link_epm", "grp_id", "seq_emiss"}, {"ovrl_epm", "grp_id", "seq_emi_dn"},
        {"ovrl_epm", "grp_id_up", "seq_emi_up"}},
       "cemissset:Renumseq_no"},
      {"e_as_stn",
       [] {
         cE_AS_STNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       },
       [] { cE_AS_STNset().Renumseq_no(100); },
       {{"link_epm", "grp_id", "seq_e_as"}, {"ovrl_epm", "grp_id", "seq_e_as_dn"}},
       "ce_as_stnset:Renumseq_no"},
      {"assgn",
       [] {
         cASSGNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       },
       [] { cASSGNset().Renumseq_no(100); },
       {{"link_epm", "grp_id", "seq_assgn"}, {"ovrl_epm", "grp_id", "seq_asn_dn"},
        {"ovrl_epm", "grp_id_up", "seq_asn_up"}},
       "cassgnset:Renumseq_no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    for (const bool in_callers : {true, false}) {
      SCOPED_TRACE(in_callers ? "inside the caller's transaction" : "on its own");
      Fill();
      if (in_callers) cn_->BeginTrans();
      c.remove();
      FailEachWriteInTurn(c.renumber, c.source);
      if (in_callers) cn_->CommitTrans();
    }
    EXPECT_EQ(FindNumberOrphans(*cn_), std::vector<std::string>{});
    Exec(std::string("INSERT INTO ") + c.parent + " (grp_id, seq_no) VALUES (100, 2)");
    for (const Naming& n : c.naming) {
      SCOPED_TRACE(std::string(n.table) + "." + n.number_column);
      const std::string sql = std::string("SELECT COUNT(*) FROM ") + n.table + " WHERE " + n.group_column +
                              " = 100 AND " + n.number_column + " = ?";
      EXPECT_EQ(Count(sql, {Value(1)}), 1);
      EXPECT_EQ(Count(sql, {Value(2)}), 0);
    }
  }
}

// Every set's renumbering of rows numbered within a group or notice: whole
// or not at all, on its own and inside the caller's transaction, its
// failure raised under the set's own source. The publication and
// coordination-system sets number their rows through a recordset of their
// own, row by row: a failure at the second row left the first renumbered.
TEST_P(RemovalPathsTest, EachSetsRenumberingIsWholeOrNothingUnderItsOwnSource) {
  struct Case {
    const char* table;
    const char* owner_column;
    int32_t owner;
    std::function<void()> renumber;
    const char* source;
  };
  const Case cases[] = {
      {"srv_cls", "grp_id", 100, [] { cSRV_CLSset().Renumseq_no(100); }, "csrv_clsset:RenumSeq"},
      {"gpub", "grp_id", 100, [] { cGPUBset().Renumseq_no(100); }, "cGPUBset:Renumseq_no"},
      {"fdg_ref", "grp_id", 100, [] { cFDG_REFset().Renumseq_no(100); }, "cfdg_refset:Renumseq_no"},
      {"history", "ntc_id", 5, [] { cHISTORYset().Renumseq_no(5); }, "chistoryset:Renumseq_no"},
      {"pub_ssn", "ntc_id", 5, [] { cPUB_SSNset().Renumseq_no(5); }, "cGpub_ssnset:Renumseq_no"},
      {"cmr_syst", "ntc_id", 5, [] { cCMR_SYSTset().Renumseq_no(5); }, "cCMR_SYSTset:Renumseq_no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    for (const bool in_callers : {false, true}) {
      SCOPED_TRACE(in_callers ? "inside the caller's transaction" : "on its own");
      Fill();
      const std::string owned = std::string(" FROM ") + c.table + " WHERE " + c.owner_column + " = ?";
      // Numbered 1 (the filled row), 3 and 6.
      Exec(std::string("INSERT INTO ") + c.table + " (" + c.owner_column + ", seq_no) VALUES (?, 3), (?, 6)",
           {Value(c.owner), Value(c.owner)});
      if (in_callers) cn_->BeginTrans();
      FailEachWriteInTurn(c.renumber, c.source);
      if (in_callers) cn_->CommitTrans();
      EXPECT_EQ(Count("SELECT COUNT(*)" + owned, {Value(c.owner)}), 3);
      EXPECT_EQ(Count("SELECT COUNT(*)" + owned + " AND seq_no BETWEEN 1 AND 3", {Value(c.owner)}), 3);
    }
  }
}

// A step of an emission's removal that fails with an engine error that
// holds nothing (number 0, no state, as some drivers report) undoes the
// whole removal, and the caller is told: it must not take the emission for
// gone. RemoveALL is undone whole as well.
TEST_P(RemovalPathsTest, AnEmissionRemovalUndoneByAnEmptyEngineErrorIsReported) {
  struct Case {
    const char* failing_table;
    bool all;
  };
  const Case cases[] = {{"mod_char", false}, {"ovrl_epm", false}, {"emiss", false}, {"pwr_ctrl", true},
                        {"emiss", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failing_table) + (c.all ? " RemoveALL" : " Remove"));
    Fill();
    const auto before = DumpTables(*cn_);
    const std::string deletes = std::string("DELETE FROM ") + c.failing_table + " ";
    const std::string deletes_quoted = std::string("DELETE FROM \"") + c.failing_table + "\" ";
    Tamblin().gCn = std::make_shared<HookedConnection>(cn_, [&](std::string_view sql, Connection&) {
      if (sql.rfind(deletes, 0) == 0 || sql.rfind(deletes_quoted, 0) == 0) {
        throw Error(err::kOdbcCallFailed, "driver", Error::StandardText(err::kOdbcCallFailed),
                    {EngineError{0, "", ""}});
      }
    });
    const std::optional<Error> e = Caught([&] {
      cEMISSset set;
      set.Init(Value(100), c.all ? Value::Null() : Value(1));
      if (c.all) set.RemoveALL();
      else set.Remove();
    });
    Tamblin().gCn = cn_;
    EXPECT_TRUE(e.has_value());
    if (e) {
      EXPECT_EQ(e->Number(), err::kOdbcCallFailed);
      EXPECT_EQ(e->Source(), "cemissset:REMOVE");
    }
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(DumpTables(*cn_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RemovalPathsTest, AllBackends(), BackendParamName());

// Sorting the assignments of group 100 by frequency, or renumbering them in
// their present order (the same moves to another order). Each number's
// rows are tagged by it: the assignment (chan_no), its frequency row
// (bdwdth), its link value (epm) and its overlap values on the down side
// (group 100 with group 101 above) and on the up side (group 200 below
// group 100). A number named with no assignment ("stale") has all but the
// assignment.
class AssignmentSortTest : public RemovalPathsTest {
 protected:
  // Group 100's rows as "table tag>number", sorted.
  std::vector<std::string> NamingRows() {
    const char* queries[] = {
        "SELECT 'assgn', chan_no / 10, seq_no FROM assgn WHERE grp_id = 100",
        "SELECT 'freq', bdwdth, seq_no FROM freq WHERE grp_id = 100",
        "SELECT 'link_epm', epm, seq_assgn FROM link_epm WHERE grp_id = 100",
        "SELECT 'ovrl_epm down', oepm, seq_asn_dn FROM ovrl_epm WHERE grp_id = 100",
        "SELECT 'ovrl_epm up', oepm - 100, seq_asn_up FROM ovrl_epm WHERE grp_id_up = 100",
    };
    std::vector<std::string> rows;
    for (const char* sql : queries) {
      auto rs = cn_->OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly);
      for (; !rs->Eof(); rs->MoveNext()) {
        rows.push_back(Text(rs->Field(0)) + " " + std::to_string(static_cast<int>(rs->Field(1).NumberAsDouble())) +
                       ">" + std::to_string(static_cast<int>(rs->Field(2).NumberAsDouble())));
      }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Every other row of the database.
  std::map<std::string, std::vector<std::string>> OtherRows() {
    auto dump = DumpTables(*cn_);
    for (const char* table : {"assgn", "freq", "link_epm", "ovrl_epm"}) dump.erase(table);
    for (const char* sql : {"SELECT * FROM assgn WHERE grp_id <> 100", "SELECT * FROM freq WHERE grp_id <> 100",
                            "SELECT * FROM link_epm WHERE grp_id <> 100",
                            "SELECT * FROM ovrl_epm WHERE grp_id <> 100 AND grp_id_up <> 100"}) {
      dump[sql] = SortedRows(*cn_, sql);
    }
    return dump;
  }
  // Makes table anew without its (owner, seq_no) key, its rows kept.
  void DropKey(const std::string& table) {
    if (cn_->PrimaryKey(table).empty()) return;
    Exec("CREATE TABLE keyless AS SELECT * FROM " + table);
    Exec("DROP TABLE " + table);
    Exec("ALTER TABLE keyless RENAME TO " + table);
  }
  // The rows the queries give ("tag, value, number") as "tag value>number".
  std::vector<std::string> Tagged(const std::vector<const char*>& queries) {
    std::vector<std::string> rows;
    for (const char* sql : queries) {
      auto rs = cn_->OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly);
      for (; !rs->Eof(); rs->MoveNext()) {
        rows.push_back(basic::ToText(rs->Field(0)) + " " + basic::ToText(rs->Field(1)) + ">" +
                       basic::ToText(rs->Field(2)));
      }
    }
    return rows;
  }
  void FillGroup(const std::vector<std::pair<int16_t, Value>>& assignments, const std::vector<int16_t>& stale) {
    Fill();
    Exec("DELETE FROM assgn WHERE grp_id = 100");
    Exec("DELETE FROM freq WHERE grp_id = 100");
    Exec("DELETE FROM link_epm WHERE grp_id = 100");
    Exec("DELETE FROM ovrl_epm WHERE grp_id = 100 OR grp_id_up = 100");
    std::vector<int16_t> named = stale;
    for (const auto& [seq, mhz] : assignments) {
      Exec("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz, chan_no, f_cmp_rec) "
           "VALUES (100, ?, ?, 'M', ?, ?, 'X')",
           {Value(seq), mhz, mhz, Value(static_cast<int16_t>(seq * 10))});
      named.push_back(seq);
    }
    for (const int16_t seq : named) {
      Exec("INSERT INTO freq (grp_id, seq_no, ntc_id, bdwdth) VALUES (100, ?, 5, ?)", {Value(seq), Value(seq)});
      Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (100, 1, ?, 1, ?)",
           {Value(seq), Value(seq)});
      Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, "
           "oepm) VALUES (100, 101, 1, ?, 1, 1, 1, ?)",
           {Value(seq), Value(seq)});
      Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, "
           "oepm) VALUES (200, 100, 1, 1, 1, ?, 1, ?)",
           {Value(seq), Value(static_cast<int16_t>(100 + seq))});
    }
  }
};

TEST_P(AssignmentSortTest, EachAssignmentMovesWithWhatNamesItAndAGroupInOrderStaysAsItIs) {
  const Value null = Value::Null();
  struct Case {
    const char* what;
    std::vector<std::pair<int16_t, Value>> assignments;  // seq_no, freq_mhz
    std::vector<int16_t> stale;
    std::map<int16_t, int16_t> moves;  // each number's rows go to; the others stay
    bool renumber = false;             // Renumseq_no rather than a sort
  };
  const Case cases[] = {
      {"in order", {{1, Value(11000.0)}, {2, Value(12000.0)}}, {}, {}},
      {"in order, a missing frequency first and equal ones as numbered",
       {{1, null}, {2, Value(11000.0)}, {3, Value(11000.0)}},
       {},
       {}},
      {"reversed", {{1, Value(12000.0)}, {2, Value(11000.0)}}, {}, {{1, 2}, {2, 1}}},
      // The gap closes; what names the gap is moved off the number the
      // assignment takes, to the number it leaves.
      {"a gap, named", {{1, Value(11000.0)}, {3, Value(12000.0)}}, {2}, {{3, 2}, {2, 3}}},
      {"a cycle, a gap and a missing frequency",
       {{2, Value(12000.0)}, {5, null}, {7, Value(11500.0)}},
       {3},
       {{5, 1}, {7, 2}, {2, 3}, {3, 7}}},
      {"renumbered: in number order, whatever the frequencies",
       {{1, Value(12000.0)}, {2, Value(11000.0)}},
       {},
       {},
       true},
      // What names the gap would meet the frequency row, link values and
      // overlap values coming down on their keys: it moves out of the way.
      {"renumbered: a gap named by rows left there",
       {{1, Value(12000.0)}, {3, Value(11000.0)}},
       {2},
       {{3, 2}, {2, 3}},
       true},
      {"renumbered: rows left on the first number", {{2, null}, {5, Value(11000.0)}}, {1}, {{2, 1}, {5, 2}, {1, 5}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillGroup(c.assignments, c.stale);
    std::vector<std::string> expected;
    auto expect = [&](int16_t seq, bool assignment) {
      const auto to = c.moves.find(seq);
      const std::string move = std::to_string(seq) + ">" + std::to_string(to == c.moves.end() ? seq : to->second);
      if (assignment) expected.push_back("assgn " + move);
      for (const char* table : {"freq ", "link_epm ", "ovrl_epm down ", "ovrl_epm up "}) expected.push_back(table + move);
    };
    for (const auto& a : c.assignments) expect(a.first, true);
    for (const int16_t seq : c.stale) expect(seq, false);
    std::sort(expected.begin(), expected.end());
    const auto before = DumpTables(*cn_);
    const auto others = OtherRows();
    if (c.renumber) {
      cASSGNset().Renumseq_no(100);
    } else {
      SortAssgns(100);
    }
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(NamingRows(), expected);
    EXPECT_EQ(OtherRows(), others);
    if (c.moves.empty()) {
      EXPECT_EQ(DumpTables(*cn_), before);
    }
    // Each assignment keeps every column of its row.
    for (const auto& [seq, mhz] : c.assignments) {
      const auto to = c.moves.find(seq);
      auto rs = cn_->OpenRecordset("SELECT freq_assgn, freq_sym, freq_mhz, chan_no, f_cmp_rec FROM assgn "
                                   "WHERE grp_id = 100 AND seq_no = ?",
                                   RecordsetType::Snapshot, LockType::ReadOnly,
                                   std::vector<Value>{Value(to == c.moves.end() ? seq : to->second)});
      ASSERT_FALSE(rs->Eof());
      EXPECT_EQ(rs->Field(0).Debug(), mhz.Debug());
      EXPECT_EQ(Text(rs->Field(1)), "M");
      EXPECT_EQ(rs->Field(2).Debug(), mhz.Debug());
      EXPECT_EQ(rs->Field(3).NumberAsDouble(), seq * 10);
      EXPECT_EQ(Text(rs->Field(4)), "X");
    }
  }
  // Under the merge option a sort is refused before anything changes.
  FillGroup({{1, Value(12000.0)}, {2, Value(11000.0)}}, {});
  const auto before = DumpTables(*cn_);
  Tamblin().gMergeOption = true;
  const std::optional<Error> refused = Caught([] { SortAssgns(100); });
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Number(), kMergeRefused);
  EXPECT_EQ(refused->Source(), "cassgnset:REMOVE");
  EXPECT_EQ(DumpTables(*cn_), before);
  // An older database without link values: the assignments and their
  // frequency rows move all the same.
  Tamblin().gMergeOption = false;
  Exec("DROP TABLE link_epm");
  Exec("DROP TABLE ovrl_epm");
  SortAssgns(100);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM assgn a INNER JOIN freq f ON f.grp_id = a.grp_id AND f.seq_no = a.seq_no "
                  "WHERE a.grp_id = 100 AND a.chan_no = 10 * f.bdwdth AND a.seq_no = 3 - f.bdwdth"),
            2);
}

// A renumbering that the engine refuses part way changes nothing and says
// so under the set's source; let go, it goes through.
TEST_P(AssignmentSortTest, ARenumberingTheEngineRefusesPartWayChangesNothingAndRaises) {
  using std::chrono::milliseconds;
  const bool server = GetParam() == TestBackend::Postgres;
  std::shared_ptr<Connection> other;
  struct Case {
    const char* what;
    std::function<void()> hold;
    std::function<void()> let_go;
    std::function<void(const EngineError&)> told;
    bool in_callers = false;  // inside the caller's transaction
  };
  const Case cases[] = {
      {"another session's lock on one frequency row",
       [&] {
         // A file's writer takes the lock when its transaction begins; a
         // server's when it touches the row.
         other = OpenAnotherConnection(*cn_, milliseconds(200), milliseconds(0));
         other->BeginTrans();
         other->Execute("UPDATE freq SET bdwdth = bdwdth WHERE grp_id = 100 AND seq_no = 4");
       },
       [&] {
         other->Rollback();
         other.reset();
       },
       [&](const EngineError& first) {
         if (server) {
           EXPECT_EQ(first.sqlstate, "55P03") << first.description;
         } else {
           EXPECT_EQ(first.number & 0xff, 5) << first.description;  // SQLITE_BUSY
         }
       }},
      {"a trigger refusing a frequency row's change", [&] { InjectFailure(*cn_, GetParam(), "freq", "UPDATE"); },
       [&] { RemoveInjectedFailure(*cn_, GetParam(), "freq"); },
       [](const EngineError& first) {
         EXPECT_NE(first.description.find("injected failure"), std::string::npos) << first.description;
       }},
      // A server's failed statement spoils the transaction it stands in:
      // undone to its savepoint, the caller's transaction goes on.
      {"the trigger, inside the caller's transaction", [&] { InjectFailure(*cn_, GetParam(), "freq", "UPDATE"); },
       [&] { RemoveInjectedFailure(*cn_, GetParam(), "freq"); },
       [](const EngineError& first) {
         EXPECT_NE(first.description.find("injected failure"), std::string::npos) << first.description;
       },
       true},
  };
  SetWaits(*cn_, milliseconds(200), milliseconds(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillGroup({{1, Value(11000.0)}, {3, Value(11500.0)}, {4, Value(12000.0)}}, {});
    const auto before = DumpTables(*cn_);
    c.hold();
    if (c.in_callers) cn_->BeginTrans();
    const std::optional<Error> e = Caught([] { cASSGNset().Renumseq_no(100); });
    EXPECT_EQ(cn_->InTransaction(), c.in_callers);
    if (c.in_callers) {
      EXPECT_EQ(DumpTables(*cn_), before);  // still readable: the transaction goes on
      cn_->CommitTrans();
    }
    c.let_go();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Source(), "cassgnset:Renumseq_no");
    ASSERT_FALSE(e->EngineErrors().empty());
    // Raised with the engine's own first error, as every record set raises
    // an engine failure.
    EXPECT_EQ(e->Number(), e->EngineErrors().front().number);
    c.told(e->EngineErrors().front());
    EXPECT_EQ(DumpTables(*cn_), before);

    cASSGNset().Renumseq_no(100);
    EXPECT_EQ(NamingRows(), (std::vector<std::string>{"assgn 1>1", "assgn 3>2", "assgn 4>3", "freq 1>1", "freq 3>2",
                                                      "freq 4>3", "link_epm 1>1", "link_epm 3>2", "link_epm 4>3",
                                                      "ovrl_epm down 1>1", "ovrl_epm down 3>2", "ovrl_epm down 4>3",
                                                      "ovrl_epm up 1>1", "ovrl_epm up 3>2", "ovrl_epm up 4>3"}));
  }
}

// A table made without its (owner, seq_no) key may hold two rows of one
// number, or rows without a number: a renumbering numbers them all 1..n,
// those without a number first, rows of one number in the order of their
// stored values (an assignment by frequency, then its other columns, other
// rows by their columns in the order of their names, texts byte by byte),
// the same on both engines whatever was stored first or edited since (a
// server gives an edited row a new place, a file keeps its rowid); whole or
// not at all. What names a number held twice (group 100's frequency rows,
// link values and overlap values on either side, tagged by the number they
// name; an emission's power-control row) follows the first of its rows; the
// later one, and a row without a number, are numbered with nothing below
// them, and what names a number no row holds (a stale frequency row on 1)
// is moved off the numbers the rows take. A sort numbers such a group 1..n
// by frequency, what names a number following the row a renumbering gives
// it to. The publication, coordination-system, provider and manufacturer
// sets, which number their rows through a recordset, order them alike; two
// rows alike in every column each take a number of their own.
TEST_P(AssignmentSortTest, RowsOfOneNumberOrNoneInATableWithoutItsKeyAreNumberedByTheirValuesOnBothEngines) {
  struct Case {
    const char* table;  // made without its key
    std::function<void()> fill;
    const char* columns;            // of the rows below
    std::vector<std::string> rows;  // in the order stored
    const char* edit;               // run after the rows are stored; "" for none
    std::function<void()> renumber;
    const char* source;
    std::vector<const char*> tagged;    // "tag, number" of the owner's rows and of the rows below
    std::vector<std::string> expected;  // "tag>number", sorted
    bool file_only = false;  // a server's number column cannot hold ''
    bool vacuumed = false;   // the table vacuumed after the edit (a server's VACUUM FULL)
  };
  const auto renumber_gpub = [] { cGPUBset().Renumseq_no(100); };
  const char* gpub_tags = "SELECT 'gpub', pub_ref, seq_no FROM gpub WHERE grp_id = 100";
  const std::vector<std::string> edited_gpub = {"100, 1, 'P1', 30", "100, 3, 'P3a', 30", "100, 3, 'P3b', 30",
                                                "100, 3, 'P3c', 30", "100, 6, 'P6', 30"};
  const auto renumber_provider = [] { cPROVIDERset().Renumseq_no(77); };
  const char* provider_tags = "SELECT 'provider', lsp_name, seq_no FROM provider WHERE rs49ntc_id = 77";
  const std::vector<std::string> edited_provider = {"77, 1, 'P'", "77, 2, 'A'", "77, 2, 'B'", "77, NULL, 'N'"};
  const Case cases[] = {
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref",
       {"100, 1, 'a'", "100, 3, 'c'", "100, 3, 'b'", "100, 6, 'd'"}, "", renumber_gpub, "cGPUBset:Renumseq_no",
       {gpub_tags}, {"gpub a>1", "gpub b>2", "gpub c>3", "gpub d>4"}},
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref",
       {"100, 5, 'r'", "100, NULL, 'q'", "100, 2, 'p'", "100, NULL, 's'"}, "", renumber_gpub,
       "cGPUBset:Renumseq_no", {gpub_tags}, {"gpub p>3", "gpub q>1", "gpub r>4", "gpub s>2"}},
      // A file's empty text is a row without a number, as a Null is.
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref",
       {"100, 5, 'r'", "100, '', 'q'", "100, 2, 'p'", "100, NULL, 's'"}, "", renumber_gpub,
       "cGPUBset:Renumseq_no", {gpub_tags}, {"gpub p>3", "gpub q>1", "gpub r>4", "gpub s>2"}, true},
      // An edit that keeps P3a first by its values (pub_no comes before
      // pub_ref by name) moves it last on a server; one that puts it last
      // leaves it first in a file.
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref, pub_no", edited_gpub,
       "UPDATE gpub SET pub_no = 20 WHERE pub_ref = 'P3a'", renumber_gpub, "cGPUBset:Renumseq_no", {gpub_tags},
       {"gpub P1>1", "gpub P3a>2", "gpub P3b>3", "gpub P3c>4", "gpub P6>5"}},
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref, pub_no", edited_gpub,
       "UPDATE gpub SET pub_no = 40 WHERE pub_ref = 'P3a'", renumber_gpub, "cGPUBset:Renumseq_no", {gpub_tags},
       {"gpub P1>1", "gpub P3a>4", "gpub P3b>2", "gpub P3c>3", "gpub P6>5"}},
      // B, edited, stays before a by its bytes (case folded, a would come
      // first), and number 2's power-control row stays under it.
      {"emiss",
       [&] {
         Fill();
         Exec("DELETE FROM pwr_ctrl WHERE grp_id = 100");
         Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, pwr_ctrl) VALUES (100, 1, 1)");
         Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, pwr_ctrl) VALUES (100, 2, 2)");
       },
       "grp_id, seq_no, design_emi", {"100, 1, 'A'", "100, 2, 'B'", "100, 2, 'a'"},
       "UPDATE emiss SET pep_max = 10 WHERE grp_id = 100 AND seq_no = 2 AND pep_max IS NULL AND design_emi = 'B'",
       [] { cEMISSset().Renumseq_no(100); }, "cemissset:Renumseq_no",
       {"SELECT 'emiss', design_emi, seq_no FROM emiss WHERE grp_id = 100",
        "SELECT 'pwr_ctrl', pwr_ctrl, seq_emiss FROM pwr_ctrl WHERE grp_id = 100"},
       {"emiss A>1", "emiss B>2", "emiss a>3", "pwr_ctrl 1>1", "pwr_ctrl 2>2"}},
      {"history", [&] { Fill(); }, "ntc_id, seq_no, hist_text", {"5, 1, 'a'", "5, 2, 'c'", "5, 2, 'b'"}, "",
       [] { cHISTORYset().Renumseq_no(5); }, "chistoryset:Renumseq_no",
       {"SELECT 'history', hist_text, seq_no FROM history WHERE ntc_id = 5"},
       {"history a>1", "history b>2", "history c>3"}},
      // Numbered through a recordset of their own rather than by moves. A,
      // edited, is stored after B once a server's table is vacuumed (an
      // index read still met A first while only edited); kept first by its
      // name (lsp_name comes before vehicle), or put last by its country
      // (ctry comes first).
      {"provider", [&] { Fill(); }, "rs49ntc_id, seq_no, lsp_name", edited_provider,
       "UPDATE provider SET vehicle = 'Ariane' WHERE lsp_name = 'A'", renumber_provider,
       "cproviderset:Renumseq_no", {provider_tags}, {"provider A>3", "provider B>4", "provider N>1", "provider P>2"},
       false, true},
      {"provider", [&] { Fill(); }, "rs49ntc_id, seq_no, lsp_name", edited_provider,
       "UPDATE provider SET ctry = 'F' WHERE lsp_name = 'A'", renumber_provider, "cproviderset:Renumseq_no",
       {provider_tags}, {"provider A>4", "provider B>3", "provider N>1", "provider P>2"}, false, true},
      // A file's empty text is a row without a number here too: first, where
      // the engine's order put it after every number.
      {"provider", [&] { Fill(); }, "rs49ntc_id, seq_no, lsp_name", {"77, 2, 'P'", "77, '', 'E'", "77, 1, 'O'"},
       "", renumber_provider, "cproviderset:Renumseq_no", {provider_tags},
       {"provider E>1", "provider O>2", "provider P>3"}, true},
      // Two rows alike in every column: either may go first, but each takes
      // a number of its own.
      {"manufact", [&] { Fill(); }, "rs49ntc_id, seq_no, mfct_name",
       {"77, 2, 'twin'", "77, 2, 'twin'", "77, 1, 'one'", "77, NULL, 'none'"}, "",
       [] { cMANUFACTset().Renumseq_no(77); }, "cManufactset:Renumseq_no",
       {"SELECT 'manufact', mfct_name, seq_no FROM manufact WHERE rs49ntc_id = 77"},
       {"manufact none>1", "manufact one>2", "manufact twin>3", "manufact twin>4"}},
      {"pub_ssn", [&] { Fill(); }, "ntc_id, seq_no, ssn_ref", {"5, 1, 'a'", "5, 2, 'c'", "5, 2, 'b'"},
       "UPDATE pub_ssn SET ssn_ref = 'b2' WHERE ssn_ref = 'b'", [] { cPUB_SSNset().Renumseq_no(5); },
       "cGpub_ssnset:Renumseq_no", {"SELECT 'pub_ssn', ssn_ref, seq_no FROM pub_ssn WHERE ntc_id = 5"},
       {"pub_ssn a>1", "pub_ssn b2>2", "pub_ssn c>3"}},
      {"assgn", [&] { FillGroup({}, {1, 3, 5}); }, "grp_id, seq_no, chan_no",
       {"100, 3, 30", "100, NULL, 0", "100, 3, 31", "100, 5, 50"}, "", [] { cASSGNset().Renumseq_no(100); },
       "cassgnset:Renumseq_no", {"SELECT 'assgn', chan_no, seq_no FROM assgn WHERE grp_id = 100"},
       {"assgn 0>1", "assgn 30>2", "assgn 31>3", "assgn 50>4", "freq 1>5", "freq 3>2", "freq 5>4", "link_epm 1>5",
        "link_epm 3>2", "link_epm 5>4", "ovrl_epm down 1>5", "ovrl_epm down 3>2", "ovrl_epm down 5>4",
        "ovrl_epm up 1>5", "ovrl_epm up 3>2", "ovrl_epm up 5>4"}},
      // Sorted by frequency: number 3's rows follow 31, the lower frequency
      // of the two that held it, and 5's follow 50.
      {"assgn", [&] { FillGroup({}, {1, 3, 5}); }, "grp_id, seq_no, chan_no, freq_mhz",
       {"100, 3, 30, 12000", "100, NULL, 0, 11500", "100, 3, 31, 11000", "100, 5, 50, 10000"}, "",
       [] { SortAssgns(100); }, "module:SortAssgns",
       {"SELECT 'assgn', chan_no, seq_no FROM assgn WHERE grp_id = 100"},
       {"assgn 0>3", "assgn 30>4", "assgn 31>2", "assgn 50>1", "freq 1>5", "freq 3>2", "freq 5>1", "link_epm 1>5",
        "link_epm 3>2", "link_epm 5>1", "ovrl_epm down 1>5", "ovrl_epm down 3>2", "ovrl_epm down 5>1",
        "ovrl_epm up 1>5", "ovrl_epm up 3>2", "ovrl_epm up 5>1"}},
  };
  for (const Case& c : cases) {
    if (c.file_only && GetParam() != TestBackend::Sqlite) continue;
    SCOPED_TRACE(std::string(c.table) + " " + ::testing::PrintToString(c.rows) + " " + c.edit);
    DropKey(c.table);
    c.fill();
    const std::string table = c.table;
    const std::string owner = table == "history" || table == "pub_ssn" ? "ntc_id = 5"
                              : table == "provider" || table == "manufact" ? "rs49ntc_id = 77"
                                                                            : "grp_id = 100";
    Exec(std::string("DELETE FROM ") + c.table + " WHERE " + owner);
    for (const std::string& row : c.rows) {
      Exec(std::string("INSERT INTO ") + c.table + " (" + c.columns + ") VALUES (" + row + ")");
    }
    if (*c.edit != '\0') Exec(c.edit);
    if (c.vacuumed) Exec(GetParam() == TestBackend::Postgres ? "VACUUM FULL " + table : "VACUUM");
    FailEachWriteInTurn(c.renumber, c.source);
    std::vector<std::string> rows = Tagged(c.tagged);
    if (c.table == std::string("assgn")) {
      for (std::string& row : NamingRows()) {
        if (!row.starts_with("assgn")) rows.push_back(row);
      }
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.expected);
  }
}

// A move of a keyless row by its identity that changes no row (a trigger
// passing the row over, without an error) is a failure of the whole: the
// renumbering or sort is undone and raised under the set's source, 3197
// with the counts, never "ok" with the row left on its old number.
TEST_P(AssignmentSortTest, AKeylessRowPassedOverUndoesTheWholeAndRaises) {
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* source;
  };
  const Case cases[] = {
      {"renumbered", [] { cASSGNset().Renumseq_no(100); }, "cassgnset:Renumseq_no"},
      {"sorted", [] { SortAssgns(100); }, "module:SortAssgns"},
  };
  const bool server = GetParam() == TestBackend::Postgres;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropKey("assgn");
    FillGroup({}, {1, 2, 3});
    Exec("DELETE FROM assgn WHERE grp_id = 100");
    Exec("INSERT INTO assgn (grp_id, seq_no, chan_no, freq_mhz) VALUES (100, 1, 10, 10000), (100, 2, 20, 11000), "
         "(100, 2, 21, 12000), (100, 3, 30, 13000)");
    if (server) {
      Exec("CREATE FUNCTION passed_over() RETURNS trigger AS $$ BEGIN IF OLD.chan_no = 30 THEN RETURN NULL; END IF; "
           "RETURN NEW; END $$ LANGUAGE plpgsql");
      Exec("CREATE TRIGGER passed_over BEFORE UPDATE ON assgn FOR EACH ROW EXECUTE FUNCTION passed_over()");
    } else {
      Exec("CREATE TRIGGER passed_over BEFORE UPDATE ON assgn WHEN old.chan_no = 30 BEGIN SELECT RAISE(IGNORE); END");
    }
    const auto before = DumpTables(*cn_);
    const std::optional<Error> e = Caught(c.run);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), err::kDataChanged);
    EXPECT_EQ(e->Source(), c.source);
    EXPECT_NE(e->Description().find("table assgn changed 0 rows where it meant 1"), std::string::npos)
        << e->Description();
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(DumpTables(*cn_), before);
    Exec(server ? "DROP TRIGGER passed_over ON assgn" : "DROP TRIGGER passed_over");
    if (server) Exec("DROP FUNCTION passed_over()");
  }
}

// A renumbering of a keyless group on a server locks the group's rows
// before it reads them: another session's change of a row, committed while
// the renumbering waits for its lock, is seen, and each row takes its
// number with what names it. Unlocked, the changed row had moved to a new
// identity, its own move changed nothing and the call said "ok": 1, 2, 3,
// 3, the frequency row and link values of number 3 moved to 4.
TEST_P(AssignmentSortTest, AKeylessRenumberingWaitsForAnotherSessionsChangeAndPassesNoRowOver) {
  using std::chrono::milliseconds;
  if (GetParam() != TestBackend::Postgres) {
    GTEST_SKIP() << "a file's writer holds the whole file: no change comes between the read and the writes";
  }
  struct Case {
    const char* table;
    std::function<void()> fill;
    const char* columns;
    std::vector<std::string> rows;
    const char* change;  // the other session's
    std::function<void()> renumber;
    const char* tagged;
    std::vector<std::string> expected;  // "tag>number", sorted
  };
  const Case cases[] = {
      {"assgn", [&] { FillGroup({}, {1, 2, 3}); }, "grp_id, seq_no, chan_no, freq_mhz",
       {"100, 1, 10, 10000", "100, 2, 20, 11000", "100, 2, 21, 12000", "100, 3, 30, 13000"},
       "UPDATE assgn SET chan_no = 7 WHERE grp_id = 100 AND seq_no = 3", [] { cASSGNset().Renumseq_no(100); },
       "SELECT 'assgn', chan_no, seq_no FROM assgn WHERE grp_id = 100",
       {"assgn 10>1", "assgn 20>2", "assgn 21>3", "assgn 7>4", "freq 1>1", "freq 2>2", "freq 3>4", "link_epm 1>1",
        "link_epm 2>2", "link_epm 3>4", "ovrl_epm down 1>1", "ovrl_epm down 2>2", "ovrl_epm down 3>4",
        "ovrl_epm up 1>1", "ovrl_epm up 2>2", "ovrl_epm up 3>4"}},
      {"gpub", [&] { Fill(); }, "grp_id, seq_no, pub_ref",
       {"100, 1, 'a'", "100, 2, 'b'", "100, 2, 'c'", "100, 3, 'd'"},
       "UPDATE gpub SET pub_no = 7 WHERE grp_id = 100 AND seq_no = 3", [] { cGPUBset().Renumseq_no(100); },
       "SELECT 'gpub', pub_ref, seq_no FROM gpub WHERE grp_id = 100",
       {"gpub a>1", "gpub b>2", "gpub c>3", "gpub d>4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    DropKey(c.table);
    c.fill();
    Exec(std::string("DELETE FROM ") + c.table + " WHERE grp_id = 100");
    for (const std::string& row : c.rows) {
      Exec(std::string("INSERT INTO ") + c.table + " (" + c.columns + ") VALUES (" + row + ")");
    }
    // The renumbering waits for the other session as long as it takes.
    SetWaits(*cn_, milliseconds(120000), milliseconds(0));
    std::shared_ptr<Connection> other = OpenAnotherConnection(*cn_, milliseconds(120000), milliseconds(0));
    other->BeginTrans();
    other->Execute(c.change);
    const Value renumbering_pid = cn_->Scalar("SELECT pg_backend_pid()");
    std::optional<Error> e;
    std::thread renumbering([&] { e = Caught(c.renumber); });
    // Until the renumbering waits for a lock the other session holds.
    bool waits = false;
    for (int look = 0; look < 6000 && !waits; ++look) {
      waits = !other->Scalar("SELECT 1 FROM pg_locks WHERE pid = ? AND NOT granted", {renumbering_pid}).IsNull();
      if (!waits) std::this_thread::sleep_for(milliseconds(10));
    }
    other->CommitTrans();
    renumbering.join();
    other.reset();
    ASSERT_TRUE(waits) << "the renumbering never waited for the other session";
    std::vector<std::string> rows = Tagged({c.tagged});
    if (c.table == std::string("assgn")) {
      for (std::string& row : NamingRows()) {
        if (!row.starts_with("assgn")) rows.push_back(row);
      }
    }
    std::sort(rows.begin(), rows.end());
    // Reading what is committed once its lock is granted, the renumbering
    // goes through with the change seen.
    ASSERT_FALSE(e.has_value()) << e->Source() << " " << e->Description();
    EXPECT_EQ(rows, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, AssignmentSortTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

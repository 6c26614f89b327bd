// Every way the library removes or moves a row that others name, on both
// backends: with a statement failing part way, the database is left exactly
// as it was; without, no row is left naming what went (ids and numbers are
// handed out again, and the next one given them would inherit it).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "InjectedFailure.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "cASSGNset.h"
#include "cEMISSset.h"
#include "cE_AS_STNset.h"
#include "cGRPset.h"
#include "cMASK_INFOset.h"
#include "cNOTICEset.h"
#include "cORBITset.h"
#include "cS_BEAMset.h"

namespace nimbrel {
namespace {

// Notice 5 (groups 100 emitting on beam B1, 101 receiving on B2) is the one
// taken apart; notice 6 (groups 200, 201) names its groups, as the second
// emission, station and assignment of group 100 are named by link values
// (on the up side too).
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
};

struct RemovalPath {
  const char* what;
  const char* failing_table;  // whose delete fails part way through
  std::function<void()> run;
  // Report rows stay under a group removed from a notice that stays: the
  // notice's next run replaces them.
  bool keeps_report = false;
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
    InjectFailure(*cn_, GetParam(), path.failing_table, "DELETE");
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
        {"ovrl_epm", "grp_id_up", "seq_emi_up"}}},
      {"e_as_stn",
       [] {
         cE_AS_STNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       },
       [] { cE_AS_STNset().Renumseq_no(100); },
       {{"link_epm", "grp_id", "seq_e_as"}, {"ovrl_epm", "grp_id", "seq_e_as_dn"}}},
      {"assgn",
       [] {
         cASSGNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       },
       [] { cASSGNset().Renumseq_no(100); },
       {{"link_epm", "grp_id", "seq_assgn"}, {"ovrl_epm", "grp_id", "seq_asn_dn"},
        {"ovrl_epm", "grp_id_up", "seq_asn_up"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    Fill();
    c.remove();
    c.renumber();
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

INSTANTIATE_TEST_SUITE_P(Backends, RemovalPathsTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

// Every record set whose AddNew takes the group, notice, mask or network
// system of the new row, opened on one owner (1), with rows or without, and
// adding for another (2): the new row is the other owner's, what Save writes
// lands in it, and the rows the set was opened on stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RecordSetTestFixture.h"
#include "TransferFixtures.h"
#include "cADM_ASSOCset.h"
#include "cASSGNset.h"
#include "cATTCHset.h"
#include "cCMR_GRP_LNKset.h"
#include "cCMR_SYSTset.h"
#include "cC_PFDset.h"
#include "cCarrier_frset.h"
#include "cDiag_Grpset.h"
#include "cDiag_Mod_charset.h"
#include "cDiag_e_as_stnset.h"
#include "cEMIREFset.h"
#include "cEMISSset.h"
#include "cE_ANT_ELEVset.h"
#include "cE_ANTset.h"
#include "cE_AS_STNset.h"
#include "cE_SRVCLSset.h"
#include "cE_STNset.h"
#include "cFDG_REFset.h"
#include "cFREQset.h"
#include "cGEOset.h"
#include "cGPUBset.h"
#include "cGRP_LNKset.h"
#include "cGRPset.h"
#include "cHISTORYset.h"
#include "cHOR_ELEVset.h"
#include "cMANUFACTset.h"
#include "cMASK_EIRPset.h"
#include "cMASK_INFOset.h"
#include "cMASK_LNK1set.h"
#include "cMASK_LNK2set.h"
#include "cMASK_PFDset.h"
#include "cMOD_CHARset.h"
#include "cNGMAset.h"
#include "cNON_GEOset.h"
#include "cNOTICEset.h"
#include "cNTC_LNKset.h"
#include "cNTC_MEMOset.h"
#include "cORBIT_LNKset.h"
#include "cORBITset.h"
#include "cPHASEset.h"
#include "cPL_STRAPset.h"
#include "cPROVIDERset.h"
#include "cPROVNset.h"
#include "cPUB_SSNset.h"
#include "cSAT_OPERset.h"
#include "cSRV_AREAset.h"
#include "cSRV_CLSset.h"
#include "cSTRAPset.h"
#include "cS_AS_STNset.h"
#include "cS_BEAMset.h"
#include "cTR_AFF_NTWset.h"
#include "cTR_PROVNset.h"

namespace nimbrel {
namespace {

using testing_support::DumpRows;

// Sets the new record's values, with the set standing on it.
using Fill = std::function<void(Record&)>;
// Opens a set on owner 1, adds for owner 2, fills the record and saves.
using Run = std::function<void(const Fill&)>;

// Builds a case's run from up to three steps on one Set: open it, add the new row, save. Set has
// to be named in each call, since it can't be deduced from a lambda; the generic lambdas passed in
// then get their auto& fixed by the std::function parameter. Save is the default third step. The
// cEMIREFset cases pass their own, because their links are written by SaveLinkEPM or SaveOVRLEPM.
template <class Set>
Run Adding(std::function<void(Set&)> open, std::function<void(Set&)> add,
           std::function<void(Set&)> save = [](Set& s) { s.Save(); }) {
  // Captures by copy, so the returned Run owns its three steps and stays valid after Adding has
  // returned and after the Case holding it has been copied into the vector.
  return [=](const Fill& fill) {
    // A new set for each run: the same Case is run twice, and nothing the first pass left in a set
    // can reach the second.
    Set set;
    open(set);
    // Must come after open, since the test is about adding while the set is already opened on
    // owner 1. The owner passed here is 2, so a row number or key taken over from the opened
    // selection would show in the checks.
    add(set);
    // A fatal assertion returns only from this lambda, so fill and save are skipped and a null
    // record isn't dereferenced. The test body carries on to its row checks, which then also
    // report the missing row.
    ASSERT_TRUE(set.CurrentObject() != nullptr);
    // Runs between add and save, with the set standing on the new record. The check of the
    // record's owner sits inside fill for that reason: it sees what AddNew left, before Save has
    // written anything.
    fill(*set.CurrentObject());
    save(set);
  };
}

// One way of adding a row, as data for the single test body. The strings are literals, and table,
// owner and column are pasted into SQL as they are, so they must be plain identifiers. Several
// cases may share a table, as the two for link_epm do; name tells them apart in a failure message.
struct Case {
  const char* name;
  const char* table;
  const char* owner;  // the owner's column in the table (and the record, where it carries it)
  const char* rows;   // the table's rows: owner 1 has two, owner 2 one
  std::vector<std::pair<const char*, Value>> values;  // record properties the caller sets
  // Kept apart from the property name because the two can differ: the cEMIREFset cases set the
  // property ref_sit and look for it in the column epm or oepm. Only the first entry of values is
  // looked up in the table, so values must not be empty, and that first value must differ from
  // what owner 2's seeded rows hold in this column, or the final count would be 2.
  const char* column;  // the table column the first value lands in
  Run run;
};

// Passed to Init for the keys a case leaves open, while the owner's position gets 1. That position
// isn't always the first: cCMR_GRP_LNKset takes the group second and cGRPset the notice third.
// Being at namespace scope it needs no capture in the lambdas, and it is initialised before the
// test body first calls Cases.
const Value kNull = Value::Null();

// To add a case, seed owner 1 with rows that must stay and choose a first value that owner 2
// doesn't have yet. For cASSGNset, owner 2 is seeded with 11700 and the new row gets 11800. Tables
// seeded with one row for owner 1 and none for owner 2, such as e_stn and geo, have the added row
// as owner 2's first. Fractional single-precision values are ones a float holds exactly, such as
// 2.5, since the check compares with equality.
std::vector<Case> Cases() {
  return {
      // ---- rows of a group ---------------------------------------------------
      {"cASSGNset", "assgn", "grp_id",
       "INSERT INTO assgn (grp_id, seq_no, freq_mhz) VALUES (1, 1, 10700), (1, 2, 10800), (2, 1, 11700)",
       {{"freq_mhz", Value(11800.0)}}, "freq_mhz",
       Adding<cASSGNset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cCarrier_frset", "carrier_fr", "grp_id",
       "INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no, freq_carr) VALUES (1, 1, 1, 100), (1, 1, 2, 200), (2, 1, 1, 300)",
       {{"freq_carr", Value(400.0)}}, "freq_carr",
       Adding<cCarrier_frset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2, 1); })},
      {"cCMR_GRP_LNKset", "cmr_grp_lnk", "grp_id",
       "INSERT INTO cmr_grp_lnk (ntc_id, grp_id, seq_cmr) VALUES (1, 1, 1), (1, 1, 2), (2, 2, 1)",
       {{"seq_cmr", Value(7)}}, "seq_cmr",
       Adding<cCMR_GRP_LNKset>([](auto& s) { s.Init(kNull, Value(1), kNull); }, [](auto& s) { s.AddNew(2, 2, 2); })},
      {"cDiag_Grpset", "diag_grp", "grp_id",
       "INSERT INTO diag_grp (grp_id, diag_type, diag_no) VALUES (1, 'T', 1), (1, 'T', 2), (2, 'T', 1)",
       {{"diag_no", Value(int16_t{9})}}, "diag_no",
       Adding<cDiag_Grpset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2, "T", 2); })},
      {"cDiag_Mod_charset", "diag_mod_char", "grp_id",
       "INSERT INTO diag_mod_char (grp_id, seq_emiss, diag_type, diag_no) VALUES (1, 1, 'T', 1), (1, 1, 'T', 2),"
       " (2, 1, 'T', 1)",
       {{"diag_no", Value(int16_t{9})}}, "diag_no",
       Adding<cDiag_Mod_charset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull); },
                                 [](auto& s) { s.AddNew(2, 1, "T", 2); })},
      {"cDiag_e_as_stnset", "diag_e_as_stn", "grp_id",
       "INSERT INTO diag_e_as_stn (grp_id, seq_e_as, diag_type, diag_no) VALUES (1, 1, 'T', 1), (1, 1, 'T', 2),"
       " (2, 1, 'T', 1)",
       {{"diag_no", Value(int16_t{9})}}, "diag_no",
       Adding<cDiag_e_as_stnset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull); },
                                 [](auto& s) { s.AddNew(2, 1, "T"); })},
      {"cEMIREFset.AddNewLink", "link_epm", "grp_id",
       "INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (1, 1, 1, 1, 1), (1, 1, 2, 1, 1),"
       " (2, 1, 1, 1, 1)",
       {{"ref_sit", Value(2.5f)}}, "epm",
       Adding<cEMIREFset>([](auto& s) { s.InitLinkEPM(1); }, [](auto& s) { s.AddNewLink(2); },
                          [](auto& s) { s.SaveLinkEPM(); })},
      {"cEMIREFset.AddNewLink_new", "link_epm", "grp_id",
       "INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (1, 1, 1, 1, 1), (1, 1, 2, 1, 1),"
       " (2, 1, 1, 1, 1)",
       {{"ref_sit", Value(2.5f)}}, "epm",
       Adding<cEMIREFset>([](auto& s) { s.InitLinkEPM(1); },
                          [](auto& s) { s.AddNewLink_new(2, Value(1), Value(2), Value(1)); },
                          [](auto& s) { s.SaveLinkEPM(); })},
      {"cEMIREFset.AddnewOVRL", "ovrl_epm", "grp_id",
       "INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_asn_dn, oepm) VALUES (1, 5, 1, 1), (1, 5, 2, 1), (2, 5, 1, 1)",
       {{"ref_sit", Value(2.5f)}}, "oepm",
       Adding<cEMIREFset>([](auto& s) { s.InitOVRLEPM(1); }, [](auto& s) { s.AddnewOVRL(2); },
                          [](auto& s) { s.SaveOVRLEPM(); })},
      {"cEMISSset", "emiss", "grp_id",
       "INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (1, 1, '1M00G7W'), (1, 2, '2M00G7W'), (2, 1, '3M00G7W')",
       {{"design_emi", Value("36M0G7W")}}, "design_emi",
       Adding<cEMISSset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cE_AS_STNset", "e_as_stn", "grp_id",
       "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type) VALUES (1, 1, 'A', 'T'), (1, 2, 'B', 'T'),"
       " (2, 1, 'C', 'T')",
       {{"stn_name", Value("NEW")}}, "stn_name",
       Adding<cE_AS_STNset>(
           [](auto& s) {
             // Given before Init, so the type is already in place when the set opens. It matches
             // the 'T' on the seeded rows, so owner 1's two stations are not at odds with it.
             s.stn_type(Value("T"));
             s.Init(Value(1), kNull);
           },
           [](auto& s) { s.AddNew(2); })},
      {"cE_SRVCLSset", "e_srvcls", "grp_id",
       "INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls) VALUES (1, 1, 1, 'EC'), (1, 1, 2, 'EC'), (2, 1, 1, 'EC')",
       {{"stn_cls", Value("TC")}}, "stn_cls",
       Adding<cE_SRVCLSset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2, 1); })},
      {"cFDG_REFset", "fdg_ref", "grp_id",
       "INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (1, 1, 'G'), (1, 2, 'G'), (2, 1, 'G')",
       {{"d_type", Value("R")}}, "d_type",
       Adding<cFDG_REFset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cFREQset", "freq", "grp_id",
       "INSERT INTO freq (grp_id, seq_no, ntc_id, freq_mhz) VALUES (1, 1, 1, 10700), (1, 2, 1, 10800), (2, 1, 2, 11700)",
       {{"freq_mhz", Value(11800.0)}}, "freq_mhz",
       Adding<cFREQset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cGPUBset", "gpub", "grp_id",
       "INSERT INTO gpub (grp_id, seq_no, pub_ref) VALUES (1, 1, 'P1'), (1, 2, 'P2'), (2, 1, 'P3')",
       {{"pub_ref", Value("NEW")}}, "pub_ref",
       Adding<cGPUBset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cGRP_LNKset", "grp_lnk", "grp_id",
       "INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntf_rsn) VALUES (1, 7, 'C'), (1, 8, 'C'), (2, 7, 'C')",
       {{"ntf_rsn", Value("N")}}, "ntf_rsn",
       Adding<cGRP_LNKset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2, 9); })},
      {"cMASK_LNK1set", "mask_lnk1", "grp_id",
       "INSERT INTO mask_lnk1 (grp_id, seq_no, ntc_id, mask_id, orb_id) VALUES (1, 1, 1, 7, 0), (1, 2, 1, 7, 0),"
       " (2, 1, 2, 7, 0)",
       {{"orb_id", Value(int16_t{3})}}, "orb_id",
       Adding<cMASK_LNK1set>(
           [](auto& s) {
             // Here the set is opened first and the other properties follow, so they are given to
             // a set already open on group 1. The values 2, 7 and 0 are those of group 2's seeded
             // link, not of the group the set was opened on.
             s.Init(Value(1), kNull);
             s.ntc_id(Value(2));
             s.mask_id(Value(7));
             // Differs from the 3 the case later sets on the record. Group 2's seeded link also
             // has 0, so the final lookup for 3 can match the added row alone.
             s.orb_id(Value(0));
           },
           [](auto& s) { s.AddNew(2); })},
      // Opened on the group's links to another mask than its rows carry.
      {"cMASK_LNK1set.AnotherMask", "mask_lnk1", "grp_id",
       "INSERT INTO mask_lnk1 (grp_id, seq_no, ntc_id, mask_id, orb_id) VALUES (1, 1, 1, 8, 0), (1, 2, 1, 8, 0),"
       " (2, 1, 2, 7, 0)",
       {{"orb_id", Value(int16_t{3})}}, "orb_id",
       Adding<cMASK_LNK1set>(
           [](auto& s) {
             // Comes before Init, unlike in the case above, so that the set opens with mask 7
             // while both links of group 1 carry mask 8. Moving it below Init would turn this into
             // the previous case with other seed rows. The later comparison selects by grp_id
             // alone, so the links with mask 8 are still checked for changes.
             s.mask_id(Value(7));
             s.Init(Value(1), kNull);
             s.ntc_id(Value(2));
             s.orb_id(Value(0));
           },
           [](auto& s) { s.AddNew(2); })},
      {"cMASK_LNK2set", "mask_lnk2", "grp_id",
       "INSERT INTO mask_lnk2 (grp_id, seq_e_as, seq_no, ntc_id, mask_id) VALUES (1, 1, 1, 1, 7), (1, 1, 2, 1, 7),"
       " (2, 1, 1, 2, 7)",
       {{"mask_id", Value(8)}}, "mask_id",
       Adding<cMASK_LNK2set>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2, 1); })},
      {"cMOD_CHARset", "mod_char", "grp_id",
       "INSERT INTO mod_char (grp_id, seq_emiss, freq_dev) VALUES (1, 1, 1), (1, 2, 1), (2, 1, 1)",
       {{"freq_dev", Value(5.0)}}, "freq_dev",
       Adding<cMOD_CHARset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2, 2); })},
      {"cPROVNset.AddNew", "provn", "grp_id",
       "INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1, 1, '9.7', 'O'), (1, 2, '9.7', 'O'),"
       " (2, 1, '9.7', 'O')",
       {{"coord_prov", Value("9.21")}}, "coord_prov",
       Adding<cPROVNset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cPROVNset.AddNewProvn", "provn", "grp_id",
       "INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1, 1, '9.7', 'O'), (1, 2, '9.7', 'O'),"
       " (2, 1, '9.7', 'O')",
       {{"adm", Value("G")}}, "adm",
       Adding<cPROVNset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull); },
                         [](auto& s) { s.AddNewProvn(2, "9.7", "O"); })},
      {"cSRV_AREAset", "srv_area", "grp_id", "INSERT INTO srv_area (grp_id, ctry) VALUES (1, 'F'), (1, 'D'), (2, 'I')",
       {{"ctry", Value("USA")}}, "ctry",
       Adding<cSRV_AREAset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cSRV_CLSset", "srv_cls", "grp_id",
       "INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (1, 1, 'EC'), (1, 2, 'EC'), (2, 1, 'EC')",
       {{"stn_cls", Value("TC")}}, "stn_cls",
       Adding<cSRV_CLSset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cS_AS_STNset", "s_as_stn", "grp_id",
       "INSERT INTO s_as_stn (grp_id, sat_name, beam_name) VALUES (1, 'S1', 'B1'), (1, 'S2', 'B2'), (2, 'S3', 'B3')",
       {{"sat_name", Value("NEW")}, {"beam_name", Value("NB")}}, "sat_name",
       Adding<cS_AS_STNset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2); })},

      // ---- rows of a notice --------------------------------------------------
      {"cADM_ASSOCset", "adm_assoc", "ntc_id", "INSERT INTO adm_assoc (ntc_id, adm) VALUES (1, 'F'), (1, 'D'), (2, 'I')",
       {{"adm", Value("K")}}, "adm",
       Adding<cADM_ASSOCset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2, "G"); })},
      {"cATTCHset", "attch", "ntc_id",
       "INSERT INTO attch (ntc_id, attch_no, file_name) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"attch_no", Value(int16_t{5})}}, "attch_no",
       Adding<cATTCHset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cCMR_SYSTset", "cmr_syst", "ntc_id",
       "INSERT INTO cmr_syst (ntc_id, seq_no, ntwk_name) VALUES (1, 1, 'A'), (1, 2, 'B'), (2, 1, 'C')",
       {{"ntwk_name", Value("NEW")}}, "ntwk_name",
       Adding<cCMR_SYSTset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cC_PFDset", "c_pfd", "ntc_id", "INSERT INTO c_pfd (ntc_id, seq_no, pfd) VALUES (1, 1, -140), (1, 2, -141), (2, 1, -142)",
       {{"pfd", Value(-150.0)}}, "pfd",
       Adding<cC_PFDset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cE_ANT_ELEVset", "e_ant_elev", "ntc_id",
       "INSERT INTO e_ant_elev (ntc_id, azm, elev_ang) VALUES (1, 0, 5), (1, 90, 6), (2, 0, 7)",
       {{"azm", Value(180.0)}}, "azm",
       Adding<cE_ANT_ELEVset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cE_ANTset", "e_ant", "ntc_id",
       "INSERT INTO e_ant (ntc_id, emi_rcp, beam_name) VALUES (1, 'E', 'A1'), (1, 'R', 'A2'), (2, 'E', 'B1')",
       {{"beam_name", Value("NEW")}, {"emi_rcp", Value("E")}}, "beam_name",
       Adding<cE_ANTset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cE_STNset", "e_stn", "ntc_id", "INSERT INTO e_stn (ntc_id, stn_name) VALUES (1, 'A')",
       {{"stn_name", Value("NEW")}}, "stn_name",
       Adding<cE_STNset>([](auto& s) { s.Init(Value(1)); }, [](auto& s) { s.AddNew(2); })},
      {"cGEOset", "geo", "ntc_id", "INSERT INTO geo (ntc_id, sat_name) VALUES (1, 'A')", {{"sat_name", Value("NEW")}},
       "sat_name", Adding<cGEOset>([](auto& s) { s.Init(Value(1)); }, [](auto& s) { s.AddNew(2); })},
      {"cNON_GEOset", "non_geo", "ntc_id", "INSERT INTO non_geo (ntc_id, sat_name) VALUES (1, 'A')",
       {{"sat_name", Value("NEW")}}, "sat_name",
       Adding<cNON_GEOset>([](auto& s) { s.Init(Value(1)); }, [](auto& s) { s.AddNew(2); })},
      {"cHISTORYset.AddNew", "history", "ntc_id",
       "INSERT INTO history (ntc_id, seq_no, hist_text) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"hist_text", Value("NEW")}}, "hist_text",
       Adding<cHISTORYset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cHISTORYset.AddNew_hist_del", "hist_del", "ntc_id",
       "INSERT INTO hist_del (ntc_id, seq_no, hist_text) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"hist_text", Value("NEW")}}, "hist_text",
       Adding<cHISTORYset>([](auto& s) { s.Init_hist_del(Value(1), kNull); }, [](auto& s) { s.AddNew_hist_del(2); })},
      {"cHOR_ELEVset", "hor_elev", "ntc_id",
       "INSERT INTO hor_elev (ntc_id, azm, elev_ang) VALUES (1, 0, 5), (1, 90, 6), (2, 0, 7)", {{"azm", Value(180.0)}},
       "azm", Adding<cHOR_ELEVset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cNGMAset", "ngma", "ntc_id", "INSERT INTO ngma (ntc_id, ngma_id) VALUES (1, 1), (1, 2), (2, 1)",
       {{"ngma_id", Value(int16_t{5})}}, "ngma_id",
       Adding<cNGMAset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cNOTICEset", "notice", "ntc_id", "DELETE FROM notice WHERE ntc_id = 2", {{"adm", Value("F")}}, "adm",
       Adding<cNOTICEset>([](auto& s) { s.Init(Value(1)); }, [](auto& s) { s.AddNew(Value(2)); })},
      {"cNTC_LNKset", "ntc_lnk", "ntc_id",
       "INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, ntf_rsn) VALUES (1, 7, 'C'), (1, 8, 'C'), (2, 7, 'C')",
       {{"ntf_rsn", Value("N")}}, "ntf_rsn",
       Adding<cNTC_LNKset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2, 9); })},
      {"cNTC_MEMOset", "ntc_memo", "ntc_id", "INSERT INTO ntc_memo (ntc_id, adm_remark) VALUES (1, 'a'), (2, 'b')",
       {{"adm_remark", Value("NEW")}}, "adm_remark",
       Adding<cNTC_MEMOset>([](auto& s) { s.Init(Value(1)); }, [](auto& s) { s.AddNew(2); })},
      {"cORBIT_LNKset", "orbit_lnk", "ntc_id",
       "INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (1, 'E', 'B1', 1, 1),"
       " (1, 'E', 'B1', 1, 2), (2, 'E', 'B2', 1, 1)",
       {{"orb_sat_id", Value(int16_t{4})}}, "orb_sat_id",
       Adding<cORBIT_LNKset>([](auto& s) { s.Init(Value(1), "", "", kNull, kNull); },
                             [](auto& s) { s.AddNew(2, "E", "B9", 1, 1); })},
      {"cORBITset", "orbit", "ntc_id", "INSERT INTO orbit (ntc_id, orb_id) VALUES (1, 1), (1, 2), (2, 1)",
       {{"orb_id", Value(int16_t{5})}}, "orb_id",
       Adding<cORBITset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cPHASEset", "phase", "ntc_id",
       "INSERT INTO phase (ntc_id, orb_id, orb_sat_id) VALUES (1, 1, 1), (1, 1, 2), (2, 1, 1)",
       {{"orb_sat_id", Value(int16_t{5})}}, "orb_sat_id",
       Adding<cPHASEset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2, 1); })},
      {"cPL_STRAPset", "pl_strap", "ntc_id",
       "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (1, 1, 0), (1, 2, 0), (2, 3, 0)",
       {{"grp_id_up", Value(77)}}, "grp_id_up",
       Adding<cPL_STRAPset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cPUB_SSNset", "pub_ssn", "ntc_id",
       "INSERT INTO pub_ssn (ntc_id, seq_no, ssn_ref) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"ssn_ref", Value("NEW")}}, "ssn_ref",
       Adding<cPUB_SSNset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cSAT_OPERset", "sat_oper", "ntc_id",
       "INSERT INTO sat_oper (ntc_id, lat_fr, lat_to) VALUES (1, -10, 10), (1, 10, 20), (2, -5, 5)",
       {{"nbr_op_sat", Value(3)}, {"lat_fr", Value(1)}, {"lat_to", Value(2)}}, "nbr_op_sat",
       Adding<cSAT_OPERset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cSTRAPset", "strap", "ntc_id", "INSERT INTO strap (ntc_id, strp_id) VALUES (1, 1), (1, 2), (2, 1)",
       {{"strp_id", Value(int16_t{5})}}, "strp_id",
       Adding<cSTRAPset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cS_BEAMset", "s_beam", "ntc_id",
       "INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (1, 'E', 'A1'), (1, 'R', 'A2'), (2, 'E', 'B2')",
       {{"beam_name", Value("NEW")}, {"emi_rcp", Value("E")}}, "beam_name",
       Adding<cS_BEAMset>([](auto& s) { s.Init(Value(1), kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cTR_AFF_NTWset", "tr_aff_ntw", "ntc_id",
       "INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov, agree_st) VALUES (1, 7, '9.7', 'O'),"
       " (1, 8, '9.7', 'O'), (2, 7, '9.7', 'O')",
       {{"coord_prov", Value("9.21")}}, "coord_prov",
       Adding<cTR_AFF_NTWset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cTR_PROVNset.AddNew", "tr_provn", "ntc_id",
       "INSERT INTO tr_provn (ntc_id, seq_no, coord_prov, agree_st, wic_no) VALUES (1, 1, '9.7', 'O', 1),"
       " (1, 2, '9.7', 'O', 1), (2, 1, '9.7', 'O', 1)",
       {{"adm", Value("G")}}, "adm",
       Adding<cTR_PROVNset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull, kNull); },
                            [](auto& s) { s.AddNew(2); })},
      {"cTR_PROVNset.AddNewProvn", "tr_provn", "ntc_id",
       "INSERT INTO tr_provn (ntc_id, seq_no, coord_prov, agree_st, wic_no) VALUES (1, 1, '9.7', 'O', 1),"
       " (1, 2, '9.7', 'O', 1), (2, 1, '9.7', 'O', 1)",
       {{"adm", Value("G")}}, "adm",
       Adding<cTR_PROVNset>([](auto& s) { s.Init(Value(1), kNull, kNull, kNull, kNull); },
                            [](auto& s) { s.AddNewProvn(2, 1, "9.7", "O"); })},
      {"cGRPset", "grp", "ntc_id", "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (3, 1, 'A1', 'E')",
       {{"prov", Value("9.6")}}, "prov",
       Adding<cGRPset>([](auto& s) { s.Init(kNull, kNull, Value(1), kNull); },
                       [](auto& s) { s.AddNew("B1", "E", 2); })},

      // ---- masks and network systems ----------------------------------------------
      {"cMASK_EIRPset", "mask_eirp", "mask_id",
       "INSERT INTO mask_eirp (mask_id, theta, eirp) VALUES (1, 0, 50), (1, 1, 49), (2, 0, 40)",
       {{"theta", Value(5.0f)}, {"eirp", Value(30.0f)}}, "theta",
       Adding<cMASK_EIRPset>(
           [](auto& s) {
             // Given before Init, as in the other two mask cases, so it is in place when the set
             // opens. The checks read the table through the fixture's cn_, so what the set saves
             // has to reach the same database.
             s.MaskCN(Tamblin().gCn);
             s.Init(Value(1), kNull);
           },
           [](auto& s) { s.AddNew(2); })},
      {"cMASK_PFDset", "mask_pfd", "mask_id",
       "INSERT INTO mask_pfd (mask_id, lat_dec, theta, pfd) VALUES (1, 0, 0, -150), (1, 0, 1, -149), (2, 0, 0, -140)",
       {{"theta", Value(5.0f)}, {"lat_dec", Value(0.0f)}}, "theta",
       Adding<cMASK_PFDset>(
           [](auto& s) {
             s.MaskCN(Tamblin().gCn);
             s.Init(Value(1), kNull, kNull);
           },
           [](auto& s) { s.AddNew(2); })},
      {"cMASK_INFOset", "mask_info", "mask_id", "INSERT INTO mask_info (mask_id, mask_type) VALUES (1, 'PFD')",
       {{"f_mask", Value("B")}}, "f_mask",
       Adding<cMASK_INFOset>(
           [](auto& s) {
             s.MaskCN(Tamblin().gCn);
             s.Init(Value(1));
           },
           [](auto& s) {
             // A named variable gives AddNew an lvalue for the id, which a non-const reference
             // parameter would need; the other two arguments are temporaries. Mask 2 has no seeded
             // row here, so the expected number of rows goes from 0 to 1.
             Value id(2);
             s.AddNew(id, Value(10700.0), Value(11700.0));
           })},
      {"cMANUFACTset", "manufact", "rs49ntc_id",
       "INSERT INTO manufact (rs49ntc_id, seq_no, mfct_name) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"mfct_name", Value("NEW")}}, "mfct_name",
       Adding<cMANUFACTset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
      {"cPROVIDERset", "provider", "rs49ntc_id",
       "INSERT INTO provider (rs49ntc_id, seq_no, lsp_name) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')",
       {{"lsp_name", Value("NEW")}}, "lsp_name",
       Adding<cPROVIDERset>([](auto& s) { s.Init(Value(1), kNull); }, [](auto& s) { s.AddNew(2); })},
  };
}

// Adds the two owners and a row dump to the notice database fixture. The test parameter is the
// database backend, not the case: the body loops over the cases itself, and they share one
// database within a test.
class AddForAnotherOwnerTest : public NoticeDatabaseTest {
 protected:
  // Notices 1 and 2, each with a beam and a group of the same number.
  void Owners() {
    // Notice numbers and group numbers coincide on purpose: 1 and 2 then serve as owner whether a
    // case's column is ntc_id or grp_id. The tables notice, s_beam and grp are also tested by
    // cases of their own, so these rows count among the seed rows there.
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (1, 'G'), (2, 'G')");
    Exec("INSERT INTO com_el (ntc_id, ntc_type) VALUES (1, 'G'), (2, 'G')");
    Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (1, 'E', 'B1'), (2, 'E', 'B1')");
    // For cGRPset these are part of the data under test: with the case's own group 3, notice 1 has
    // groups 1 and 3 and notice 2 has group 2.
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (1, 1, 'B1', 'E'), (2, 2, 'B1', 'E')");
  }
  // Reads whole rows, so comparing two dumps shows a change in any column and not only in the
  // number of rows. Table and column names can't be bound as parameters and are joined into the
  // text; the owner's number is bound.
  std::vector<std::string> RowsOf(const Case& c, int32_t owner) {
    return DumpRows(*cn_, std::string("SELECT * FROM ") + c.table + " WHERE " + c.owner + " = ?", {Value(owner)});
  }
};

// Each case twice: opened on an owner with rows, and on an owner without any
// (an empty selection).
TEST_P(AddForAnotherOwnerTest, TheNewRowIsTheOtherOwnersAndTheOpenedRowsStay) {
  // Built once and used for both passes. That works because a Case holds no open set: each run
  // makes its own.
  const std::vector<Case> cases = Cases();
  for (const bool empty_owner : {false, true}) {
    for (const Case& c : cases) {
      // The expectations below are shared by all cases, so without this a failure would not tell
      // which record set or which pass it came from.
      SCOPED_TRACE(std::string(c.name) + (empty_owner ? " on an owner without rows" : ""));
      // What an earlier case left, in its table or through its Save elsewhere.
      for (const char* t : {"notice", "s_beam", "grp", "srv_cls", "freq", "com_el"}) {
        // Has to happen before Owners, which inserts the same numbers again for each case. com_el
        // is no case's own table, so the loop below would not empty it.
        Exec(std::string("DELETE FROM ") + t);
      }
      // Empties the tables of all cases, not just this one, so that no case depends on which ran
      // before it. A table named by two cases is simply emptied twice.
      for (const Case& other : cases) Exec(std::string("DELETE FROM ") + other.table);
      Owners();
      // Runs after Owners because it may build on those rows. For cNOTICEset it is a DELETE that
      // takes notice 2 away again, so that AddNew(2) has a notice to add; notice 1 stays as the
      // opened one.
      Exec(c.rows);
      // Clears owner 1 in the case's own table, including rows that came from Owners: for cGRPset
      // both groups of notice 1 go. Owner 2's rows stay, so the set opens on nothing while the
      // table may still hold rows.
      if (empty_owner) Exec(std::string("DELETE FROM ") + c.table + " WHERE " + c.owner + " = 1");
      // Taken after all seeding and before the run. In the second pass it is empty, and the
      // comparison below then demands that no row appears for owner 1.
      const std::vector<std::string> opened_before = RowsOf(c, 1);
      // Counted instead of fixed, since the seed differs: assgn has one row for owner 2, s_beam
      // has two (B1 from Owners and B2 from the case), geo has none.
      const size_t added_before = RowsOf(c, 2).size();
      // Turns an error raised while opening, adding, filling or saving into a value, so that it is
      // reported under this case's name and the remaining cases still run.
      const auto failure = Caught([&] {
        c.run([&](Record& rec) {
          // Where the record carries the owner (some leave it to the row).
          const int at = rec.ColumnIndex(c.owner);
          // The order of the conditions matters: a negative index means the record has no such
          // column and must not reach the cast to size_t. Columns marked kNoLoad and values still
          // empty are passed over too; for those records the owner is checked only through the
          // saved row.
          if (at >= 0 && (rec.Columns()[static_cast<size_t>(at)].flags & col::kNoLoad) == 0 &&
              !rec.At(static_cast<size_t>(at)).IsEmpty()) {
            // Converted with CLng so that the comparison with 2 doesn't depend on the integer type
            // the column is held in. A 1 here would mean the set is still standing on a row of the
            // opened owner, and the values set next would go into that row.
            EXPECT_EQ(basic::CLng(rec.At(static_cast<size_t>(at))), 2) << "the record stands on the new row";
          }
          // Sets by property name, in the order listed. The key parts some tables need, such as
          // lat_fr and lat_to for cSAT_OPERset, follow the first value, which is the one looked up
          // afterwards.
          for (const auto& [property, value] : c.values) rec.Let(property, value);
        });
      });
      // The message is evaluated only when the expectation fails, that is when failure holds an
      // error, so reading through it here is valid.
      EXPECT_FALSE(failure.has_value()) << failure->Description() << " (" << failure->Source() << ")";
      // Catches a Save that wrote into one of the opened rows, removed one, or gave the new row to
      // owner 1.
      EXPECT_EQ(RowsOf(c, 1), opened_before);
      // Exactly one more: a new row that was never written leaves the count unchanged, and so does
      // a Save that overwrote owner 2's existing row. The count alone says nothing about the row's
      // content.
      EXPECT_EQ(RowsOf(c, 2).size(), added_before + 1);
      // Ties the value to the new row. In cASSGNset, group 2 ends with 11700 and 11800, and
      // looking for 11800 finds one. A row inserted without the caller's value would give 0, and a
      // value also written over the seeded row would give 2.
      EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + c.table + " WHERE " + c.owner + " = 2 AND " + c.column +
                          " = ?",
                      {c.values.front().second}),
                1);
    }
  }
}

// Runs the whole test, with all cases in both passes, once for each backend that AllBackends
// supplies.
INSTANTIATE_TEST_SUITE_P(Backends, AddForAnotherOwnerTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

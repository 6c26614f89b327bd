/*
 * Fills the frequency, gain, bandwidth and area lists of the thread's ReferenceStore, one loader
 * per list. Each loader only describes its list to LoadReferenceTable: a name for errors, the
 * table tag, the member that holds the count, a count query, a row query and a callback that
 * copies row i into element i of the list's arrays. The getter chosen per column decides what a
 * Null does: Double, Single and Long raise, while TextOr puts a blank in its place.
 */
#include "FrequencyListLoader.h"

#include "LoaderRowReader.h"
#include "ReferenceStore.h"
#include "ReferenceTableLoader.h"

namespace nimbrel {
namespace {

using Table = ReferenceStore::Table;
using Rows = LoaderRowReader;

// Shared by the count and the row query so that both see the same joined set: a range with three
// station classes counts as 3 and returns 3 rows, and a range with none appears in neither. The
// leading blank matters, since the text is appended straight to a select list.
constexpr char k911AFrom[] =
    " FROM rf_cr_freq_rnge_482 INNER JOIN rf_cr_rnge_cls_482"
    " ON rf_cr_freq_rnge_482.rnge_id = rf_cr_rnge_cls_482.rnge_id"
    " WHERE rf_cr_freq_rnge_482.provn = '9.11A'";

// Built on the first call and kept until the program ends, so the reference returned stays good
// for every later load.
const std::string& Count911A() {
  static const std::string sql = std::string("SELECT count(*) AS n").append(k911AFrom);
  return sql;
}

// The order stops at the two band edges, so the classes of one range may come in any order among
// themselves.
const std::string& Rows911A() {
  static const std::string sql =
      std::string("SELECT rf_cr_freq_rnge_482.freq_fr, rf_cr_freq_rnge_482.freq_to, rf_cr_rnge_cls_482.cls_stn,"
                  " rf_cr_rnge_cls_482.emi_rcp")
          .append(k911AFrom)
          .append(" ORDER BY rf_cr_freq_rnge_482.freq_fr, rf_cr_freq_rnge_482.freq_to");
  return sql;
}

}  // namespace

void GetRfTableStnClsX(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  // The tag, the count member, the table name and the arrays in the callback must all name the
  // same list. Nothing here checks that they do, so a loader copied for a new list needs each of
  // them changed.
  LoadReferenceTable(
      reference_db, "GetRfTableStnClsX", Table::RfStnClsX, &ReferenceStore::RfStnClsXCount,
      "SELECT count(*) AS n FROM rf_stnclsx",
      "SELECT e_stn_cls, s_stn_cls, freq_fr, freq_to FROM rf_stnclsx ORDER BY e_stn_cls", "rf_stnclsx",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfStnClsX.e_stn_cls[i] = rows.TextOr(0, " ");
        s.RfStnClsX.s_stn_cls[i] = rows.TextOr(1, " ");
        // A Null edge keeps the 0 the element was made with.
        if (!rows.IsNull(2)) s.RfStnClsX.freq_fr[i] = rows.Double(2);
        if (!rows.IsNull(3)) s.RfStnClsX.freq_to[i] = rows.Double(3);
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTableGain(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableGain", Table::RfGain, &ReferenceStore::RfGainCount, "SELECT count(*) AS n FROM rf_gain",
      "SELECT freq_lo_fr, freq_lo_to, gain_min, freq_hi_fr, freq_hi_to, gain_max, gain_type FROM rf_gain"
      " ORDER BY seq_no",
      "rf_gain",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfGain.freq_lo_fr[i] = rows.Double(0);
        s.RfGain.freq_lo_to[i] = rows.Double(1);
        // Gains are kept as float but band edges as double. A limit such as 34.7 has no exact
        // binary form, so its float differs slightly from the double 34.7, which matters when a
        // value lies right on the limit.
        s.RfGain.gain_min[i] = rows.Single(2);
        s.RfGain.freq_hi_fr[i] = rows.Double(3);
        s.RfGain.freq_hi_to[i] = rows.Double(4);
        s.RfGain.gain_max[i] = rows.Single(5);
        s.RfGain.gain_type[i] = rows.TextOr(6, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTableFreqBiD(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableFreqBiD", Table::RfFreqBid, &ReferenceStore::RfFreqBidCount,
      "SELECT count(*) AS n FROM rf_freqbid", "SELECT freq_fr, freq_to FROM rf_freqbid ORDER BY freq_fr",
      "rf_freqbid",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        // Both edges are required: one Null in either column fails the load of the list, not just
        // its row.
        s.RfFreqBid.freq_fr[i] = rows.Double(0);
        s.RfFreqBid.freq_to[i] = rows.Double(1);
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTableBdwdth(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableBdwdth", Table::RfBdwdth, &ReferenceStore::RfBdwdthCount,
      "SELECT count(*) AS n FROM rf_bdwdth", "SELECT freq_hi, bdwdth_max FROM rf_bdwdth ORDER BY freq_hi",
      "rf_bdwdth",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        // The ascending order carries the meaning of the list: with rows for 100 and 200, a group
        // whose highest frequency is 150 passes over the first and takes the limit of the second.
        s.RfBdwdth.freq_hi[i] = rows.Double(0);
        s.RfBdwdth.bdwdth_max[i] = rows.Long(1);
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTableCtryArea(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableCtryArea", Table::RfCtryArea, &ReferenceStore::RfCtryAreaCount,
      "SELECT count(*) AS n FROM rf_ctry_area", "SELECT ctry, adm FROM rf_ctry_area ORDER BY ctry", "rf_ctry_area",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        // The database sorts the Null itself, before it becomes " " here, so such a row stands
        // where the engine places Nulls and not necessarily where a blank would sort.
        s.RfCtryArea.ctry[i] = rows.TextOr(0, " ");
        s.RfCtryArea.adm[i] = rows.TextOr(1, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTableNgfss(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableNgfss", Table::RfNgfss, &ReferenceStore::RfNgfssCount,
      "SELECT count(*) AS n FROM rf_ngfss", "SELECT freq_fr, freq_to, emi_rcp FROM rf_ngfss", "rf_ngfss",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        // Read as text, so unlike the numeric lists a Null edge does not fail the load. A reader
        // has to turn the edges into numbers, and cope with " ", before comparing them.
        s.RfNgfss.freq_fr[i] = rows.TextOr(0, " ");
        s.RfNgfss.freq_to[i] = rows.TextOr(1, " ");
        s.RfNgfss.emi_rcp[i] = rows.TextOr(2, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetRfTable911A(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& ErrFlag) {
  // Errors name the first table of the join for every column, because the reader builds its source
  // from this one name: a Null upper edge is reported as rf_cr_freq_rnge_482.freq_to.
  LoadReferenceTable(
      reference_db, "GetRfTable911A", Table::RfFreq911A, &ReferenceStore::RfFreq911ACount, Count911A(), Rows911A(),
      "rf_cr_freq_rnge_482",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfFreq911A.freq_fr[i] = rows.Double(0);
        s.RfFreq911A.freq_to[i] = rows.Double(1);
        s.RfFreq911A.cls_stn[i] = rows.TextOr(2, " ");
        s.RfFreq911A.emi_rcp[i] = rows.TextOr(3, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

}  // namespace nimbrel

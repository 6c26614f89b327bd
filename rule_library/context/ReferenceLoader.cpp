/*
 * Fills the thread-wide reference lists returned by Refs() from the rf_ tables. Most loaders only
 * describe their table to LoadReferenceTable: its store id and count member, a count query, a row
 * query and a function that copies row i into slot i of the store's arrays. GetRfTableCharact runs
 * the steps itself, because one table feeds several lists there, one for each field code. In each
 * loader the count query and the row query must select the same rows, as the count gives the size
 * of the arrays. Failures reach the caller through the error triple and ErrFlag.
 */
#include "ReferenceLoader.h"

#include "LoaderRowReader.h"
#include "ReferenceStore.h"
#include "ReferenceTableLoader.h"

namespace nimbrel {
namespace {

using Table = ReferenceStore::Table;
using Rows = LoaderRowReader;

// Both queries carry the same filter and must be changed together: the count becomes the reader's
// capacity, and a row beyond it raises 9.
constexpr char kCharactCount[] = "SELECT count(*) AS n FROM rf_charact WHERE field_code = ? AND lang = 'E'";
constexpr char kCharactRows[] =
    "SELECT option_no FROM rf_charact WHERE field_code = ? AND lang = 'E' ORDER BY option_no";

}  // namespace

// Both queries take only rows whose d_to is Null. A Null adm raises 94 instead of being replaced,
// and without an ORDER BY the slot a row lands in is up to the engine.
void GetRfTableAdm(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                   std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableAdm", Table::RfAdm, &ReferenceStore::RfAdmCount,
      "SELECT count(*) AS n FROM rf_adm WHERE d_to IS NULL", "SELECT adm FROM rf_adm WHERE d_to IS NULL", "rf_adm",
      [](ReferenceStore& s, Rows& rows, size_t i) { s.RfAdm.adm[i] = rows.Text(0); }, ErrNbr, ErrSrc, ErrDscr,
      ErrFlag);
}

// Same d_to filter as for the administrations, but a Null ctry or adm is stored as " " and the row
// is kept. Slot i of both arrays comes from the same row, so they must be read with one index.
void GetRfTableCty(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                   std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableCty", Table::RfCtry, &ReferenceStore::RfCtryCount,
      "SELECT count(*) AS n FROM rf_ctry WHERE d_to IS NULL", "SELECT ctry, adm FROM rf_ctry WHERE d_to IS NULL",
      "rf_ctry",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfCtry.ctry[i] = rows.TextOr(0, " ");
        s.RfCtry.adm[i] = rows.TextOr(1, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// Sorted by org_sym and then adm, so the rows of one symbol stand next to each other. Repeated
// pairs are kept, since neither query removes duplicates.
void GetRfTableNtwkOrg(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableNtwkOrg", Table::RfSatOrg, &ReferenceStore::RfSatOrgCount,
      "SELECT count(*) AS n FROM rf_sat_org", "SELECT org_sym, adm FROM rf_sat_org ORDER BY org_sym, adm",
      "rf_sat_org",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfSatOrg.org_sym[i] = rows.TextOr(0, " ");
        s.RfSatOrg.adm[i] = rows.TextOr(1, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// Sorted by adm first, so the agencies of one administration form a single run of slots.
void GetRfTableOpAgcy(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableOpAgcy", Table::RfOpAgcy, &ReferenceStore::RfOpAgcyCount,
      "SELECT count(*) AS n FROM rf_op_agcy", "SELECT adm, op_agcy FROM rf_op_agcy ORDER BY adm, op_agcy",
      "rf_op_agcy",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfOpAgcy.adm[i] = rows.TextOr(0, " ");
        s.RfOpAgcy.op_agcy[i] = rows.TextOr(1, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// An adm with several adm_resp values takes one slot for each pair, and the sort keeps those slots
// together.
void GetRfTableAdmResp(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableAdmResp", Table::RfAdmResp, &ReferenceStore::RfAdmRespCount,
      "SELECT count(*) AS n FROM rf_adm_resp", "SELECT adm, adm_resp FROM rf_adm_resp ORDER BY adm, adm_resp",
      "rf_adm_resp",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfAdmResp.adm[i] = rows.TextOr(0, " ");
        s.RfAdmResp.adm_resp[i] = rows.TextOr(1, " ");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// The class is the table's only column read, and a Null in it raises 94. The rows come unsorted.
void GetRfTableStnCls(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableStnCls", Table::RfStnCls, &ReferenceStore::RfStnClsCount,
      "SELECT count(*) AS n FROM rf_stn_cls", "SELECT stn_cls FROM rf_stn_cls", "rf_stn_cls",
      [](ReferenceStore& s, Rows& rows, size_t i) { s.RfStnCls.stn_cls[i] = rows.Text(0); }, ErrNbr, ErrSrc,
      ErrDscr, ErrFlag);
}

// Unlike the station classes, a Null st_code does not raise: it takes a slot holding " " and
// counts as a row.
void GetRfTableStatus(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableStatus", Table::RfStatus, &ReferenceStore::RfStatusCount,
      "SELECT count(*) AS n FROM rf_status", "SELECT st_code FROM rf_status", "rf_status",
      [](ReferenceStore& s, Rows& rows, size_t i) { s.RfStatus.st_code[i] = rows.TextOr(0, " "); }, ErrNbr, ErrSrc,
      ErrDscr, ErrFlag);
}

// Loaded in polar_type order; a Null code is stored as " ".
void GetRfTablePolar(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTablePolar", Table::RfPolar, &ReferenceStore::RfPolarCount,
      "SELECT count(*) AS n FROM rf_polar", "SELECT polar_type FROM rf_polar ORDER BY polar_type", "rf_polar",
      [](ReferenceStore& s, Rows& rows, size_t i) { s.RfPolar.polar_type[i] = rows.TextOr(0, " "); }, ErrNbr,
      ErrSrc, ErrDscr, ErrFlag);
}

// Three parallel arrays, sorted by sat_name alone, so the order among rows with the same name is
// not fixed. A Null in one column is substituted and does not drop the row.
void GetRfTableSatName(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableSatName", Table::RfSatName, &ReferenceStore::RfSatNameCount,
      "SELECT count(*) AS n FROM rf_sat_name",
      "SELECT sat_name, sat_type, long_nom FROM rf_sat_name ORDER BY sat_name", "rf_sat_name",
      [](ReferenceStore& s, Rows& rows, size_t i) {
        s.RfSatName.sat_name[i] = rows.TextOr(0, "");
        s.RfSatName.sat_type[i] = rows.TextOr(1, "");
        // Kept as text, so a numeric comparison has to convert it first.
        s.RfSatName.long_nom[i] = rows.TextOr(2, "");
      },
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// Names are loaded in stn_name order, duplicates included, and a Null name still uses up a slot.
void GetRfTableEStnName(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag) {
  LoadReferenceTable(
      reference_db, "GetRfTableEStnName", Table::RfStnName, &ReferenceStore::RfStnNameCount,
      "SELECT count(*) AS n FROM rf_stn_name", "SELECT stn_name FROM rf_stn_name ORDER BY stn_name", "rf_stn_name",
      [](ReferenceStore& s, Rows& rows, size_t i) { s.RfStnName.stn_name[i] = rows.TextOr(0, ""); }, ErrNbr,
      ErrSrc, ErrDscr, ErrFlag);
}

// Empties all lists, then counts, sizes, fills and indexes one list after another. The first empty
// list or failure ends the load, so later lists stay empty while the ones already finished remain
// usable.
void GetRfTableCharact(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag) {
  ReferenceStore& store = Refs();
  const size_t lists = ReferenceStore::kRfCharactFieldCodes.size();
  // Every list is emptied first: a list after an empty one is not read, and
  // must not keep an earlier run's options.
  for (size_t k = 0; k < lists; ++k) {
    store.RecreateRfCharact(k, 0);
    store.RfCharactCountOf(k) = 0;
  }
  try {
    Connection& cn = LoaderConnection(reference_db, "rf_charact");
    for (size_t k = 0; k < lists; ++k) {
      // k is both the position of the field code and the number of its list in the store, so the
      // two must keep the same order.
      const Value code[] = {Value(ReferenceStore::kRfCharactFieldCodes[k])};
      // More than 32767 options raise 6 here, before the list is made for them.
      const int16_t n = LoaderRowReader::Count(cn, kCharactCount, code);
      store.RfCharactCountOf(k) = n;
      if (n == 0) {
        // A field code without options fails the load with the flag alone; the error triple is
        // left as it was. If list 2 is empty, lists 0 and 1 stay loaded and list 3 onwards is
        // never queried.
        ErrFlag = 'E';
        return;
      }
      store.RecreateRfCharact(k, n);
      // Taken after the list is made anew, so that it refers to the list in its new size.
      std::vector<int16_t>& list = store.RfCharactList(k);
      // Row numbers start at 1: with n = 3 the options go to slots 1, 2 and 3, and slot 0 is not
      // written. Should the table grow between the count and this query, the extra row raises 9
      // instead of being written past the end. A Null option_no raises 94.
      LoaderRowReader rows(cn, kCharactRows, code, "rf_charact", n);
      while (rows.Next()) list[static_cast<size_t>(rows.Index())] = rows.Int16(0);
      // Runs only after the last row, so a list whose reading failed is not indexed.
      store.IndexRfCharact(k);
    }
  } catch (const std::exception& e) {
    // Covers a missing connection, a failed count and a bad row alike; the source in the triple
    // then names this routine before the place of the error.
    ReportLoadFailure(e, "Routine GetRfTableCharact in Init class;  ", ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
}

}  // namespace nimbrel

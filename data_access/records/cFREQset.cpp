/*
 * Selects and maintains the rows of freq and derives them from assignments. The ordinary builder
 * does its work in one INSERT ... SELECT, while the "ADVP" builder walks the assignments in pairs
 * and goes through this set's own Init, RemoveALL, AddNew and Save, so it replaces the open
 * selection and current record. The notice builder picks one of the two for every group. The
 * overlap builder reads what is stored in freq, so the frequency rows have to be built before it.
 */
#include "cFREQset.h"

#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "RecordSetSqlText.h"
#include "Recordset.h"
#include "cASSGNset.h"
#include "cGRPset.h"
#include "cNOTICEset.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cFREQset",
    .source = "cFREQset",
    .table = "freq",
    .new_record = &NewRecord<cFREQ>,
    .family = SetFamily::Own,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
    .skip_missing_on_load = true,
    .reposition_keeps_record = true,
};

const ClassRegistration kSetClass{"D79E6813-CA41-4C6F-B036-8A4F8D028876", "cFREQset", &CreateObject<cFREQset>};
const ClassRegistration kRecordClass{"04C5CD10-FFBA-4C72-B931-D6CBBA5637A5", "cFREQ", nullptr};

// Rounds to at most five decimals by way of text: 14250.1234567 becomes 14250.12346.
Value Rounded(double x) { return Value(basic::CDbl(Value(basic::Format(Value(x), "#####.#####")))); }

}  // namespace

cFREQset::cFREQset() : RecordSet(kDef) {}

// Chooses between two selections. With a group, seq_no narrows it to one row when given; with a
// Null group, seq_no is ignored and the public freq_fr, freq_to, stn_type and emi_rcp decide, so a
// caller must set both limits before the call.
void cFREQset::Init(const Value& grp_id, const Value& seq_no) {
  std::string sql = "SELECT * FROM freq WHERE ";
  std::vector<Value> params;
  if (!grp_id.IsNull()) {
    sql += "grp_id = ?";
    params.push_back(Value(basic::CLng(grp_id)));
    if (!seq_no.IsNull()) {
      sql += " AND seq_no = ?";
      params.push_back(Value(basic::CInt(seq_no)));
    }
  } else {
    if (freq_fr.IsNullOrEmpty() || freq_to.IsNullOrEmpty()) {
      // Thrown outside the try below, so the error keeps the source "cFREQ:Init" and is not
      // renamed to this class's own.
      throw Error(kNotUpdatable, "cFREQ:Init", "Missing Init Parameters.");
    }
    const std::string freq_min = Cn().SqlDialect().NanAsNull("freq_min");
    sql += freq_min + " >= ? AND " + freq_min + " <= ?";
    params.push_back(Value(basic::CDbl(freq_fr)));
    params.push_back(Value(basic::CDbl(freq_to)));
    const std::string type = stn_type.IsNullOrEmpty() ? "" : basic::ToText(stn_type);
    if (type == "S" || type == "E") {
      // The letters of stn_type are not those of ntc_type: "S" selects the notice types G and N,
      // "E" selects S and T. Any other value leaves the type open.
      sql += " AND (ntc_type = ? OR ntc_type = ?)";
      params.push_back(Value(type == "S" ? "G" : "S"));
      params.push_back(Value(type == "S" ? "N" : "T"));
    }
    if (!emi_rcp.IsNullOrEmpty() && basic::ToText(emi_rcp) == "E") sql += " AND emi_rcp = 'E'";
  }
  sql += " ORDER BY " + NanAsNullOrder(Cn(), "freq", "freq_min, grp_id, seq_no");
  try {
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cFREQset::AddNew(int32_t thegrp_id) {
  try {
    CheckMergeAddNew("AddNew");
    const int16_t seq = GetNewSeqNo(thegrp_id, "freq");
    // With nothing open yet, the set opens on the number about to be inserted, and the requery
    // after the insert brings the row in.
    if (!rs_) Init(Value(thegrp_id), Value(seq));
    Cn().Execute("INSERT INTO freq (grp_id, seq_no) VALUES (?, ?)", {Value(thegrp_id), Value(seq)});
    Rs().Requery();
    // An empty selection (an owner without rows) has no row to search.
    if (!Rs().Eof()) Reposition(std::to_string(seq));
    // A selection of another group shows no such row (or that group's row of
    // the number): the set turns to the group it adds for.
    if (!CurrentRowHolds("grp_id", Value(thegrp_id))) {
      Init(Value(thegrp_id), Value::Null());
      Reposition(std::to_string(seq));
    }
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cFREQset::Save() {
  try {
    WriteRecord();
  } catch (...) {
    RaiseAs("cfreqset:Save");
  }
}

// Deletes by the keys of each row, so a selection by frequency range that spans several groups is
// handled too. An empty selection returns before the merge check and is never refused.
void cFREQset::RemoveALL() {
  Recordset& rs = Rs();
  if (rs.Eof()) return;
  // Every row of the selection or none.
  WholeOrNothing(Cn(), "freq_remove_all", [&] {
    rs.MoveFirst();
    while (!rs.Eof()) {
      // Names the failure first and then lets it leave the enclosing WholeOrNothing, which takes
      // back the rows already deleted.
      try {
        CheckMergeRemove("REMOVE");
        Cn().Execute("DELETE FROM freq WHERE seq_no = ? AND grp_id = ?", {rs.Field("seq_no"), rs.Field("grp_id")});
      } catch (...) {
        RaiseAs(Source("REMOVE"));
      }
      rs.MoveNext();
    }
  });
}

// Replaces the group's rows with one band per usable assignment, reusing the assignment's seq_no.
// A centre of 6000 MHz with a bandwidth of 36000 kHz gives 6000 -/+ 18, that is 5982 to 6018.
// Assignments without freq_assgn or freq_mhz, and groups whose bandwidth is missing or not above
// zero, yield no row.
void cFREQset::BuildFreq(int32_t thegrp_id) {
  try {
    Cn().Execute("DELETE FROM freq WHERE grp_id = ?", {Value(thegrp_id)});
    // The bandwidth is an integer column: a float division on every engine.
    Cn().Execute(
        "INSERT INTO freq (ntc_id, emi_rcp, beam_name, grp_id, seq_no, freq_sym, freq_assgn, freq_mhz, freq_min, "
        "freq_max, bdwdth, fdg_reg, d_prot_eff, wic_no, ntc_type) "
        "SELECT DISTINCT g.ntc_id, g.emi_rcp, g.beam_name, a.grp_id, a.seq_no, a.freq_sym, a.freq_assgn, a.freq_mhz, "
        "a.freq_mhz - CAST(g.bdwdth AS DOUBLE PRECISION) / 2000, a.freq_mhz + CAST(g.bdwdth AS DOUBLE PRECISION) / 2000, "
        "g.bdwdth, g.fdg_reg, g.d_prot_eff, g.wic_no, n.ntc_type "
        "FROM assgn a, grp g, notice n WHERE a.grp_id = ? AND a.grp_id = g.grp_id AND g.ntc_id = n.ntc_id "
        "AND " + Cn().SqlDialect().NanAsNull("a.freq_assgn") + " IS NOT NULL AND " +
            Cn().SqlDialect().NanAsNull("a.freq_mhz") + " IS NOT NULL AND " +
            Cn().SqlDialect().EmptyAsNull("g.bdwdth") + " > 0",
        {Value(thegrp_id)});
  } catch (...) {
    RaiseAs("cfreqset:BuildFreq");
  }
}

// Clears the notice's old bands first, so a repeated call replaces them. Assignments or groups
// that share the same limits collapse into one band through DISTINCT.
void cFREQset::BuildOverLap(int32_t thentc_id) {
  try {
    Cn().Execute("DELETE FROM overlap WHERE ntc_id = ?", {Value(thentc_id)});
    Cn().Execute(
        "INSERT INTO overlap (ntc_id, freq_min, freq_max) SELECT DISTINCT ntc_id, freq_min, freq_max FROM freq "
        "WHERE ntc_id = ? AND " + Cn().SqlDialect().NanAsNull("freq_max") + " IS NOT NULL",
        {Value(thentc_id)});
  } catch (...) {
    RaiseAs("cfreqset:BuildOverlap");
  }
}

void cFREQset::BuildFreqforNotice(int32_t ntc_id, const Value& thetemplate) {
  try {
    cNOTICEset notice;
    notice.Init(Value(ntc_id));
    if (notice.Eof()) return;
    // The notice's groups in the group set's order, read before building:
    // under the merge option the group set keeps no open selection to walk.
    std::vector<int32_t> group_ids;
    {
      auto rs = Cn().OpenRecordset("SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY grp_id",
                                   RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
      for (; !rs->Eof(); rs->MoveNext()) group_ids.push_back(basic::CLng(rs->Field(0)));
    }
    // Only the exact text "ADVP" selects the pairwise builder; Null, empty and other templates
    // take the ordinary one.
    const bool advp = !thetemplate.IsNullOrEmpty() && basic::ToText(thetemplate) == "ADVP";
    for (const int32_t g : group_ids) {
      if (advp) BuildAPIfreqforGrp(g);
      else BuildFreq(g);
    }
  } catch (...) {
    RaiseAs("cfreqset:BuildfreqforNotice");
  }
}

// Consecutive assignments form a pair, and each pair becomes one stored row. The existing rows of
// the group go first, so numbering and content come from this run alone.
void cFREQset::BuildAPIfreqforGrp(int32_t grp_id) {
  try {
    cASSGNset assgns;
    assgns.BuildFreqInd(0);
    assgns.Init(Value(grp_id), Value::Null());
    if (assgns.Eof() != 0) return;
    Init(Value(grp_id), Value::Null());
    RemoveALL();
    while (assgns.Eof() == 0) {
      double lower = basic::CDbl(assgns.CurrentObject()->freq_mhz());
      const Value unit = assgns.CurrentObject()->freq_sym();
      assgns.Reposition("NEXT");
      // A last assignment without a partner has no second edge and ends the build without a row.
      if (assgns.Eof() != 0) break;
      double upper = basic::CDbl(assgns.CurrentObject()->freq_mhz());
      assgns.Reposition("NEXT");
      // Both assignments have already been stepped over, so skipping a pair with a zero or
      // negative edge keeps the following pairs aligned.
      if (lower <= 0 || upper <= 0) continue;
      // A pair entered upper edge first is the same band.
      if (lower > upper) std::swap(lower, upper);
      AddNew(grp_id);
      auto rec = CurrentObject();
      // Edges and unit must be on the record before BuildAPIFreqRow, which computes centre,
      // assigned frequency and bandwidth from them. Nothing of this reaches the table until Save.
      rec->freq_max(Rounded(upper));
      rec->freq_min(Rounded(lower));
      rec->freq_sym(unit);
      BuildAPIFreqRow();
      Save();
    }
  } catch (...) {
    RaiseAs("cfreqset:BuildAPIfreqforGrp");
  }
}

// Completes the current record in memory from its group and that group's notice; the caller saves
// it. It needs grp_id, freq_min and freq_max already filled, and raises kObjectNotSet when the
// record, the group or the notice cannot be found.
void cFREQset::BuildAPIFreqRow() {
  try {
    auto rec = CurrentObject();
    if (!rec) Raise(err::kObjectNotSet, "cfreqset:BuildAPIFreqRow");
    cGRPset group;
    group.Init(Value::Null(), Value::Null(), Value::Null(), rec->grp_id());
    auto grp = group.CurrentObject();
    if (!grp) Raise(err::kObjectNotSet, "cfreqset:BuildAPIFreqRow");
    rec->ntc_id(grp->ntc_id());
    rec->beam_name(grp->beam_name());
    rec->emi_rcp(grp->emi_rcp());
    rec->fdg_reg(grp->fdg_reg());
    rec->d_prot_eff(grp->d_prot_eff());
    rec->wic_no(grp->wic_no());
    cNOTICEset notice;
    notice.Init(grp->ntc_id());
    auto ntc = notice.CurrentObject();
    if (!ntc) Raise(err::kObjectNotSet, "cfreqset:BuildAPIFreqRow");
    rec->ntc_type(ntc->ntc_type());
    const double lo = basic::CDbl(rec->freq_min());
    const double hi = basic::CDbl(rec->freq_max());
    // Edges of 14232 and 14268 give a centre of 14250, stored in MHz whatever the unit.
    const Value centre = Rounded((lo + hi) / 2);
    rec->freq_mhz(centre);
    const std::string unit = rec->freq_sym().IsNullOrEmpty() ? "" : basic::ToText(rec->freq_sym());
    const double c = basic::CDbl(centre);
    // States the centre in the record's own unit: 14250 MHz becomes 14250000 for "K" and 14.25 for
    // "G". With another or no unit, freq_assgn keeps the value it had.
    if (unit == "M") rec->freq_assgn(centre);
    else if (unit == "K") rec->freq_assgn(Rounded(c * 1000));
    else if (unit == "G") rec->freq_assgn(Rounded(c / 1000));
    // The width goes from MHz to whole kHz: (14268 - 14232) * 1000 = 36000.
    rec->bdwdth(Value(basic::CLng(Value((hi - lo) * 1000))));
  } catch (...) {
    RaiseAs("cfreqset:BuildAPIFreqRow");
  }
}

}  // namespace nimbrel

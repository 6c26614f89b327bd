#include "cASSGNset.h"

#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "EngineFailure.h"
#include "Notifier.h"
#include "Renumbering.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cFREQset.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cASSGNset",
    .source = "cassgnset",
    .table = "assgn",
    .new_record = &NewRecord<cAssgn>,
    .default_order = "seq_no",
    .family = SetFamily::Own,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
    .skip_missing_on_load = true,
};

const ClassRegistration kSetClass{"FC0544DD-9300-4370-B266-A8E3C7B4E187", "cASSGNset", &CreateObject<cASSGNset>};
const ClassRegistration kRecordClass{"D27B2C35-C2E6-4231-9538-D68164A80C1E", "cAssgn", nullptr};

// Derived frequencies keep at most five decimals.
Value Rounded(double x) { return Value(basic::CDbl(Value(basic::Format(Value(x), "#####.#####")))); }

}  // namespace

cASSGNset::cASSGNset() : RecordSet(kDef) {}

cASSGNset::~cASSGNset() {
  current_.reset();
  rs_.reset();
  if (build_freq_ind_ == 0) return;
  // Every group written through this set, not only the last one: a group
  // left with frequency rows of its old assignments would mislead every
  // frequency check.
  for (const int32_t g : written_groups_) {
    try {
      cFREQset freq;
      freq.BuildFreq(g);
    } catch (const Error& e) {
      Notifier::Current()->Show("frequency rows of group " + std::to_string(g) + " not rebuilt: " + e.Description(),
                                "cASSGNset", 0, 1);
    }
  }
}

void cASSGNset::Init(const Value& grp_id, const Value& seq_no) {
  std::string sql =
      "SELECT grp_id, seq_no, freq_assgn, freq_sym, freq_mhz, f_cmp_rec FROM assgn WHERE grp_id = ?";
  std::vector<Value> params{Value(basic::CLng(grp_id))};
  if (seq_no.IsNull()) {
    sql += " ORDER BY " + OrderByList();
  } else {
    sql += " AND seq_no = ?";
    params.push_back(Value(basic::CInt(seq_no)));
  }
  OpenSelection(std::move(sql), std::move(params));
}

void cASSGNset::Reposition(std::string& Dir) {
  try {
    RepositionAs(Dir, "Reposition");
  } catch (const Error&) {  // the class passes over a failed move
  }
}

int16_t cASSGNset::GetNewSeq(int32_t thegrp_id) {
  const Value max = Cn().Scalar("SELECT MAX(seq_no) FROM assgn WHERE grp_id = ?", {Value(thegrp_id)});
  return max.IsNullOrEmpty() ? int16_t{1} : basic::CInt(Value(basic::CDbl(max) + 1));
}

void cASSGNset::AddNew(int32_t thegrp_id) {
  try {
    CheckMergeAddNew("AddNew");
    const int16_t seq = GetNewSeq(thegrp_id);
    if (!rs_) Init(Value(thegrp_id), Value(seq));
    Cn().Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (?, ?)", {Value(thegrp_id), Value(seq)});
    Rs().Requery();
    Reposition(std::to_string(seq));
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

void cASSGNset::WriteAssgn(cAssgn& rec) {
  const int32_t g = basic::CLng(rec.grp_id());
  const int16_t s = basic::CInt(rec.seq_no());
  const std::string sym = basic::ToText(rec.freq_sym());
  if (f_convertfreq_ != 0 && !rec.freq_assgn().IsNullOrEmpty()) {
    const double f = basic::CDbl(rec.freq_assgn());
    if (sym == "M" && f > 10500) {
      rec.freq_assgn(Rounded(f / 1000));
      rec.freq_sym(Value("G"));
    } else if (sym == "K" && f > 28000) {
      rec.freq_assgn(Rounded(f / 1000));
      rec.freq_sym(Value("M"));
    }
  }
  if (rec.freq_mhz().IsNullOrEmpty() && !rec.freq_assgn().IsNullOrEmpty()) {
    const double f = basic::CDbl(rec.freq_assgn());
    const std::string unit = basic::ToText(rec.freq_sym());
    if (unit == "M") rec.freq_mhz(Value(f));
    else if (unit == "G" && f > 0) rec.freq_mhz(Value(f * 1000));
    else if (unit == "K" && f > 0) rec.freq_mhz(Value(f / 1000));
  }
  if (!rec.freq_mhz().IsNullOrEmpty()) rec.freq_mhz(Rounded(basic::CDbl(rec.freq_mhz())));
  const std::vector<Value> values{rec.WriteValueAt(cAssgn::freq_assgn_col), rec.WriteValueAt(cAssgn::freq_sym_col),
                                  rec.WriteValueAt(cAssgn::freq_mhz_col), rec.WriteValueAt(cAssgn::f_cmp_rec_col),
                                  Value(g), Value(s)};
  auto null_empty = [](Value v) { return v.IsEmpty() ? Value::Null() : v; };
  std::vector<Value> params;
  for (const Value& v : values) params.push_back(null_empty(v));
  const int64_t n = Cn().Execute(
      "UPDATE assgn SET freq_assgn = ?, freq_sym = ?, freq_mhz = ?, f_cmp_rec = ? WHERE grp_id = ? AND seq_no = ?",
      params);
  if (n == 0) {
    Cn().Execute("INSERT INTO assgn (freq_assgn, freq_sym, freq_mhz, f_cmp_rec, grp_id, seq_no) VALUES (?, ?, ?, ?, ?, ?)",
                 params);
  }
  written_groups_.insert(g);
}

void cASSGNset::Save() {
  try {
    if (!current_) Raise(err::kObjectNotSet, Source("Save"));
    WriteAssgn(static_cast<cAssgn&>(*current_));
  } catch (...) {
    RaiseAs(Source("Save"));
  }
}

void cASSGNset::Remove() {
  try {
    CheckMergeRemove("REMOVE");
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    const int32_t g = basic::CLng(rs.Field("grp_id"));
    const int16_t s = basic::CInt(rs.Field("seq_no"));
    // With its frequency rows and link values, all or nothing: the next
    // assignment given its number must find none of them.
    WholeOrNothing(Cn(), "assignment_remove", [&] {
      DeleteNumberedChildren("assgn", g, s);
      Cn().Execute("DELETE FROM assgn WHERE seq_no = ? AND grp_id = ?", {Value(s), Value(g)});
    });
  } catch (...) {
    RaiseAs(Source("Remove"));
  }
}

void cASSGNset::RemoveALL() {
  Recordset& rs = Rs();
  if (rs.Eof()) return;
  // Every assignment of the selection or none.
  WholeOrNothing(Cn(), "assignment_remove_all", [&] {
    rs.MoveFirst();
    while (!rs.Eof()) {
      Remove();
      rs.MoveNext();
    }
  });
}

void cASSGNset::Splitassgns(int32_t oldgrp_id, int16_t oldseq_no, int32_t newgrp_id, int16_t newseq_no) {
  WholeOrNothing(Cn(), "assignment_split", [&] {
    try {
      const int64_t moved = Cn().Execute("UPDATE assgn SET grp_id = ?, seq_no = ? WHERE grp_id = ? AND seq_no = ?",
                                         {Value(newgrp_id), Value(newseq_no), Value(oldgrp_id), Value(oldseq_no)});
      if (moved == 0) return;
    } catch (...) {
      RaiseAs(Source("SplitRow"));
    }
    // Its frequency rows follow; its link values follow a move within the
    // group and go with one to another.
    try {
      MoveNumberedChildren("assgn", oldgrp_id, oldseq_no, newgrp_id, newseq_no);
    } catch (...) {
      RaiseAs(Source("SplitChild"));
    }
  });
}

void cASSGNset::Renumseq_no(int32_t grp_id) {
  try {
    CheckMergeRemove("Renumseq_no");
    RenumGrpChildSeqNo("assgn", grp_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

void cASSGNset::Sort(int32_t grp_id) { SortAssgns(grp_id); }

void cASSGNset::BuildFreq(int32_t thegrp_id) {
  try {
    cFREQset freq;
    freq.BuildFreq(thegrp_id);
  } catch (...) {
    RaiseAs(Source("BuildFreq"));
  }
}

void cASSGNset::BuildOverLap(int32_t thentc_id) {
  try {
    cFREQset freq;
    freq.BuildOverLap(thentc_id);
  } catch (...) {
    RaiseAs(Source("BuildOverlap"));
  }
}

void SortAssgns(int32_t grp_id) {
  const char* source = "module:SortAssgns";
  try {
    Connection& cn = SharedConnection(source);
    if (cn.Scalar("SELECT 1 FROM assgn WHERE grp_id = ?", {Value(grp_id)}).IsNull()) return;
    // A sort renumbers, as a removal would: refused under the merge option.
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, "cassgnset:REMOVE", std::string(kMergeRemoveText));
    // By frequency, a missing one first (a server's NaN with it); equal
    // frequencies keep their number order, so that a group already in order
    // is one on every engine. Each assignment moves whole to its new number,
    // and what names its number (its frequency row, its link values on
    // either side) follows it; a group already in order is left as it is.
    SortGrpChildSeqNo("assgn", grp_id, "freq_mhz");
  } catch (...) {
    RaiseAs(source);
  }
}

}  // namespace nimbrel

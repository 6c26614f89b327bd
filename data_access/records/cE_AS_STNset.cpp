#include "cE_AS_STNset.h"

#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "Dms.h"
#include "IdAllocation.h"
#include "Notifier.h"
#include "RecordsetShape.h"
#include "Renumbering.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cE_AS_STNset",
    .source = "ce_as_stnset",
    .table = "e_as_stn",
    .new_record = &NewRecord<cE_AS_STN>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::B,
    .save_passes_empty_engine_error = true,
};

const ClassRegistration kSetClass{"7933857A-3B9E-4167-AA20-A1696681D885", "cE_AS_STNset",
                                  &CreateObject<cE_AS_STNset>};
const ClassRegistration kRecordClass{"B749772F-D338-4E18-9D31-2E7E3D87B3D7", "cE_AS_STN", nullptr};

template <class F>
void Quietly(F&& step) {
  try {
    step();
  } catch (const Error&) {  // Reposition passes over every failure of a step
  }
}

// Deletes the rows that belong to or name a station, whole or not at all
// as its caller runs it. A station's service classes the database lacks
// are told, and the work goes on.
void DeleteStationChildren(int32_t grp_id, int16_t seq_no) {
  DeleteNumberedChildren("e_as_stn", grp_id, seq_no, [&](std::string_view table) {
    ShowMessage("remove kids from " + std::string(table) + " for grp_id " + std::to_string(grp_id) + " seq_no " +
                    std::to_string(seq_no),
                "");
  });
}

}  // namespace

cE_AS_STNset::cE_AS_STNset() : RecordSet(kDef) {}

cE_AS_STN& cE_AS_STNset::Current() const {
  if (!current_) Raise(err::kObjectNotSet, "cE_AS_STNset");
  return static_cast<cE_AS_STN&>(*current_);
}

void cE_AS_STNset::Selection(const Value& grp_id, const Value& seq_no, std::string& sql,
                             std::vector<Value>& params) {
  params = {Value(basic::CLng(grp_id))};
  sql = "SELECT * FROM e_as_stn WHERE grp_id = ?";
  if (seq_no.IsNull()) {
    if (stn_type_.IsNullOrEmpty() || (stn_type_.IsString() && stn_type_.RawString().empty())) {
      sql += " AND (stn_type = 'S' OR stn_type = 'T')";
    } else {
      sql += " AND stn_type = ?";
      params.emplace_back(basic::CStr(stn_type_));
    }
    sql += " ORDER BY " + OrderByList();
  } else {
    sql += " AND seq_no = ?";
    params.emplace_back(basic::CInt(seq_no));
  }
}

void cE_AS_STNset::Init(const Value& grp_id, const Value& seq_no) {
  std::string sql;
  std::vector<Value> params;
  Selection(grp_id, seq_no, sql, params);
  OpenSelection(std::move(sql), std::move(params));
}

bool cE_AS_STNset::ReadFirst(const Value& grp_id, const Value& seq_no, std::shared_ptr<cE_AS_STN>& row) {
  row = nullptr;
  std::vector<std::shared_ptr<Record>> plain;
  std::vector<std::shared_ptr<cE_AS_STN>> rows;
  const bool read = ReadComposedPlain(
      [&](std::string& sql, std::vector<Value>& params) { Selection(grp_id, seq_no, sql, params); }, plain, 1);
  if (!TypedRows(read, plain, rows)) return false;
  if (!rows.empty()) row = std::move(rows.front());
  return true;
}

bool cE_AS_STNset::ReadGroup(int32_t grp_id, std::vector<std::shared_ptr<cE_AS_STN>>& rows) {
  rows.clear();
  std::vector<std::shared_ptr<Record>> plain;
  const auto compose = [&](std::string& sql, std::vector<Value>& params) {
    sql = "SELECT * FROM e_as_stn WHERE grp_id = ? ORDER BY " + OrderByList();
    params = {Value(grp_id)};
  };
  bool read = ReadComposedPlain(compose, plain);
  if (!read) {
    // No shape of this text yet: the record set's open keeps one. It opens
    // only where a station's own selection has opened before, so that the
    // table and its columns are known to stand: a statement failing in the
    // engine would end a server's transaction before the station's read
    // met (and told) the fault.
    try {
      std::string sql;
      std::vector<Value> params;
      Selection(Value(grp_id), Value(int16_t{1}), sql, params);
      Connection& cn = Cn();
      if (!cn.Shapes().Find(sql, cn.Updatable() && !Def().force_snapshot, cn.SchemaEpoch())) return false;
      compose(sql, params);
      OpenSelection(std::move(sql), std::move(params), false);
    } catch (...) {  // the station-by-station read meets it again
      return false;
    }
    read = ReadComposedPlain(compose, plain);
  }
  return TypedRows(read, plain, rows);
}

void cE_AS_STNset::Reposition(std::string& Dir) {
  Dir = basic::UCase(Dir);
  current_ = Def().new_record();
  if (!rs_) return;
  Recordset& rs = *rs_;
  if (Dir == "FIRST") Quietly([&] { rs.MoveFirst(); });
  else if (Dir == "LAST") Quietly([&] { rs.MoveLast(); });
  else if (Dir == "NEXT") Quietly([&] { rs.MoveNext(); });
  else if (Dir == "PREVIOUS") Quietly([&] { rs.MovePrevious(); });
  else {
    int16_t key = 0;
    Quietly([&] { key = basic::CInt(Value(Dir)); });
    Quietly([&] {
      rs.MoveFirst();
      // An empty set leaves NoMatch as it was.
      while (!rs.Eof()) {
        const Value& seq = rs.Field("seq_no");
        if (!seq.IsNull() && basic::CInt(seq) == key) {
          no_match_ = 0;
          return;
        }
        rs.MoveNext();
        if (rs.Eof()) no_match_ = -1;
      }
    });
  }
  if (!rs.Eof() && !rs.Bof()) Quietly([&] { LoadRecord(); });
}

void cE_AS_STNset::AddNew(int32_t thegrp_id) {
  int16_t seq_no = 0;
  try {
    CheckMergeAddNew("AddNew");
    seq_no = GetNewSeqNo(thegrp_id, "e_as_stn");
    if (!rs_) Init(Value(thegrp_id), Value(seq_no));
    if (stn_type_.IsNull()) {
      Cn().Execute("INSERT INTO e_as_stn (grp_id, seq_no) VALUES (?, ?)", {Value(thegrp_id), Value(seq_no)});
    } else {
      Cn().Execute("INSERT INTO e_as_stn (grp_id, stn_type, seq_no) VALUES (?, ?, ?)",
                   {Value(thegrp_id), Value(basic::CStr(stn_type_)), Value(seq_no)});
    }
    Rs().Requery();
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  std::string key = std::to_string(seq_no);
  Reposition(key);
  // A selection of another group shows no such row (or that group's row of
  // the number): the set turns to the group it adds for.
  if (!CurrentRowHolds("grp_id", Value(thegrp_id))) {
    Init(Value(thegrp_id), Value::Null());
    key = std::to_string(seq_no);
    Reposition(key);
  }
}

int16_t cE_AS_STNset::GetNewSeq(int32_t thegrp_id) { return GetNewSeqNo(thegrp_id, "e_as_stn"); }

void cE_AS_STNset::BeforeWrite(Record& rec) {
  auto& stn = static_cast<cE_AS_STN&>(rec);
  if (stn.lat_dec().IsNullOrEmpty() || !stn.lat_deg().IsNullOrEmpty()) return;
  const Dms lat = DecimalToDms(basic::CDbl(stn.lat_dec()), true);
  stn.lat_ns(Value(lat.hemisphere));
  stn.lat_deg(Value(lat.degrees));
  stn.lat_min(Value(lat.minutes));
  stn.lat_sec(Value(lat.seconds));
  if (stn.long_dec().IsNullOrEmpty()) {
    // No longitude to derive from: its parts are unknown, not 0 E.
    stn.long_ew(Value::Null());
    stn.long_deg(Value::Null());
    stn.long_min(Value::Null());
    stn.long_sec(Value::Null());
    return;
  }
  const Dms lon = DecimalToDms(basic::CDbl(stn.long_dec()), false);
  stn.long_ew(Value(lon.hemisphere));
  stn.long_deg(Value(lon.degrees));
  stn.long_min(Value(lon.minutes));
  stn.long_sec(Value(lon.seconds));
}

void cE_AS_STNset::RemoveDependants() {
  const cE_AS_STN& stn = Current();
  DeleteStationChildren(basic::CLng(stn.grp_id()), basic::CInt(stn.seq_no()));
}

void cE_AS_STNset::RemoveALL() {
  Recordset& rs = Rs();
  if (rs.Eof()) return;
  // Every station of the selection or none.
  WholeOrNothing(Cn(), "station_remove_all", [&] {
    rs.MoveFirst();
    while (!rs.Eof()) {
      LoadRecord();
      Remove();
      if (!rs.Eof()) rs.MoveNext();
    }
  });
}

void cE_AS_STNset::RemoveJustTpnts() {
  Recordset& rs = Rs();
  WholeOrNothing(Cn(), "station_remove_all", [&] {
    rs.MoveFirst();
    while (!rs.Eof()) {
      DeleteStationChildren(basic::CLng(rs.Field("grp_id")), basic::CInt(rs.Field("seq_no")));
      rs.Delete();
      if (!rs.Eof()) rs.MoveNext();
    }
  });
}

void cE_AS_STNset::ConvertgeoCoords() {
  cE_AS_STN& stn = Current();
  stn.long_dec(DecimalFromDms(stn.long_ew(), stn.long_deg(), stn.long_min(), stn.long_sec()));
  stn.lat_dec(DecimalFromDms(stn.lat_ns(), stn.lat_deg(), stn.lat_min(), stn.lat_sec()));
}

void cE_AS_STNset::SplitRow(int32_t newgrp_id, int16_t newseq_no) {
  int32_t old_grp = 0;
  int16_t old_seq = 0;
  try {
    const cE_AS_STN& stn = Current();
    old_seq = basic::CInt(stn.seq_no());
    old_grp = basic::CLng(stn.grp_id());
  } catch (...) {
    RaiseAs(Source("SplitRow"));
  }
  SplitNumberedRow(old_grp, old_seq, newgrp_id, newseq_no, "SplitRow", "SplitRow");
}

void cE_AS_STNset::Renumseq_no(int32_t grp_id) {
  try {
    RenumGrpChildSeqNo("e_as_stn", grp_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

}  // namespace nimbrel

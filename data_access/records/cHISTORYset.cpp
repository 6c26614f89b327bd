/*
 * Connects a notice's history rows to the shared record-set base and serves hist_del with the same
 * code. The public members pass a table name and their own member names down, so one body numbers,
 * opens and adds for both tables while errors still carry the name of the member called. The base
 * calls back for the sort text and for the defaults filled in just before a write.
 */
#include "cHISTORYset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "Lookups.h"
#include "RegionalSettings.h"
#include "Renumbering.h"
#include "SettingsFile.h"

namespace nimbrel {
namespace {

// Key values are passed in this order, notice first, by both Init members and by AddNewOn.
constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cHISTORYset",
    .source = "chistoryset",
    .table = "history",
    .new_record = &NewRecord<cHISTORY>,
    .keys = kKeys,
    .family = SetFamily::C2,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValDouble,
    .initial_order = "desc",
    .members = {.init = "init"},
};

const ClassRegistration kSetClass{"7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1", "cHISTORYset", &CreateObject<cHISTORYset>};
const ClassRegistration kRecordClass{"681B55E9-8C56-4B0B-852E-A0B8C77C0742", "cHISTORY", &CreateObject<cHISTORY>};

Value Today() { return RegionalDate(Value::Date(basic::Now())); }

}  // namespace

cHISTORYset::cHISTORYset() : RecordSet(kDef) {}

std::string cHISTORYset::OrderByList() { return orderby_ == "desc" ? "seq_no DESC" : "seq_no"; }

void cHISTORYset::Init(const Value& ntc_id, const Value& seq_no) { InitKeys({ntc_id, seq_no}); }

void cHISTORYset::Init_hist_del(const Value& ntc_id, const Value& seq_no) {
  const Value keys[] = {ntc_id, seq_no};
  InitKeysOn("hist_del", keys, "init_hist_del");
}

void cHISTORYset::AddNew(int32_t thentc_id) { AddNewOn("history", "AddNew", "init", thentc_id); }

void cHISTORYset::AddNew_hist_del(int32_t thentc_id) {
  AddNewOn("hist_del", "AddNew_hist_del", "init_hist_del", thentc_id);
}

void cHISTORYset::AddNewOn(std::string_view table, std::string_view member, std::string_view init_member,
                           int32_t ntc_id) {
  try {
    CheckMergeAddNew(member);
    std::string oper = basic::UCase(GetNetUserName());
    if (oper.empty()) oper = "NONAME";
    const Value today = Today();
    // The number is taken before any selection opens because it also serves as that selection's
    // key: with rows 1 to 4 stored, it is 5, which matches no row yet.
    const int16_t seq_no = GetNewNtcSeqNo(table, ntc_id);
    if (!rs_) {
      const Value keys[] = {Value(ntc_id), Value(seq_no)};
      InitKeysOn(table, keys, init_member);
    }
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("ntc_id", Value(ntc_id));
    rs.SetField("seq_no", Value(seq_no));
    rs.SetField("d_hist", today);
    rs.SetField("oper_id", Value(basic::Left(oper, 8)));
    LoadRecord();
  } catch (...) {
    // The caller's member name goes into the error source, so a failure on hist_del can be told
    // from one on history.
    RaiseAs(Source(member));
  }
}

void cHISTORYset::BeforeWrite(Record& rec) {
  auto& history = static_cast<cHISTORY&>(rec);
  // Zero is the unset mark, so a date whose raw value is 0 cannot be stored: it becomes today.
  if (history.d_hist().RawDouble() == 0) history.d_hist(Today());
  const Value& st_cur = history.st_cur();
  // Null, Empty and a zero-length string all count as blank; a string of spaces does not and is
  // written as it stands.
  if (st_cur.IsNullOrEmpty() || (st_cur.IsString() && st_cur.RawString().empty())) {
    history.st_cur(Value(GetNoticeStCur(basic::CLng(history.ntc_id()))));
  }
}

void cHISTORYset::Renumseq_no(int32_t ntc_id) {
  try {
    // Only history is renumbered; rows in hist_del keep their numbers.
    RenumNtcSeqNo("history", ntc_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

}  // namespace nimbrel

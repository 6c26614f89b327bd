#include "cEMISSset.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "Error.h"
#include "IdAllocation.h"
#include "Notifier.h"
#include "Renumbering.h"
#include "StoredValueError.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cEMISSset",
    .source = "cemissset",
    .table = "emiss",
    .new_record = &NewRecord<cEMISS>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::Own,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
    .members = {.remove = "REMOVE", .merge_remove = "REMOVE"},
};

const ClassRegistration kSetClass{"FCD4F78B-7E06-4D21-AD17-B53DE881E21F", "cEMISSset", &CreateObject<cEMISSset>};
const ClassRegistration kRecordClass{"9CE5CAF4-52E8-48DA-92DE-9BE8D2E5B9E8", "cEMISS", nullptr};

// The tables below an emission that RemoveEmissionKids deletes from.
constexpr std::string_view kKidTables[] = {"mod_char", "diag_mod_char", "pwr_ctrl"};

// What the user is told of a table below an emission that the database
// lacks; nothing of diag_mod_char, which older databases lack.
void TellKidsLeft(std::string_view table, const Value& grp_id, const Value& seq_emiss) {
  if (table == "diag_mod_char") return;
  ShowMessage("remove kids from " + std::string(table) + " for grp_id " + basic::ToText(grp_id) + " seq_no " +
                  basic::ToText(seq_emiss),
              "cEMISSset", msgbox::kOkOnly, msgbox::kOk);
}

}  // namespace

void RemoveEmissionKids(std::string_view table, const Value& grp_id, const Value& seq_emiss) {
  const std::string name = basic::LCase(table);
  if (std::find(std::begin(kKidTables), std::end(kKidTables), name) == std::end(kKidTables)) {
    Raise(err::kInvalidCall, "RemoveEmissionKids");
  }
  Connection& cn = SharedConnection("RemoveEmissionKids");
  // Asked first: inside a removal's transaction a failed statement would
  // spoil the rest of it on a server.
  if (!cn.TableExists(name)) {
    TellKidsLeft(name, grp_id, seq_emiss);
    return;
  }
  cn.Execute("DELETE FROM " + QuoteIdent(name) + " WHERE grp_id = ? AND seq_emiss = ?", {grp_id, seq_emiss});
}

// The fields of an emission's first pwr_ctrl row as a read-only record set
// would find them by name: at < 0 for a field the table lacks.
struct cEMISSset::PwrCtrlFields {
  bool found = false;
  int at[3] = {-1, -1, -1};
  Value first[3];
};

namespace {

constexpr std::string_view kPwrCtrlNames[] = {"pwr_ctrl", "seq_assgn", "seq_emiss"};
constexpr size_t kSeqEmiss = 2;

// A key value as the engine compares it with a whole-number column:
// answered here only for whole numbers.
bool WholeNumber(const Value& v, int64_t& out) {
  switch (v.Type()) {
    case VType::Integer: out = v.RawInteger(); return true;
    case VType::Long: out = v.RawLong(); return true;
    default: return false;
  }
}

}  // namespace

// The pwr_ctrl rows of one group, read by one statement at the group's
// first emission instead of one statement per emission. It answers for an
// emission only where the answer is the one its own statement
// ("... WHERE grp_id = ? AND seq_emiss = ?") gives: the keys are whole
// numbers, every row's seq_emiss is a whole number or Null (so that the
// engine's comparison is plain equality), and the emission has at most one
// row (with two, which comes first is the plan's to say). Everything else,
// and a read that fails, is left to the emission's own statement, which
// meets the same fault and raises as it always has. Lives for one ReadAll,
// which writes nothing while it reads.
class cEMISSset::GroupPwrCtrl {
 public:
  // False when the emission must read its own row.
  bool Serve(const Value& grp_id, const Value& seq_no, PwrCtrlFields& fields) {
    int64_t grp = 0;
    int64_t seq = 0;
    if (!WholeNumber(grp_id, grp) || !WholeNumber(seq_no, seq)) return false;
    if (!read_) Read(grp_id, grp);
    if (!usable_ || grp != grp_id_) return false;
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), seq,
                                     [](const Row& r, int64_t key) { return r.seq_emiss < key; });
    fields = PwrCtrlFields{};
    if (it == rows_.end() || it->seq_emiss != seq) return true;
    if (std::next(it) != rows_.end() && std::next(it)->seq_emiss == seq) return false;
    fields.found = true;
    for (size_t k = 0; k < 3; ++k) {
      fields.at[k] = at_[k];
      fields.first[k] = it->first[k];
    }
    return true;
  }

 private:
  struct Row {
    int64_t seq_emiss = 0;
    Value first[3];
  };

  void Read(const Value& grp_id, int64_t grp) {
    read_ = true;
    grp_id_ = grp;
    try {
      auto st = cEMISSset::Cn().Prepare("SELECT * FROM pwr_ctrl WHERE grp_id = ?");
      const Value keys[] = {grp_id};
      st->Bind(keys);
      for (size_t k = 0; k < 3; ++k) at_[k] = st->ColumnIndex(kPwrCtrlNames[k]);
      // Without the column the emission's own statement does not compile.
      if (at_[kSeqEmiss] < 0) return;
      while (st->Step()) {
        const Value seq = st->Get(at_[kSeqEmiss]);
        if (seq.IsNull()) continue;  // equal to no key
        Row row;
        if (!WholeNumber(seq, row.seq_emiss)) return;
        for (size_t k = 0; k < 3; ++k) {
          if (at_[k] >= 0) row.first[k] = st->Get(at_[k]);
        }
        rows_.push_back(std::move(row));
      }
      std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.seq_emiss < b.seq_emiss; });
      usable_ = true;
    } catch (...) {  // the emissions' own statements meet it
      rows_.clear();
    }
  }

  bool read_ = false;
  bool usable_ = false;
  int64_t grp_id_ = 0;
  int at_[3] = {-1, -1, -1};
  std::vector<Row> rows_;  // by seq_emiss, in the order read within one
};

cEMISSset::cEMISSset() : RecordSet(kDef) {}

void cEMISSset::Selection(const Value& grp_id, const Value& seq_no, std::string& sql, std::vector<Value>& params) {
  sql = "SELECT * FROM emiss WHERE grp_id = ?";
  params = {Value(basic::CLng(grp_id))};
  if (seq_no.IsNull()) {
    sql += " ORDER BY " + OrderByList();
  } else {
    sql += " AND seq_no = ?";
    params.push_back(Value(basic::CInt(seq_no)));
  }
}

void cEMISSset::Init(const Value& grp_id, const Value& seq_no) {
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(grp_id, seq_no, sql, params);
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs("cEmissset:Init");
  }
}

bool cEMISSset::ReadAll(const Value& grp_id, const Value& seq_no, std::vector<std::shared_ptr<cEMISS>>& rows) {
  std::vector<std::shared_ptr<Record>> plain;
  group_pwr_ctrl_ = std::make_unique<GroupPwrCtrl>();
  const bool read = ReadComposedPlain(
      [&](std::string& sql, std::vector<Value>& params) { Selection(grp_id, seq_no, sql, params); }, plain);
  group_pwr_ctrl_.reset();
  return TypedRows(read, plain, rows);
}

cEMISSset::~cEMISSset() = default;

void cEMISSset::ReadPwrCtrl(const cEMISS& e, PwrCtrlFields& fields) {
  // Read with a plain statement, as a read-only record set would read it:
  // every row stepped, then the first row's fields found by name.
  auto st = Cn().Prepare("SELECT * FROM pwr_ctrl WHERE grp_id = ? AND seq_emiss = ?");
  const Value keys[] = {e.grp_id(), e.seq_no()};
  st->Bind(keys);
  if (!st->Step()) return;
  fields.found = true;
  for (size_t k = 0; k < 3; ++k) {
    fields.at[k] = st->ColumnIndex(kPwrCtrlNames[k]);
    if (fields.at[k] >= 0) fields.first[k] = st->Get(fields.at[k]);
  }
  while (st->Step()) {
  }
}

void cEMISSset::AfterLoad(Record& rec) {
  auto& e = static_cast<cEMISS&>(rec);
  PwrCtrlFields fields;
  if (!group_pwr_ctrl_ || !group_pwr_ctrl_->Serve(e.grp_id(), e.seq_no(), fields)) ReadPwrCtrl(e, fields);
  if (!fields.found) return;
  // A field the table lacks raises 3265, as its read by name would.
  const auto field = [&](size_t k) -> const Value& {
    if (fields.at[k] < 0) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
    return fields.first[k];
  };
  // The power-control value is the pwr_ctrl row's: one the record cannot
  // take (a text in a file's number column) is named there, in the
  // emission's group and under the emission's number, not as the emission.
  const Value& stored = field(0);
  try {
    e.pwr_ctrl(stored);
  } catch (const Error& error) {
    const Value& grp_id = e.grp_id();
    const bool whole_group = grp_id.Type() == VType::Integer || grp_id.Type() == VType::Long;
    throw StoredValueError(error, "pwr_ctrl", "pwr_ctrl", stored)
        .InRow(whole_group ? basic::CLng(grp_id) : 0, e.seq_no());
  }
  e.seq_assgn(field(1));
  e.seq_emiss(field(2));
}

void cEMISSset::Reposition(std::string& Dir) {
  try {
    RepositionAs(Dir, "Reposition");
  } catch (const Error&) {  // the class passes over a failed move
  }
}

void cEMISSset::AddNew(int32_t thegrp_id) {
  try {
    CheckMergeAddNew("AddNew");
    const int16_t seq = GetNewSeqNo(thegrp_id, "emiss");
    if (!rs_) Init(Value(thegrp_id), Value(seq));
    AddNewKeys({Value(thegrp_id), Value(seq)});
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cEMISSset::BeforeWrite(Record& rec) {
  // The column takes no Null: a missing designation is stored as one blank.
  const Value& d = static_cast<cEMISS&>(rec).design_emi();
  Rs().SetField("design_emi", d.IsNullOrEmpty() || basic::ToText(d).empty() ? Value(" ") : d);
}

void cEMISSset::WritePwrCtrl() {
  auto& e = static_cast<cEMISS&>(*current_);
  if (e.pwr_ctrl().IsNullOrEmpty()) return;
  auto rs = Cn().OpenRecordset("SELECT * FROM pwr_ctrl WHERE grp_id = ? AND seq_emiss = ?", RecordsetType::Dynamic,
                               LockType::Optimistic, std::vector<Value>{e.grp_id(), e.seq_no()});
  if (rs->Eof()) {
    rs->AddNew();
    rs->SetField("seq_emiss", e.seq_no());
    rs->SetField("seq_assgn", e.seq_assgn().IsEmpty() ? Value::Null() : e.seq_assgn());
    rs->SetField("pwr_ctrl", e.pwr_ctrl());
    rs->SetField("grp_id", e.grp_id());
    rs->Update();
  } else if (!basic::Equal(rs->Field("pwr_ctrl"), e.pwr_ctrl())) {
    // Only the value: the row keeps the assignment it names.
    rs->Edit();
    rs->SetField("pwr_ctrl", e.pwr_ctrl());
    rs->Update();
  }
}

void cEMISSset::Save() {
  PassingEmptyEngineErrors(Source("Save"), [&] {
    if (!current_) Raise(err::kObjectNotSet, Source("Save"));
    WriteRecord();
  });
  PassingEmptyEngineErrors(Source("Save"), [&] { WritePwrCtrl(); });
}

void cEMISSset::RemoveDependants() {
  const Value g = Rs().Field("grp_id");
  const Value s = Rs().Field("seq_no");
  DeleteNumberedChildren("emiss", basic::CLng(g), basic::CInt(s),
                         [&](std::string_view table) { TellKidsLeft(table, g, s); });
}

// A failure undoes the whole removal, so the caller must learn of it, an
// empty engine error included: passed over, it would take the emission for
// gone.
void cEMISSset::Remove() { RemoveRow(); }

void cEMISSset::RemoveALL() {
  Recordset& rs = Rs();
  if (rs.Bof() && rs.Eof()) return;
  // Every emission of the selection or none.
  WholeOrNothing(Cn(), "emission_remove_all", [&] {
    rs.MoveFirst();
    while (!rs.Eof()) {
      Remove();
      rs.MoveNext();
    }
  });
}

void cEMISSset::SplitRow(int32_t newgrp_id, int16_t newseq_no) {
  int32_t old_g = 0;
  int16_t old_s = 0;
  try {
    if (!current_) Raise(err::kObjectNotSet, Source("SplitRow"));
    old_g = basic::CLng(CurrentObject()->grp_id());
    old_s = basic::CInt(CurrentObject()->seq_no());
  } catch (...) {
    RaiseAs(Source("SplitRow"));
  }
  SplitNumberedRow(old_g, old_s, newgrp_id, newseq_no, "SplitRow", "SplitChild");
}

void cEMISSset::Renumseq_no(int32_t grp_id) {
  try {
    CheckMergeRemove("Renumseq_no");
    RenumGrpChildSeqNo("emiss", grp_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

void cEMISSset::ChangeDesignEmi(const Value& ntc_id, const Value& beam_name, const Value& emi_rcp,
                                const Value& olddesign_emi, const Value& newdesign_emi) {
  if (olddesign_emi.IsNull() || newdesign_emi.IsNull()) {
    throw Error(kInvalidDesignEmi, "cEMISSset:ChangeDesignEmi", "invalid design_emi sent as parameter");
  }
  std::string sql = "UPDATE emiss SET design_emi = ? WHERE design_emi = ?";
  std::vector<Value> params{Value(basic::ToText(newdesign_emi)), Value(basic::ToText(olddesign_emi))};
  if (!ntc_id.IsNull()) {
    sql += " AND grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?";
    params.push_back(Value(basic::CLng(ntc_id)));
    if (!beam_name.IsNull()) {
      sql += " AND beam_name = ? AND emi_rcp = ?";
      params.push_back(Value(basic::ToText(beam_name)));
      params.push_back(Value(basic::ToText(emi_rcp)));
    }
    sql += ")";
  }
  Cn().Execute(sql, params);
}

}  // namespace nimbrel

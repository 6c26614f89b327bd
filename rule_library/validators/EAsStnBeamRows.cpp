#include "EAsStnBeamRows.h"

#include <span>

#include "Connection.h"
#include "Record.h"
#include "Statement.h"
#include "StructureRules.h"
#include "cE_AS_STN.h"

namespace nimbrel {
namespace {

// The statement's fields before the record's columns: the group's key and
// whether the same-name query takes the station's name.
constexpr int kGroupField = 0;
constexpr int kNamedField = 1;
constexpr int kFirstColumnField = 2;

// How the read lays out a row, worked out once: the statement, the load of
// each record column the record sets load (in column order, one field
// each), and where the station's grp_id and the compared columns are.
struct Layout {
  std::string sql;
  std::vector<Record::FieldLoad> loads;
  int grp_id_field = -1;
  int name_field = -1;
  std::array<int, EAsStnBeamRows::kComparedCount> compared_fields{};
  // Per compared column, the record's column when the record holds the
  // value as read (an untrimmed Variant column loads what the statement
  // reads, so it is copied, not read twice), else -1: a typed column
  // converts.
  std::array<int, EAsStnBeamRows::kComparedCount> compared_columns{};
};

const Layout& TheLayout() {
  static const Layout layout = [] {
    Layout l;
    // Each station once: grp_id is grp's primary key. The name test is the
    // same-name query's own, so that the engine takes the names it takes.
    std::string columns = "g.grp_id, e.stn_name = (e.stn_name || '')";
    int field = 0;
    for (size_t i = 0; i < cE_AS_STN::kColumnCount; ++i) {
      const ColumnDef& c = cE_AS_STN::kColumns[i];
      if ((c.flags & col::kNoLoad) != 0) continue;
      columns += ", e." + std::string(c.name);
      l.loads.push_back(Record::RowLoad(c, i, field, false));
      if (c.name == "grp_id") l.grp_id_field = kFirstColumnField + field;
      if (c.name == "stn_name") l.name_field = kFirstColumnField + field;
      for (size_t k = 0; k < EAsStnBeamRows::kComparedCount; ++k) {
        if (c.name != EAsStnBeamRows::kCompared[k]) continue;
        l.compared_fields[k] = kFirstColumnField + field;
        const bool as_read = c.kind == ColumnKind::Variant && (c.flags & col::kTrimRight) == 0;
        l.compared_columns[k] = as_read ? static_cast<int>(i) : -1;
      }
      ++field;
    }
    l.sql = "select " + columns +
            " from grp g left join e_as_stn e on e.grp_id = g.grp_id where g.ntc_id = ? and g.beam_name = ? "
            "and g.emi_rcp = ? order by g.grp_id, e.seq_no";
    return l;
  }();
  return layout;
}

}  // namespace

EAsStnBeamRows& EAsStnBeamRows::OfThread() {
  thread_local EAsStnBeamRows kept;
  return kept;
}

bool EAsStnBeamRows::Answers(Connection& cn, int32_t ntc_id, const std::string& beam, const std::string& emi) {
  const TransactionStamp::Holds holds = stamp_.Check(cn);
  if (holds == TransactionStamp::Holds::kNone || cn.Kind() != Backend::Sqlite) {
    read_ = false;
    Forget();
    return false;
  }
  if (holds != TransactionStamp::Holds::kKept || !read_ || ntc_id_ != ntc_id || beam_ != beam || emi_ != emi) {
    ntc_id_ = ntc_id;
    beam_ = beam;
    emi_ = emi;
    Read(cn);
  }
  return usable_;
}

const EAsStnBeamRows::Stations* EAsStnBeamRows::Group(int32_t grp_id) const {
  for (const auto& [key, stations] : groups_) {
    if (key == grp_id) return &stations;
  }
  return nullptr;
}

void EAsStnBeamRows::Read(Connection& cn) {
  read_ = true;
  Forget();
  const Layout& layout = TheLayout();
  try {
    auto st = cn.Prepare(layout.sql);
    const Value params[] = {Value(ntc_id_), Value(beam_), Value(emi_)};
    st->Bind(params);
    Value key, named;
    while (st->Step()) {
      int32_t grp_id = 0;
      st->Read(kGroupField, key);
      if (!WholeGrpId(key, grp_id)) return Forget();
      if (groups_.empty() || groups_.back().first != grp_id) groups_.emplace_back(grp_id, Stations{});
      if (st->IsNull(layout.grp_id_field)) continue;  // a group without stations
      std::shared_ptr<Record> station = NewRecord<cE_AS_STN>();
      station->LoadNewRow(*st, kFirstColumnField, layout.loads);
      const Record& loaded = *station;
      groups_.back().second.push_back(std::static_pointer_cast<cE_AS_STN>(std::move(station)));
      st->Read(kNamedField, named);
      if (named.IsNull() || !named.IsNumber() || named.NumberAsDouble() == 0) continue;
      Named& row = named_.emplace_back();
      if (!st->GetString(layout.name_field, row.name)) names_readable_ = false;
      for (size_t k = 0; k < kComparedCount; ++k) {
        const int column = layout.compared_columns[k];
        if (column >= 0) row.compared[k] = loaded.At(static_cast<size_t>(column));
        else st->Read(layout.compared_fields[k], row.compared[k]);
      }
    }
    usable_ = true;
  } catch (...) {  // each reader reads on its own and meets it
    Forget();
  }
}

void EAsStnBeamRows::Forget() {
  usable_ = false;
  names_readable_ = true;
  groups_.clear();
  named_.clear();
}

}  // namespace nimbrel

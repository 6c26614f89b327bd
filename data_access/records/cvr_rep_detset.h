#pragma once
// cvr_rep_detset: read-only selection of a notice's validation findings
// (vr_rep_det), family F. Init narrows by val_no, then rul_id, then seq_no,
// each only when the keys before it are given; `severity` narrows by
// sever_code; `where` adds a condition and `orderby` replaces the default
// order (table_name, seq_no_rec, val_no, rul_id).
//
// The texts of `where` and `orderby` are first rewritten as callers written
// for the older layout expect ("table " and "table, " become "TABLE_NAME "
// and "TABLE_NAME, ", in orderby also "field " becomes "FIELD_NAME ";
// case-sensitive, stored back), then checked (RecordSetSqlText.h): `where`
// must be comparisons of vr_rep_det's columns with literals, joined by
// AND/OR (it is put in parentheses, so that it cannot widen the selection
// beyond the notice), and `orderby` must be "ORDER BY" and a list of
// columns, each with ASC/DESC at will. Literals and `severity` are bound.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init raises every failure unchanged (engine failures as 3146),
// and 5 (source "cvr_rep_detset:Init") for a where or orderby text the
// check refuses, before anything opens. Loading a finding passes over each
// column that fails; Reposition passes over every failure.

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cvr_rep_det.h"

namespace nimbrel {

class cvr_rep_detset : public RecordSet<cvr_rep_det, SetFamily::F> {
 public:
  cvr_rep_detset();
  void Init(int32_t ntc_id, const Value& val_no, const Value& rul_id, const Value& seq_no);

  const std::string& severity() const noexcept { return severity_; }
  void severity(std::string v) { severity_ = std::move(v); }
  const std::string& where() const noexcept { return where_; }
  void where(std::string v) { where_ = std::move(v); }
  const std::string& orderby() const noexcept { return orderby_; }
  void orderby(std::string v) { orderby_ = std::move(v); }

 private:
  std::string severity_;
  std::string where_;
};

}  // namespace nimbrel

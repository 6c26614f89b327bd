/*
 * Builds the selection of one notice's validation findings piece by piece: the fixed notice
 * condition, the optional keys, the severity, the caller's where text and the order. OpenSelection
 * then gets the finished text and values. The SQL text and the parameter list must grow together,
 * since each question mark takes the next value in order.
 */
#include "cvr_rep_detset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "RecordSetSqlText.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}};
constexpr ColumnAlias kAliases[] = {{"field", "field_name", true}, {"table", "table_name", true}};

constexpr RecordSetDef kDef{
    .class_name = "cvr_rep_detset",
    .source = "cvr_rep_detset",
    .table = "vr_rep_det",
    .new_record = &NewRecord<cvr_rep_det>,
    .keys = kKeys,
    .family = SetFamily::F,
    .reposition_column = "ntc_id",
    .reposition_key = RepositionKey::Long,
    .aliases = kAliases,
    .load_failure = LoadFailure::SkipColumn,
};

const ClassRegistration kSetClass{"D1CBF199-82CA-4C97-8B5E-E2DBD58CAF01", "cvr_rep_detset",
                                  &CreateObject<cvr_rep_detset>};
const ClassRegistration kRecordClass{"E99B04B5-DD60-4ACF-AE64-07D808130ECB", "cvr_rep_det", nullptr};

// Both patterns need the blank or the comma and blank after the word, so "table=" is left as it
// is, while "table = 'x'" becomes "TABLE_NAME = 'x'".
std::string TableWords(std::string text) {
  text = basic::Replace(text, "table ", "TABLE_NAME ");
  return basic::Replace(text, "table, ", "TABLE_NAME, ");
}

}  // namespace

cvr_rep_detset::cvr_rep_detset() : RecordSet(kDef) {}

void cvr_rep_detset::Init(int32_t ntc_id, const Value& val_no, const Value& rul_id, const Value& seq_no) {
  const std::string source = Source("Init");
  std::string sql = "SELECT * FROM vr_rep_det WHERE ntc_id = ?";
  std::vector<Value> params{Value(ntc_id)};
  if (!val_no.IsNull()) {
    sql += " AND val_no = ?";
    params.push_back(KeyValue(val_no, KeyBind::Long));
    if (!rul_id.IsNull()) {
      sql += " AND rul_id = ?";
      params.emplace_back(basic::CStr(rul_id));
      if (!seq_no.IsNull()) {
        sql += " AND seq_no = ?";
        params.push_back(KeyValue(seq_no, KeyBind::Long));
      }
    }
  }
  if (!severity_.empty()) {
    sql += " AND sever_code = ?";
    params.emplace_back(severity_);
  }
  if (!where_.empty()) {
    // Storing the rewritten text back does no harm on a second Init: the search is case-sensitive
    // and finds nothing to replace in TABLE_NAME.
    where_ = TableWords(where_);
    CheckedWhere checked = CheckedWhereText(Cn(), kDef.table, where_, source);
    sql += " AND (" + checked.sql + ")";
    for (auto& p : checked.params) params.push_back(std::move(p));
  }
  if (!orderby_.empty()) {
    orderby_ = basic::Replace(TableWords(orderby_), "field ", "FIELD_NAME ");
    sql += " ORDER BY " + CheckedOrderBy(Cn(), kDef.table, orderby_, source, /*leading_words=*/true);
  } else {
    sql += " ORDER BY table_name, seq_no_rec, val_no, rul_id";
  }
  OpenSelection(std::move(sql), std::move(params));
}

}  // namespace nimbrel

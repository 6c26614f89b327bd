/*
 * Supplies the shared strap row validator with what is particular to table ngma: a constant
 * description of the validated columns and their messages, and an override that reads the rows of
 * a notice. The constructor hands the description to the base class, and ReadRows delivers each
 * row as a plain vector of values. Position ties the parts together: a column's rule, its set
 * text, its value in the row vector and the index behind its property must all agree, so a column
 * is added or moved in all four places at once.
 */
#include "cValNgma.h"

#include "BasicRuntime.h"
#include "StoredValueError.h"
#include "cNGMAset.h"

namespace nimbrel {
namespace {

constexpr const char* kData = "Error when getting data in Ngma class";

constexpr FieldRule kColumns[] = {
    {.table = "ngma", .field = "ngma_id", .no_rule_text = kData, .adm_msg = 160},
    {.table = "ngma", .field = "act_code", .no_rule_text = "Error when validating NtcId in Ngma class", .adm_msg = 161},
    {.table = "ngma", .field = "strp_id_fr", .no_rule_text = kData, .adm_msg = 162},
    {.table = "ngma", .field = "strp_id_to", .no_rule_text = kData, .adm_msg = 163},
    {.table = "ngma", .field = "noise_t_lo", .no_rule_text = kData, .adm_msg = 164},
    {.table = "ngma", .field = "gain_as_lo", .no_rule_text = kData, .adm_msg = 165},
    {.table = "ngma", .field = "noise_t_hr", .no_rule_text = kData, .adm_msg = 166},
    {.table = "ngma", .field = "gain_as_hr", .no_rule_text = kData, .adm_msg = 167},
};

constexpr const char* kSetTexts[] = {
    " invalid index or invalid field name when processing NgmaId",
    " invalid index or invalid field name when processing ActCode",
    " invalid index or invalid field name when processing StrpIdFr",
    " invalid index or invalid field name when processing StrpIdTo",
    " invalid index or invalid field name when processing NoiseTLo",
    " invalid index or invalid field name when processing GainasLo",
    " invalid index or invalid field name when processing NoisTHr",
    " invalid index or invalid field name when processing GainAsHr",
};

constexpr RowsTable kNgma{
    .table = "ngma",
    .columns = kColumns,
    .set_texts = kSetTexts,
    .set_source = " error in subroutine SetCurrValue in Ngma class",
    .wrong_notice_msg = 16,
    .wrong_notice_source = "Ngma Class",
    .wrong_notice_text = "Invalid NtcId - as parameter - in Ngma class ",
    .load_msg = 54,
    .load_source = "Ngma class",
    .load_text = "Ngma data couldn't be taken; Routine name GetAllNgmaData in Ngma class ",
    .seq_is_position = true,
};

}  // namespace

cValNgma::cValNgma() : StrapRowsValidator(kNgma, "Error in Ngma class") {}

void cValNgma::ReadRows(int32_t ntcId, std::vector<std::vector<Value>>& rows) {
  cNGMAset set;
  set.Init(Value(ntcId), Value::Null());
  while (!set.Eof()) {
    const auto row = set.CurrentObject();
    const Value act = row->act_code();
    // A null act_code is passed on as an empty string, while the columns after it keep their
    // nulls.
    rows.push_back({Value(StoredInteger("ngma", "ngma_id", row->ngma_id())), act.IsNull() ? Value("") : act,
                    row->strp_id_fr(), row->strp_id_to(), row->noise_t_lo(), row->gain_as_lo(), row->noise_t_hr(),
                    row->gain_as_hr()});
    // The loop moves on only here; without this call Eof would keep seeing the same row.
    std::string next = "NEXT";
    set.Reposition(next);
  }
}

}  // namespace nimbrel

/*
 * Describes the table strap to StrapRowsValidator and reads its rows. The validation itself is
 * left to that base class, which gets the columns, texts and message numbers through kStrap and
 * the rows through ReadRows, eight values to a row.
 */
#include "cValStrap.h"

#include "BasicRuntime.h"
#include "StoredValueError.h"
#include "cSTRAPset.h"

namespace nimbrel {
namespace {

constexpr const char* kData = "Error when getting data in Strap class";
constexpr const char* kNtcId = "Error when validating NtcId in Strap class";

// Four places share this order: this table, kSetTexts, the values ReadRows puts in a row and the
// Column numbers in the header. Index 5, for instance, is freq_up in all of them, so a column has
// to be added or moved in each.
constexpr FieldRule kColumns[] = {
    {.table = "strap", .field = "strp_id", .no_rule_text = kData, .adm_msg = 150},
    {.table = "strap", .field = "act_code", .no_rule_text = kNtcId, .adm_msg = 151},
    {.table = "strap", .field = "beam_up", .no_rule_text = kNtcId, .adm_msg = 152},
    {.table = "strap", .field = "beam_dn", .no_rule_text = kNtcId, .adm_msg = 153},
    {.table = "strap", .field = "freq_symup", .no_rule_text = kData, .adm_msg = 154},
    {.table = "strap", .field = "freq_up", .no_rule_text = kData, .adm_msg = 155},
    {.table = "strap", .field = "freq_symdn", .no_rule_text = kData, .adm_msg = 156},
    {.table = "strap", .field = "freq_dn", .no_rule_text = kData, .adm_msg = 157},
};

constexpr const char* kSetTexts[] = {
    " invalid index or invalid field name when processing StrapId",
    " invalid index or invalid field name when processing ActCode",
    " invalid index or invalid field name when processing BeamUp",
    " invalid index or invalid field name when processing BeamDn",
    " invalid index or invalid field name when processing FreqSymUp",
    " invalid index or invalid field name when processing FreqUp",
    " invalid index or invalid field name when processing FreqSymDn",
    " invalid index or invalid field name when processing FreqDn",
};

constexpr RowsTable kStrap{
    .table = "strap",
    .columns = kColumns,
    .set_texts = kSetTexts,
    .set_source = " error in subroutine SetCurrValue in Strap class",
    .wrong_notice_msg = 21,
    .wrong_notice_source = "Strap Class",
    .wrong_notice_text = "Invalid NtcId - as parameter - in Strap class ",
    .load_msg = 56,
    .load_source = "Strap class",
    .load_text = "Strap data couldn't be taken; Routine name GetAllStrapData in Strap class ",
    .seq_is_position = false,
};

}  // namespace

cValStrap::cValStrap() : StrapRowsValidator(kStrap, "Error in Strap class") {}

void cValStrap::ReadRows(int32_t ntcId, std::vector<std::vector<Value>>& rows) {
  cSTRAPset set;
  set.Init(Value(ntcId), Value::Null());
  while (!set.Eof()) {
    const auto row = set.CurrentObject();
    // A missing act_code is handed on as an empty text, while the beams and frequencies are passed
    // as they were read. strp_id is made an integer here, with its table and column given for the
    // error of a value that does not convert.
    const Value act = row->act_code();
    rows.push_back({Value(StoredInteger("strap", "strp_id", row->strp_id())), act.IsNull() ? Value("") : act,
                    row->beam_up(), row->beam_dn(), row->freq_symup(), row->freq_up(), row->freq_symdn(),
                    row->freq_dn()});
    // Without this move the loop would stay on the same row.
    std::string next = "NEXT";
    set.Reposition(next);
  }
}

}  // namespace nimbrel

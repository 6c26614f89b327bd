#pragma once
// cHISTORYset: the history rows of a notice (table history), family C2 with
// `order` as its ordering property, plus the same members on hist_del (the
// _hist_del members). `order` starts as "desc": Init with a Null seq_no lists
// newest first while it is exactly "desc", oldest first for any other text.
//
// AddNew appends a row for the notice with the next seq_no (1 for the first),
// today's date and the first 8 characters of the upper-cased network user
// name; when no selection is open it opens the (empty) selection of that
// row first. Save fills d_hist with today when it is 0 and an empty st_cur
// with the notice's current status, in the record too, before the write.
// RemoveALL deletes from the current row to the end. Reposition reads the
// leading number of its text and searches seq_no. Renumseq_no numbers the
// notice's rows 1, 2, 3 ... in seq_no order, whole or not at all (rows of
// one number, in a table made without its key, in the order of their
// stored values, alike on a file and a server).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, with the sources "chistoryset:init",
// ":init_hist_del", ":AddNew", ":AddNew_hist_del", ":Save", ":Remove",
// ":RemoveALL", ":Reposition", ":Renumseq_no"; merge refusals
// "chistoryset:AddNew" (":AddNew_hist_del") and "chistoryset:REMOVE".

#include <cstdint>
#include <string>
#include <string_view>

#include "RecordSet.h"
#include "cHISTORY.h"

namespace nimbrel {

class cHISTORYset : public RecordSet<cHISTORY, SetFamily::C2> {
 public:
  cHISTORYset();

  void Init(const Value& ntc_id, const Value& seq_no);
  void Init_hist_del(const Value& ntc_id, const Value& seq_no);
  void AddNew(int32_t thentc_id);
  void AddNew_hist_del(int32_t thentc_id);
  // The notice's history rows get seq_no 1, 2, 3 ... in their seq_no order.
  void Renumseq_no(int32_t ntc_id);

  const std::string& order() const noexcept { return orderby_; }
  void order(std::string v) { orderby_ = std::move(v); }

 protected:
  std::string OrderByList() override;
  void BeforeWrite(Record& rec) override;

 private:
  // The class orders by `order`, not by a column list.
  using RecordSet::orderby;
  void AddNewOn(std::string_view table, std::string_view member, std::string_view init_member, int32_t ntc_id);
};

}  // namespace nimbrel

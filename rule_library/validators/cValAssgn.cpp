#include "cValAssgn.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "EngineText.h"
#include "ErrorTriple.h"
#include "GroupSubTableEntry.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "TextRoutines.h"
#include "Error.h"
#include "cAssgn.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kAssgnErrBase = 7700;
constexpr const char* kNoRule = "Error when getting data in assgn class";

constexpr GroupSubTableClass kAssgnClass{
    .err_base = kAssgnErrBase,
    .table = "assgn",
    .rows_table = "assgn",
    .ntc_msg = 16,
    .grp_msg = 17,
    .grp_read_msg = 53,
    .loader_msg = 54,
    .grp_read_names_group = false,
    .key_source = "assgn Class",
    .ntc_dscr = "Invalid NtcId - as parameter - in assgn class ",
    .grp_dscr = "Invalid GrpId - as parameter - in assgn class ",
    .grp_read_source = "assgn class",
    .grp_read_dscr = "assgn data couldn't be taken; Routine name GetMainGrpData in assgn class ",
    .loader_source = "Assgn class",
    .store_source = " error in subroutine SetCurrValue in assgn class",
};

// The slots of the columns each row stores, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<4> row_slots;

enum Check : int { kNoCheck, kFreqAssgnCheck, kFreqMhzCheck };

constexpr FieldRule kAssgnFields[] = {
    {.table = "assgn", .field = "seq_no", .no_rule_text = kNoRule, .adm_msg = 750},
    {.table = "assgn", .field = "freq_assgn", .no_rule_text = kNoRule, .adm_msg = 752, .check = kFreqAssgnCheck,
     .check_param = CheckParam::kAll},
    {.table = "assgn", .field = "freq_sym", .no_rule_text = kNoRule, .adm_msg = 751},
    {.table = "assgn", .field = "freq_mhz", .no_rule_text = kNoRule, .adm_msg = 753, .check = kFreqMhzCheck,
     .check_when = kModeB},
};

// Validation numbers the checks read or gate on (space notices; earth
// stations add 1000 where the checks say so).
constexpr int16_t kBdwdth = 642, kFreqSymNo = 751, kFreqAssgnNo = 752, kFreqMhzNo = 753, kValCat = 21;
constexpr int16_t kEarthOffset = 1000;
// Run-time messages of a value the store cannot give.
constexpr int16_t kNoBandwidthMsg = 65, kNoCategoryMsg = 44;

std::unique_ptr<Statement> Query(const std::string& sql, std::initializer_list<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

// The results a check collects, at most three, all validation findings.
struct Collected {
  struct Item {
    std::string rul_id;
    int16_t msg = 1;
  };
  std::vector<Item> items;
  void Add(std::string rul_id, int16_t msg) {
    if (items.size() < 3) items.push_back({std::move(rul_id), msg});
  }
  void Into(CheckCall& call) const {
    call.results.Recreate(static_cast<int>(items.size()));
    for (size_t k = 0; k < items.size(); ++k) {
      call.results[static_cast<int>(k) + 1] = RuleResults::Entry{items[k].rul_id, "V", items[k].msg};
    }
    call.results.nMsg = static_cast<int16_t>(items.size());
  }
};

// One run-time result: a value the check needs is not in the store.
void RuntimeResult(CheckCall& call, int16_t msg) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"", "R", msg};
  call.results.nMsg = 1;
}

// A value of the current-value store; false (the call holding the read's
// status and triple) when it cannot be read.
bool ReadValue(CheckCall& call, const std::string& beam, const std::string& emi_rcp, int32_t grp, int16_t val_no,
               Value& out) {
  std::string flag = " ";
  GetValueDefinedByValNo(beam, emi_rcp, grp, val_no, out, call.ErrNbr, call.ErrSrc, call.ErrDscr, flag);
  if (flag == "S" || flag == "E") {
    call.status = flag;
    return false;
  }
  return true;
}

bool FatalInGroup(CheckCall& call, int16_t val_no) {
  bool exists = false;
  CountFatalFindingsGrp(CurNtc().CurNtcId, CurNtc().CurGrpId, val_no, exists, call.ErrNbr, call.ErrSrc,
                        call.ErrDscr, call.status);
  return exists;
}

bool FatalInRow(CheckCall& call, int16_t seq_no, int16_t val_no) {
  bool exists = false;
  CountFatalFindingsGrpRec(CurNtc().CurNtcId, CurNtc().CurGrpId, seq_no, val_no, exists, call.ErrNbr, call.ErrSrc,
                           call.ErrDscr, call.status);
  return exists;
}

void CheckFailed(CheckCall& call, const std::exception& e) {
  FillErrorTriple(e, "", call.ErrNbr, call.ErrSrc, call.ErrDscr);
  call.status = "F";
}

// The plan's frequencies of categories 5 and 6: rule suffix ".1" (category
// 5, exact frequencies) or ".2" (category 6, bands), message 1 up-link, 2
// down-link. Nothing for other categories and directions.
struct PlanMiss {
  bool missed = false;
  std::string rule;  // "1" or "2"
  int16_t msg = 1;
};
PlanMiss PlanFrequencyMiss(const Value& category, const std::string& emi_rcp, double mhz) {
  const auto any = [mhz](std::initializer_list<double> list) {
    return std::find(list.begin(), list.end(), mhz) != list.end();
  };
  const auto within = [mhz](std::initializer_list<std::pair<double, double>> bands) {
    return std::any_of(bands.begin(), bands.end(), [mhz](auto b) { return mhz >= b.first && mhz <= b.second; });
  };
  const std::string cat = basic::Trim(basic::ToText(category));
  if (cat == "5" && emi_rcp == "R") return {!any({6875, 12875, 13000, 13125}), "1", 1};
  if (cat == "5" && emi_rcp == "E") return {!any({4650, 10825, 11325}), "1", 2};
  if (cat == "6" && emi_rcp == "R") return {!within({{6725, 7025}, {12750, 13250}}), "2", 1};
  if (cat == "6" && emi_rcp == "E") return {!within({{4500, 4800}, {10700, 10950}, {11200, 11450}}), "2", 2};
  return {};
}

// RevInStr of the assigned-frequency pattern ("99999", the regional
// decimal sign, "99999"), remembered for numbers: writing a number out costs
// far more than looking it up, and a notice's groups repeat the same
// frequencies. The answer follows from the value's type and bits and the
// sign alone. The memory is a small table indexed by the bits, a newer
// number taking an older one's place; it is emptied when the sign changes.
bool FitsAssignedPattern(const Value& v) {
  const std::string_view sign = engine::RegionalDecimal();
  const auto pattern = [sign] {
    std::string p = "99999";
    p.append(sign);
    p.append("99999");
    return p;
  };
  const bool single = v.Type() == VType::Single;
  if (!single && v.Type() != VType::Double) return RevInStr(pattern(), v);
  struct Slot {
    uint64_t bits = 0;
    uint8_t kind = 0;  // 0 empty, 1 Double, 2 Single
    bool fits = false;
  };
  struct Memory {
    std::string sign;
    std::array<Slot, 256> slots{};
  };
  thread_local Memory memory;
  if (memory.sign != sign) {
    memory.slots.fill(Slot{});
    memory.sign = sign;
  }
  const uint64_t bits = single ? std::bit_cast<uint32_t>(v.RawSingle()) : std::bit_cast<uint64_t>(v.RawDouble());
  const uint8_t kind = single ? 2 : 1;
  Slot& slot = memory.slots[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 56)];
  if (slot.kind == kind && slot.bits == bits) return slot.fits;
  const bool fits = RevInStr(pattern(), v);
  slot = Slot{bits, kind, fits};
  return fits;
}

}  // namespace

double AssignedMhz(const Value& freq_assgn, const Value& freq_sym) {
  const double f = engine::NumberOfValue(freq_assgn);
  // The unit as read is text: compared in place, without a copy per row.
  std::string written;
  if (!freq_sym.IsString() && !freq_sym.IsNull()) written = basic::ToText(freq_sym);
  const std::string_view sym = freq_sym.IsString() ? std::string_view(freq_sym.RawString()) : std::string_view(written);
  if (sym == "K") return basic::Round(f / 1000, 5);
  if (sym == "G") return basic::Round(f * 1000, 5);
  return f;
}

int16_t BandEdgeSlot(const std::string& emi_rcp, double low, double high) {
  struct Slot {
    const char* emi_rcp;
    double low, high;
    int16_t code;
  };
  static constexpr Slot kSlots[] = {
      {"R", 14500, 14511.8, 1}, {"R", 14788.14, 14800, 1}, {"R", 17300, 17314, 2}, {"R", 17300, 17312, 3},
      {"R", 18089, 18100, 2},   {"R", 17788, 17800, 3},    {"E", 11700, 11714, 4}, {"E", 12189, 12200, 5},
      {"E", 12489, 12500, 6},   {"E", 12200, 12212, 7},    {"E", 12688, 12700, 7},
  };
  int16_t code = 0;
  for (const Slot& s : kSlots) {
    if (emi_rcp == s.emi_rcp && low >= s.low && high <= s.high) code = s.code;
  }
  return code;
}

bool NeighboursOverlap(const std::vector<double>& sorted_mhz, double bandwidth_khz) {
  const double half = bandwidth_khz / 2000;
  for (size_t k = 0; k + 1 < sorted_mhz.size(); ++k) {
    if (sorted_mhz[k] + half > sorted_mhz[k + 1] - half) return true;
  }
  return false;
}

namespace {

// The statements cASSGNset's Init runs for a group's assignments, in
// sequence and in frequency order (its ordering text "freq_mhz" as the set
// checks it against the table and orders a floating column).
constexpr char kAssgnBySeqNo[] =
    "SELECT grp_id, seq_no, freq_assgn, freq_sym, freq_mhz, f_cmp_rec FROM assgn WHERE grp_id = ? ORDER BY seq_no";
std::string AssgnByFreq(const Connection& cn) {
  return "SELECT grp_id, seq_no, freq_assgn, freq_sym, freq_mhz, f_cmp_rec FROM assgn WHERE grp_id = ? ORDER BY " +
         cn.SqlDialect().NanAsNull("\"freq_mhz\"");
}
// The columns of a row the validator keeps, as column(k) of LoadAssgnRow
// names them: seq_no, freq_assgn, freq_sym, freq_mhz (AssgnRowValues' order;
// both statements select them after grp_id).
constexpr int kFreqMhzKept = 3;
constexpr int kFirstKeptField = 1;  // seq_no in the statements

// A row's kept columns load into a record column by column as cASSGNset
// loads them (its grp_id and f_cmp_rec load as they come, which fails
// nothing, and nothing here reads them); a row whose load fails keeps the
// columns loaded before the failure, which is answered (nothing when the
// row loaded).
// Record column -> kept column, in the record's load order.
constexpr std::pair<size_t, int> kLoads[] = {
    {cAssgn::seq_no_col, 0}, {cAssgn::freq_assgn_col, 1}, {cAssgn::freq_sym_col, 2}, {cAssgn::freq_mhz_col, 3}};

template <class Column>
std::exception_ptr LoadAssgnRow(Column&& column, cAssgn& row) {
  try {
    for (const auto& [record_column, kept] : kLoads) row.LoadAt(record_column, column(kept));
  } catch (const StoredValueError& e) {
    // The record names the column; the row is the assignment of this number.
    return std::make_exception_ptr(e.InTable("assgn").InRow(0, column(0)));
  } catch (const Error&) {
    return std::current_exception();
  }
  return nullptr;
}

// Whether a value already is what the record's load makes of it in that
// column: a value of the column's own type loads as it is (Record), and
// nothing else is taken for one here (an Empty, a text to trim or a type
// to convert go through the load).
bool LoadsUnchanged(const ColumnDef& column, const Value& v) {
  if ((column.flags & col::kTrimRight) != 0) return false;
  switch (column.kind) {
    case ColumnKind::Variant: return true;
    case ColumnKind::Text: return v.IsString();
    case ColumnKind::Double: return v.IsNull() || v.Type() == VType::Double;
    default: return false;
  }
}

// Every kept column of the row loads unchanged.
bool RowLoadsUnchanged(const AssgnRowValues& values) {
  for (const auto& [record_column, kept] : kLoads) {
    if (!LoadsUnchanged(cAssgn::kColumns[record_column], values[static_cast<size_t>(kept)])) return false;
  }
  return true;
}

// A seq_no as CInt gives it; the usual Integer is taken as it is. One that
// is no number names its place.
int16_t SeqNoOf(const Value& v) {
  return v.Type() == VType::Integer ? v.RawInteger() : StoredInteger("assgn", "seq_no", v);
}

// The kept column k of the statement's current row.
Value StatementColumn(Statement& st, int k) { return st.Get(kFirstKeptField + k); }

// The group's assignments as a cASSGNset walked from Init to the end gives
// them, read with one plain statement instead of a buffered record set: a
// failed load of the first row fails the read (as the set's Init does), one
// of a later row keeps the columns loaded before it (as the set's
// Reposition, which passes over the failure, does).
std::deque<cAssgn> AssgnRows(const std::string& sql, int32_t GrpId) {
  auto st = Query(sql, {Value(GrpId)});
  std::deque<cAssgn> rows;
  while (st->Step()) {
    const std::exception_ptr failed = LoadAssgnRow([&st](int k) { return StatementColumn(*st, k); }, rows.emplace_back());
    if (failed && rows.size() == 1) std::rethrow_exception(failed);
  }
  return rows;
}

}  // namespace

std::optional<std::vector<size_t>> FreqMhzOrder(std::span<const Value> freq_mhz) {
  // Where a value sorts before any comparison of numbers: Null before
  // numbers on every engine (a data source is told so, and a server's NaN,
  // which every read gives as Null, is ordered as one: Dialect::NanAsNull).
  struct Key {
    int rank;
    double number;
  };
  std::vector<Key> keys;
  keys.reserve(freq_mhz.size());
  for (const Value& v : freq_mhz) {
    if (v.IsNull()) {
      keys.push_back({0, 0});
    } else if (v.IsNumber()) {
      keys.push_back({1, v.NumberAsDouble()});
    } else {
      return std::nullopt;
    }
  }
  std::vector<size_t> order(freq_mhz.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto before = [&keys](size_t a, size_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    return x.rank != y.rank ? x.rank < y.rank : x.number < y.number;
  };
  // A group mostly states its frequencies in ascending order already: then
  // the stable order is the rows' own, and no sort buffer is taken.
  if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
  return order;
}

// The group's rows in seq_no order, each loaded as the record set loads it
// (the columns the validator keeps), with freq_mhz as the engine holds it
// (for its order). One per thread, refilled by every read: once a group
// of its size was read, reading a group allocates nothing.
struct cValAssgn::GroupRows {
  size_t count = 0;  // the rows of the last read; the vectors may hold more
  std::vector<Value> seq_no, freq_assgn, freq_sym, freq_mhz;  // as loaded
  std::vector<Value> engine_mhz;                              // freq_mhz as read
  std::vector<std::exception_ptr> failed;                     // each row's load failure, if any
  cAssgn record;  // the record each row loads into

  // Loads the next row from column(k) (a kept column as LoadAssgnRow
  // names it; asked again for a row whose load fails).
  template <class Column>
  void Load(Column&& column) {
    std::exception_ptr fail = LoadAssgnRow(column, record);
    if (fail) {
      // The row keeps what a new record keeps in the columns the failure
      // left unloaded, not the last row's values.
      record = cAssgn();
      fail = LoadAssgnRow(column, record);
    }
    const size_t at = Grow();
    seq_no[at] = record.seq_no();
    freq_assgn[at] = record.freq_assgn();
    freq_sym[at] = record.freq_sym();
    freq_mhz[at] = record.freq_mhz();
    engine_mhz[at] = column(kFreqMhzKept);
    failed[at] = std::move(fail);
  }

  // Takes a row whose columns all load unchanged (RowLoadsUnchanged) as
  // the load would leave it, its values moved rather than copied through
  // the record: the rows handed over are this read's alone.
  void Take(AssgnRowValues&& values) {
    constexpr auto kMhz = static_cast<size_t>(kFreqMhzKept);
    const size_t at = Grow();
    engine_mhz[at] = values[kMhz];
    seq_no[at] = std::move(values[0]);
    freq_assgn[at] = std::move(values[1]);
    freq_sym[at] = std::move(values[2]);
    freq_mhz[at] = std::move(values[kMhz]);
    failed[at] = nullptr;
  }

 private:
  // The index of the next row, with room for it.
  size_t Grow() {
    const size_t at = count++;
    if (at == seq_no.size()) {
      for (std::vector<Value>* v : {&seq_no, &freq_assgn, &freq_sym, &freq_mhz, &engine_mhz}) v->emplace_back();
      failed.emplace_back();
    }
    return at;
  }
};

cValAssgn::cValAssgn() : FieldValidatorFrame(ClassTraits{"Error in assgn class"}) { ResetCurrValues("assgn"); }

void cValAssgn::ValAssgn(int32_t GrpId) {
  StartGroupSubTable(kAssgnClass, GrpId, block_, keys_, error_);

  // One read of the group's rows serves both orders; each order fails
  // where its own read would have.
  const GroupRows* read = nullptr;
  std::string flag = " ";
  // The triple stays the validator's; the finding that reports a failed
  // load names a value the load could not convert.
  try {
    read = &ReadGroupRows(GrpId);
    KeepBySeqNo(*read, count_);
  } catch (const std::exception& e) {
    flag = "E";
    NoteUnconvertedRead(e, error_.ErrNbr, error_.ErrDscr);
  }
  if (flag == "E") {
    FailGroupLoader(kAssgnClass, block_, error_,
                    "assgn data couldn't be taken; Routine name GetAllAssgnData in assgn class ");
  }
  try {
    KeepByFreq(*read, GrpId, sorted_count_);
  } catch (const std::exception& e) {
    flag = "E";
    NoteUnconvertedRead(e, error_.ErrNbr, error_.ErrDscr);
  }
  if (flag == "E") {
    FailGroupLoader(kAssgnClass, block_, error_,
                    "assgn data couldn't be taken; Routine name GetAllAssgnDataSorted in assgn class ");
  }

  block_.TableName = "assgn";
  slot_bdwdth_.reset();
  walking_rows_ = true;
  struct EndOfWalk {
    cValAssgn& v;
    ~EndOfWalk() {
      v.walking_rows_ = false;
      v.slot_bdwdth_.reset();
    }
  } end_of_walk{*this};
  // Both loads read the same rows; a row that vanished in between is not walked.
  const int16_t rows = std::min(sorted_count_, count_);
  for (int16_t i = 1; i <= rows; ++i) {
    const auto at = static_cast<size_t>(i);
    const Value seq_no(seq_nos_[at]);
    StoreGroupColumn(kAssgnClass, row_slots, 0, keys_, "seq_no", seq_no, "SeqNo");
    seq_no_ = seq_no;
    StoreGroupColumn(kAssgnClass, row_slots, 1, keys_, "freq_assgn", freq_assgns_[at], "AssgnFreq");
    freq_assgn_ = freq_assgns_[at];
    StoreGroupColumn(kAssgnClass, row_slots, 2, keys_, "freq_sym", freq_syms_[at], "FreqSym");
    freq_sym_ = freq_syms_[at];
    StoreGroupColumn(kAssgnClass, row_slots, 3, keys_, "freq_mhz", freq_mhzs_[at], "FreqMhz");
    freq_mhz_ = freq_mhzs_[at];
    keys_.seq_no_bgrp = seq_no_;
    RunFields(kAssgnFields, keys_, block_, error_);
  }
}

const cValAssgn::GroupRows& cValAssgn::ReadGroupRows(int32_t GrpId) {
  thread_local GroupRows read;
  read.count = 0;
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);
  // The beam's gain check read the beam's rows a moment ago.
  if (std::optional<std::vector<AssgnRowValues>> kept = TakeBeamAssgnRows(GrpId)) {
    for (AssgnRowValues& values : *kept) {
      if (RowLoadsUnchanged(values)) {
        read.Take(std::move(values));
      } else {
        read.Load([&values](int k) -> const Value& { return values[static_cast<size_t>(k)]; });
      }
    }
    return read;
  }
  auto st = Query(kAssgnBySeqNo, {Value(GrpId)});
  while (st->Step()) read.Load([&st](int k) { return StatementColumn(*st, k); });
  return read;
}

void cValAssgn::KeepBySeqNo(const GroupRows& read, int16_t& FreqNbr) {
  FreqNbr = 0;
  if (read.count == 0) return;
  if (read.failed.front()) std::rethrow_exception(read.failed.front());
  seq_nos_.assign(1, 0);
  freq_assgns_.assign(1, Value());
  freq_syms_.assign(1, Value());
  freq_mhzs_.assign(1, Value());
  seq_nos_.reserve(read.count + 1);
  for (std::vector<Value>* list : {&freq_assgns_, &freq_syms_, &freq_mhzs_}) list->reserve(read.count + 1);
  for (size_t k = 0; k < read.count; ++k) {
    seq_nos_.push_back(SeqNoOf(read.seq_no[k]));
    freq_assgns_.push_back(read.freq_assgn[k]);
    freq_syms_.push_back(read.freq_sym[k]);
    freq_mhzs_.push_back(read.freq_mhz[k]);
  }
  FreqNbr = static_cast<int16_t>(seq_nos_.size() - 1);
}

void cValAssgn::KeepByFreq(const GroupRows& read, int32_t GrpId, int16_t& FreqNbr) {
  FreqNbr = 0;
  if (read.count == 0) return;
  sorted_seq_nos_.assign(1, 0);
  sorted_freq_mhzs_.assign(1, Value());
  const std::optional<std::vector<size_t>> order =
      FreqMhzOrder(std::span<const Value>(read.engine_mhz.data(), read.count));
  if (!order) {
    // Text among the frequencies: the engine's own order, read again.
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    const std::deque<cAssgn> rows = AssgnRows(AssgnByFreq(*CurNtc().NtcDbCn), GrpId);
    if (rows.empty()) return;
    for (const cAssgn& row : rows) {
      sorted_seq_nos_.push_back(SeqNoOf(row.seq_no()));
      sorted_freq_mhzs_.push_back(row.freq_mhz());
    }
  } else {
    if (const std::exception_ptr& first = read.failed[order->front()]) std::rethrow_exception(first);
    sorted_seq_nos_.reserve(read.count + 1);
    sorted_freq_mhzs_.reserve(read.count + 1);
    for (size_t k : *order) {
      sorted_seq_nos_.push_back(SeqNoOf(read.seq_no[k]));
      sorted_freq_mhzs_.push_back(read.freq_mhz[k]);
    }
  }
  FreqNbr = static_cast<int16_t>(sorted_seq_nos_.size() - 1);
}

void cValAssgn::GetAllAssgnData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string&,
                                std::string& ErrDscr, std::string& ErrFlag) {
  try {
    FreqNbr = 0;
    KeepBySeqNo(ReadGroupRows(GrpId), FreqNbr);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    NoteUnconvertedRead(e, ErrNbr, ErrDscr);
  }
}

void cValAssgn::GetAssgnDataSorted(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string&,
                                   std::string& ErrDscr, std::string& ErrFlag) {
  try {
    FreqNbr = 0;
    KeepByFreq(ReadGroupRows(GrpId), GrpId, FreqNbr);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    NoteUnconvertedRead(e, ErrNbr, ErrDscr);
  }
}

Value cValAssgn::FieldValue(const FieldRule& rule) {
  if (rule.field == "seq_no") return seq_no_;
  if (rule.field == "freq_assgn") return freq_assgn_;
  if (rule.field == "freq_sym") return freq_sym_;
  return freq_mhz_;
}

void cValAssgn::HardCodedCheck(CheckCall& call) {
  const bool plan = CurNtc().PlanMode;
  switch (call.rule.check) {
    case kFreqAssgnCheck: plan ? plan_XtendValOfFreqAssgn(call) : XtendValOfFreqAssgn(call); break;
    case kFreqMhzCheck: plan ? plan_XtendValOfFreqMhz(call) : XtendValOfFreqMhz(call); break;
    default: break;
  }
}

bool cValAssgn::RepeatsEarlierRow(int16_t seq_no) const {
  // Every earlier row is compared with this one: two numbers (the usual
  // assigned frequencies) compare in place, as basic::Equal compares them.
  const auto number = [](const Value& v) { return v.Type() == VType::Double ? v.RawDouble() : v.NumberAsDouble(); };
  const bool assgn_number = freq_assgn_.IsNumber();
  const double assgn = assgn_number ? number(freq_assgn_) : 0;
  for (int16_t k = 1; k < seq_no && k <= count_; ++k) {
    const auto at = static_cast<size_t>(k);
    const Value& earlier = freq_assgns_[at];
    if (assgn_number && earlier.IsNumber()) {
      const double x = number(earlier);
      if (x < assgn || x > assgn) continue;
    } else if (!basic::Equal(earlier, freq_assgn_)) {
      continue;
    }
    if (basic::Equal(freq_syms_[at], freq_sym_)) return true;
  }
  return false;
}

bool cValAssgn::SlotBandwidth(CheckCall& call, bool& fatal) {
  grp_bdwdth_ = Value::Null();
  if (walking_rows_ && slot_bdwdth_) {
    fatal = slot_bdwdth_->fatal;
    if (!fatal) grp_bdwdth_ = slot_bdwdth_->bdwdth;
    return true;
  }
  const NoticeContext& ctx = CurNtc();
  // FatalInGroup, with the count's own flag: a failed count leaves the
  // call's status "E" as FatalInGroup does, and is not kept.
  std::string counted = " ";
  CountFatalFindingsGrp(ctx.CurNtcId, ctx.CurGrpId, kBdwdth, fatal, call.ErrNbr, call.ErrSrc, call.ErrDscr, counted);
  if (counted == "E") call.status = "E";
  const bool keep = walking_rows_ && counted != "E";
  if (fatal) {
    if (keep) slot_bdwdth_ = GroupBandwidth{true, Value()};
    return true;
  }
  if (!ReadValue(call, ctx.CurBeamName, ctx.CurEmiRcp, ctx.CurGrpId, kBdwdth, grp_bdwdth_)) return false;
  if (keep) slot_bdwdth_ = GroupBandwidth{false, grp_bdwdth_};
  return true;
}

bool cValAssgn::SortedOverlap(const Value& bandwidth) const {
  // A group without a bandwidth, or an assignment without its frequency in
  // MHz, is a missing value: nothing to widen, nothing to place.
  if (engine::IsBlank(bandwidth)) return false;
  std::vector<double> sorted;
  for (int16_t k = 1; k <= sorted_count_; ++k) {
    const Value& mhz = sorted_freq_mhzs_[static_cast<size_t>(k)];
    if (!engine::IsBlank(mhz)) sorted.push_back(engine::NumberOfValue(mhz));
  }
  return NeighboursOverlap(sorted, engine::NumberOfValue(bandwidth));
}

void cValAssgn::XtendValOfFreqAssgn(CheckCall& call) {
  try {
    NoticeContext& ctx = CurNtc();
    call.results.nMsg = 0;
    Collected found;
    // The row's seq_no is the loop's Integer: taken as it is, as CInt would.
    const int16_t seq_no = SeqNoOf(seq_no_);
    if (!FitsAssignedPattern(call.value)) {
      found.Add("3", 1);
      found.Into(call);
      return;
    }

    // Narrow slots at the edges of fixed bands.
    if (!ctx.IsEarthNtc && !ctx.IsApiNtc && !freq_sym_.IsNull() && !freq_assgn_.IsNull()) {
      bool fatal = false;
      if (!SlotBandwidth(call, fatal)) {
        RuntimeResult(call, kNoBandwidthMsg);
        call.status = "R";
        return;
      }
      // A group without a bandwidth has no slot to place (its own rules report it).
      if (!fatal && !engine::IsBlank(grp_bdwdth_)) {
        if (ctx.QXAdm) {
          const double f = AssignedMhz(freq_assgn_, freq_sym_);
          const double half = engine::NumberOfValue(grp_bdwdth_) / 2000;
          const int16_t code = BandEdgeSlot(call.keys.emi_rcp, f - half, f + half);
          if (code != 0) found.Add("7", code);
        }
      }
    }

    if (seq_no != 1 && count_ > 1 && RepeatsEarlierRow(seq_no)) found.Add("4", 1);

    const bool overlap_asked = !ctx.FreqOverlapVal.IsNullOrEmpty() && basic::CBool(ctx.FreqOverlapVal);
    if (seq_no >= count_ && overlap_asked && !ctx.IsApiIa) {
      if (ctx.IsApiIb) {
        ++ctx.ApiIbOverlapCount;
        if (ctx.ApiIbOverlapCount == 1) {
          int16_t rul_id = 0, msg = 0;
          Value value = call.value;
          int32_t grp = ctx.CurGrpId;
          if (ValAPIIBFreqOverlap(ctx.CurNtcId, rul_id, msg, value, call.param, grp)) {
            // Recorded here: the finding names the group whose range failed,
            // which need not be this one.
            std::string recorded = " ";
            ctx.CurRulId = std::to_string(rul_id);
            cErrMsg().CreateValMsgParam(call.keys.ntc_id, ctx.CurValNo, ctx.CurNtcCode, ctx.CurRulId,
                                        ctx.CurMsgEmiRcp, msg, call.keys.beam_name, call.keys.emi_rcp, grp,
                                        std::string(call.rule.table), std::string(call.rule.field), Value(""),
                                        call.keys.seq_no_bgrp, call.param, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                                        recorded);
            call.param.clear();
            if (recorded == "E") {
              call.status = "F";
              return;
            }
          }
        }
      } else {
        const int16_t earth = ctx.IsEarthNtc ? kEarthOffset : 0;
        for (int16_t val_no : {kFreqSymNo, kFreqAssgnNo, kFreqMhzNo}) {
          if (FatalInRow(call, seq_no, static_cast<int16_t>(val_no + earth))) return;
        }
        grp_bdwdth_ = Value::Null();
        if (FatalInGroup(call, static_cast<int16_t>(kBdwdth + earth))) return;
        if (!ReadValue(call, ctx.CurBeamName, ctx.CurEmiRcp, ctx.CurGrpId, static_cast<int16_t>(kBdwdth + earth),
                       grp_bdwdth_)) {
          RuntimeResult(call, kNoBandwidthMsg);
          call.status = "R";
          return;
        }
        if (SortedOverlap(grp_bdwdth_)) found.Add("5", 1);
      }
    }
    found.Into(call);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValAssgn::plan_XtendValOfFreqAssgn(CheckCall& call) {
  try {
    NoticeContext& ctx = CurNtc();
    call.results.nMsg = 0;
    Collected found;
    if (freq_assgn_.IsNull() || basic::ToText(freq_assgn_).empty()) return;
    const int16_t seq_no = basic::CInt(seq_no_);
    if (seq_no != 1 && count_ > 1) {
      if (RepeatsEarlierRow(seq_no)) found.Add("3", 1);
      if (seq_no < count_) {
        found.Into(call);
        return;
      }
      for (int16_t val_no : {kFreqSymNo, kFreqAssgnNo, kFreqMhzNo}) {
        if (FatalInRow(call, seq_no, val_no)) return;
      }
      grp_bdwdth_ = Value::Null();
      if (FatalInGroup(call, kBdwdth)) return;
      if (!ReadValue(call, ctx.CurBeamName, ctx.CurEmiRcp, ctx.CurGrpId, kBdwdth, grp_bdwdth_)) {
        RuntimeResult(call, kNoBandwidthMsg);
        call.status = "R";
        return;
      }
      if (SortedOverlap(grp_bdwdth_)) found.Add("4", 1);
    }
    if (ctx.ValCat56) {
      Value category;
      if (!ReadValue(call, " ", " ", 0, kValCat, category)) {
        RuntimeResult(call, kNoCategoryMsg);
        call.status = "E";
        return;
      }
      const std::string sym = freq_sym_.IsNull() ? std::string() : basic::ToText(freq_sym_);
      const double factor = sym == "M" ? 1 : sym == "G" ? 1000 : sym == "K" ? 0.001 : 0;
      const PlanMiss miss = PlanFrequencyMiss(category, call.keys.emi_rcp, engine::NumberOfValue(freq_assgn_) * factor);
      if (miss.missed) found.Add("5." + miss.rule, miss.msg);
    }
    found.Into(call);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValAssgn::XtendValOfFreqMhz(CheckCall& call) {
  try {
    call.results.nMsg = 0;
    if (freq_assgn_.IsNull() || freq_sym_.IsNull() || freq_mhz_.IsNull()) return;
    Collected found;
    if (basic::Round(engine::NumberOfValue(freq_mhz_), 5) != AssignedMhz(freq_assgn_, freq_sym_)) found.Add("3", 1);
    found.Into(call);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValAssgn::plan_XtendValOfFreqMhz(CheckCall& call) {
  try {
    NoticeContext& ctx = CurNtc();
    call.results.nMsg = 0;
    if (freq_assgn_.IsNull() || freq_sym_.IsNull() || freq_mhz_.IsNull()) return;
    Collected found;
    if (basic::Round(engine::NumberOfValue(freq_mhz_), 5) != AssignedMhz(freq_assgn_, freq_sym_)) {
      found.Add("3", 1);
    } else if (ctx.ValCat56) {
      Value category;
      if (!ReadValue(call, " ", " ", 0, kValCat, category)) {
        RuntimeResult(call, kNoCategoryMsg);
        call.status = "E";
        return;
      }
      const PlanMiss miss = PlanFrequencyMiss(category, call.keys.emi_rcp, engine::NumberOfValue(call.value));
      if (miss.missed) found.Add("4." + miss.rule, miss.msg);
    }
    found.Into(call);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

bool cValAssgn::ValAPIIBFreqOverlap(int32_t ntcId, int16_t& RulId, int16_t& MsgSeqNo, Value& FieldValue,
                                    std::string& CompMsg, int32_t& CurrGrpId) {
  bool found = false;
  try {
    {
      auto counts = Query(
          "SELECT grp.ntc_id, assgn.grp_id, Count(assgn.seq_no) AS nbr_assgn, grp.beam_name "
          "FROM assgn INNER JOIN grp ON assgn.grp_id = grp.grp_id "
          "GROUP BY grp.ntc_id, assgn.grp_id, grp.beam_name "
          "HAVING grp.ntc_id = ? AND grp.beam_name = 'ADVP'",
          {Value(ntcId)});
      while (counts->Step()) {
        const int32_t n = basic::CLng(counts->Get(2));
        if (n == 2) continue;
        RulId = 6;
        MsgSeqNo = 3;
        CompMsg = std::to_string(n);
        FieldValue = Value("");
        CurrGrpId = basic::CLng(counts->Get(1));
        return found = true;
      }
    }
    auto ranges = Query(
        "SELECT grp.ntc_id, grp.beam_name, A1.grp_id, A1.freq_mhz AS freq_mhz_1, A2.freq_mhz AS freq_mhz_2 "
        "FROM (grp INNER JOIN assgn A1 ON grp.grp_id = A1.grp_id) INNER JOIN assgn A2 ON A1.grp_id = A2.grp_id "
        "WHERE grp.ntc_id = ? AND grp.beam_name = 'ADVP' AND A1.seq_no = 1 AND A2.seq_no = 2 ORDER BY " +
            CurNtc().NtcDbCn->SqlDialect().NanAsNull("A1.freq_mhz"),
        {Value(ntcId)});
    int32_t previous_to = 0;
    int32_t previous_grp = 0;
    double from = 0, to = 0;
    while (ranges->Step()) {
      if (!ranges->Get(3).IsNull()) from = basic::CDbl(ranges->Get(3));
      if (!ranges->Get(4).IsNull()) to = basic::CDbl(ranges->Get(4));
      const int32_t g = basic::CLng(ranges->Get(2));
      if (from > to) {
        RulId = 6;
        MsgSeqNo = 1;
        CompMsg = "Freq from=" + engine::RegionalText(Value(from)) + " > Freq to= " + engine::RegionalText(Value(to));
        FieldValue = Value("");
        CurrGrpId = g;
        return found = true;
      }
      if (from < previous_to) {
        RulId = 6;
        MsgSeqNo = 2;
        CompMsg = std::to_string(previous_grp) + " and " + std::to_string(g);
        FieldValue = Value("");
        CurrGrpId = g;
        return found = true;
      }
      previous_to = static_cast<int32_t>(basic::Round(to));
      previous_grp = g;
    }
  } catch (const std::exception& e) {
    NoticeContext& ctx = CurNtc();
    FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
  }
  return found;
}

}  // namespace nimbrel

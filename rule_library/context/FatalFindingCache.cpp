#include "FatalFindingCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

#include "Connection.h"
#include "Statement.h"

namespace nimbrel {
namespace {

// The severity is written into the text: bound as a value, compared where
// the report's partial indexes compare theirs, it would make the file
// engine plan the statement anew at each binding.
constexpr char kSelectFatal[] =
    "SELECT val_no, beam_name, emi_rcp, grp_id, seq_no_rec FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'F'";
// The columns kSelectFatal reads: a report without one of them is asked
// question by question, as before, so that its failures stay the same.
constexpr std::array<std::string_view, 7> kColumns{"ntc_id",  "val_no", "sever_code", "beam_name",
                                                   "emi_rcp", "grp_id", "seq_no_rec"};
constexpr char kSelectSeqNos[] =
    "SELECT val_no, rul_id, max(seq_no) FROM vr_rep_det WHERE ntc_id = ? GROUP BY val_no, rul_id";
constexpr std::array<std::string_view, 4> kSeqNoColumns{"ntc_id", "val_no", "rul_id", "seq_no"};

// Whether the table has every column of the list.
bool HasColumns(Connection& cn, std::string_view table, std::span<const std::string_view> wanted) {
  const std::vector<std::string> columns = cn.TableColumns(table);
  return std::all_of(wanted.begin(), wanted.end(), [&](std::string_view column) {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
  });
}

bool IsAscii(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// val_no, the beam name's length, then the beam name and emi_rcp with ASCII
// letters in lower case, as both engines compare the report's text columns;
// the caller has checked that both are plain ASCII.
void BeamKey(std::string& key, int16_t val_no, std::string_view beam_name, std::string_view emi_rcp) {
  key.clear();
  char bytes[sizeof val_no + sizeof(uint32_t)];
  const auto length = static_cast<uint32_t>(beam_name.size());
  std::memcpy(bytes, &val_no, sizeof val_no);
  std::memcpy(bytes + sizeof val_no, &length, sizeof length);
  key.append(bytes, sizeof bytes);
  for (std::string_view text : {beam_name, emi_rcp}) {
    for (const char c : text) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

uint64_t GroupKey(int16_t val_no, int32_t grp_id) {
  return (uint64_t{static_cast<uint16_t>(val_no)} << 32) | static_cast<uint32_t>(grp_id);
}

uint64_t GroupRowKey(int16_t val_no, int32_t grp_id, int16_t seq_no_rec) {
  return (uint64_t{static_cast<uint16_t>(val_no)} << 48) | (uint64_t{static_cast<uint32_t>(grp_id)} << 16) |
         static_cast<uint16_t>(seq_no_rec);
}

// A stored whole number: number := it, or nothing for Null and for a
// fraction (which equals no whole number a question names). False for a
// value of another kind, whose comparison the cache does not copy.
bool StoredWhole(const Value& v, std::optional<int64_t>& number) {
  number.reset();
  switch (v.Type()) {
    case VType::Null:
      return true;
    case VType::Integer:
      number = v.RawInteger();
      return true;
    case VType::Long:
      number = v.RawLong();
      return true;
    case VType::Single:
    case VType::Double: {
      const double d = v.Type() == VType::Single ? double{v.RawSingle()} : v.RawDouble();
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) number = static_cast<int64_t>(d);
      return true;
    }
    default:
      return false;
  }
}

template <typename T>
bool Fits(int64_t n) {
  return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
}

}  // namespace

FatalFindingCache& FatalFindingCache::OfThread() {
  thread_local FatalFindingCache cache;
  return cache;
}

bool FatalFindingCache::Holds(const Connection& cn) {
  if (!cn.InTransaction()) {
    Forget();
    return false;
  }
  // The address alone could be a new connection where a closed one was;
  // the weak reference tells them apart.
  if (cn_address_ == &cn && !cn_.expired() && serial_ == cn.TransactionSerial()) return true;
  Forget();
  cn_ = cn.weak_from_this();
  if (cn_.expired()) return false;  // not shared: nothing would tell a later one apart
  cn_address_ = &cn;
  serial_ = cn.TransactionSerial();
  return true;
}

void FatalFindingCache::Forget() noexcept {
  if (!notices_.empty()) notices_.clear();
  last_notice_ = nullptr;
  if (!last_seq_nos_.empty()) last_seq_nos_.clear();
  if (!seq_nos_asked_.empty()) seq_nos_asked_.clear();
  if (!seq_nos_known_.empty()) seq_nos_known_.clear();
  cn_.reset();
  cn_address_ = nullptr;
}

bool FatalFindingCache::Add(Notice& notice, int16_t val_no, const Value& beam_name, const Value& emi_rcp,
                            const Value& grp_id, const Value& seq_no_rec) {
  std::optional<int64_t> grp, seq;
  if (!StoredWhole(grp_id, grp) || !StoredWhole(seq_no_rec, seq)) return false;
  notice.val_nos.insert(val_no);
  if (beam_name.IsString() && emi_rcp.IsString()) {
    if (IsAscii(beam_name.RawString()) && IsAscii(emi_rcp.RawString())) {
      std::string key;
      BeamKey(key, val_no, beam_name.RawString(), emi_rcp.RawString());
      notice.beams.insert(std::move(key));
    } else {
      notice.beams_known = false;
    }
  } else if (!beam_name.IsNull() && !emi_rcp.IsNull()) {
    return false;
  }
  // A finding of no group is stored without one: the questions about
  // group 0 are about it. A stored number outside what a question can name
  // matches none.
  if (!grp) grp = 0;
  if (Fits<int32_t>(*grp)) {
    notice.groups.insert(GroupKey(val_no, static_cast<int32_t>(*grp)));
    if (seq && Fits<int16_t>(*seq)) {
      notice.group_rows.insert(GroupRowKey(val_no, static_cast<int32_t>(*grp), static_cast<int16_t>(*seq)));
    }
  }
  return true;
}

void FatalFindingCache::Load(Connection& cn, int32_t ntc_id, Notice& notice) {
  notice = Notice{};
  try {
    if (!HasColumns(cn, "vr_rep_det", kColumns)) return;
    auto st = cn.Prepare(kSelectFatal);
    const std::array<Value, 1> params{Value(ntc_id)};
    st->Bind(params);
    while (st->Step()) {
      std::optional<int64_t> val_no;
      if (!StoredWhole(st->Get(0), val_no) || !val_no || !Fits<int16_t>(*val_no) ||
          !Add(notice, static_cast<int16_t>(*val_no), st->Get(1), st->Get(2), st->Get(3), st->Get(4))) {
        notice = Notice{};
        return;
      }
    }
    notice.known = true;
  } catch (const std::exception&) {
    notice = Notice{};  // asked question by question: each failure reaches its caller as before
  }
}

std::optional<bool> FatalFindingCache::Answer(Connection& cn, const Question& q) {
  if (!Holds(cn)) return std::nullopt;
  if (last_notice_ == nullptr || last_ntc_id_ != q.ntc_id) {
    auto [it, first] = notices_.try_emplace(q.ntc_id);
    if (first) Load(cn, q.ntc_id, it->second);
    last_ntc_id_ = q.ntc_id;
    last_notice_ = &it->second;
  }
  const Notice& notice = *last_notice_;
  if (!notice.known) return std::nullopt;
  switch (q.scope) {
    case Scope::Notice:
      return notice.val_nos.count(q.val_no) > 0;
    case Scope::Beam:
      if (!notice.beams_known || !IsAscii(q.beam_name) || !IsAscii(q.emi_rcp)) return std::nullopt;
      BeamKey(key_, q.val_no, q.beam_name, q.emi_rcp);
      return notice.beams.count(key_) > 0;
    case Scope::Group:
      return notice.groups.count(GroupKey(q.val_no, q.grp_id)) > 0;
    case Scope::GroupRow:
      return notice.group_rows.count(GroupRowKey(q.val_no, q.grp_id, q.seq_no_rec)) > 0;
  }
  return std::nullopt;
}

void FatalFindingCache::Recorded(const Connection& cn, int32_t ntc_id, int16_t val_no, const Value& sever_code,
                                 const Value& beam_name, const Value& emi_rcp, const Value& grp_id,
                                 const Value& seq_no_rec) {
  if (!Holds(cn)) return;
  if (!sever_code.IsString() || !IsAscii(sever_code.RawString())) {
    if (!sever_code.IsNull()) Forget();  // a severity the engines may fold their own way
    return;
  }
  const std::string& sever = sever_code.RawString();
  if (sever != "F" && sever != "f") return;  // only a fatal finding changes an answer
  // A notice not asked about yet reads this finding with the others.
  const auto it = notices_.find(ntc_id);
  if (it == notices_.end() || !it->second.known) return;
  if (!Add(it->second, val_no, beam_name, emi_rcp, grp_id, seq_no_rec)) it->second = Notice{};
}

bool FatalFindingCache::SeqKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id) {
  if (!IsAscii(rul_id)) return false;  // the engines fold such characters each in their own way
  seq_key_.clear();
  char bytes[sizeof ntc_id + sizeof val_no];
  std::memcpy(bytes, &ntc_id, sizeof ntc_id);
  std::memcpy(bytes + sizeof ntc_id, &val_no, sizeof val_no);
  seq_key_.append(bytes, sizeof bytes);
  for (const char c : rul_id) seq_key_.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return true;
}

std::optional<int32_t> FatalFindingCache::LastSeqNo(const Connection& cn, int32_t ntc_id, int16_t val_no,
                                                    std::string_view rul_id) {
  if (!Holds(cn) || !SeqKey(ntc_id, val_no, rul_id)) return std::nullopt;
  const auto it = last_seq_nos_.find(seq_key_);
  if (it != last_seq_nos_.end()) return it->second;
  if (seq_nos_known_.count(ntc_id) == 0) return std::nullopt;
  // A key the notice's report did not hold: kept, so that its findings count on from here.
  last_seq_nos_.emplace(seq_key_, 0);
  return 0;
}

bool FatalFindingCache::ReadSeqNos(Connection& cn, int32_t ntc_id) {
  if (!Holds(cn) || !seq_nos_asked_.insert(ntc_id).second) return false;
  std::unordered_map<std::string, int32_t> read;
  try {
    if (!HasColumns(cn, "vr_rep_det", kSeqNoColumns)) return false;
    auto st = cn.Prepare(kSelectSeqNos);
    const Value id(ntc_id);
    st->Bind({&id, 1});
    while (st->Step()) {
      std::optional<int64_t> val_no, last;
      // A fraction, or a value of another kind, is left to the key's own question.
      if (!StoredWhole(st->Get(0), val_no) || !val_no || !Fits<int16_t>(*val_no)) return false;
      const Value max = st->Get(2);
      if (!StoredWhole(max, last) || (!max.IsNull() && (!last || !Fits<int32_t>(*last)))) return false;
      const Value rul_id = st->Get(1);
      if (rul_id.IsNull()) continue;  // no key asks for a Null rul_id
      if (!rul_id.IsString()) return false;
      if (!SeqKey(ntc_id, static_cast<int16_t>(*val_no), rul_id.RawString())) continue;  // asked key by key
      const auto highest = static_cast<int32_t>(last.value_or(0));
      if (auto [it, first] = read.try_emplace(seq_key_, highest); !first) it->second = std::max(it->second, highest);
    }
  } catch (const std::exception&) {
    return false;  // asked key by key: each failure reaches its caller as before
  }
  if (!Holds(cn)) return false;
  for (auto& [key, highest] : read) last_seq_nos_.try_emplace(key, highest);
  seq_nos_known_.insert(ntc_id);
  return true;
}

void FatalFindingCache::SeqNoRead(const Connection& cn, int32_t ntc_id, int16_t val_no, std::string_view rul_id,
                                  const Value& max_seq_no) {
  if (!Holds(cn) || !SeqKey(ntc_id, val_no, rul_id)) return;
  // A fraction or a value of another kind is asked again each time, so that
  // its conversion and its failures stay the database's.
  int32_t last = 0;
  switch (max_seq_no.Type()) {
    case VType::Null:
      break;  // no finding yet: the first number is 1, as after a 0
    case VType::Integer:
      last = max_seq_no.RawInteger();
      break;
    case VType::Long:
      last = max_seq_no.RawLong();
      break;
    default:
      return;
  }
  last_seq_nos_.insert_or_assign(seq_key_, last);
}

void FatalFindingCache::SeqNoTaken(const Connection& cn, int32_t ntc_id, int16_t val_no, std::string_view rul_id,
                                   int32_t seq_no) {
  if (!Holds(cn) || !SeqKey(ntc_id, val_no, rul_id)) return;
  // Only a key whose highest number is known: seq_no is then the highest.
  const auto it = last_seq_nos_.find(seq_key_);
  if (it != last_seq_nos_.end()) it->second = seq_no;
}

}  // namespace nimbrel

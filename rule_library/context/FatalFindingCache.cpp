#include "FatalFindingCache.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "Connection.h"

namespace nimbrel {
namespace {

bool IsAscii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

template <typename T>
void AppendBytes(std::string& key, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof value);
}

// ASCII letters in lower case, as both engines compare the report's text
// columns; the caller has checked that s is plain ASCII.
void AppendFolded(std::string& key, std::string_view s) {
  for (const char c : s) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

// A whole number as bound in the insert; nothing for Null, false for a value
// of another kind (the caller then cannot tell what the engine compares).
bool WholeNumber(const Value& v, std::optional<int64_t>& number) {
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
    default:
      return false;
  }
}

}  // namespace

FatalFindingCache& FatalFindingCache::OfThread() {
  thread_local FatalFindingCache cache;
  return cache;
}

bool FatalFindingCache::KeyOf(const Question& q, std::string& key) {
  key.clear();
  key.push_back(static_cast<char>(q.scope));
  AppendBytes(key, q.ntc_id);
  AppendBytes(key, q.val_no);
  switch (q.scope) {
    case Scope::Notice:
      break;
    case Scope::Beam:
      if (!IsAscii(q.beam_name) || !IsAscii(q.emi_rcp)) return false;
      AppendBytes(key, static_cast<uint32_t>(q.beam_name.size()));
      AppendFolded(key, q.beam_name);
      AppendFolded(key, q.emi_rcp);
      break;
    case Scope::GroupRow:
      AppendBytes(key, q.seq_no_rec);
      [[fallthrough]];
    case Scope::Group:
      AppendBytes(key, q.grp_id);
      break;
  }
  return true;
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
  if (cn_.expired()) return false;  // not shared: nothing tells a later one apart
  cn_address_ = &cn;
  serial_ = cn.TransactionSerial();
  return true;
}

void FatalFindingCache::Forget() noexcept {
  // Clearing walks every bucket: not done again while the cache is empty.
  if (!answers_.empty()) answers_.clear();
  cn_.reset();
  cn_address_ = nullptr;
}

std::optional<bool> FatalFindingCache::Answer(const Connection& cn, const Question& q) {
  if (!Holds(cn) || !KeyOf(q, key_)) return std::nullopt;
  const auto found = answers_.find(key_);
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

void FatalFindingCache::Learn(const Connection& cn, const Question& q, bool exists) {
  if (!Holds(cn) || !KeyOf(q, key_)) return;
  answers_.insert_or_assign(key_, exists);
}

void FatalFindingCache::MarkFatal(const Question& q) {
  if (KeyOf(q, key_)) answers_.insert_or_assign(key_, true);
}

void FatalFindingCache::Recorded(const Connection& cn, int32_t ntc_id, int16_t val_no, const Value& sever_code,
                                 const Value& beam_name, const Value& emi_rcp, const Value& grp_id,
                                 const Value& seq_no_rec) {
  if (!Holds(cn)) return;
  if (!sever_code.IsString()) {
    if (!sever_code.IsNull()) Forget();
    return;
  }
  const std::string& sever = sever_code.RawString();
  if (!IsAscii(sever)) {
    Forget();
    return;
  }
  if (sever != "F" && sever != "f") return;  // only a fatal finding changes an answer

  std::optional<int64_t> grp, seq;
  const bool beam_text = beam_name.IsString() && emi_rcp.IsString();
  const bool beam_null = beam_name.IsNull() || emi_rcp.IsNull();
  if ((!beam_text && !beam_null) || !WholeNumber(grp_id, grp) || !WholeNumber(seq_no_rec, seq) ||
      (beam_text && (!IsAscii(beam_name.RawString()) || !IsAscii(emi_rcp.RawString())))) {
    Forget();
    return;
  }

  Question q;
  q.ntc_id = ntc_id;
  q.val_no = val_no;
  q.scope = Scope::Notice;
  MarkFatal(q);
  if (beam_text) {
    q.scope = Scope::Beam;
    q.beam_name = beam_name.RawString();
    q.emi_rcp = emi_rcp.RawString();
    MarkFatal(q);
  }
  // A stored number no question can ask for (outside the question's type)
  // matches none.
  if (grp && *grp >= INT32_MIN && *grp <= INT32_MAX) {
    q.grp_id = static_cast<int32_t>(*grp);
    q.scope = Scope::Group;
    MarkFatal(q);
    if (seq && *seq >= INT16_MIN && *seq <= INT16_MAX) {
      q.seq_no_rec = static_cast<int16_t>(*seq);
      q.scope = Scope::GroupRow;
      MarkFatal(q);
    }
  }
}

}  // namespace nimbrel

#include "RuleStoreIndex.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "BasicRuntime.h"

namespace nimbrel {
namespace {

constexpr char kSeparator = '\x1f';

const std::vector<int>& NoElements() {
  static const std::vector<int> none;
  return none;
}

// The decimal text of n in digits (sign included), as std::to_string gives it.
std::string_view Digits(int16_t n, char (&digits)[8]) {
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  (void)ec;  // an int16_t always fits
  return {digits, static_cast<size_t>(end - digits)};
}

void AppendNumber(std::string& out, int16_t n) {
  char digits[8];
  out.append(Digits(n, digits));
}

}  // namespace

void RuleStoreIndex::Add(const std::string& key, int element) { elements_[key].push_back(element); }

void RuleStoreIndex::Add(std::string&& key, int element) {
  elements_.try_emplace(std::move(key)).first->second.push_back(element);
}

int RuleStoreIndex::First(std::string_view key) const {
  auto it = elements_.find(key);
  return it == elements_.end() ? 0 : it->second.front();
}

const std::vector<int>& RuleStoreIndex::All(std::string_view key) const {
  auto it = elements_.find(key);
  return it == elements_.end() ? NoElements() : it->second;
}

std::string RuleStoreIndex::Key(std::string_view a) { return std::string(a); }

std::string RuleStoreIndex::Key(std::string_view a, int16_t n) {
  std::string key;
  key.reserve(a.size() + 7);
  key.append(a);
  key.push_back(kSeparator);
  AppendNumber(key, n);
  return key;
}

std::string RuleStoreIndex::Key(std::string_view a, int16_t n, std::string_view b) {
  std::string key = Key(a, n);
  key.push_back(kSeparator);
  key.append(b);
  return key;
}

std::string RuleStoreIndex::Key(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + b.size() + 1);
  key.append(a);
  key.push_back(kSeparator);
  key.append(b);
  return key;
}

RuleStoreIndex::Probe::Probe(std::string_view a, int16_t n) {
  Append(a);
  Append({&kSeparator, 1});
  AppendNumber(n);
}

RuleStoreIndex::Probe::Probe(std::string_view a, int16_t n, std::string_view b) : Probe(a, n) {
  Append({&kSeparator, 1});
  Append(b);
}

RuleStoreIndex::Probe::Probe(std::string_view a, std::string_view b) {
  Append(a);
  Append({&kSeparator, 1});
  Append(b);
}

void RuleStoreIndex::Probe::Append(std::string_view s) {
  if (!spilled_ && size_ + s.size() > sizeof short_) {
    long_.assign(short_, size_);
    spilled_ = true;
  }
  if (spilled_) {
    long_.append(s);
    return;
  }
  std::memcpy(short_ + size_, s.data(), s.size());
  size_ += s.size();
}

void RuleStoreIndex::Probe::AppendNumber(int16_t n) {
  char digits[8];
  Append(Digits(n, digits));
}

std::optional<int16_t> RuleStoreIndex::ValNoKey(const Value& v) {
  double number = 0;
  if (v.IsEmpty()) {
    number = 0;
  } else if (v.IsNumber()) {
    number = v.NumberAsDouble();
  } else if (v.IsString() && basic::IsNumeric(v)) {
    number = basic::CDbl(v);
  } else {
    return std::nullopt;
  }
  if (number != std::floor(number) || number < std::numeric_limits<int16_t>::min() ||
      number > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(number);
}

std::optional<std::string> RuleStoreIndex::TextKey(const Value& v) {
  if (v.IsNull()) return std::nullopt;
  return basic::ToText(v);
}

}  // namespace nimbrel

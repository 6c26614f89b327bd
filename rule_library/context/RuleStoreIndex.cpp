#include "RuleStoreIndex.h"

#include <cmath>
#include <limits>

#include "BasicRuntime.h"

namespace nimbrel {
namespace {

constexpr char kSeparator = '\x1f';

const std::vector<int>& NoElements() {
  static const std::vector<int> none;
  return none;
}

void AppendNumber(std::string& out, int16_t n) { out += std::to_string(n); }

}  // namespace

void RuleStoreIndex::Add(const std::string& key, int element) { elements_[key].push_back(element); }

void RuleStoreIndex::Add(std::string&& key, int element) {
  elements_.try_emplace(std::move(key)).first->second.push_back(element);
}

int RuleStoreIndex::First(const std::string& key) const {
  auto it = elements_.find(key);
  return it == elements_.end() ? 0 : it->second.front();
}

const std::vector<int>& RuleStoreIndex::All(const std::string& key) const {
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

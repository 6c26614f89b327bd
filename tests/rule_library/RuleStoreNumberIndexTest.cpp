// The store's two indexes against a scan of the same keys. The number
// index: numbers at both ends of the 16-bit range, numbers too sparse for
// an array, more kinds than it compares one by one, elements added out of
// number order, and a refill. The text index: enough keys to grow its table
// many times, the empty key, keys that differ in one character or only in
// length, and a refill.
#include "RuleStoreNumberIndex.h"
#include "RuleStoreIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbrel {
namespace {

struct Row {
  std::string text;
  int16_t number;
};

std::vector<int> Scan(const std::vector<Row>& rows, std::string_view text, int16_t number) {
  std::vector<int> found;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].text == text && rows[i].number == number) found.push_back(static_cast<int>(i) + 1);
  }
  return found;
}

void ExpectLikeScan(const std::vector<Row>& rows, const std::vector<std::string>& texts,
                    const std::vector<int16_t>& numbers) {
  RuleStoreNumberIndex index;
  for (size_t i = 0; i < rows.size(); ++i) index.Add(rows[i].text, rows[i].number, static_cast<int>(i) + 1);
  index.Finish();
  for (const std::string& text : texts) {
    for (int16_t n : numbers) {
      SCOPED_TRACE(text + " " + std::to_string(n));
      const std::vector<int> expected = Scan(rows, text, n);
      EXPECT_EQ(index.All(text, n), expected);
      EXPECT_EQ(index.First(text, n), expected.empty() ? 0 : expected.front());
    }
  }
}

TEST(RuleStoreNumberIndexTest, AnswersAsTheScanForEveryShapeOfNumbers) {
  const std::vector<int16_t> probes = {-32768, -32767, -2, -1, 0, 1, 2, 9, 10, 11, 99, 100, 4711, 32766, 32767};
  // Close numbers (an array), repeated keys, out of order.
  ExpectLikeScan({{"S", 10}, {"S", 2}, {"E", 10}, {"S", 10}, {"S", -1}, {"", 0}, {"S", 2}, {"E", 9}},
                 {"S", "E", "", "s", "SE"}, probes);
  // Both ends of the range in one kind: too sparse for an array.
  ExpectLikeScan({{"S", -32768}, {"S", 32767}, {"S", 0}, {"S", 32767}, {"E", -32768}},
                 {"S", "E", ""}, probes);
  // More kinds than are compared one by one.
  std::vector<Row> many;
  std::vector<std::string> texts = {"none"};
  for (int k = 0; k < 20; ++k) {
    texts.push_back('K' + std::to_string(k));
    for (int16_t n : {int16_t{1}, int16_t{100}, static_cast<int16_t>(k)}) many.push_back({texts.back(), n});
  }
  ExpectLikeScan(many, texts, probes);
}

TEST(RuleStoreNumberIndexTest, EmptyBeforeFinishAndAfterClear) {
  RuleStoreNumberIndex index;
  EXPECT_TRUE(index.All("S", 1).empty());
  index.Add("S", 1, 1);
  EXPECT_EQ(index.First("S", 1), 0);  // not built yet
  index.Finish();
  EXPECT_EQ(index.First("S", 1), 1);
  index.Clear();
  EXPECT_TRUE(index.Empty());
  EXPECT_EQ(index.First("S", 1), 0);
  // A refill answers from the new elements only.
  index.Add("E", 1, 3);
  index.Finish();
  EXPECT_EQ(index.First("S", 1), 0);
  EXPECT_EQ(index.First("E", 1), 3);
}

TEST(RuleStoreIndexTest, AnswersAsTheScanAcrossGrowth) {
  std::vector<std::string> keys = {"", "a", "ab", "ab ", "aB", std::string(100, 'x'), std::string(101, 'x')};
  for (int k = 0; k < 3000; ++k) keys.push_back(RuleStoreIndex::Key("geo", static_cast<int16_t>(k % 1500)));
  for (int round = 0; round < 2; ++round) {
    RuleStoreIndex index;
    if (round == 1) index.Reserve(10);  // a reservation far too small still grows
    for (size_t i = 0; i < keys.size(); ++i) index.Add(keys[i], static_cast<int>(i) + 1);
    std::vector<std::string> probes = keys;
    probes.insert(probes.end(), {"b", "abc", std::string(99, 'x'), RuleStoreIndex::Key("geo", 1500)});
    for (const std::string& probe : probes) {
      std::vector<int> expected;
      for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == probe) expected.push_back(static_cast<int>(i) + 1);
      }
      EXPECT_EQ(index.All(probe), expected) << probe;
      EXPECT_EQ(index.First(probe), expected.empty() ? 0 : expected.front()) << probe;
    }
    index.Clear();
    EXPECT_TRUE(index.Empty());
    EXPECT_EQ(index.First("a"), 0);
    index.Add(std::string("b"), 7);
    EXPECT_EQ(index.First("b"), 7);
    EXPECT_EQ(index.First("a"), 0);
  }
}

}  // namespace
}  // namespace nimbrel

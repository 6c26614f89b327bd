// The SQLite diagram library on a diagram file the test builds from the
// schema: the codes of its calls, the items of each kind of search, and that
// keys reach SQL only as values.
#include "SqliteDiagramDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeDiagramDatabase.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Reads the schema as text for SetUp to run. A schema file that can't be opened gives an empty
// string, not an error, so the failure first shows when SetUp inserts into tables that were never
// made.
std::string DiagramDdl() {
  std::ifstream in(std::string(NIMBREL_SOURCE_DIR) + "/schema/diagrams.sql");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using Key = std::pair<std::string DiagramSearch::*, std::string>;
// Pointers to members let a case of the table below name a search field as data; Keys writes each
// value through its pointer.
constexpr auto kNet = &DiagramSearch::network;
constexpr auto kBeam = &DiagramSearch::beam;
constexpr auto kEmi = &DiagramSearch::emi_rcp;
constexpr auto kPol = &DiagramSearch::polariz;
constexpr auto kArea = &DiagramSearch::area_no;
constexpr auto kType = &DiagramSearch::diag_type;
constexpr auto kNtc = &DiagramSearch::ntc_id;

// A search with the given keys, the others empty.
DiagramSearch Keys(std::initializer_list<Key> keys) {
  DiagramSearch search;
  for (const auto& [member, value] : keys) search.*member = value;
  return search;
}

class DiagramDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto cn = SqliteConnection::Open(dir_.File("nets.db3"), /*create=*/true, /*read_only=*/false);
    cn->ExecuteScript(DiagramDdl());
    cn->Execute(
        "INSERT INTO hv_network (ntc_id, sat_name, ntf_rsn, adm) VALUES "
        "(101, 'SAT-A', 'N', 'F'), (102, 'SAT-A', 'C', 'G'), (200, 'O''NEIL', 'A', 'USA')");
    // The order of the rows matters: B2 comes before B1, and area 12 before area 3, so a result
    // sorted by name, by insertion or as text can be told from the expected one. B1 with E and C
    // has three rows, yet must be listed as one beam.
    cn->Execute(
        "INSERT INTO hv_diagram (ntc_id, beam_name, emi_rcp, polariz, area_no, diag_type) VALUES "
        "(101, 'B2', 'R', 'C', 0, 'CO'), (101, 'B1', 'E', 'C', 0, 'CO'), (101, 'B1', 'E', 'C', 12, 'SA'), "
        "(101, 'B1', 'E', 'C', 3, 'SA'), (101, 'B1', 'E', 'X', 0, 'CO'), (200, 'B''Q', 'E', 'C', 0, 'CO')");
    // Init has to come before OpenDatabase, which otherwise answers kNotInitialised.
    ASSERT_EQ(db_.Init(dir_.Path()), hv::kOk);
    ASSERT_EQ(db_.OpenDatabase("nets", dir_.Path() + "/"), hv::kOk);
  }

  // The items of one search, or the failure code as the only "item".
  std::vector<std::string> Found(DiagramSearch keys) {
    db_.SetFindRec(keys);
    int32_t info = 0;
    const int32_t n = db_.FindDiag(info);
    std::vector<std::string> items;
    // A failed search leaves before the counts are compared. Its code becomes text, so a case can
    // expect "-16" in the same table as real items.
    if (n < 0) return {std::to_string(n)};
    std::string item;
    // Runs until GetFindResult refuses the index, not up to n, so that the size check below
    // notices a count that is too high or too low.
    for (int32_t i = 0; db_.GetFindResult(i, item); ++i) items.push_back(item);
    EXPECT_EQ(static_cast<size_t>(n), items.size());
    EXPECT_EQ(info, n);
    db_.FreeFindResult();
    return items;
  }

  // Declared before db_ and so destroyed after it: the library goes while its folder still exists.
  TempDir dir_;
  SqliteDiagramDatabase db_;
};

TEST_F(DiagramDatabaseTest, EachListedFieldGivesItsItems) {
  using Items = std::vector<std::string>;
  struct Case {
    const char* what;
    DiagramSearch keys;
    Items expected;
  };
  // A literal "\0" would convert to an empty string, so the one NUL character is built by length.
  // Keys that end in it must match as if it weren't there.
  const std::string nul(1, '\0');
  // The field holding "?" is the one to list, and the others narrow the search. Exactly one may be
  // listed: none or two give -16, while a search that matches nothing gives an empty list. Areas
  // sort as numbers: the rows 0, 12, 3 come out as 0, 3, 12, where text order would put 12 before
  // 3.
  const std::vector<Case> cases = {
      {"networks of a notice", Keys({{kNet, "?"}, {kNtc, "101" + nul}}), {"\"SAT-A\"<N>"}},
      {"notices of a network", Keys({{kNet, "SAT-A" + nul}, {kNtc, "?"}}), {"\"101\"<N><F>", "\"102\"<C><G>"}},
      {"beams in filing order", Keys({{kBeam, "?"}, {kNtc, "101"}}), {"B2<R,C>", "B1<E,C>", "B1<E,X>"}},
      {"areas of a beam, ascending",
       Keys({{kBeam, "B1"}, {kEmi, "E"}, {kPol, "C"}, {kArea, "?"}, {kNtc, "101"}}),
       {"0<>", "3<>", "12<>"}},
      {"types of an area",
       Keys({{kBeam, "B1"}, {kEmi, "E"}, {kPol, "C"}, {kArea, "12"}, {kType, "?"}, {kNtc, "101"}}),
       {"SA"}},
      {"unknown notice", Keys({{kNet, "?"}, {kNtc, "999"}}), {}},
      {"area that is not a number",
       Keys({{kBeam, "B1"}, {kEmi, "E"}, {kPol, "C"}, {kArea, "x"}, {kType, "?"}, {kNtc, "101"}}),
       {}},
      {"quotes are values", Keys({{kNet, "O'NEIL"}, {kBeam, "?"}}), {"B'Q<E,C>"}},
      {"no field listed", Keys({{kNtc, "101"}}), {"-16"}},
      {"two fields listed", Keys({{kBeam, "?"}, {kArea, "?"}, {kNtc, "101"}}), {"-16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Found(c.keys), c.expected);
  }
}

TEST_F(DiagramDatabaseTest, OpeningNeedsAnAbsoluteDiagramFile) {
  struct Case {
    const char* what;
    std::string base, folder;
    int32_t code;
  };
  {
    auto other = SqliteConnection::Open(dir_.File("plain.db3"), true, false);
    other->Execute("CREATE TABLE t (a INTEGER)");
  }
  // A base name without an extension finds its .db3 file, so "nets" opens nets.db3 but "nets.db3"
  // is not found.
  const std::vector<Case> cases = {
      {"relative folder", "nets", "./", hv::kLocationError},
      {"no folder", "nets", "", hv::kLocationError},
      {"missing file", "other", dir_.Path() + "/", hv::kLocationError},
      {"not a diagram file", "plain", dir_.Path() + "/", hv::kNotCompatible},
      {"folder without its slash", "nets", dir_.Path(), hv::kOk},
      {"a .sqlite file by its whole name", "nets.sqlite", dir_.Path() + "/", hv::kOk},
      {"a .DB file by its whole name", "Nets.DB", dir_.Path() + "/", hv::kOk},
      {"a .db3 file is named without its extension", "nets.db3", dir_.Path() + "/", hv::kLocationError},
  };
  std::filesystem::copy_file(dir_.File("nets.db3"), dir_.File("nets.sqlite"));
  std::filesystem::copy_file(dir_.File("nets.db3"), dir_.File("Nets.DB"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db_.OpenDatabase(c.base, c.folder), c.code);
  }
  SqliteDiagramDatabase fresh;
  // The same arguments succeeded in SetUp, so only the lacking Init can be the cause here.
  EXPECT_EQ(fresh.OpenDatabase("nets", dir_.Path() + "/"), hv::kNotInitialised);
  EXPECT_EQ(fresh.Init("relative/folder"), hv::kLocationError);
  EXPECT_EQ(fresh.Init(dir_.File("no-such-folder")), hv::kLocationError);
}

TEST_F(DiagramDatabaseTest, NothingIsFoundWithoutAnOpenLibrary) {
  // Undoes the Init of SetUp. The two codes tell the states apart: -1 before Init, -33 once
  // initialised but with no database open.
  db_.Exit();
  EXPECT_EQ(Found(Keys({{kBeam, "?"}, {kNtc, "101"}})), std::vector<std::string>{"-1"});
  ASSERT_EQ(db_.Init(dir_.Path()), hv::kOk);
  EXPECT_EQ(Found(Keys({{kBeam, "?"}, {kNtc, "101"}})), std::vector<std::string>{"-33"});
}

TEST(DiagramDatabaseSlotTest, EachThreadHasItsLibraryAndTestsCanReplaceIt) {
  auto fake = std::make_shared<FakeDiagramDatabase>();
  // The library that was current is kept and put back at the end, so that later tests find the
  // slot as it was.
  auto previous = DiagramDatabase::SetCurrent(fake);
  EXPECT_EQ(DiagramDatabase::Current(), fake);
  // Null empties the slot, and the next Current must then supply the SQLite library instead of a
  // null pointer.
  DiagramDatabase::SetCurrent(nullptr);
  EXPECT_NE(dynamic_cast<SqliteDiagramDatabase*>(DiagramDatabase::Current().get()), nullptr);
  DiagramDatabase::SetCurrent(previous);
}

}  // namespace
}  // namespace nimbrel

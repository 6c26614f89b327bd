// Loading the rules of a notice kind into the rule store: the demo rules
// whole, then small fixtures for the order, the Null rules, the status
// letters and the empty-table reset; and the store's indexes against the
// scans the engine would otherwise make.
#include "RuleStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "CrossCheckLoader.h"
#include "CurrentValues.h"
#include "DdlScript.h"
#include "DependencyLoader.h"
#include "FieldMapLoader.h"
#include "ReferenceStore.h"
#include "SchemaScripts.h"
#include "StoreLoader.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Checks that the loaders copy rule and reference rows correctly into the process-wide store, and
// that the store's look-ups give the same element numbers as a plain scan. A test writes rows into
// two fresh SQLite databases, runs a loader through Report, which catches its status letter and
// error triple, and then reads the arrays behind Rules(). Those arrays count from 1: element 0 is
// a filler, so a size is the count plus one and a look-up answers 0 for no match. Because the
// store outlives a test, the fixture resets it before and after.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a loader reported. The triple starts with markers so that a test can
// tell "left as it was".
struct Outcome {
  // Blank is the letter of success. It is also an input: LoadStoreTables looks at the letter it is
  // handed, so a fresh Outcome must start blank for the load to run through.
  std::string flag = " ";
  int32_t nbr = 4711;
  std::string src = "before";
  std::string dscr = "before";
  // All three markers must still be there. A loader that wrote just one of them, even by emptying
  // src, makes this false.
  bool TripleUntouched() const { return nbr == 4711 && src == "before" && dscr == "before"; }
};

using Loader = std::function<void(int32_t&, std::string&, std::string&, std::string&)>;

// Starts from a new Outcome at each call, so nothing reported by an earlier load can pass for the
// result of this one. The loader takes the flag last, while Outcome declares it first.
Outcome Report(const Loader& loader) {
  Outcome o;
  loader(o.nbr, o.src, o.dscr, o.flag);
  return o;
}

class RuleStoreTest : public ::testing::Test {
 protected:
  // Must stay repeatable: FieldMapStatusLetters calls it again for each of its cases to get empty
  // databases and an empty store.
  void SetUp() override {
    ResetRuleStore();
    ResetReferenceStore();
    rules_ = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    rules_->BeginTrans();  // one commit for the whole schema: quicker
    RunDdl(*rules_, RulesSchemaDdl());
    rules_->CommitTrans();
    refs_ = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    refs_->BeginTrans();
    RunDdl(*refs_, ReferenceSchemaDdl());
    refs_->CommitTrans();
  }
  void TearDown() override {
    ResetRuleStore();
    ResetReferenceStore();
  }

  void LoadDemo() {
    rules_->ExecuteScript(ReadFile(NIMBREL_SOURCE_DIR "/examples/demo_rules.sql"));
    refs_->ExecuteScript(ReadFile(NIMBREL_SOURCE_DIR "/examples/demo_reference.sql"));
  }

  // A basic rule of kind S with the given data type, and its table row.
  void AddBasic(int val_no, const char* data_type = "N") {
    // The four check flags are 0, so the rule asks for no further checks. The number is narrowed
    // to 16 bits, so callers have to stay at or below 32767.
    rules_->Execute("INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx, data_type, cx_chk,"
                    " dupl_chk, dpnd_chk, xtend_chk) VALUES ('S', 'all', 'B', ?, 'E', ?, 0, 0, 0, 0)",
                    {Value(static_cast<int16_t>(val_no)), Value(data_type)});
  }

  // The connections are read from the fixture when the loader runs, so after a repeated SetUp this
  // works on the new databases.
  Outcome FieldMap(const char* kind = "S") {
    return Report([&](auto& n, auto& s, auto& d, auto& f) { GetNtcFieldsValNo(rules_, refs_, kind, n, s, d, f); });
  }
  Outcome Basic(const char* kind = "S") {
    return Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrBasic(rules_, kind, n, s, d, f); });
  }
  // The table name is joined into the statement because a placeholder can stand for a value but
  // not for a table. The kind is bound.
  int64_t CountOf(const char* table, const char* kind) {
    return basic::CLng(
        rules_->Scalar(std::string("SELECT count(*) FROM ") + table + " WHERE spa_earth = ?", {Value(kind)}));
  }

  TempDir dir_;
  std::shared_ptr<Connection> rules_;
  std::shared_ptr<Connection> refs_;
};

TEST_F(RuleStoreTest, DemoRulesLoadWholeForEachKindAndReplaceTheOtherKind) {
  LoadDemo();
  // S comes back after E so that an element left over from either kind would show up in the counts
  // or in the kind of an element.
  for (const char* kind : {"S", "E", "S"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(FieldMap(kind).flag, " ");
    EXPECT_EQ(Basic(kind).flag, " ");
    Outcome o;
    EXPECT_EQ(LoadStoreTables(rules_, refs_, kind, ",", o.nbr, o.src, o.dscr, o.flag), nullptr) << o.src << o.dscr;
    EXPECT_EQ(o.flag, " ");

    const RuleStore& s = Rules();
    EXPECT_EQ(s.VrBasicCount, CountOf("vr_basic", kind));
    // The field map is sized by the basic rules of the kind, not by the fields found for them, so
    // the two counts agree even when some rules have no field.
    EXPECT_EQ(s.VrDbStrCount, s.VrBasicCount);
    EXPECT_EQ(s.VrBasLstCount, CountOf("vr_bas_lst", kind));
    EXPECT_EQ(s.VrCxChkCount, CountOf("vr_cx_chk", kind));
    EXPECT_EQ(s.VrCxLstCount, CountOf("vr_cx_lst", kind));
    EXPECT_EQ(s.VrCxRelCount, CountOf("vr_cx_rel", kind));
    EXPECT_EQ(s.VrDpndCount, CountOf("vr_dpnd", kind));
    EXPECT_EQ(basic::CLng(s.VrNtcStrCount), CountOf("vr_ntc_str", kind));
    EXPECT_EQ(basic::CLng(s.VrDuplCount), CountOf("vr_dupl", kind));
    // The extra element is the filler at 0. A size that differed from count plus one would mean
    // that rows of the kind loaded before were kept or that the array was cut short.
    EXPECT_EQ(s.VrBasic.val_no.size(), static_cast<size_t>(s.VrBasicCount) + 1);
    EXPECT_EQ(s.CurValValue.size(), static_cast<size_t>(s.VrDbStrCount) + 1);
    EXPECT_EQ(s.VrCxLst.value_cx.size(), static_cast<size_t>(s.VrCxLstCount) + 1);
    for (int i = 1; i <= s.VrBasicCount; ++i) {
      EXPECT_EQ(s.VrBasic.spa_earth[i], kind);
      if (i > 1) {
        // Equal neighbours are allowed, since a number may occur more than once. The comparison
        // starts at element 2 because element 0 holds no rule.
        EXPECT_LE(basic::CLng(s.VrBasic.val_no[i - 1]), basic::CLng(s.VrBasic.val_no[i]));
      }
    }
    for (int i = 2; i <= s.VrDbStrCount; ++i) {
      // Elements past the fields that were found have an empty table and number 0. They would
      // break the ascending order, as in 10, 20, 40, 0, and are left out of the check.
      if (!s.VrDbStr.table[i].empty()) {
        EXPECT_LE(s.VrDbStr.val_no[i - 1], s.VrDbStr.val_no[i]);
      }
    }
  }
}

// The scans of the engine, written as the rules read: from element 1 to the
// count, first match or every match.
template <typename Match>
std::vector<int> Scan(int count, Match match) {
  std::vector<int> found;
  for (int i = 1; i <= count; ++i) {
    if (match(i)) found.push_back(i);
  }
  return found;
}
// 0 can stand for no match because Scan numbers its elements from 1.
int FirstOf(const std::vector<int>& all) { return all.empty() ? 0 : all.front(); }
// Blanks around either text do not count but case does: 'geo ' equals ' geo' and differs from
// 'GEO'.
bool SameText(std::string_view stored, std::string_view asked) { return basic::Trim(stored) == basic::Trim(asked); }
// Null is ruled out before the text is taken, so a stored Null matches nothing, not even an empty
// text that is asked for.
bool SameVariantText(const Value& stored, std::string_view asked) {
  return !stored.IsNull() && basic::Trim(basic::ToText(stored)) == basic::Trim(asked);
}
bool SameNumber(const Value& stored, int16_t asked) { return basic::Equal(stored, Value(asked)); }

TEST_F(RuleStoreTest, IndexesAnswerAsTheScansFromTheFirstElement) {
  LoadDemo();
  // Rows that make "first" matter: one field under two numbers, two
  // structure rules of one table, list entries and relations of one rule.
  AddBasic(5000);
  AddBasic(5001);
  // The stray blanks and the capital are the point of these rows. ' 21' and '21 ' must count as
  // rule 21, ' long_nom' as long_nom, and 'Geo ' as geo for the current-value slots but not for
  // FirstVrDbStr, which keeps case.
  rules_->ExecuteScript(
      "INSERT INTO vr_db_str VALUES ('S', 5001, 'geo', 'sat_name', 'B', 'all', NULL), "
      "('S', 5000, 'Geo ', ' long_nom', 'B', 'all', NULL);\n"
      "INSERT INTO vr_ntc_str VALUES ('S', 1, 'geo ', '9', 2, 'all', 'B', 'select 1 as n'), "
      "('S', 1, 'geo', '8', 1, 'all', 'B', 'select 2 as n');\n"
      "INSERT INTO vr_cx_lst VALUES ('S', 640, ' 21', 2, 1, 'all', 'B', '=', 'X');\n"
      "INSERT INTO vr_cx_rel VALUES ('S', 640, '21 ', 2, 5000, 1, 'all', 'B', '=', 'A', '1');\n");
  ASSERT_EQ(FieldMap().flag, " ");
  ASSERT_EQ(Basic().flag, " ");
  Outcome o;
  ASSERT_EQ(LoadStoreTables(rules_, refs_, "S", ".", o.nbr, o.src, o.dscr, o.flag), nullptr) << o.dscr;
  const RuleStore& s = Rules();

  // These pairs vary blanks and case, and include an empty pair and an unknown one. The loop below
  // adds each stored pair, so that a field stored twice is also asked for and must give its first
  // element.
  std::vector<std::pair<std::string, std::string>> fields = {{"geo", "sat_name"}, {" geo ", "long_nom "},
                                                             {"GEO", "sat_name"}, {"geo", "SAT_NAME"},
                                                             {"", ""},            {"nowhere", "x"}};
  for (int i = 1; i <= s.VrDbStrCount; ++i) fields.emplace_back(s.VrDbStr.table[i], s.VrDbStr.field[i]);
  for (const auto& [table, field] : fields) {
    SCOPED_TRACE(table + "." + field);
    EXPECT_EQ(s.FirstVrDbStr(table, field), FirstOf(Scan(s.VrDbStrCount, [&](int i) {
                return SameText(s.VrDbStr.table[i], table) && SameText(s.VrDbStr.field[i], field);
              })));
    // The table is compared without regard to case, the field with it: GEO and sat_name find the
    // slot of geo, while geo and SAT_NAME do not.
    EXPECT_EQ(s.FirstCurValSlot(table, field), FirstOf(Scan(s.VrDbStrCount, [&](int i) {
                return basic::UCase(basic::Trim(s.CurValTable[i])) == basic::UCase(basic::Trim(table)) &&
                       SameText(s.CurValField[i], field);
              })));
    // Here the table is compared exactly as stored, with neither blanks nor case evened out, so '
    // geo ' does not bring up the slots of 'geo'.
    EXPECT_EQ(s.CurValSlotsOfTable(table),
              Scan(s.VrDbStrCount, [&](int i) { return s.CurValTable[i] == table; }));
  }

  // Holds both ends of the 16-bit range and the numbers added above. 0 is there because slots
  // without a field carry it as their number, so even 0 can have matches.
  std::vector<int16_t> numbers = {-32768, -1, 0, 1, 2, 101, 640, 4711, 5000, 5001, 32767};
  for (int i = 1; i <= s.VrBasicCount; ++i) numbers.push_back(static_cast<int16_t>(basic::CInt(s.VrBasic.val_no[i])));
  for (const char* kind : {"S", " S ", "E", ""}) {
    for (int16_t n : numbers) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
      EXPECT_EQ(s.FirstVrDbStrOfValNo(n), FirstOf(Scan(s.VrDbStrCount, [&](int i) { return s.VrDbStr.val_no[i] == n; })));
      EXPECT_EQ(s.CurValSlotsOfValNo(n), Scan(s.VrDbStrCount, [&](int i) { return s.CurValValNo[i] == n; }));
      EXPECT_EQ(s.FirstVrBasic(kind, n), FirstOf(Scan(s.VrBasicCount, [&](int i) {
                  return SameText(s.VrBasic.spa_earth[i], kind) && SameNumber(s.VrBasic.val_no[i], n);
                })));
      EXPECT_EQ(s.AllVrBasLst(kind, n), Scan(s.VrBasLstCount, [&](int i) {
                  return SameText(s.VrBasLst.spa_earth[i], kind) && SameNumber(s.VrBasLst.val_no[i], n);
                }));
      EXPECT_EQ(s.AllVrCxChk(kind, n), Scan(s.VrCxChkCount, [&](int i) {
                  return SameText(s.VrCxChk.spa_earth[i], kind) && s.VrCxChk.val_no[i] == n;
                }));
      EXPECT_EQ(s.AllVrDpnd(kind, n), Scan(s.VrDpndCount, [&](int i) {
                  return SameText(s.VrDpnd.spa_earth[i], kind) && s.VrDpnd.val_no[i] == n;
                }));
      for (const char* rule : {"21", " 21 ", "22"}) {
        // Kind, number and rule id are variants in this table, unlike the plain texts and numbers
        // of vr_cx_rel below. The scan therefore goes through the Null-aware comparisons, and a
        // row with a Null key text is in no answer.
        EXPECT_EQ(s.AllVrCxLst(kind, n, rule), Scan(s.VrCxLstCount, [&](int i) {
                    return SameVariantText(s.VrCxLst.spa_earth[i], kind) && SameNumber(s.VrCxLst.val_no[i], n) &&
                           SameVariantText(s.VrCxLst.rul_id[i], rule);
                  }));
        EXPECT_EQ(s.AllVrCxRel(kind, n, rule), Scan(s.VrCxRelCount, [&](int i) {
                    return SameText(s.VrCxRel.spa_earth[i], kind) && s.VrCxRel.val_no[i] == n &&
                           SameText(s.VrCxRel.rul_id[i], rule);
                  }));
      }
    }
  }
  // The demo brings two entries for rule 21 of number 640 and the fixture adds ' 21', which makes
  // 3. Fixed sizes are needed here because the comparisons above would also agree if both sides
  // were empty.
  EXPECT_EQ(s.AllVrCxLst("S", 640, "21").size(), 3u);
  EXPECT_EQ(s.AllVrCxRel("S", 640, "21").size(), 2u);

  for (const char* kind : {"S", " S", "E"}) {
    for (const char* table : {"geo", " geo ", "grp", "GEO", "nowhere"}) {
      SCOPED_TRACE(std::string(kind) + " " + table);
      const int count = basic::CInt(s.VrNtcStrCount);
      // The kind has to match exactly, so ' S' finds nothing, while the table is trimmed: ' geo '
      // finds the rules stored as 'geo' and 'geo '. Case counts in both.
      EXPECT_EQ(s.FirstVrNtcStr(kind, table), FirstOf(Scan(count, [&](int i) {
                  return basic::ToText(s.VrNtcStr.spa_earth[i]) == kind && SameVariantText(s.VrNtcStr.val_table[i], table);
                })));
    }
  }
  // The structure rule that comes first in (val_no, val_table, rul_id, seq_no) order.
  EXPECT_EQ(basic::ToText(s.VrNtcStr.sql_stmt[s.FirstVrNtcStr("S", "geo")]), "select 2 as n");
}

// The look-ups by table and field remember their answers by the texts
// asked. Asked again, in the other order, from one buffer refilled with
// other texts, past more keys than they remember and with texts too long to
// remember, they answer as the scans do; after the field map is loaded anew
// they answer for the new map, though the texts asked are the same.
TEST_F(RuleStoreTest, LookUpsByFieldAnswerAsTheScansAgainAndAfterTheFieldMapIsLoadedAnew) {
  LoadDemo();
  AddBasic(5000);
  // The two names are long on purpose, so that this field is looked up by its full texts each time
  // instead of from a remembered answer.
  rules_->ExecuteScript(
      "INSERT INTO vr_db_str VALUES ('S', 5000, 'sat_oper_constellation_table', 'a_rather_long_field_name', 'B',"
      " 'all', NULL);\n");
  // Runs once per field map. The expected values are scanned anew from the arrays at each
  // comparison, so the same code serves before and after the reload.
  const auto check_all = [&] {
    const RuleStore& s = Rules();
    std::vector<std::pair<std::string, std::string>> fields = {
        {"geo", "sat_name"}, {" geo ", "long_nom "}, {"GEO", "sat_name"}, {"geo", "SAT_NAME"}, {"", ""},
        {"nowhere", "x"},    {"sat_oper_constellation_table ", "a_rather_long_field_name"}};
    for (int i = 1; i <= s.VrDbStrCount; ++i) fields.emplace_back(s.VrDbStr.table[i], s.VrDbStr.field[i]);
    std::string buffer;
    buffer.reserve(256);  // never moves: every text is asked from the same address
    for (int round = 0; round < 3; ++round) {
      for (size_t k = 0; k < fields.size(); ++k) {
        // Rounds 0 and 2 go forwards and round 1 backwards. With 10 pairs, k = 0 asks for pair 0,
        // then pair 9, then pair 0 again, so the pair asked before a given one changes between
        // rounds.
        const auto& [table, field] = fields[round == 1 ? fields.size() - 1 - k : k];
        // Table and field lie side by side without a separator: geo and sat_name become eleven
        // characters, split after the third. An answer remembered by address instead of by content
        // would be wrong as soon as the buffer is refilled.
        buffer.assign(table).append(field);
        const std::string_view asked_table(buffer.data(), table.size());
        const std::string_view asked_field(buffer.data() + table.size(), field.size());
        SCOPED_TRACE(table + "." + field + " round " + std::to_string(round));
        EXPECT_EQ(s.FirstVrDbStr(asked_table, asked_field), FirstOf(Scan(s.VrDbStrCount, [&](int i) {
                    return SameText(s.VrDbStr.table[i], table) && SameText(s.VrDbStr.field[i], field);
                  })));
        EXPECT_EQ(s.FirstCurValSlot(asked_table, asked_field), FirstOf(Scan(s.VrDbStrCount, [&](int i) {
                    return basic::UCase(basic::Trim(s.CurValTable[i])) == basic::UCase(basic::Trim(table)) &&
                           SameText(s.CurValField[i], field);
                  })));
      }
      int found = 0;
      // The 3000 unknown tables crowd out remembered answers, so the next round has to find the
      // real fields again. The answers can be summed because a miss is 0 and an element number is
      // at least 1: one false hit makes the sum positive.
      for (int n = 0; n < 3000; ++n) {
        const std::string table = 't' + std::to_string(n);
        found += s.FirstVrDbStr(table, "f") + s.FirstCurValSlot(table, "f");
      }
      EXPECT_EQ(found, 0);
    }
  };
  ASSERT_EQ(FieldMap().flag, " ");
  check_all();
  // Refers to the one store that the loaders fill, not to a copy. After the reload the same
  // reference shows the new field map.
  const RuleStore& s = Rules();
  const int before = s.FirstVrDbStr("sat_oper_constellation_table", "a_rather_long_field_name");
  const std::string last_table = s.VrDbStr.table[s.VrDbStrCount];
  const std::string last_field = s.VrDbStr.field[s.VrDbStrCount];
  const int last_before = s.FirstCurValSlot(last_table, last_field);
  // Slot 1 is about to be deleted. The last field must lie above it, or the step down by one that
  // is checked at the end could not take place.
  ASSERT_GT(last_before, 1);

  // Without the first field every element moves up by one.
  rules_->Execute(
      "DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = (SELECT min(val_no) FROM vr_db_str WHERE spa_earth = "
      "'S')");
  ASSERT_EQ(FieldMap().flag, " ");
  check_all();
  // The same texts were asked before the reload, so an answer kept from the old map would still
  // give the old position, one too high.
  EXPECT_EQ(s.FirstVrDbStr("sat_oper_constellation_table", "a_rather_long_field_name"), before - 1);
  EXPECT_EQ(s.FirstCurValSlot(last_table, last_field), last_before - 1);
}

// SetCurrValue stores into the slot FirstCurValSlot names for the texts,
// whether each column's name is given from a text of its own or all from one
// buffer, a text asked again after others, and after the field map is loaded
// anew (its slots renumbered) from the same addresses; so does
// SetCurrValueAt through slots kept in a CurValSlots across the reload.
TEST_F(RuleStoreTest, SetCurrValueStoresIntoTheSlotOfItsTextsFromAnyBufferAndAfterTheFieldMapIsLoadedAnew) {
  LoadDemo();
  ASSERT_EQ(FieldMap().flag, " ");
  const RuleStore& s = Rules();
  std::vector<std::pair<std::string, std::string>> fields = {{" geo ", "long_nom "}, {"GEO", "sat_name"},
                                                             {"nowhere", "x"}};
  for (int i = 1; i <= s.VrDbStrCount; ++i) fields.emplace_back(s.VrDbStr.table[i], s.VrDbStr.field[i]);
  // Remembers slots by a caller-chosen index, here the position k in fields. The list must
  // therefore stay shorter than 512, which the assertion below makes sure of.
  CurValSlots<512> kept;
  ASSERT_LT(fields.size(), 512u);
  const auto store_all = [&](int round) {
    std::string buffer;
    buffer.reserve(256);  // never moves: every text from the same address
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t k = 0; k < fields.size(); ++k) {
        const auto& [table, field] = fields[k];
        // Gives each store a value of its own: round 1, pass 2, k = 5 makes 120005. Since k stays
        // below 512 the parts cannot overlap, and a value left by an earlier store cannot pass for
        // the new one.
        const int32_t mark = round * 100000 + pass * 10000 + static_cast<int32_t>(k);
        // Starts as neither success nor failure, so the blank expected below has to come from the
        // store just made.
        std::string flag = "x";
        if (pass == 0) {
          SetCurrValue(7, " b ", "R", 3, table, field, Value(mark), flag);
        } else if (pass == 2) {
          // The index and both texts are handed over each time, which lets kept notice that the
          // field map has changed since it remembered the slot. In round 2 the remembered numbers
          // are out of date.
          if (SetCurrValueAt(kept.Of(k, table, field), 7, " b ", "R", 3, Value(mark))) flag = " ";
        } else {
          buffer.assign(table).append(field);
          SetCurrValue(7, " b ", "R", 3, std::string_view(buffer.data(), table.size()),
                       std::string_view(buffer.data() + table.size(), field.size()), Value(mark), flag);
        }
        EXPECT_EQ(flag, " ");
        const int slot = s.FirstCurValSlot(table, field);
        // Texts without a slot, such as nowhere and x, have already been checked for a blank flag:
        // storing to them is no failure. There is just nothing to read back.
        if (slot == 0) continue;
        SCOPED_TRACE(table + "." + field + " pass " + std::to_string(pass));
        EXPECT_TRUE(s.CurValValue[static_cast<size_t>(slot)].SameAs(Value(mark)));
        // The beam is given as ' b ' and stored trimmed.
        EXPECT_EQ(s.CurValBeam[static_cast<size_t>(slot)], "b");
        EXPECT_EQ(s.CurValSet[static_cast<size_t>(slot)], 1);
      }
    }
  };
  store_all(1);
  // Without the first field every slot moves up by one.
  rules_->Execute(
      "DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = (SELECT min(val_no) FROM vr_db_str WHERE spa_earth = "
      "'S')");
  ASSERT_EQ(FieldMap().flag, " ");
  // The list still names the field whose row was deleted, and the slots kept in round 1 are asked
  // for again, now with shifted numbers behind the same texts.
  store_all(2);

  // Slot 0 (texts of no slot) stores nothing and is no failure; a slot the
  // arrays cannot take fails, as SetCurrValue's "E".
  EXPECT_TRUE(SetCurrValueAt(0, 7, " ", " ", 0, Value(1)));
  EXPECT_FALSE(SetCurrValueAt(-1, 7, " ", " ", 0, Value(1)));
  EXPECT_FALSE(SetCurrValueAt(s.VrDbStrCount + 1, 7, " ", " ", 0, Value(1)));
  std::string flag = " ";
  // Leaves just the filler element in one array while the count and the other arrays stay as they
  // were. The texts still lead to a slot, but its value cannot be stored. The store is unusable
  // after this until TearDown resets it.
  Rules().CurValValue.resize(1);
  SetCurrValue(7, " ", " ", 0, fields.back().first, fields.back().second, Value(1), flag);
  EXPECT_EQ(flag, "E");
  EXPECT_FALSE(SetCurrValueAt(kept.Of(fields.size() - 1, fields.back().first, fields.back().second), 7, " ", " ", 0,
                              Value(1)));
}

TEST_F(RuleStoreTest, FieldMapTakesFieldsWithABasicRuleInValNoOrderAndMakesTheirSlots) {
  for (int n : {10, 20, 30, 40}) AddBasic(n);
  // Number 20 is inserted before 10 to show that the order comes from val_no. The row for 10 has
  // notice code 'grp' where its basic rule has 'all' and is still taken, so the two codes need not
  // agree. The rows of kind E share number 10 and must stay out.
  rules_->ExecuteScript(
      "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('E', 'all', 'B', 10, 'E');\n"
      "INSERT INTO vr_db_str VALUES ('S', 20, 'grp', 'pwr_max', 'B', 'all', NULL), "
      "('S', 10, 'grp', 'pwr_max', 'B', 'grp', NULL), "
      "('S', 30, 'assgn', 'freq_assgn', 'R', 'all', NULL), "  // emi_rcp of no basic rule
      "('S', 40, 's_beam', 'it''s', 'B', NULL, NULL), "
      "('E', 10, 'e_stn', 'stn_name', 'B', 'all', NULL);\n");
  refs_->ExecuteScript("INSERT INTO rf_morvik VALUES ('grp', 'pwr_max', '999.9'), ('s_beam', 'it''s', '9.99');\n");

  const Outcome o = FieldMap();
  EXPECT_EQ(o.flag, " ");
  const RuleStore& s = Rules();
  // Four basic rules of kind S make the count 4, though just 10, 20 and 40 bring a field. Number
  // 30 drops out because its emi_rcp 'R' differs from the 'B' of the basic rule.
  ASSERT_EQ(s.VrDbStrCount, 4);  // the basic rules of the kind, not the rows of the join
  // The lists below have five entries: the filler at 0, the three fields found, and the unfilled
  // element 4, which looks like the filler.
  const std::vector<int16_t> val_nos = {0, 10, 20, 40, 0};
  const std::vector<std::string> tables = {"", "grp", "grp", "s_beam", ""};
  // The Null notice code of number 40 arrives as a blank, which tells it from the empty text of an
  // unfilled element.
  const std::vector<std::string> ntc_codes = {"", "grp", "all", " ", ""};
  // The field with a quote in its name finds its format: names are bound, not pasted.
  const std::vector<std::string> formats = {"", "999.9", "999.9", "9.99", ""};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.VrDbStr.val_no[i], val_nos[i]);
    EXPECT_EQ(s.VrDbStr.table[i], tables[i]);
    EXPECT_EQ(s.VrDbStr.ntc_code[i], ntc_codes[i]);
    EXPECT_EQ(s.VrDbStr.format[i], formats[i]);
    EXPECT_EQ(s.CurValTable[i], tables[i]);
    EXPECT_EQ(s.CurValValNo[i], val_nos[i]);
  }
  // Filled slots start with the kind, blanks and zeros; the slot past the
  // join's rows keeps its fresh values and matches no table.
  EXPECT_EQ(s.CurValSpaEarth[1], "S");
  EXPECT_EQ(s.CurValBeam[1], " ");
  EXPECT_EQ(s.CurValEmiRcp[1], " ");
  EXPECT_TRUE(s.CurValValue[1].SameAs(Value(" ")));
  EXPECT_EQ(s.CurValSet[1], 0);
  EXPECT_EQ(s.CurValGrpId[1], 0);
  // An unfilled slot holds an Empty variant, while a filled slot without a value yet holds a blank
  // text.
  EXPECT_TRUE(s.CurValValue[4].IsEmpty());
  EXPECT_EQ(s.CurValSpaEarth[4], "");

  EXPECT_EQ(s.FirstVrDbStr("grp", "pwr_max"), 1);  // the smaller number
  EXPECT_EQ(s.FirstVrDbStr("assgn", "freq_assgn"), 0);
  EXPECT_EQ(s.FirstCurValSlot("GRP", "pwr_max"), 1);
  EXPECT_EQ(s.FirstCurValSlot("grp", "PWR_MAX"), 0);
  // Number 40 is element 3, after 10 and 20, because the dropped number 30 leaves no gap.
  EXPECT_EQ(s.FirstVrDbStrOfValNo(40), 3);
}

TEST_F(RuleStoreTest, FieldMapStatusLetters) {
  struct Case {
    const char* name;
    const char* rules_sql;
    const char* refs_sql;
    const char* flag;
    int32_t nbr;  // 0: the triple is left as it was
    const char* src;
  };
  // The letters tell apart a kind without basic rules ('E') and basic rules without a single field
  // ('S'); both leave the triple alone. The other cases raise an error, which fills it. With one
  // basic rule there is room for one field, so the second field of number 1 does not fit and gives
  // error 9.
  const Case cases[] = {
      {"no basic rule of the kind", "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx)"
                                    " VALUES ('E', 'all', 'B', 1, 'E');\n",
       "", "E", 0, ""},
      {"basic rules but no field of them",
       "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('S', 'all', 'B', 1, 'E');\n"
       "INSERT INTO vr_db_str VALUES ('S', 2, 'notice', 'adm', 'B', 'all', NULL);\n",
       "", "S", 0, ""},
      {"more fields than basic rules",
       "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('S', 'all', 'B', 1, 'E');\n"
       "INSERT INTO vr_db_str VALUES ('S', 1, 'notice', 'adm', 'B', 'all', NULL), "
       "('S', 1, 'notice', 'adm2', 'B', 'all', NULL);\n",
       "", "E", 9, "Routine GetNtcFieldsValNo in Init class;  vr_db_str"},
      {"a Null format",
       "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('S', 'all', 'B', 1, 'E');\n"
       "INSERT INTO vr_db_str VALUES ('S', 1, 'notice', 'adm', 'B', 'all', NULL);\n",
       "INSERT INTO rf_morvik VALUES ('notice', 'adm', NULL);\n", "E", 94,
       "Routine GetNtcFieldsValNo in Init class;  rf_morvik.format"},
      {"a Null field",
       "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('S', 'all', 'B', 1, 'E');\n"
       "INSERT INTO vr_db_str VALUES ('S', 1, 'notice', NULL, 'B', 'all', NULL);\n",
       "", "E", 94, "Routine GetNtcFieldsValNo in Init class;  vr_db_str.field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called by hand so that each case gets new databases and an empty store. Otherwise the basic
    // rules with number 1 would pile up from case to case and change how many fields fit.
    SetUp();
    rules_->ExecuteScript(c.rules_sql);
    if (*c.refs_sql != '\0') refs_->ExecuteScript(c.refs_sql);
    const Outcome o = FieldMap();
    EXPECT_EQ(o.flag, c.flag);
    if (c.nbr == 0) {
      EXPECT_TRUE(o.TripleUntouched()) << o.nbr << " " << o.src << " " << o.dscr;
    } else {
      EXPECT_EQ(o.nbr, c.nbr);
      EXPECT_EQ(o.src, c.src);
    }
  }
}

TEST_F(RuleStoreTest, BasicRulesKeepNullBoundsAndBlankTheOptionalTexts) {
  rules_->ExecuteScript(
      "INSERT INTO vr_basic VALUES ('S', 'all', 'B', 20, 'I', 'R', 'N', 'M', 'I', 1.5, 'E', 9, '2001-02-03 00:00:00',"
      " NULL, 'x', '##', 'rf_adm', -1, 0, -1, 1);\n"
      "INSERT INTO vr_basic (spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx) VALUES ('S', 'all', 'B', 10, 'E'), "
      "('S', 'all', 'B', NULL, 'E');\n");
  EXPECT_EQ(Basic().flag, " ");
  const RuleStore& s = Rules();
  ASSERT_EQ(s.VrBasicCount, 3);
  // The Null number sorts first, so the elements are Null, 10 and 20, and the look-ups give 2 and
  // 3. The row for 20 was inserted first, which shows that the order is not that of insertion.
  const int i = s.FirstVrBasic(" S ", 10);
  const int k = s.FirstVrBasic("S", 20);
  ASSERT_GT(i, 0);
  ASSERT_GT(k, i);
  EXPECT_EQ(s.FirstVrBasic("E", 10), 0);
  for (const std::string* text : {&s.VrBasic.chk_type[i], &s.VrBasic.data_type[i], &s.VrBasic.mand_opt[i],
                                  &s.VrBasic.f_inc_fr[i], &s.VrBasic.bool_expr[i], &s.VrBasic.rf_table[i]}) {
    EXPECT_EQ(*text, " ");
  }
  // A bound that is not given stays Null, so it can be told from a bound of 0, while the optional
  // texts above turn into a blank.
  EXPECT_TRUE(s.VrBasic.value_fr[i].IsNull());
  EXPECT_TRUE(s.VrBasic.d_to[i].IsNull());
  EXPECT_FALSE(s.VrBasic.cx_chk[i]);  // a Null flag asks for no check
  EXPECT_FALSE(s.VrBasic.xtend_chk[i]);
  EXPECT_TRUE(s.VrBasic.val_no[1].IsNull());  // Null sorts first and is kept

  EXPECT_EQ(s.VrBasic.f_adm_qx[k], "I");
  EXPECT_DOUBLE_EQ(basic::CDbl(s.VrBasic.value_fr[k]), 1.5);
  EXPECT_TRUE(s.VrBasic.d_fr[k].IsDate());
  EXPECT_EQ(s.VrBasic.like_patt[k], "##");
  // A flag is set when it is not 0: cx_chk is stored as -1 and xtend_chk as 1, and both read as
  // true.
  EXPECT_TRUE(s.VrBasic.cx_chk[k]);
  EXPECT_FALSE(s.VrBasic.dupl_chk[k]);
  EXPECT_TRUE(s.VrBasic.xtend_chk[k]);

  // The notice code is required. A Null in it stops the load with an error that names the column,
  // instead of being blanked like the optional texts.
  rules_->Execute("UPDATE vr_basic SET ntc_code = NULL WHERE val_no = 20");
  const Outcome o = Basic();
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 94);
  EXPECT_EQ(o.src, "Routine GetVrBasic in Init class;  vr_basic.ntc_code");
}

TEST_F(RuleStoreTest, SymbolsOfNumericFieldsTakeTheRegionalDecimalSign) {
  AddBasic(10, "N");
  AddBasic(20, "n");
  AddBasic(30, " ");
  rules_->ExecuteScript(
      "INSERT INTO vr_bas_lst VALUES ('S', 'all', 'B', 10, 2, NULL), ('S', 'all', 'B', 10, 1, '0.5'), "
      "('S', 'all', 'B', 20, 1, '0.5'), ('S', 'all', 'B', 30, 1, '1.5.1');\n");
  struct Case {
    const char* sign;
    std::vector<std::string> symbols;
  };
  // The elements run by number and sequence: 10/1, 10/2, 20/1, 30/1. Just number 10 has data type
  // 'N', so its '0.5' becomes '0,5'; the lower-case 'n' of number 20 does not count as numeric.
  // The Null symbol becomes a blank, and an empty sign leaves the point as it is.
  for (const Case& c : {Case{",", {"", "0,5", " ", "0.5", "1.5.1"}}, Case{"", {"", "0.5", " ", "0.5", "1.5.1"}}}) {
    SCOPED_TRACE(c.sign);
    // GetVrBasic has not run in this test, so the data type that decides about the sign must be
    // read from the vr_basic table and not from the store.
    const Outcome o = Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrBasLstAll(rules_, "S", c.sign, n, s, d, f); });
    EXPECT_EQ(o.flag, " ");
    EXPECT_EQ(Rules().VrBasLst.sym_lst, c.symbols);
  }
  EXPECT_EQ(Rules().AllVrBasLst("S", 10), (std::vector<int>{1, 2}));
  // A kind without symbols fails the load, unlike the list entries of the cross checks, which may
  // be missing.
  EXPECT_EQ(Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrBasLstAll(rules_, "E", ",", n, s, d, f); }).flag,
            "E");
}

TEST_F(RuleStoreTest, CrossChecksPrepareTheirComparisonValues) {
  AddBasic(10, "N");
  AddBasic(20, " ");
  AddBasic(30, "N");
  rules_->ExecuteScript(
      "INSERT INTO vr_cx_chk VALUES ('S', 10, '1', 1, ' all ', 'B', 'L', NULL, ' 12.5 ', NULL, NULL, NULL), "
      "('S', 10, '2', 1, 'all', 'B', 'L', '=', 'NULL', NULL, NULL, NULL), "
      "('S', 10, '3', 1, 'all', 'B', 'L', '=', 'Blank', NULL, NULL, NULL), "
      "('S', 10, '4', 1, 'all', 'B', 'L', '=', ' null', NULL, NULL, NULL), "
      "('S', 10, '5', 1, 'all', 'B', 'L', '=', NULL, NULL, NULL, NULL), "
      "('S', 20, '1', 1, 'all', 'B', 'L', '=', '12.5', NULL, NULL, NULL), "
      "('S', 99, '1', 1, 'all', 'B', 'L', '=', '1', NULL, NULL, NULL);\n"  // no basic rule: not loaded
      "INSERT INTO vr_cx_rel VALUES ('S', 20, '1', 1, 30, 1, 'all', 'B', '=', 'O', ' 7.5 ');\n");
  auto check = [&] {
    return Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrCxChkAll(rules_, "S", ",", n, s, d, f); });
  };
  EXPECT_EQ(check().flag, " ");
  const RuleStore& s = Rules();
  // All seven rows of the kind are counted, but number 99 has no basic rule, so six are read and
  // element 7 stays unfilled.
  ASSERT_EQ(s.VrCxChkCount, 7);
  // ' 12.5 ' is trimmed and gets the comma; 'NULL', 'Blank' and a database Null become a blank; '
  // null' is trimmed but kept as a text. Number 20 is not numeric and keeps its point, and the
  // last entry is the unfilled element.
  EXPECT_EQ(s.VrCxChk.value_cx,
            (std::vector<std::string>{"", "12,5", " ", " ", "null", " ", "12.5", ""}));
  EXPECT_EQ(s.VrCxChk.ntc_code[1], "all");
  EXPECT_EQ(s.VrCxChk.cmp_op[1], " ");  // no comparison operator: no failure here
  EXPECT_EQ(s.VrCxChk.spa_earth[7], "");  // counted, never read
  EXPECT_EQ(s.AllVrCxChk("S", 10), (std::vector<int>{1, 2, 3, 4, 5}));

  // The relation's value follows the data type of its related field (30), not of the rule's (20).
  EXPECT_EQ(Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrCxRelAll(rules_, "S", ",", n, s2, d, f); }).flag,
            " ");
  EXPECT_EQ(s.VrCxRel.value_rel[1], "7,5");

  // A kind without list entries loads; a Null key marks the load failed and reads on.
  auto list = [&] {
    return Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrCxLstAll(rules_, "S", ",", n, s2, d, f); });
  };
  EXPECT_EQ(list().flag, " ");
  EXPECT_EQ(s.VrCxLstCount, 0);
  rules_->ExecuteScript("INSERT INTO vr_cx_lst VALUES ('S', 10, '1', 1, 1, 'all', 'B', NULL, '1'), "
                        "('S', 10, '1', 1, 2, 'all', 'B', '=', '2.5');\n");
  Outcome o = list();
  // A Null operator fails the load here, although the same Null in vr_cx_chk does not. The triple
  // stays as it was because the loader carries on to the next row instead of stopping with an
  // error.
  EXPECT_EQ(o.flag, "E");
  EXPECT_TRUE(o.TripleUntouched());
  EXPECT_TRUE(s.VrCxLst.cmp_op[1].SameAs(Value(" ")));
  EXPECT_EQ(s.VrCxLst.value_cx[2], "2,5");

  rules_->Execute("UPDATE vr_cx_chk SET emi_rcp = NULL WHERE rul_id = '2'");
  o = check();
  EXPECT_EQ(o.flag, "E");
  EXPECT_TRUE(o.TripleUntouched());
  // The Null is replaced by a blank in element 2, the row with rule id '2' of number 10.
  EXPECT_EQ(s.VrCxChk.emi_rcp[2], " ");
  EXPECT_EQ(s.VrCxChk.value_cx[6], "12.5");  // the rows after it are still read
}

TEST_F(RuleStoreTest, DependencyStructureAndDuplicateRules) {
  rules_->ExecuteScript(
      "INSERT INTO vr_dpnd VALUES ('S', 10, '1', 1, 'A', 'Y', 'all', 'B', ' 12 '), "
      "('S', 10, '1', 2, 'A', 'Y', NULL, ' B ', '13');\n"
      "INSERT INTO vr_ntc_str VALUES ('S', 7, 'grp', '1', 1, 'all', 'B', NULL), "
      "('S', 3, 'grp', '1', 1, 'all', 'B', ' select 1 as n ');\n"
      "INSERT INTO vr_dupl VALUES ('E', 50, '51', 1, 'all', 'B');\n");
  auto dpnd = [&] { return Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrDpndAll(rules_, "S", n, s, d, f); }); };
  Outcome o = dpnd();
  EXPECT_EQ(o.flag, "E");  // the Null ntc_code
  EXPECT_TRUE(o.TripleUntouched());
  const RuleStore& s = Rules();
  // The related number is a text in the table and a 16-bit number in the store, so ' 12 ' is read
  // as 12. The 0 in front is the filler element.
  EXPECT_EQ(s.VrDpnd.rel_val_no, (std::vector<int16_t>{0, 12, 13}));
  EXPECT_EQ(s.VrDpnd.ntc_code[2], " ");
  EXPECT_EQ(s.VrDpnd.emi_rcp[2], "B");

  o = Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrNtcStrAll(rules_, "S", n, s2, d, f); });
  EXPECT_EQ(o.flag, "E");  // the Null statement, stored as Null
  EXPECT_TRUE(o.TripleUntouched());
  EXPECT_EQ(basic::CLng(s.VrNtcStrCount), 2);
  // Rule 3 comes before rule 7 although it was inserted after it, so it is element 1 and the one
  // that the look-up gives for grp.
  EXPECT_EQ(s.FirstVrNtcStr("S", "grp"), 1);
  EXPECT_EQ(basic::ToText(s.VrNtcStr.sql_stmt[1]), " select 1 as n ");  // as stored
  EXPECT_TRUE(s.VrNtcStr.sql_stmt[2].IsNull());

  // The table holds one rule, of kind E. Loading kind S therefore finds no row, which this loader
  // reports as a failure.
  EXPECT_EQ(Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrDuplAll(rules_, "S", n, s2, d, f); }).flag, "E");
  EXPECT_EQ(Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrDuplAll(rules_, "E", n, s2, d, f); }).flag, " ");

  // Errors that stop the load fill the triple with their own source.
  struct Case {
    const char* update;
    int32_t nbr;
    const char* src;
  };
  // The text 'null' is a value that is no number and gives error 13, while a database Null gives
  // 94. Both differ from the Null notice code above, which set the flag but let the load run to
  // its end.
  for (const Case& c : {Case{"UPDATE vr_dpnd SET bool_op = NULL WHERE seq_no = 2", 94, "vr_dpnd.bool_op"},
                        Case{"UPDATE vr_dpnd SET rel_val_no = 'null' WHERE seq_no = 2", 13, "vr_dpnd.rel_val_no"},
                        Case{"UPDATE vr_dpnd SET rel_val_no = NULL WHERE seq_no = 2", 94, "vr_dpnd.rel_val_no"}}) {
    SCOPED_TRACE(c.update);
    // Undoes the case before and also fills the Null notice code of the fixture. That Null alone
    // would set the flag to 'E' and hide whether the case under test did.
    rules_->Execute("UPDATE vr_dpnd SET ntc_code = 'all', bool_op = 'A', rel_val_no = '13' WHERE seq_no = 2");
    rules_->Execute(c.update);
    o = dpnd();
    EXPECT_EQ(o.flag, "E");
    EXPECT_EQ(o.nbr, c.nbr);
    EXPECT_EQ(o.src, c.src);
  }
}

TEST_F(RuleStoreTest, ATableLoadedWithoutRowsShowsNoRowOfTheRunBefore) {
  LoadDemo();
  ASSERT_EQ(FieldMap().flag, " ");
  Outcome first;
  ASSERT_EQ(LoadStoreTables(rules_, refs_, "S", ".", first.nbr, first.src, first.dscr, first.flag), nullptr);
  const RuleStore& s = Rules();
  ASSERT_EQ(s.AllVrCxLst("S", 640, "21").size(), 2u);
  ASSERT_GT(s.FirstVrDbStr("geo", "long_nom"), 0);

  rules_->Execute("DELETE FROM vr_cx_lst");
  // Just kind S is emptied; rows of kind E may remain, and the loaders must not count them.
  rules_->Execute("DELETE FROM vr_cx_chk WHERE spa_earth = 'S'");
  rules_->Execute("DELETE FROM vr_basic WHERE spa_earth = 'S'");

  EXPECT_EQ(Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrCxLstAll(rules_, "S", ".", n, s2, d, f); }).flag,
            " ");  // allowed to be empty
  EXPECT_EQ(s.VrCxLstCount, 0);
  // One element is the filler alone. The arrays shrink together with the count, so no old row can
  // be read past it.
  EXPECT_EQ(s.VrCxLst.value_cx.size(), 1u);
  EXPECT_TRUE(s.AllVrCxLst("S", 640, "21").empty());

  const Outcome checks =
      Report([&](auto& n, auto& s2, auto& d, auto& f) { GetVrCxChkAll(rules_, "S", ".", n, s2, d, f); });
  // Unlike list entries, cross checks must not be missing. The flag says so, the triple is
  // untouched, and the arrays are emptied all the same.
  EXPECT_EQ(checks.flag, "E");
  EXPECT_TRUE(checks.TripleUntouched());
  EXPECT_EQ(s.VrCxChkCount, 0);
  EXPECT_EQ(s.VrCxChk.val_no.size(), 1u);
  EXPECT_TRUE(s.AllVrCxChk("S", 101).empty());

  // The rows of vr_db_str are still there, but without a basic rule of the kind none of them is
  // taken, and the field found before the reload must be gone from both look-ups.
  EXPECT_EQ(FieldMap().flag, "E");
  EXPECT_EQ(s.VrDbStrCount, 0);
  EXPECT_EQ(s.CurValTable.size(), 1u);
  EXPECT_EQ(s.FirstVrDbStr("geo", "long_nom"), 0);
  EXPECT_EQ(s.FirstCurValSlot("geo", "long_nom"), 0);
}

TEST_F(RuleStoreTest, AMissingTableOrConnectionFailsWithTheLoadersSource) {
  LoadDemo();
  rules_->Execute("DROP TABLE vr_bas_lst");
  rules_->Execute("DROP TABLE vr_dpnd");
  Outcome o = Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrBasLstAll(rules_, "S", ".", n, s, d, f); });
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 3146);
  // This loader puts its own name in front of the source it received, while the description stays
  // the database's.
  EXPECT_EQ(o.src.rfind("Routine GetVrBasLstAll in Init class;  ", 0), 0u) << o.src;
  EXPECT_NE(o.dscr.find("vr_bas_lst"), std::string::npos) << o.dscr;  // the engine's text names it

  o = Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrDpndAll(rules_, "S", n, s, d, f); });
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 3146);
  // GetVrDpndAll hands the source on without a routine name in front, so the table is named in the
  // description and the loader is not named in the source.
  EXPECT_EQ(o.src.find("Routine"), std::string::npos) << o.src;

  // A null connection is reported through the triple like a failed statement, so a caller of this
  // loader needs no separate handling for it.
  o = Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrBasic(nullptr, "S", n, s, d, f); });
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 91);
}

TEST_F(RuleStoreTest, ACountPast32767FailsTheLoad) {
  // Makes 32768 equal rows, one more than the largest 16-bit number, 32767. One row fewer would
  // still fit.
  rules_->Execute(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 32768) "
      "INSERT INTO vr_dpnd SELECT 'S', 1, '1', 1, 'A', 'Y', 'all', 'B', '2' FROM k");
  const Outcome o = Report([&](auto& n, auto& s, auto& d, auto& f) { GetVrDpndAll(rules_, "S", n, s, d, f); });
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 6);
  // After the overflow the count is 0 and not a wrapped negative number, so a scan from 1 to the
  // count reads nothing.
  EXPECT_EQ(Rules().VrDpndCount, 0);
}

TEST_F(RuleStoreTest, LoadStoreTablesStopsAtTheFirstFailedStep) {
  LoadDemo();
  refs_->Execute("DELETE FROM rf_polar");
  Outcome o;
  // Returns the step that failed, or nullptr when all went through. The step carries the table's
  // label and the number of the message to record for it.
  const StoreLoadStep* failed = LoadStoreTables(rules_, refs_, "S", ".", o.nbr, o.src, o.dscr, o.flag);
  ASSERT_NE(failed, nullptr);
  EXPECT_STREQ(failed->table_label, "rf_polar");
  EXPECT_EQ(failed->msg_seq_no, 59);
  EXPECT_EQ(o.flag, "E");
  // Rows of the steps before the failure stay in the store and later steps are not run, so the
  // store is partly filled after a failed load.
  EXPECT_GT(Refs().RfSatNameCount, 0);  // loaded before it
  EXPECT_EQ(Refs().RfCtryCount, 0);     // not loaded after it

  o = Outcome{};
  // The letter is not cleared on entry. With 'E' handed in, the very first step, vr_bas_lst, is
  // reported as failed although its table is in order, so a caller must pass a blank to get a true
  // answer.
  o.flag = "E";  // an earlier step of the start of the run failed
  failed = LoadStoreTables(rules_, refs_, "S", ".", o.nbr, o.src, o.dscr, o.flag);
  ASSERT_NE(failed, nullptr);
  EXPECT_STREQ(failed->table_label, "vr_bas_lst");
  EXPECT_EQ(failed->msg_seq_no, 25);
}

}  // namespace
}  // namespace nimbrel

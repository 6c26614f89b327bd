// Where the record-set families differ, on the model table: each case runs
// the same calls through a set of every family and states what each family
// does. Also which members each family has.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "RecordSet.h"
#include "RecordSetTestFixture.h"
#include "cADM_ASSOC.h"
#include "cHISTORYset.h"

namespace nimbrel {
namespace {

// ---- which members exist ------------------------------------------------
template <SetFamily F>
using Set = RecordSet<cADM_ASSOC, F>;
template <class T>
concept HasRemove = requires(T& t) { t.Remove(); };
template <class T>
concept HasSave = requires(T& t) { t.Save(); };
template <class T>
concept HasRemoveALL = requires(T& t) { t.RemoveALL(); };
template <class T>
concept HasNoMatch = requires(const T& t) { t.NoMatch(); };
template <class T>
concept HasDirty = requires(const T& t) { t.Dirty(); };
template <class T>
concept HasOrderby = requires(const T& t) { t.orderby(); };
template <class T>
concept HasUpdateObject = requires(T& t) { t.UpdateObject(); };

static_assert(HasRemove<Set<SetFamily::A>> && HasRemove<Set<SetFamily::C2>> && HasRemove<Set<SetFamily::D>>);
static_assert(!HasRemove<Set<SetFamily::E>> && !HasRemove<Set<SetFamily::F>>);
static_assert(HasRemoveALL<Set<SetFamily::E>> && !HasRemoveALL<Set<SetFamily::F>> && !HasSave<Set<SetFamily::F>>);
static_assert(!HasNoMatch<Set<SetFamily::A>> && HasNoMatch<Set<SetFamily::B>> && HasNoMatch<Set<SetFamily::F>>);
static_assert(!HasDirty<Set<SetFamily::E>> && HasDirty<Set<SetFamily::F>>);
static_assert(HasUpdateObject<Set<SetFamily::D>> && !HasUpdateObject<Set<SetFamily::A>>);
static_assert(!HasOrderby<Set<SetFamily::F>> && !HasOrderby<cHISTORYset>);  // history orders by `order`
static_assert(std::is_same_v<decltype(std::declval<Set<SetFamily::E>&>().count()), int32_t>);
static_assert(std::is_same_v<decltype(std::declval<Set<SetFamily::A>&>().count()), int16_t>);

// ---- what they do ----------------------------------------------------------
// One set of any family over adm_assoc; the family decides the behaviour.
class Probe : public RecordSetBase {
 public:
  explicit Probe(const RecordSetDef& def) : RecordSetBase(def) {}
  void Init(int32_t ntc_id) { InitKeys({Value(ntc_id), Value::Null()}); }
  void AddNew(int32_t ntc_id, const char* adm) { AddNewKeys({Value(ntc_id), Value(adm)}); }
  void Reposition(std::string dir) { RepositionAs(dir, "Reposition"); }
  void Save() { SaveRow(); }
  void Remove() { RemoveRow(); }
  void RemoveALL() { RemoveAllRows(); }
  bool AtEof() const { return EofFlag() != 0; }
  int16_t NoMatch() const { return no_match_; }
  std::string Adm() const { return current_ ? Text(current_->At(cADM_ASSOC::adm_col)) : "(nothing)"; }
};

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"adm", KeyBind::Text}};

constexpr RecordSetDef DefOf(SetFamily family) {
  const bool by_id = family == SetFamily::F;
  return RecordSetDef{
      .class_name = "probe",
      .source = "probe",
      .table = "adm_assoc",
      .new_record = &NewRecord<cADM_ASSOC>,
      .keys = kKeys,
      .default_order = "adm",
      .family = family,
      .reposition_column = by_id ? "ntc_id" : "adm",
      .reposition_key = by_id ? RepositionKey::Long : RepositionKey::Text,
  };
}

constexpr RecordSetDef kA = DefOf(SetFamily::A), kB = DefOf(SetFamily::B), kC = DefOf(SetFamily::C),
                        kC2 = DefOf(SetFamily::C2), kD = DefOf(SetFamily::D), kE = DefOf(SetFamily::E),
                        kF = DefOf(SetFamily::F);

const char* Name(const RecordSetDef& s) {
  static const char* kNames[] = {"A", "B", "C", "C2", "D", "E", "F", "Own"};
  return kNames[static_cast<int>(s.family)];
}

class RecordSetFamilyTest : public NoticeDatabaseTest {
 protected:
  // Notice 100 holds D, F, I; notice 200 holds G.
  void Reset() {
    Tamblin().gMergeOption = false;
    Exec("DELETE FROM adm_assoc");
    for (auto [id, adm] : {std::pair{100, "F"}, {100, "D"}, {100, "I"}, {200, "G"}}) {
      Exec("INSERT INTO adm_assoc (ntc_id, adm) VALUES (?, ?)", {Value(id), Value(adm)});
    }
  }
  int64_t Rows() { return Count("SELECT COUNT(*) FROM adm_assoc WHERE ntc_id = 100"); }
};

TEST_P(RecordSetFamilyTest, RemoveALLFromTheLastRow) {
  // Families C and C2 delete from the current row to the end; the others
  // delete the whole selection.
  const std::pair<const RecordSetDef*, int64_t> cases[] = {{&kA, 0}, {&kB, 0}, {&kC, 2}, {&kC2, 2}, {&kD, 0},
                                                            {&kE, 0}};
  for (const auto& [def, left] : cases) {
    SCOPED_TRACE(Name(*def));
    Reset();
    Probe set(*def);
    set.Init(100);
    set.Reposition("LAST");
    set.RemoveALL();
    EXPECT_EQ(Rows(), left);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_assoc WHERE ntc_id = 200"), 1);
  }
}

TEST_P(RecordSetFamilyTest, SaveOfAnAddedRow) {
  // B and D requery after an add and stand on the last row; the others stay
  // where they stood before AddNew.
  const std::pair<const RecordSetDef*, const char*> cases[] = {
      {&kA, "F"}, {&kB, "(eof)"}, {&kC, "F"}, {&kC2, "F"}, {&kD, "(eof)"}, {&kE, "F"}};
  for (const auto& [def, after_next] : cases) {
    SCOPED_TRACE(Name(*def));
    Reset();
    Probe set(*def);
    set.Init(100);
    set.AddNew(100, "Z");
    EXPECT_EQ(set.Adm(), "Z");
    set.Save();
    EXPECT_EQ(Rows(), 4);
    set.Reposition("NEXT");
    EXPECT_EQ(set.AtEof() ? "(eof)" : set.Adm(), std::string(after_next));
  }
}

TEST_P(RecordSetFamilyTest, RepositionPastTheEnd) {
  // E keeps the last record when it moves off the end; F passes over the
  // failing move; the others leave an empty record and fail on the next move.
  struct Case {
    const RecordSetDef* def;
    bool empty_record;
    int32_t second_next;
  };
  const Case cases[] = {{&kA, true, err::kNoCurrentRecord}, {&kB, true, err::kNoCurrentRecord},
                        {&kC2, true, err::kNoCurrentRecord}, {&kD, true, err::kNoCurrentRecord},
                        {&kE, false, err::kNoCurrentRecord}, {&kF, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(*c.def));
    Reset();
    Probe set(*c.def);
    set.Init(100);
    set.Reposition("LAST");
    set.Reposition("NEXT");
    EXPECT_TRUE(set.AtEof());
    EXPECT_EQ(set.Adm(), c.empty_record ? "Empty" : "I");
    EXPECT_EQ(ErrorNumber([&] { set.Reposition("NEXT"); }), c.second_next);
  }
}

TEST_P(RecordSetFamilyTest, KeySearch) {
  struct Case {
    const RecordSetDef* def;
    const char* found;    // a key of notice 100
    const char* missing;  // a key no row holds
    int32_t on_empty;     // error of a search on an empty selection
  };
  const Case cases[] = {{&kB, "I", "X", err::kNoCurrentRecord},
                        {&kE, "I", "X", err::kNoCurrentRecord},
                        {&kF, "100", "abc", 0}};  // F: a text without a number searches 0
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(*c.def));
    Reset();
    Probe set(*c.def);
    set.Init(100);
    set.Reposition(c.found);
    EXPECT_EQ(set.NoMatch(), 0);
    EXPECT_FALSE(set.AtEof());
    set.Reposition(c.missing);
    EXPECT_EQ(set.NoMatch(), -1);
    EXPECT_TRUE(set.AtEof());
    set.Reposition("FIRST");
    set.Reposition(c.found);
    set.Init(999);
    EXPECT_EQ(ErrorNumber([&] { set.Reposition(c.found); }), c.on_empty);
    EXPECT_EQ(set.NoMatch(), 0);  // unchanged by a search that had no row to start on
  }
}

TEST_P(RecordSetFamilyTest, MergeRefusals) {
  // Families whose RemoveALL has no merge check of its own refuse through
  // Remove's (or the own delete's) check; nothing changes in any of them.
  struct Case {
    const RecordSetDef* def;
    const char* remove_all_source;
  };
  const Case cases[] = {{&kA, "probe:REMOVEALL"}, {&kB, "probe:REMOVE"}, {&kC, "probe:REMOVE"},
                        {&kC2, "probe:REMOVE"},   {&kD, "probe:REMOVE"}, {&kE, "probe:REMOVEALL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(*c.def));
    Reset();
    Probe set(*c.def);
    set.Init(100);
    Tamblin().gMergeOption = true;
    const std::pair<std::function<void()>, std::string> calls[] = {
        {[&] { set.AddNew(100, "Q"); }, "probe:AddNew"},
        {[&] { set.Remove(); }, "probe:REMOVE"},
        {[&] { set.RemoveALL(); }, c.remove_all_source},
    };
    for (const auto& [call, source] : calls) {
      if (c.def->family == SetFamily::E && source == "probe:REMOVE") continue;  // E has no Remove
      auto e = Caught(call);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->Number(), err::kObjectErrorBase + 532);
      EXPECT_EQ(e->Source(), source);
    }
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(set.Adm(), "D");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordSetFamilyTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

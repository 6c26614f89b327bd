/*
 * Runs ValidatorSequence over notices of a demo database with entries that write down their calls
 * instead of validating, so the order, arguments and outcome of a run can be compared as text. The
 * fixture opens a private copy of the database, reads the notice through NoticeQueries and hands
 * the sequence callbacks that count commits and collect log lines. A test steers a run by setting
 * entries_ or type_, or by changing the tables, before it calls Run. Expected names, group ids and
 * counts depend on the rows of demo_notices.db3, so a change to that file can break them.
 */
#include "ValidatorSequence.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "Error.h"
#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"
#include "cE_AS_STNset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

// Entries that record each call as "Name(args)" and fail where told.
class RecordingEntries {
 public:
  ValidatorEntries Entries() {
    ValidatorEntries e;
    // The lambdas keep this recorder's address, so the recorder must outlive any run that uses the
    // entries made here; copying the entries does not copy the recorder.
    auto notice = [this](const char* name) {
      return [this, name](int32_t id) { Record(name, fmt::format("{}", id)); };
    };
    auto beam = [this](const char* name) {
      return [this, name](int32_t id, const std::string& b, const std::string& er) {
        Record(name, fmt::format("{},{},{}", id, b, er));
      };
    };
    // Leaves the notice id and the third argument out of the text, so a call reads
    // "ValGrp(HES13E-DL,126500101)".
    auto grp_of_beam = [this](const char* name) {
      return [this, name](int32_t, const std::string& b, const std::string&, int32_t g) {
        Record(name, fmt::format("{},{}", b, g));
      };
    };
    auto grp = [this](const char* name) { return [this, name](int32_t g) { Record(name, fmt::format("{}", g)); }; };
    auto station = [this](const char* name) {
      return [this, name](int32_t g, int16_t s, int16_t n) { Record(name, fmt::format("{},{},{}", g, s, n)); };
    };
    e.ValArt7 = notice("ValArt7");
    e.ValArt7Grp = grp_of_beam("ValArt7Grp");
    e.ValArt7EAsStn = station("ValArt7EAsStn");
    e.ValNotice = notice("ValNotice");
    e.ValGeo = notice("ValGeo");
    e.ValPlStrap = notice("ValPlStrap");
    e.ValNtcLnk = notice("ValNtcLnk");
    e.ValStrap = notice("ValStrap");
    e.ValNgma = notice("ValNgma");
    e.ValStrapXtend = notice("ValStrapXtend");
    e.ValNonGeo = notice("ValNonGeo");
    e.ValOrbit = notice("ValOrbit");
    e.ValOrbitLnk = notice("ValOrbitLnk");
    e.ValSBeam = beam("ValSBeam");
    e.ValGrp = grp_of_beam("ValGrp");
    e.ValAssgn = grp("ValAssgn");
    e.ValEmiss = grp("ValEmiss");
    e.ValModChar = grp("ValModChar");
    e.ValProvn = grp("ValProvn");
    e.ValGPub = grp("ValGPub");
    e.ValSAsStn = grp("ValSAsStn");
    e.ValEAsStn = station("ValEAsStn");
    e.ValEstn = notice("ValEstn");
    e.ValEAntElev = notice("ValEAntElev");
    e.ValEAnt = beam("ValEAnt");
    return e;
  }

  // Makes the named entry throw at each of its calls. Until this is called fail_name_ is empty,
  // which matches no entry, so nothing fails. Number 0 still throws; how that counts is for the
  // sequence to decide.
  void FailOn(std::string name, int32_t number) {
    fail_name_ = std::move(name);
    fail_number_ = number;
  }
  const std::vector<std::string>& Calls() const { return calls_; }
  // Cuts each call at its parenthesis and joins the names with single spaces:
  // "ValNotice(126500001)" and "ValGeo(126500001)" give "ValNotice ValGeo".
  std::string Names() const {
    std::string out;
    for (const std::string& c : calls_) out.append(out.empty() ? "" : " ").append(c, 0, c.find('('));
    return out;
  }

 private:
  void Record(const char* name, const std::string& args) {
    // Recorded before the throw, so a failing entry still shows up as the last call of a sequence
    // that stops at it.
    calls_.push_back(std::string(name) + "(" + args + ")");
    if (name == fail_name_) throw Error(fail_number_, std::string("cVal:") + name, std::string(name) + " failed");
  }

  std::vector<std::string> calls_;
  std::string fail_name_;
  int32_t fail_number_ = 0;
};

// Calls, commits and log lines add up over the runs of one test; a test that runs twice must allow
// for that or take a new recorder.
class ValidatorSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cn_ = SqliteConnection::Open(test::CopyDemo(dir_, "demo_notices.db3"), false, false);
  }

  // Builds a new sequence per call from the current state of the tables. The notice is checked
  // with EXPECT_TRUE because the ASSERT macros need a function that returns void.
  ValidatorSequence::Outcome Run(int32_t ntc_id, ValidatorSequence::Options options = {}) {
    const NoticeQueries queries(cn_);
    NoticeData notice;
    EXPECT_TRUE(queries.GetNtcData(ntc_id, notice));
    // Replaces the type after the read, so only the sequence sees it and the database keeps its
    // own.
    if (!type_.empty()) notice.ntc_type = type_;
    const ValidatorEntries entries = entries_ ? *entries_ : recorder_.Entries();
    // The commit callback only counts: the tests check when a commit is asked for, not what it
    // writes.
    ValidatorSequence sequence(entries, queries, [this] { ++commits_; }, [this](const std::string& t) { log_.push_back(t); });
    return sequence.Run(ntc_id, notice, options);
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  RecordingEntries recorder_;
  // When set, used in place of the entries of recorder_, whose Calls() then stay empty unless the
  // entries came from it.
  std::optional<ValidatorEntries> entries_;
  std::string type_;
  int commits_ = 0;
  std::vector<std::string> log_;
};

TEST_F(ValidatorSequenceTest, GeostationaryNoticeInOrderWithACommitAfterEachStep) {
  const auto outcome = Run(126500001);
  EXPECT_FALSE(outcome.failed);
  EXPECT_TRUE(outcome.end_steps);
  // Starts with a space so that it can be appended straight after "ValGrp".
  const std::string group_steps = " ValAssgn ValEmiss ValModChar ValProvn ValGPub ValSAsStn ValEAsStn";
  // The second down-link group has three associated earth stations.
  EXPECT_EQ(recorder_.Names(), "ValNotice ValGeo ValSBeam ValGrp" + group_steps + " ValGrp" + group_steps +
                                   " ValEAsStn ValEAsStn ValSBeam ValGrp" + group_steps);
  EXPECT_EQ(recorder_.Calls()[3], "ValGrp(HES13E-DL,126500101)");
  EXPECT_EQ(recorder_.Calls()[10], "ValEAsStn(126500101,1,1)");
  // The names above make 30 calls, so 30 commits are expected, the repeated station calls
  // included.
  EXPECT_EQ(commits_, static_cast<int>(recorder_.Calls().size()));
}

TEST_F(ValidatorSequenceTest, AGroupsStationListInARunIsTheListOfItsQuery) {
  // In a run's transaction the list may come from the group's station read:
  // the same seq_nos in the same order, the same failure where the list's
  // conversion fails, a group without stations listing none.
  cTamblinParam param;
  param.Cn(cn_);
  const NoticeQueries queries(cn_);
  constexpr int32_t kGroup = 126500102;  // three stations
  constexpr int32_t kEmpty = 126500103;
  cn_->Execute("DELETE FROM e_as_stn WHERE grp_id = ?", {Value(kEmpty)});
  // Turns the list into text, "1 2 3 " with a trailing space. A failure replaces what was gathered
  // so far, so a list that breaks halfway reads "error 6" and not "3 error 6".
  const auto list = [&](int32_t grp_id) {
    std::string text;
    try {
      for (int16_t seq_no : queries.GetEAsStnSeqNosForGrpId(grp_id)) text += std::to_string(seq_no) + " ";
    } catch (const Error& e) {
      text = "error " + std::to_string(e.Number());
    }
    return text;
  };
  struct Case {
    const char* name;
    const char* change;  // on the group's stations
    const char* expected;
  };
  // The cases build on one another, since no change is undone. The second turns 1, 2, 3 into 7, 5,
  // 3, so ascending order no longer follows the order of the old numbers; the third needs the 5
  // made there and sets it to 40000, above the 32767 an int16_t can hold.
  const Case cases[] = {
      {"as delivered", "", "1 2 3 "},
      {"added out of order", "UPDATE e_as_stn SET seq_no = 9 - seq_no * 2 WHERE grp_id = ?", "3 5 7 "},
      {"a seq_no no short number holds", "UPDATE e_as_stn SET seq_no = 40000 WHERE grp_id = ? AND seq_no = 5",
       "error 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.change != '\0') cn_->Execute(c.change, {Value(kGroup)});
    EXPECT_EQ(list(kGroup), c.expected) << "outside a run";
    cn_->BeginTrans();
    // A station's own read opens first, as in a run, so that the group's
    // read has its shape.
    cE_AS_STNset station;
    station.Init(Value(kGroup), Value(int16_t{1}));
    // Asks for the two groups in turn, twice, so a list kept from one group and handed out for the
    // other would show, as would a second read that differs from the first.
    for (int time = 0; time < 2; ++time) {
      EXPECT_EQ(list(kGroup), c.expected) << time;
      EXPECT_EQ(list(kEmpty), "") << time;
    }
    cn_->CommitTrans();
  }
}

TEST_F(ValidatorSequenceTest, EachRunStartsTheEntriesAnewBeforeItsFirstStep) {
  std::vector<size_t> starts;  // the calls made before each start
  ValidatorEntries entries = recorder_.Entries();
  // Notes how many calls came before the start: 0 for the first run, and all of the first run's
  // calls for the second. A start that came after the first step would give 1 instead of 0.
  entries.RunStarts = [&] { starts.push_back(recorder_.Calls().size()); };
  entries_ = entries;
  Run(126500001);
  const size_t first_run = recorder_.Calls().size();
  Run(126500001);
  EXPECT_EQ(starts, (std::vector<size_t>{0, first_run}));
}

TEST_F(ValidatorSequenceTest, PlanAndStrapOptionsAddTheirValidators) {
  ValidatorSequence::Options options;
  options.plan_notice = true;
  options.strap_opt = "Y";
  Run(126500001, options);
  // The trailing space makes the last name match whole. Both options are set together, so this
  // does not tell which of them adds which validator.
  EXPECT_TRUE(recorder_.Names().starts_with(
      "ValNotice ValGeo ValPlStrap ValNtcLnk ValStrap ValNgma ValStrapXtend ValSBeam "))
      << recorder_.Names();
}

TEST_F(ValidatorSequenceTest, NonGeostationaryAndEarthStationNotices) {
  Run(126500002);
  EXPECT_TRUE(recorder_.Names().starts_with("ValNotice ValNonGeo ValOrbit ValOrbitLnk ValSBeam "))
      << recorder_.Names();

  // A new recorder, because recorder_ already holds the calls of the run above.
  RecordingEntries earth;
  entries_ = earth.Entries();
  Run(126500003);
  EXPECT_EQ(earth.Names(),
            "ValNotice ValEstn ValEAntElev ValEAnt ValGrp ValAssgn ValEmiss ValProvn ValGPub "
            "ValEAnt ValGrp ValAssgn ValEmiss ValProvn ValGPub");
}

TEST_F(ValidatorSequenceTest, Article7PathCommitsNothing) {
  const auto outcome = Run(126500004);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(recorder_.Calls(), (std::vector<std::string>{"ValArt7(126500004)", "ValArt7Grp(MER33W-DL,126500401)",
                                                          "ValArt7EAsStn(126500401,1,2)",
                                                          "ValArt7EAsStn(126500401,2,2)"}));
  // Unlike the geostationary run, where the count of commits equals the count of calls, four calls
  // here ask for none.
  EXPECT_EQ(commits_, 0);
}

TEST_F(ValidatorSequenceTest, FailuresEndTheSequenceAsTheirStepSays) {
  // failed and end_steps are separate answers: an error can be reported and still let the end
  // steps follow, as number 85 from ValNotice does, while 7100 from the same entry rules them out.
  struct Case {
    int32_t ntc_id;
    std::string failing;
    int32_t number;
    bool failed;
    bool end_steps;
    std::string last_call;
  };
  const Case cases[] = {
      {126500001, "ValGrp", 7500, true, false, "ValGrp"},
      {126500001, "ValNotice", 85, true, true, "ValNotice"},     // reported, then the end steps
      {126500001, "ValNotice", 7100, true, false, "ValNotice"},
      {126500001, "ValAssgn", 0, false, true, "ValEAsStn"},      // number 0 is no failure
      {126500003, "ValEAntElev", 7270, false, true, "ValGPub"},  // not tested
      {126500004, "ValArt7Grp", 7700, true, false, "ValArt7Grp"},
  };
  for (const Case& c : cases) {
    RecordingEntries recorder;
    recorder.FailOn(c.failing, c.number);
    entries_ = recorder.Entries();
    const auto outcome = Run(c.ntc_id);
    const std::string names = recorder.Names();
    EXPECT_EQ(outcome.failed, c.failed) << c.failing;
    EXPECT_EQ(outcome.end_steps, c.end_steps) << c.failing;
    // With a single name rfind finds no space and returns npos; adding 1 wraps to 0, so the whole
    // string is compared.
    EXPECT_EQ(names.substr(names.rfind(' ') + 1), c.last_call) << c.failing;
    if (c.failed) {
      EXPECT_EQ(outcome.err_nbr, c.number);
      // The text is the error's message alone, such as "ValGrp failed", without the source
      // "cVal:ValGrp" that Record also passes.
      EXPECT_EQ(outcome.err_text, c.failing + " failed");
    }
  }
}

TEST_F(ValidatorSequenceTest, UnknownNoticeTypeEndsThroughTheRunError) {
  type_ = "X";
  const auto outcome = Run(126500001);
  EXPECT_TRUE(outcome.failed);
  EXPECT_FALSE(outcome.end_steps);
  EXPECT_GT(outcome.err_nbr, 0);
  EXPECT_NE(outcome.err_text.find("Unknown notice type 'X'"), std::string::npos) << outcome.err_text;
  // ValNotice runs before the type is looked at, so it is the one call made.
  EXPECT_EQ(recorder_.Names(), "ValNotice");
}

TEST_F(ValidatorSequenceTest, FailedListQueryEndsTheRunInsteadOfCompleting) {
  // The notice itself can still be read without this table; the run gets as far as the first beam
  // and fails when it needs that beam's groups.
  cn_->Execute("DROP TABLE grp");
  const auto outcome = Run(126500001);
  EXPECT_TRUE(outcome.failed);
  EXPECT_FALSE(outcome.end_steps);
  EXPECT_GT(outcome.err_nbr, 0);
  EXPECT_EQ(recorder_.Names(), "ValNotice ValGeo ValSBeam");
}

TEST_F(ValidatorSequenceTest, ValidatorsNotBuiltAreLoggedOnceAndSkipped) {
  entries_ = ValidatorEntries();
  // The one entry that is set. The notice has three groups, hence the three commits below, and
  // ValAssgn is passed over three times but logged once.
  entries_->ValGrp = [](int32_t, const std::string&, const std::string&, int32_t) {};
  const auto outcome = Run(126500001);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "ValAssgn: skipped, validator not built yet"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "ValNotice: skipped, validator not built yet"), 1);
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& t) { return t.starts_with("ValGrp"); }), 0);
  EXPECT_EQ(commits_, 3) << "a commit only after the calls that ran";
  EXPECT_EQ(outcome.skipped.front(), "ValNotice");
  EXPECT_EQ(std::count(outcome.skipped.begin(), outcome.skipped.end(), "ValGrp"), 0);
}

TEST_F(ValidatorSequenceTest, WithoutTheGroupValidatorTheTablesBelowAGroupAreSkipped) {
  for (const char* type : {"G", "S"}) {
    SCOPED_TRACE(type);
    RecordingEntries recorder;
    entries_ = recorder.Entries();
    // The entries below the group stay set, so their absence from the calls comes from the missing
    // ValGrp alone; they are still logged and listed as skipped.
    entries_->ValGrp = nullptr;
    // log_ belongs to the fixture and would otherwise carry the first type's lines into the second
    // round, making the count 2.
    log_.clear();
    const int32_t ntc_id = std::string(type) == "G" ? 126500001 : 126500003;
    const auto outcome = Run(ntc_id);
    EXPECT_FALSE(outcome.failed);
    const std::string names = recorder.Names();
    for (const char* below : {"ValAssgn", "ValEmiss", "ValModChar", "ValProvn", "ValGPub", "ValSAsStn", "ValEAsStn"}) {
      EXPECT_EQ(names.find(below), std::string::npos) << below;
    }
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "ValProvn: skipped, validator not built yet"), 1);
    EXPECT_EQ(std::count(outcome.skipped.begin(), outcome.skipped.end(), "ValGPub"), 1);
  }
}

}  // namespace
}  // namespace nimbrel

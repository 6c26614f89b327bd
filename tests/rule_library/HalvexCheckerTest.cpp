// The diagram checker against a fake diagram library: how it starts and
// opens the library, reads the network header, lists a notice's diagrams
// under their keys, and what it tells the user when a search fails.
#include "cHalvexChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DiagramLists.h"
#include "Error.h"
#include "FakeDiagramDatabase.h"
#include "IniFile.h"
#include "NoticeContext.h"
#include "RecordingNotifier.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Drives a cHalvexChecker whose library is a fake, so that a test scripts the answers to each
// search and reads back the calls and search keys the checker sent. SetUp installs the fake, a
// recording notifier and a settings path in a temporary folder, and TearDown puts the earlier ones
// back. Results show in return codes, by-reference outputs and the list behind Diagrams(), which
// is not part of a checker and so is reset around each test. Several strings reach the library
// with a closing NUL; kNul is built by count because a plain "\0" literal would give an empty
// string.
const std::string kNul(1, '\0');

class HalvexCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNoticeContext();
    ResetDiagramLists();
    // Copied into a string because the pointer from getenv may not survive the setenv below. An
    // unset variable leaves old_ini_ without a value, which tells TearDown to unset it again.
    if (const char* old = std::getenv("NIMBREL_INI")) old_ini_ = old;
    setenv("NIMBREL_INI", dir_.File("QX_SOFT.ini").c_str(), 1);
    previous_library_ = DiagramDatabase::SetCurrent(fake_);
    previous_notifier_ = Notifier::SetCurrent(notifier_);
  }
  void TearDown() override {
    DiagramDatabase::SetCurrent(previous_library_);
    Notifier::SetCurrent(previous_notifier_);
    if (old_ini_) {
      setenv("NIMBREL_INI", old_ini_->c_str(), 1);
    } else {
      unsetenv("NIMBREL_INI");
    }
    ResetDiagramLists();
  }

  // Answers each search by the field it lists and the keys that pick the
  // answer (NULs stripped): `answers[listed + "|" + detail]`.
  void AnswerBy(std::map<std::string, std::vector<std::string>> answers) {
    // The map is captured by value, since the responder runs long after AnswerBy has returned. The
    // result is the number of items, and a key the map lacks answers 0 and leaves the items alone.
    fake_->responder = [answers](const DiagramSearch& keys, std::vector<std::string>& items) -> int32_t {
      auto clean = [](std::string s) { return s.substr(0, s.find('\0')); };
      std::string key;
      // A "?" marks the field a search wants listed, and the other fields narrow it. Beam B1 with
      // E and C asks for its areas under "area|B1EC"; the type key leaves emi_rcp out and adds the
      // area, as in "type|B1C|12".
      if (keys.network == "?") key = "network|" + clean(keys.ntc_id);
      if (keys.ntc_id == "?") key = "notice|" + clean(keys.network);
      if (keys.beam == "?") key = "beam|" + clean(keys.ntc_id);
      if (keys.area_no == "?") key = "area|" + clean(keys.beam) + clean(keys.emi_rcp) + clean(keys.polariz);
      if (keys.diag_type == "?") key = "type|" + clean(keys.beam) + clean(keys.polariz) + "|" + clean(keys.area_no);
      const auto it = answers.find(key);
      if (it == answers.end()) return 0;
      items = it->second;
      return static_cast<int32_t>(items.size());
    };
  }

  std::vector<std::string> ListedKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : Diagrams().BeamInfoCol1.Entries()) keys.push_back(entry.key);
    return keys;
  }

  TempDir dir_;
  std::optional<std::string> old_ini_;
  std::shared_ptr<FakeDiagramDatabase> fake_ = std::make_shared<FakeDiagramDatabase>();
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<DiagramDatabase> previous_library_;
  std::shared_ptr<Notifier> previous_notifier_;
  // Constructed with the fixture, before SetUp installs the fake, so these tests rely on the
  // checker finding the current library when it is called.
  cHalvexChecker checker_;
};

TEST_F(HalvexCheckerTest, WithoutAWorkFolderTheLibraryCountsAsNotInstalled) {
  EXPECT_EQ(checker_.InitHalvexAPI(), -99);
  EXPECT_TRUE(fake_->calls.empty());

  ASSERT_TRUE(IniFile::Settings().WriteString("HALVEX", "WorkDir", "/opt/halvex"));
  fake_->init_code = -2;
  // Once a folder is set, the library's own code comes back unchanged, unlike the -99 above, which
  // is returned without any call to the library.
  EXPECT_EQ(checker_.InitHalvexAPI(), -2);
  EXPECT_EQ(fake_->calls, std::vector<std::string>{"Init /opt/halvex"});
}

TEST_F(HalvexCheckerTest, TheFileNameIsSplitIntoFolderAndBaseName) {
  struct Case {
    const char* name;
    // The one call expected: base name, a bar, then the folder with its final slash, each closed
    // by a NUL. A name without a folder still sends the NUL alone.
    std::string opened;
  };
  const std::vector<Case> cases = {
      {"/data/nets.db3", "Open nets" + kNul + "|/data/" + kNul},
      {"/a/b/c.mdb", "Open c" + kNul + "|/a/b/" + kNul},
      {"nets.db3", "Open nets" + kNul + "|" + kNul},
      // The other names of a SQLite file go whole: the library opens them as named.
      {"/data/nets.sqlite", "Open nets.sqlite" + kNul + "|/data/" + kNul},
      {"/data/nets.DB", "Open nets.DB" + kNul + "|/data/" + kNul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_->calls.clear();
    fake_->open_code = -4;
    EXPECT_EQ(checker_.OpenHalvexdb(c.name), -4);
    EXPECT_EQ(fake_->calls, std::vector<std::string>{c.opened});
  }
  try {
    // Three characters cannot hold a four-character ending such as ".db3", so the name has to
    // raise an error.
    checker_.OpenHalvexdb("a.b");
    ADD_FAILURE() << "a name without room for an extension was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kInvalidCall);
  }
}

TEST_F(HalvexCheckerTest, ErrorTextsOfLibraryCodes) {
  // Texts are compared to the character: -8 and -23 end in a blank that 0 and -14 lack, while -7
  // and 3 have no text.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "Halvex diagram not found"},   {-1, "Halvex initialization not called"},
      {-5, "File not compatable"},       {-7, ""},
      {-8, "Halvex diagram not found "}, {-23, "Halvex diagram not found "},
      {-14, "Halvex diagram not found"}, {-33, "Database error"},
      {3, ""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(checker_.GetErrorInfo(code), text) << code;
}

TEST_F(HalvexCheckerTest, HeaderOfANoticeTheLibraryDoesNotHoldLeavesTheOutputsAlone) {
  std::string sat_name = "S", ntf_rsn = "R", adm = "A";
  EXPECT_FALSE(checker_.GetHeaderInfo(123, sat_name, ntf_rsn, adm));
  EXPECT_EQ(sat_name + ntf_rsn + adm, "SRA");
  // One search only: with no network found, the checker must not go on to ask for the network's
  // notices.
  ASSERT_EQ(fake_->searches.size(), 1u);
  EXPECT_EQ(fake_->searches[0].network, "?");
  EXPECT_EQ(fake_->searches[0].ntc_id, "123" + kNul);
}

TEST_F(HalvexCheckerTest, HeaderTakesTheAdministrationOfTheFirstItemOfTheNotice) {
  struct Case {
    const char* what;
    std::vector<std::string> notices;
    const char* adm;
  };
  // "00123" equals notice 123 only when compared as a number, and as the earlier match it wins
  // over "123", giving ABC rather than DEF. Without a match the call still succeeds, because the
  // network was found, and adm keeps its value.
  const std::vector<Case> cases = {
      {"numeric comparison", {"\"77\"<N><XYZ>", "\"00123\"<C><ABC>", "\"123\"<C><DEF>"}, "ABC"},
      {"no item of the notice", {"\"77\"<N><XYZ>"}, "KEEP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerBy({{"network|123", {"\"NET-X\"<C>"}}, {"notice|NET-X", c.notices}});
    fake_->searches.clear();
    std::string sat_name, ntf_rsn, adm = "KEEP";
    EXPECT_TRUE(checker_.GetHeaderInfo(123, sat_name, ntf_rsn, adm));
    EXPECT_EQ(sat_name, "NET-X");
    EXPECT_EQ(ntf_rsn, "C");
    EXPECT_EQ(adm, c.adm);
    ASSERT_EQ(fake_->searches.size(), 2u);
    EXPECT_EQ(fake_->searches[1].network, "NET-X" + kNul);
  }
  // Calls are not cleared between the cases, so two cases of two searches each make four item
  // lists to release.
  EXPECT_EQ(fake_->CallCount("Free"), 4);
}

TEST_F(HalvexCheckerTest, DiagramsAreListedUnderTheirKeysOnce) {
  AnswerBy({
      {"beam|55", {"B1<E,C>", "B2 <R,X>"}},
      {"area|B1EC", {"12<>", "0<>"}},
      {"type|B1C|12", {"SA", "GSO"}},
      // A diagram that is not per area, filed under a second area as well.
      {"type|B1C|0", {"CO", "GSO"}},
      {"type|B2 X|0", {"CO"}},
  });
  EXPECT_EQ(checker_.GetListGraphic(55), 0);
  // A key joins beam, co/cross, type, emission and area. B1 gives SA under area 12, while GSO
  // found there is filed under area 0; GSO found again in area 0 yields the same key and is not
  // added twice. B2 has no areas and falls back to area 0.
  EXPECT_EQ(ListedKeys(), (std::vector<std::string>{"B1CSAE12", "B1CGSOE0", "B1CCOE0", "B2XCOR0"}));

  const BeamInfoList& listed = Diagrams().BeamInfoCol1;
  const cBeamInfo& sa = listed.Entries()[0].info;
  EXPECT_EQ(sa.BeamName + "|" + sa.EmiRcp + "|" + sa.coCross + "|" + sa.DiagType + "|" + sa.SrvAreNo, "B1|E|C|SA|12");
  // Only the key drops the blank; the stored name keeps it, as does the search checked below.
  EXPECT_EQ(listed.Entries()[3].info.BeamName, "B2 ");
  // Listing the same diagram twice is no match with a beam.
  for (const auto& entry : listed.Entries()) EXPECT_EQ(entry.info.f_exist, "") << entry.key;
  // The beam without areas has its types searched in area "0".
  bool searched_area_zero = false;
  for (const auto& s : fake_->searches) searched_area_zero |= s.beam == "B2 " && s.area_no == "0" && s.diag_type == "?";
  EXPECT_TRUE(searched_area_zero);
}

TEST_F(HalvexCheckerTest, AFailingFirstSearchIsShownAndListsNothing) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {-1, "hvFindDiagEx : The library has not been initialized"},
      {-15, "hvFindDiagEx : The library has not been initialized correctly"},
      {-33, "hvFindDiagEx : Database access error"},
      {-8, "hvFindDiagEx : hvFindDiagEx was not called or the diagram does not exist"},
      {-2, ""},
  };
  // An entry from before the failure shows that a failed search neither adds to the list nor
  // empties it.
  Diagrams().BeamInfoCol1.Add("K", cBeamInfo{});
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    notifier_->Clear();
    // The init capture is needed because a lambda cannot capture a structured binding by its plain
    // name before C++20.
    fake_->responder = [code = code](const DiagramSearch&, std::vector<std::string>&) { return code; };
    // The result is 0 even on failure, so only the notifier tells the user, and code -2 brings no
    // message at all.
    EXPECT_EQ(checker_.GetListGraphic(9), 0);
    EXPECT_EQ(notifier_->Texts(), text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
    EXPECT_EQ(ListedKeys(), std::vector<std::string>{"K"});
  }
}

TEST_F(HalvexCheckerTest, LookupIgnoresLetterCaseAndMarksOnlyWhatItFinds) {
  Diagrams().BeamInfoCol1.Add("B1CSAE12", cBeamInfo{});
  Diagrams().BeamInfoCol1.Add("B1CCOE0", cBeamInfo{});
  // The beginning of a stored key is no match; the whole key has to agree.
  EXPECT_FALSE(checker_.FindDiagEx("B1CSAE1"));
  // A second checker finds the entry, since the list belongs to the context and not to the
  // instance.
  EXPECT_TRUE(cHalvexChecker().FindDiagEx("b1csae12"));
  EXPECT_EQ(Diagrams().BeamInfoCol1.Entries()[0].info.f_exist, "1");
  EXPECT_EQ(Diagrams().BeamInfoCol1.Entries()[1].info.f_exist, "");
  EXPECT_EQ(DiagramKey("B1  ", " C", "GSO", "E ", 0), "B1CGSOE0");
}

TEST_F(HalvexCheckerTest, ItemsWithoutTheirDelimitersAreInvalid) {
  // Each item lacks a part its parser needs: the angle brackets, the second bracketed group of the
  // administration item, or the quotes around the network name.
  const std::vector<std::pair<const char*, void (cHalvexChecker::*)(std::string)>> cases = {
      {"beam", &cHalvexChecker::ParseHvString},   {"area", &cHalvexChecker::ParseSAString},
      {"\"NET\"", &cHalvexChecker::ParseHvNetName}, {"\"1\"<A>", &cHalvexChecker::ParseHvAdmInfo},
      {"<A>", &cHalvexChecker::ParseHvNetName},
  };
  for (const auto& [item, parse] : cases) {
    SCOPED_TRACE(item);
    try {
      (checker_.*parse)(item);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), err::kInvalidCall);
    }
  }
  // Blanks after the last bracket are accepted, and the notice part keeps its leading zeros as
  // text.
  checker_.ParseHvAdmInfo("\"0042\"<N><ABC>   ");
  EXPECT_EQ(checker_.NoticePart() + "|" + checker_.AdmPart(), "0042|ABC");
}

}  // namespace
}  // namespace nimbrel

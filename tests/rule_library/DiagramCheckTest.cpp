// The diagram check of a run: which diagrams a beam needs, and a whole run
// (Init, the beams' registration, Termin) against a diagram file the test
// builds, with the findings it leaves in the report.
#include "BeamRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DiagramLists.h"
#include "Error.h"
#include "FakeDiagramDatabase.h"
#include "IniFile.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleStore.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "TestDatabases.h"
#include "cValInit.h"
#include "cValS_Beam.h"

namespace nimbrel {
namespace {

// Reads a file of the source tree through the path compiled in as NIMBREL_SOURCE_DIR, so the
// folder the tests start in does not matter. A file that cannot be opened throws, because an empty
// script would let the test fail far from the cause.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(NIMBREL_SOURCE_DIR) + "/" + relative);
  if (!in) throw std::runtime_error("cannot read " + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points $NIMBREL_INI at a file of the test for as long as it lives.
class ScopedSettings {
 public:
  explicit ScopedSettings(const TempDir& dir) {
    // Copied into a string at once: the pointer getenv returns may stop being valid when setenv
    // changes the variable.
    if (const char* old = std::getenv("NIMBREL_INI")) old_ = old;
    setenv("NIMBREL_INI", dir.File("QX_SOFT.ini").c_str(), 1);
  }
  ~ScopedSettings() {
    if (old_) {
      setenv("NIMBREL_INI", old_->c_str(), 1);
    } else {
      // The variable was not set before, and an empty value would not be the same as none.
      unsetenv("NIMBREL_INI");
    }
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  std::optional<std::string> old_;
};

// Keeps the order of the list, so a comparison with an expected list tests the order too.
std::vector<std::string> Keys(const BeamInfoList& list) {
  std::vector<std::string> keys;
  for (const auto& entry : list.Entries()) keys.push_back(entry.key);
  return keys;
}

// ---- the diagrams a beam needs -------------------------------------------

struct Range {
  double lo, hi;
};

// A notice database with the schema but no demo rows, and the shared context, reference store and
// diagram lists reset around each test. A test inserts just the freq and grp rows it needs and
// calls the registration directly, without Init or Termin.
class BeamRegistrationTest : public ::testing::Test {
 protected:
  static constexpr int32_t kNotice = 7;

  void SetUp() override {
    ResetNoticeContext();
    ResetReferenceStore();
    ResetDiagramLists();
    notices_ = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    RunDdl(*notices_, NoticeSchemaDdl());
    // The functions under test are not handed a connection or a notice id; they depend on the
    // shared context for both. This has to follow the reset above, which would undo it.
    CurNtc().NtcDbCn = notices_;
    CurNtc().CurNtcId = kNotice;
  }
  void TearDown() override {
    ResetDiagramLists();
    ResetNoticeContext();
    ResetReferenceStore();
  }

  // Inserts one row per range in the order given, which the plan cases depend on. A new grp_id for
  // each row keeps seq_no 1 from occurring twice in a group.
  void AddFreqs(const std::vector<Range>& ranges, const char* beam = "B1", int32_t ntc_id = kNotice) {
    for (const Range& r : ranges) {
      notices_->Execute(
          "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
          "VALUES (?, ?, ?, 'E', ?, ?, ?)",
          {Value(++next_id_), Value(int16_t{1}), Value(ntc_id), Value(beam), Value(r.lo), Value(r.hi)});
    }
  }
  void AddGroup(int32_t ntc_id, const char* beam, const Value& area_no) {
    notices_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, area_no) VALUES (?, ?, ?, 'E', ?)",
                      {Value(++next_id_), Value(ntc_id), Value(beam), area_no});
  }
  static void SetBands(const std::vector<Range>& bands) {
    ReferenceStore& refs = Refs();
    // Slot 0 is a filler: the bands stand at index 1 to RfFreqBidCount. Two bands give vectors of
    // three entries and a count of 2.
    refs.RfFreqBid.freq_fr.assign(1, 0);
    refs.RfFreqBid.freq_to.assign(1, 0);
    for (const Range& b : bands) {
      refs.RfFreqBid.freq_fr.push_back(b.lo);
      refs.RfFreqBid.freq_to.push_back(b.hi);
    }
    refs.RfFreqBidCount = static_cast<int16_t>(bands.size());
  }

  TempDir dir_;
  std::shared_ptr<Connection> notices_;
  int32_t next_id_ = 100;
};

TEST_F(BeamRegistrationTest, FrequencyBandsOfTheBeam) {
  struct Case {
    const char* what;
    bool plan;
    std::vector<Range> rows;
    bool band, lower;
  };
  // In plan mode the first row that lies in one of the two plan bands decides, and the rows after
  // it are ignored. Outside plan mode the reference bands count and lower stays false. Sharing an
  // edge is not enough: 14400 to 14501 reaches into 14500 to 14800 by 1, while 14400 to 14500 does
  // not.
  const std::vector<Case> cases = {
      {"plan: lower band", true, {{12600, 12650}}, false, true},
      {"plan: upper band", true, {{17300, 17350}}, true, false},
      {"plan: touching the edge", true, {{17000, 17300}, {12700, 12800}}, false, false},
      {"plan: the first row in a band decides", true, {{12000, 12400}, {12550, 12600}, {17400, 17500}}, false, true},
      {"plan: the table's first row in a band, not the lowest", true, {{17400, 17500}, {12550, 12600}}, true, false},
      {"reference band", false, {{14400, 14501}}, true, false},
      {"reference band edge", false, {{14400, 14500}, {12200, 12300}}, false, false},
      {"after the last band", false, {{15000, 16000}}, false, false},
  };
  // Set for the plan cases too, which must ignore it: 12000 to 12400 overlaps 11700 to 12200, yet
  // in plan mode that row is passed over and 12550 to 12600 decides.
  SetBands({{11700, 12200}, {14500, 14800}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notices_->Execute("DELETE FROM freq");
    AddFreqs(c.rows);
    // If the notice id were not part of the lookup, the case "plan: touching the edge" would meet
    // this row, which lies in the upper band, and come out true.
    AddFreqs({{17400, 17500}}, "B1", kNotice + 1);  // another notice's beam of that name
    CurNtc().PlanMode = c.plan;
    // Starts as the opposite of what is expected, so the call must write the flag itself, also
    // when the answer is false.
    bool lower = !c.lower;
    EXPECT_EQ(ChkBeamFreqBands(Value("E"), "B1", lower), c.band);
    EXPECT_EQ(lower, c.lower);
  }
}

TEST_F(BeamRegistrationTest, DiagramsABeamNeeds) {
  struct Case {
    const char* what;
    bool plan, cat12, cat34;
    const char* prov;
    const char* plan_id;
    bool pattern;
    std::vector<Range> rows;
    std::vector<std::string> keys;
  };
  // A key is the beam name, C or X, the type, the direction and the area: B1CCOE0 is type CO of
  // beam B1 with area 0, and each case needs it. XCO is added in plan mode for categories 1-2,
  // except under RS548 and RES42. GSO depends on the frequencies: outside plan mode on a reference
  // band, for categories 3-4 without a pattern on either plan band, for categories 1-2 on the
  // lower band with plan 30_2. No group rows are inserted, so no SA key appears.
  const std::vector<Case> cases = {
      {"not plan, pattern, band", false, false, false, "11.2", "", true, {{11000, 11800}},
       {"B1CCOE0", "B1CGSOE0"}},
      {"plan, pattern", true, false, true, "AP30", "", true, {{12600, 12650}}, {"B1CCOE0"}},
      {"plan, cat 1-2 under RS548", true, true, false, "RS548", "", false, {}, {"B1CCOE0"}},
      {"plan, cat 1-2 under RES42", true, true, false, "RES42", "", false, {}, {"B1CCOE0"}},
      {"plan, cat 1-2", true, true, false, "AP30", "", false, {}, {"B1CCOE0", "B1XCOE0"}},
      {"plan, cat 3-4, lower band", true, false, true, "AP30", "", false, {{12600, 12650}},
       {"B1CCOE0", "B1CGSOE0"}},
      {"plan, cat 3-4, upper band", true, false, true, "AP30", "", false, {{17300, 17350}},
       {"B1CCOE0", "B1CGSOE0"}},
      {"plan, cat 3-4, below the upper band", true, false, true, "AP30", "", false, {{17000, 17300}}, {"B1CCOE0"}},
      {"plan 30_2, cat 1-2, lower band", true, true, false, "AP30", "30_2", false, {{12550, 12600}},
       {"B1CCOE0", "B1XCOE0", "B1CGSOE0"}},
      {"other plan, cat 1-2, lower band", true, true, false, "AP30", "30", false, {{12550, 12600}},
       {"B1CCOE0", "B1XCOE0"}},
  };
  SetBands({{11700, 12200}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases register B1 again and again, which would fail on the repeated key if the list were
    // kept.
    ResetDiagramLists();
    notices_->Execute("DELETE FROM freq");
    AddFreqs(c.rows);
    NoticeContext& ctx = CurNtc();
    ctx.PlanMode = c.plan;
    ctx.ValCat12 = c.cat12;
    ctx.ValCat34 = c.cat34;
    ctx.NtcProv = c.prov;
    ctx.NtcPlanId = c.plan_id;
    RegisterBeamsForHalvex("B1", Value("E"), c.pattern ? Value(int32_t{5}) : Value::Null());
    EXPECT_EQ(Keys(Diagrams().BeamInfoCol2), c.keys);
  }
}

TEST_F(BeamRegistrationTest, ServiceAreasOnceEachAndMatchesMarkedOnBothSides) {
  // Area 3 comes twice and before 1, and the group with area 5 belongs to another notice: the list
  // expected further down has 1 and then 3, once each, and no 5.
  AddGroup(kNotice, "B1", Value(int16_t{3}));
  AddGroup(kNotice, "B1", Value(int16_t{1}));
  AddGroup(kNotice, "B1", Value(int16_t{3}));
  AddGroup(kNotice + 1, "B1", Value(int16_t{5}));
  AddGroup(kNotice, "B2", Value::Null());
  // BeamInfoCol1 stands for the diagrams found in the file; BeamInfoCol2 receives those the beams
  // need. The entry must be there before the beam is registered, because that is when matches are
  // marked.
  Diagrams().BeamInfoCol1.Add("B1CSAE3", cBeamInfo{});

  // The groups are those of the untrimmed name: "B1 " has none.
  RegisterBeamsForHalvex("B1 ", Value("E"), Value(int32_t{1}));
  EXPECT_EQ(Keys(Diagrams().BeamInfoCol2), (std::vector<std::string>{"B1CCOE0"}));
  // "B1 " and "B1" give one key: the second registration is the caller's error.
  try {
    RegisterBeamsForHalvex("B1", Value("E"), Value(int32_t{1}));
    ADD_FAILURE() << "a diagram key was registered twice";
  } catch (const Error& e) {
    // 457 is the number Visual Basic gives a key that is already in a collection.
    EXPECT_EQ(e.Number(), 457);
  }
  ResetDiagramLists();
  Diagrams().BeamInfoCol1.Add("B1CSAE3", cBeamInfo{});
  RegisterBeamsForHalvex("B1", Value("E"), Value(int32_t{1}));
  RegisterBeamsForHalvex("B2", Value("E"), Value(int32_t{1}));
  EXPECT_EQ(Keys(Diagrams().BeamInfoCol2),
            (std::vector<std::string>{"B1CCOE0", "B1CSAE1", "B1CSAE3", "B2CCOE0", "B2CSAE0"}));
  const auto& needed = Diagrams().BeamInfoCol2.Entries();
  // Index 2 is B1CSAE3, which BeamInfoCol1 holds as well, so both entries are marked "1". Area 1
  // at index 1 has no partner and keeps an empty mark.
  EXPECT_EQ(needed[2].info.f_exist, "1");
  EXPECT_EQ(needed[2].info.SrvAreNo, "3");
  EXPECT_EQ(needed[1].info.f_exist, "");
  EXPECT_EQ(Diagrams().BeamInfoCol1.Entries()[0].info.f_exist, "1");
}

// ---- a whole run ------------------------------------------------------------

constexpr int32_t kGeoNotice = 126500001;

// Runs the whole check on the demo data. The backend under test holds the notices; the rules, the
// reference data and the diagram file are SQLite whatever the backend.
class DiagramRunTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    Fresh();
    rules_ = Demo(TestBackend::Sqlite, rules_dir_, RulesSchemaDdl(), "demo_rules.sql");
    reference_ = Demo(TestBackend::Sqlite, reference_dir_, ReferenceSchemaDdl(), "demo_reference.sql");
    notices_ = Demo(GetParam(), notice_dir_, NoticeSchemaDdl(), "demo_notices.sql");
    // Init fails with error 7000 when WorkDir is empty. The value goes to the settings file in the
    // test's own folder, to which settings_ has pointed NIMBREL_INI by now.
    ASSERT_TRUE(IniFile::Settings().WriteString("HALVEX", "WorkDir", work_dir_.Path()));
    diagrams_ = SqliteConnection::Open(DiagramFile(), /*create=*/true, /*read_only=*/false);
    diagrams_->ExecuteScript(ReadSource("schema/diagrams.sql"));
  }
  // Touches shared state and none of the fixture's connections, so it also works after a SetUp
  // that broke off early.
  void TearDown() override { Fresh(); }

  static void Fresh() {
    ResetNoticeContext();
    ResetRuleStore();
    ResetReferenceStore();
    ResetTamblinState();
    ResetDiagramLists();
    DiagramDatabase::SetCurrent(nullptr);
  }
  static std::shared_ptr<Connection> Demo(TestBackend backend, TempDir& dir, std::string_view schema,
                                          const char* script) {
    auto cn = OpenFreshDatabase(backend, dir);
    RunDdl(*cn, schema);
    cn->ExecuteScript(ReadSource(std::string("examples/") + script));
    return cn;
  }
  std::string DiagramFile() const { return diagram_dir_.File("nets.db3"); }

  void AddNetwork(const char* sat_name, const char* ntf_rsn, const char* adm) {
    diagrams_->Execute("INSERT INTO hv_network (ntc_id, sat_name, ntf_rsn, adm) VALUES (?, ?, ?, ?)",
                       {Value(kGeoNotice), Value(sat_name), Value(ntf_rsn), Value(adm)});
  }
  void AddDiagram(const char* beam, const char* emi_rcp, const char* polariz, int32_t area_no, const char* type) {
    diagrams_->Execute(
        "INSERT INTO hv_diagram (ntc_id, beam_name, emi_rcp, polariz, area_no, diag_type) VALUES (?, ?, ?, ?, ?, ?)",
        {Value(kGeoNotice), Value(beam), Value(emi_rcp), Value(polariz), Value(area_no), Value(type)});
  }

  // The name of the diagram file must be handed over before Init, which opens it. This cValInit
  // ends with the function and the tests call Termin on a new one, so what a run carries from Init
  // to Termin lives in shared state, not in the object.
  void Init(const std::string& diagram_db, bool qx_adm = false) {
    cValInit init;
    init.HalvexDBName(Value(diagram_db));
    std::string mode = "B";
    init.Init(notices_, rules_, reference_, qx_adm, mode, false, false, "E", kGeoNotice, "OPER1");
  }
  Error InitFails(const std::string& diagram_db) {
    try {
      Init(diagram_db);
    } catch (const Error& e) {
      return e;
    }
    ADD_FAILURE() << "Init did not fail";
    return Error(0, "", "");
  }
  // What the beam validator does for the demo notice's two beams.
  static void RegisterDemoBeams() {
    RegisterBeamsForHalvex("HES13E-DL", Value("E"), Value::Null());
    RegisterBeamsForHalvex("HES13E-UL", Value("R"), Value::Null());
  }
  // The diagram check's findings: message text with its parameter.
  std::vector<std::string> Findings() {
    std::vector<std::string> out;
    // seq_no puts the findings in a fixed order, and val_no keeps out those that other validators
    // write to the same table.
    auto st = notices_->Prepare("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ? AND val_no = ? ORDER BY seq_no");
    st->Bind(std::vector<Value>{Value(kGeoNotice), Value(int16_t{kDiagramCheckValNo})});
    while (st->Step()) out.push_back(basic::ToText(st->Get(0)));
    return out;
  }

  TempDir rules_dir_, reference_dir_, notice_dir_, diagram_dir_, work_dir_, settings_dir_;
  // Declared after settings_dir_, because members are built in the order of declaration and this
  // one asks the folder for a path. It is destroyed first, so the variable is restored while the
  // folder still exists.
  ScopedSettings settings_{settings_dir_};
  std::shared_ptr<Connection> rules_, reference_, notices_;
  std::shared_ptr<Connection> diagrams_;
};

constexpr char kUnused[] = "Diagram of the graphical database not used by any beam";
constexpr char kMissing[] = "Diagram missing in the graphical database";

TEST_P(DiagramRunTest, MatchedDiagramsAreQuietUnusedAndMissingOnesReported) {
  AddNetwork("HESPERIA-13E", "N", "F");
  AddDiagram("HES13E-DL", "E", "C", 0, "CO");
  AddDiagram("HES13E-DL", "E", "C", 0, "SA");
  AddDiagram("HES13E-UL", "R", "C", 0, "CO");
  AddDiagram("HES13E-DL", "E", "C", 2, "SA");
  // Not per area, filed under two areas: one unused diagram.
  AddDiagram("HES13E-DL", "E", "X", 2, "GSO");
  AddDiagram("HES13E-DL", "E", "X", 5, "GSO");

  Init(DiagramFile());
  EXPECT_TRUE(CurNtc().HalvexChk);
  // Whether a diagram is unused or missing is settled in Termin, once the beams have been
  // registered, so Init alone reports nothing here.
  EXPECT_TRUE(Findings().empty());
  RegisterDemoBeams();
  cValInit().Termin(kGeoNotice);

  // Unused diagrams come before missing ones. Of the six filed rows three match; SA of area 2 and
  // the two GSO rows are left over, and HES13E-UL finds no SA. Area 0 is left out of the text.
  EXPECT_EQ(Findings(), (std::vector<std::string>{
                            std::string(kUnused) + " (beam_name:HES13E-DL / emi_rcp:E / diag_type:SA / polariz:C"
                                                   " / area_no:2)",
                            std::string(kUnused) + " (beam_name:HES13E-DL / emi_rcp:E / diag_type:GSO / polariz:X)",
                            std::string(kMissing) + " (beam_name:HES13E-UL / emi_rcp:R / diag_type:SA / polariz:C)",
                        }));
  EXPECT_EQ(Diagrams().BeamInfoCol1.Count() + Diagrams().BeamInfoCol2.Count(), 0u);
}

// The beam validator registers the notice's beams itself: a diagram that a
// beam uses is no finding, only the one no beam uses.
TEST_P(DiagramRunTest, TheBeamValidatorRegistersItsBeams) {
  AddNetwork("HESPERIA-13E", "N", "F");
  AddDiagram("HES13E-DL", "E", "C", 0, "CO");
  AddDiagram("HES13E-DL", "E", "C", 0, "SA");
  AddDiagram("HES13E-UL", "R", "C", 0, "CO");
  AddDiagram("HES13E-UL", "R", "C", 0, "SA");
  AddDiagram("HES13E-DL", "E", "C", 2, "SA");  // no group of the beam serves area 2

  Init(DiagramFile());
  cValS_Beam().ValSBeam(kGeoNotice, "HES13E-DL", "E");
  cValS_Beam().ValSBeam(kGeoNotice, "HES13E-UL", "R");
  cValInit().Termin(kGeoNotice);

  EXPECT_EQ(Findings(), std::vector<std::string>{std::string(kUnused) +
                                                 " (beam_name:HES13E-DL / emi_rcp:E / diag_type:SA / polariz:C"
                                                 " / area_no:2)"});
}

TEST_P(DiagramRunTest, AnAbortedRunLeavesNoDiagramsToTheNext) {
  AddNetwork("HESPERIA-13E", "N", "F");
  AddDiagram("HES13E-DL", "E", "C", 0, "CO");
  Init(DiagramFile());
  RegisterDemoBeams();
  // No Termin: the run ended with an error.
  Init(DiagramFile());
  // A key left in BeamInfoCol2 by the first run would raise error 457 here, so Init has to clear
  // the list as well as Termin.
  ASSERT_NO_THROW(RegisterDemoBeams());
  cValInit().Termin(kGeoNotice);
  EXPECT_EQ(Findings().size(), 3u);  // the up-link's CO, and each beam's area 0
}

TEST_P(DiagramRunTest, NoticeOfAnotherNetworkIsReportedAndStillChecked) {
  AddNetwork("HESPERIA-13E", "N", "G");
  AddDiagram("HES13E-DL", "E", "C", 0, "CO");
  Init(DiagramFile());
  EXPECT_TRUE(CurNtc().HalvexChk);
  EXPECT_EQ(Findings(), std::vector<std::string>{"Notice is not the network of the graphical database"
                                                 " (Halvex Net:HESPERIA-13E / Reason:N / Adm:G)"});
  // The file's diagrams are loaded in spite of the mismatch, so the check can go on.
  EXPECT_EQ(Keys(Diagrams().BeamInfoCol1), std::vector<std::string>{"HES13E-DLCCOE0"});
}

TEST_P(DiagramRunTest, NetworkTheDiagramFileLacksEndsTheCheck) {
  AddNetwork("OTHER", "N", "F");  // filed under another notice id
  diagrams_->Execute("UPDATE hv_network SET ntc_id = 1");
  Init(DiagramFile());
  EXPECT_FALSE(CurNtc().HalvexChk);
  EXPECT_EQ(Findings(), std::vector<std::string>{"Network header not found in the graphical database"});
  // The library was closed.
  int32_t info = 0;
  DiagramSearch keys;
  keys.beam = "?";
  DiagramDatabase::Current()->SetFindRec(keys);
  // The code for a library that is not initialised shows that Init closed it when it found no
  // header.
  EXPECT_EQ(DiagramDatabase::Current()->FindDiag(info), hv::kNotInitialised);
  cValInit().Termin(kGeoNotice);
  EXPECT_EQ(Findings().size(), 1u);
}

TEST_P(DiagramRunTest, WithoutTheCheckOrWithoutTheLibraryNothingIsOpened) {
  auto fake = std::make_shared<FakeDiagramDatabase>();
  DiagramDatabase::SetCurrent(fake);
  // A name of blanks counts as none: the check is switched off without an error.
  Init("   ");
  EXPECT_FALSE(CurNtc().HalvexChk);
  EXPECT_TRUE(fake->calls.empty());

  ASSERT_TRUE(IniFile::Settings().WriteString("HALVEX", "WorkDir", ""));
  // The file itself is good, so the empty WorkDir is what fails. The fake's empty call list shows
  // that this is found out before the library is touched.
  const Error e = InitFails(DiagramFile());
  EXPECT_EQ(e.Number(), 7000);
  EXPECT_EQ(e.Source(), "Function OpenHalvexdb  ");
  EXPECT_EQ(e.Description(), " Please install Halvex software before using cross validation with Halvex.");
  EXPECT_TRUE(fake->calls.empty());
}

TEST_P(DiagramRunTest, AFileThatCannotBeOpenedIsAnInvalidDatabase) {
  struct Case {
    const char* what;
    std::string name;
    std::string work_dir;
    const char* description;
  };
  // The relative name fails although nets.db3 exists in the diagram folder, and a work folder that
  // does not exist has its own text even with a good file.
  const std::vector<Case> cases = {
      {"missing file", diagram_dir_.File("none.db3"), work_dir_.Path(), " Halvex database is invalid "},
      {"relative name", "nets.db3", work_dir_.Path(), " Halvex database is invalid "},
      {"work folder missing", DiagramFile(), work_dir_.File("gone"), "File location error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(IniFile::Settings().WriteString("HALVEX", "WorkDir", c.work_dir));
    const Error e = InitFails(c.name);
    EXPECT_EQ(e.Number(), 7000);
    EXPECT_EQ(e.Description(), c.description);
    // The failure reaches the caller as an error and leaves nothing in the report.
    EXPECT_TRUE(Findings().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DiagramRunTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel

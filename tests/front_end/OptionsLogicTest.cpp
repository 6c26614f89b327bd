/*
 * Drives the options window's logic without a window: a test calls the handlers that a user's
 * clicks and typing would reach, then reads the run options from Values() and what the window
 * would show from View(). The order of calls matters: StartUp sets the role, DatabaseOpened
 * empties the notice box, and only then is a notice chosen, which looks up its name and kind and
 * sets the options by them. File picking and notice lookup are callbacks into the fixture, and
 * messages go to a recording notifier, so nothing waits for a user.
 */
#include "OptionsLogic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RecordingNotifier.h"

namespace nimbrel {
namespace {

using Box = OptionsLogic::Box;
using Choice = OptionsLogic::Choice;

class OptionsLogicTest : public ::testing::Test {
 protected:
  // The current notifier is shared beyond this fixture, so the one it replaces is kept and put
  // back in TearDown; otherwise later tests would go on recording here.
  void SetUp() override { previous_ = Notifier::SetCurrent(notifier_); }
  void TearDown() override { Notifier::SetCurrent(previous_); }

  // A logic whose notices are named "SAT" and are of the plan kind when plan_ says so.
  OptionsLogic Make() {
    // Both callbacks read the fixture's members when called, not when made, so a test may change
    // picked_file_ or plan_ on a logic already in use.
    return OptionsLogic([this] { return picked_file_; },
                        [this](const std::string&, bool& plan) {
                          plan = plan_;
                          return std::string("SAT");
                        });
  }

  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  std::string picked_file_;
  bool plan_ = false;
};

// The bureau role (Y) starts on Ingres with the type still open to choice; the outside role (N) is
// put on Access with the type and user frames hidden, so its first step is to open a file. The
// second argument says whether the launcher started the program.
TEST_F(OptionsLogicTest, StartUpLaysTheWindowOutByRole) {
  OptionsLogic bureau = Make();
  bureau.StartUp("Y", false);
  EXPECT_EQ(bureau.Values().qx_user, "Y");
  EXPECT_EQ(bureau.Values().db_type, "Ingres");
  EXPECT_EQ(bureau.View().lbl_qx_user, "QX");
  EXPECT_TRUE(bureau.View().frame_db_type_visible);
  EXPECT_TRUE(bureau.View().frame_user_visible);
  EXPECT_FALSE(bureau.View().chk_halvex_enabled);
  EXPECT_FALSE(bureau.View().frame_val_op_visible);
  EXPECT_TRUE(bureau.View().pointer_dsn);
  EXPECT_EQ(bureau.View().status, "Choose the database type; for Ingres also choose its data source (DSN)");

  OptionsLogic outside = Make();
  outside.StartUp("N", false);
  EXPECT_EQ(outside.Values().qx_user, "N");
  EXPECT_EQ(outside.Values().db_type, "Access");
  EXPECT_TRUE(outside.View().opt_access);
  EXPECT_EQ(outside.View().cbl_dsn_text, " ");
  EXPECT_FALSE(outside.View().cbl_dsn_enabled);
  EXPECT_FALSE(outside.View().frame_db_type_visible);
  EXPECT_FALSE(outside.View().frame_user_visible);
  EXPECT_TRUE(outside.View().chk_halvex_enabled);
  EXPECT_FALSE(outside.View().frame_fix_th_visible);
  EXPECT_TRUE(outside.View().frame_val_op_visible);
  EXPECT_TRUE(outside.View().pointer_open);
  EXPECT_EQ(outside.View().status, "Press Open to choose and open a notice database");
  for (const OptionsLogic* logic : {&bureau, &outside}) {
    EXPECT_TRUE(logic->Values().fix_things);
    EXPECT_TRUE(logic->Values().api_skip);
    EXPECT_EQ(logic->Values().err_level, "A");
    EXPECT_EQ(logic->Values().strap_opt, "N");
    EXPECT_EQ(logic->Values().frq_ovl_opt, "N");
  }
}

// The options after a database opened and a notice was chosen, for each
// role, database type and kind of notice.
TEST_F(OptionsLogicTest, NoticeChoiceSetsTheOptionsByRoleTypeAndKind) {
  struct Case {
    std::string role;
    Choice db_type;
    bool plan;
    bool fix_things;
    bool bureau_frames;  // FixThings, API check and merge frames
    bool val_op_frame;
    std::string strap_opt;
  };
  // The kind of notice decides the values: a plan notice turns the fix tool off and straps to Y,
  // whatever the role and database type. The role shows only in the frames of a non-plan notice: N
  // keeps the bureau frames hidden where Y shows them.
  const Case cases[] = {
      {"N", Choice::Access, false, true, false, true, "N"},
      {"N", Choice::Access, true, false, false, false, "Y"},
      {"Y", Choice::Access, false, true, true, true, "N"},
      {"Y", Choice::Access, true, false, false, false, "Y"},
      {"Y", Choice::Ingres, false, true, true, true, "N"},
      {"Y", Choice::Ingres, true, false, false, false, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role + (c.db_type == Choice::Access ? " Access" : " Ingres") + (c.plan ? " plan" : " non-plan"));
    plan_ = c.plan;
    OptionsLogic logic = Make();
    logic.StartUp(c.role, false);
    logic.Select(c.db_type);
    // Options touched before the choice: the choice resets them.
    logic.SetCheck(Box::Strap, false);
    // Set to true so that both outcomes show: a plan notice clears it, a non-plan notice leaves
    // it.
    logic.SetCheck(Box::PMerge, true);
    // Only the Access cases pass the database's kind; for Ingres it is empty, and the kind comes
    // from the lookup alone.
    logic.DatabaseOpened(c.db_type == Choice::Access ? (c.plan ? "PLAN" : "NONPLAN") : "");
    logic.NoticeIdPicked("126500001");

    const OptionsLogic::State& v = logic.Values();
    EXPECT_EQ(v.db_type, c.db_type == Choice::Access ? "Access" : "Ingres");
    EXPECT_EQ(v.plan_notice, c.plan);
    EXPECT_EQ(v.fix_things, c.fix_things);
    EXPECT_EQ(v.strap_opt, c.strap_opt);
    EXPECT_EQ(logic.View().frame_fix_th_visible, c.bureau_frames);
    EXPECT_EQ(logic.View().frame_api_chk_visible, c.bureau_frames);
    EXPECT_EQ(logic.View().frame_p_mrg_visible, c.bureau_frames);
    EXPECT_EQ(logic.View().frame_val_op_visible, c.val_op_frame);
    if (c.plan) {
      EXPECT_EQ(v.frq_ovl_opt, "N");
      EXPECT_FALSE(v.partial_merge);
      EXPECT_TRUE(v.api_skip);
    } else {
      EXPECT_TRUE(logic.View().chk_strap) << "the straps box is checked again";
      EXPECT_TRUE(v.partial_merge) << "partial merge keeps its value on a non-plan notice";
    }
    EXPECT_TRUE(logic.View().cmd_run_enabled);
    EXPECT_EQ(logic.View().lbl_sat_name, "SAT");
    EXPECT_EQ(logic.View().status, "Select Validation / Error Msg options and Start Validation");
  }
}

TEST_F(OptionsLogicTest, AnOutsideAccountCanNeverChooseTheBureauRole) {
  OptionsLogic logic = Make();
  logic.StartUp("N", false);
  logic.Select(Choice::QX);
  EXPECT_EQ(logic.Values().qx_user, "N");
  // The detour over NonQX must not open the role either: what StartUp was given is the upper
  // bound, and the button falls back to non-QX.
  logic.Select(Choice::NonQX);
  logic.Select(Choice::QX);
  EXPECT_EQ(logic.Values().qx_user, "N");
  EXPECT_FALSE(logic.View().opt_qx);
  EXPECT_TRUE(logic.View().opt_non_qx);
  EXPECT_EQ(logic.View().lbl_qx_user, "  ");
}

TEST_F(OptionsLogicTest, ABureauUserLowersTheRoleAndTakesItBack) {
  OptionsLogic logic = Make();
  logic.StartUp("Y", false);
  // Lowering the role moves the type from Ingres to Access and locks the type frame, but the role
  // from StartUp is remembered, so QX can be taken back below.
  logic.Select(Choice::NonQX);
  EXPECT_EQ(logic.Values().qx_user, "N");
  EXPECT_EQ(logic.Values().db_type, "Access");
  EXPECT_TRUE(logic.View().opt_access);
  EXPECT_FALSE(logic.View().frame_db_type_enabled);
  EXPECT_TRUE(logic.Values().fix_things);
  EXPECT_EQ(logic.View().lbl_qx_user, "  ");

  logic.Select(Choice::QX);
  EXPECT_EQ(logic.Values().qx_user, "Y");
  EXPECT_EQ(logic.View().lbl_qx_user, "QX");
  EXPECT_TRUE(logic.View().frame_db_type_enabled);
  EXPECT_EQ(logic.View().status, "Select Database Type first");
  // No database open: the fix tool is off and its frame hidden.
  EXPECT_TRUE(logic.View().chk_ft_disable);
  EXPECT_FALSE(logic.Values().fix_things);
  EXPECT_FALSE(logic.View().frame_fix_th_visible);

  // The same round trip with a database open: now the fix tool comes back on, so its state after
  // the return depends on the open database and not on the role alone.
  logic.DatabaseOpened("NONPLAN");
  logic.Select(Choice::NonQX);
  logic.Select(Choice::QX);
  EXPECT_FALSE(logic.View().chk_ft_disable);
  EXPECT_TRUE(logic.Values().fix_things);
  EXPECT_TRUE(logic.View().frame_fix_th_visible);
  EXPECT_TRUE(logic.View().frame_api_chk_visible);
}

TEST_F(OptionsLogicTest, HandlersRunOnlyWhenAValueChanges) {
  OptionsLogic logic = Make();
  logic.StartUp("Y", false);
  // Straps toggles its option on each change; setting the box to the state it has changes nothing.
  logic.SetCheck(Box::Strap, true);
  EXPECT_EQ(logic.Values().strap_opt, "N");
  // The box starts checked with the option at N, so unchecking it gives Y: the option runs against
  // the box.
  logic.SetCheck(Box::Strap, false);
  EXPECT_EQ(logic.Values().strap_opt, "Y");
  logic.SetCheck(Box::FreqOvlp, true);
  EXPECT_EQ(logic.Values().frq_ovl_opt, "Y");
  logic.SetCheck(Box::FreqOvlp, true);
  EXPECT_EQ(logic.Values().frq_ovl_opt, "Y");
  // This box works the other way round: checked means fix_things is false.
  logic.SetCheck(Box::FTDisable, true);
  EXPECT_FALSE(logic.Values().fix_things);
  logic.SetCheck(Box::PMerge, true);
  EXPECT_TRUE(logic.Values().partial_merge);
  logic.Select(Choice::Fatal);
  EXPECT_EQ(logic.Values().err_level, "F");
  logic.Select(Choice::All);
  EXPECT_EQ(logic.Values().err_level, "A");
  EXPECT_TRUE(notifier_->Messages().empty());
}

TEST_F(OptionsLogicTest, UncheckingApiSkipOutsideTheLauncherWarnsTwice) {
  for (const bool launcher : {false, true}) {
    // The recorder serves both passes; without this the first pass's two messages would count
    // against the launcher pass.
    notifier_->Clear();
    OptionsLogic logic = Make();
    logic.StartUp("Y", launcher);
    logic.SetCheck(Box::APISkip, false);
    EXPECT_FALSE(logic.Values().api_skip);
    if (launcher) {
      EXPECT_TRUE(notifier_->Messages().empty());
    } else {
      ASSERT_EQ(notifier_->Messages().size(), 2u);
      EXPECT_EQ(notifier_->Messages()[0].text,
                "Nimbrel was not started from Tavindel.\r\nAPI check against Ingres will cause an abort !");
      EXPECT_EQ(notifier_->Messages()[0].title, "API vis-a-vis check");
      EXPECT_EQ(notifier_->Messages()[1].text,
                "For API Check, please re-start Nimbrel from Tavindel\r\nor else, Skip API check");
    }
  }
}

TEST_F(OptionsLogicTest, GraphicalCrossCheckNeedsAFile) {
  OptionsLogic logic = Make();
  logic.StartUp("N", false);
  // picked_file_ is still empty, which stands for a picker closed without a choice. The box stays
  // checked although no file is set, so it alone does not tell that the cross-check has a
  // database.
  logic.SetCheck(Box::Halvex, true);
  EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{"You MUST select a valid HALVEX database to continue!"});
  EXPECT_TRUE(logic.View().chk_halvex);
  EXPECT_EQ(logic.Values().halvex_db_file, "");

  // The box must be unchecked first: it is still checked, and checking it again would be no change
  // and ask for no file.
  logic.SetCheck(Box::Halvex, false);
  picked_file_ = "/data/diagrams.mdb";
  logic.SetCheck(Box::Halvex, true);
  EXPECT_EQ(logic.Values().halvex_db_file, "/data/diagrams.mdb");
  EXPECT_EQ(logic.View().txt_halvex_db, "/data/diagrams.mdb");
  EXPECT_TRUE(logic.View().halvex_file_enabled);

  // Opening a database turns the cross-check off.
  logic.DatabaseOpened("NONPLAN");
  EXPECT_FALSE(logic.View().chk_halvex);
  EXPECT_EQ(logic.Values().halvex_db_file, "");
  EXPECT_EQ(logic.View().txt_halvex_db, "");
  EXPECT_FALSE(logic.View().halvex_file_enabled);
}

TEST_F(OptionsLogicTest, NoticeIdBoxAcceptsNumbersOnly) {
  OptionsLogic logic = Make();
  logic.StartUp("N", false);
  logic.DatabaseOpened("NONPLAN");
  EXPECT_EQ(logic.View().status, "Enter a Notice Id or select one from the drop-down list");
  EXPECT_TRUE(logic.View().cmb_ntc_id_enabled);
  EXPECT_TRUE(logic.View().cmd_get_sats_enabled);

  logic.NoticeIdChanged("12a");
  EXPECT_FALSE(logic.View().cmd_run_enabled);
  EXPECT_TRUE(logic.View().pointer_left);
  EXPECT_EQ(logic.View().status, "Please enter or select a proper network ID before continuing!");
  EXPECT_EQ(logic.View().lbl_sat_name, "");

  logic.NoticeIdChanged(" 126500001 ");
  EXPECT_TRUE(logic.View().cmd_run_enabled);
  EXPECT_TRUE(logic.View().pointer_run);
  EXPECT_EQ(logic.View().lbl_sat_name, "SAT");

  // A fraction is no notice id: it would name another notice and take its options.
  plan_ = true;
  // If this text were looked up, plan_ would make the notice a plan one and hide frame_val_op;
  // that neither happens shows it was turned away before its options were taken.
  logic.NoticeIdChanged("126500003.6");
  EXPECT_FALSE(logic.View().cmd_run_enabled);
  EXPECT_EQ(logic.View().lbl_sat_name, "");
  EXPECT_FALSE(logic.Values().plan_notice);
  EXPECT_TRUE(logic.View().frame_val_op_visible);

  // Opening a database again starts with an empty box.
  logic.NoticeIdChanged("126500001");
  logic.DatabaseOpened("NONPLAN");
  EXPECT_EQ(logic.View().cmb_ntc_id_text, "");
  EXPECT_EQ(logic.View().ntc_id_tag, "");
}

TEST_F(OptionsLogicTest, FinderResultFillsOrEmptiesTheNoticeId) {
  OptionsLogic logic = Make();
  logic.StartUp("N", false);
  logic.DatabaseOpened("NONPLAN");
  logic.FinderOpening();
  // The id is stored in Str form, with a leading space, and the label takes the finder's name: the
  // lookup would have given SAT.
  logic.FinderReturned("126500003", "KERLAN-1");
  EXPECT_EQ(logic.View().cmb_ntc_id_text, " 126500003");
  EXPECT_EQ(logic.View().ntc_id_tag, " 126500003");
  EXPECT_EQ(logic.View().lbl_sat_name, "KERLAN-1");
  EXPECT_TRUE(logic.View().cmd_run_enabled);

  logic.FinderOpening();
  EXPECT_FALSE(logic.View().cmd_run_enabled);
  // An empty id wins over a name: the satellite passed here is not shown.
  logic.FinderReturned("", "HESPERIA-13E");
  EXPECT_EQ(logic.View().cmb_ntc_id_text, "");
  EXPECT_EQ(logic.View().ntc_id_tag, "");
  EXPECT_EQ(logic.View().lbl_sat_name, "");
  EXPECT_FALSE(logic.View().cmd_run_enabled);
  EXPECT_EQ(logic.View().status, "Please enter or select a proper network ID before continuing!");
}

// A run refused at its start leaves its line (that it was refused, and why)
// with Validate on, until the user's next choice: of an option (the line
// before the run comes back), of a notice or a database (their own lines),
// or the next run. A notice id not found asks for another, Validate off.
TEST_F(OptionsLogicTest, ARefusedRunsLineStaysUntilTheNextChoice) {
  const std::string select = "Select Validation / Error Msg options and Start Validation";
  const std::string refused = "Validation refused: the notice database is busy; nothing was changed.";
  const std::string running = "Notice 126500001 is being validated";
  OptionsLogic logic = Make();
  logic.StartUp("N", false);
  logic.DatabaseOpened("NONPLAN");
  struct NextChoice {
    const char* what;
    std::function<void()> choose;
    std::string status;  // the line it leaves
  };
  const NextChoice next_choices[] = {
      {"an option's box", [&] { logic.SetCheck(Box::FreqOvlp, true); }, select},
      {"an option button", [&] { logic.Select(Choice::Fatal); }, select},
      {"a notice", [&] { logic.NoticeIdChanged("126500003"); }, select},
      {"a database", [&] { logic.DatabaseOpened("NONPLAN"); },
       "Enter a Notice Id or select one from the drop-down list"},
      {"the next run", [&] { logic.RunStarting(running); }, running},
  };
  for (const auto& [what, choose, status] : next_choices) {
    SCOPED_TRACE(what);
    // Puts the logic back to a common start, whatever the pass before left. Clearing the box and
    // choosing All also make the coming FreqOvlp and Fatal choices real changes; without a change
    // no handler would run and the refusal would stay.
    logic.NoticeIdChanged("126500001");
    logic.SetCheck(Box::FreqOvlp, false);
    logic.Select(Choice::All);
    ASSERT_EQ(logic.View().status, select);
    logic.RunStarting(running);
    // The second line is the one a later option choice brings back. The last argument is true when
    // the notice id was not found, as in the case after the loop.
    logic.RunRefused(refused, select, true, false);
    EXPECT_EQ(logic.View().status, refused);
    EXPECT_TRUE(logic.View().cmd_run_enabled);
    logic.NoticeIdLostFocus();  // no choice
    logic.SetCheck(Box::FreqOvlp, logic.View().chk_freq_ovlp);
    EXPECT_EQ(logic.View().status, refused);
    choose();
    EXPECT_EQ(logic.View().status, status);
  }

  logic.NoticeIdChanged("4711");
  logic.RunRefused("Please enter or select a valid notice ID before continuing!", select, true, true);
  EXPECT_FALSE(logic.View().cmd_run_enabled);
  EXPECT_TRUE(logic.View().pointer_left);
  // The loop's last pass left All selected, so this is a real change, yet the line stays: without
  // a valid notice the select line must not come back.
  logic.Select(Choice::Fatal);
  EXPECT_EQ(logic.View().status, "Please enter or select a valid notice ID before continuing!");
}

TEST(OptionsLogicNumberTest, NoticeIdTextAndItsStr) {
  // Digits with optional spaces around them pass. A general number parser would also take 12.5,
  // 1e5 and -3, so the text is judged, not its value.
  const std::pair<std::string, bool> numeric[] = {
      {"126500001", true},    {" 12 ", true},   {"12.5", false}, {"126500003.6", false}, {"1e5", false},
      {"-3", false},          {"12a", false},   {"", false},     {"  ", false},          {"a", false},
  };
  for (const auto& [text, expected] : numeric) EXPECT_EQ(OptionsLogic::IsNoticeIdText(text), expected) << text;
  EXPECT_EQ(OptionsLogic::StrOfNumber("126500003"), " 126500003");
  // Leading zeros go, and a space stands where a minus sign would.
  EXPECT_EQ(OptionsLogic::StrOfNumber("000000042"), " 42");
}

}  // namespace
}  // namespace nimbrel

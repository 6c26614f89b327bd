/*
 * Decides how the main window's controls and the validation options follow from each user action,
 * without touching a widget: controls_ describes what is shown and enabled, state_ the options in
 * force. SetCheck and Select store a new choice and then run its click handler, so code that calls
 * them and wants a certain option assigns state_ afterwards. The usual path is StartUp, a database
 * type, DatabaseOpened, a notice id, then a run. Plan notices, the user's role and the database
 * type each narrow the options on the way, so several methods set the same fields again.
 */
#include "OptionsLogic.h"

#include <algorithm>

#include "BasicRuntime.h"
#include "Notifier.h"

namespace nimbrel {
namespace {

constexpr char kTitle[] = "Nimbrel_V6";
constexpr char kSelectOptions[] = "Select Validation / Error Msg options and Start Validation";
constexpr char kOpenDatabase[] = "Press Open to choose and open a notice database";
constexpr char kSelectType[] = "Choose the database type; for Ingres also choose its data source (DSN)";

void Tell(const std::string& text, const std::string& title = kTitle) { ShowMessage(text, title); }

}  // namespace

// Either callback may be empty: without a picker no HALVEX file is ever chosen, and without
// notice_info the satellite name is not looked up.
OptionsLogic::OptionsLogic(FilePicker pick_halvex_file, NoticeInfo notice_info)
    : pick_halvex_file_(std::move(pick_halvex_file)), notice_info_(std::move(notice_info)) {}

// Surrounding blanks are allowed, so " 123456" passes, while "", "-5" and "12.5" do not. Length is
// not limited here.
bool OptionsLogic::IsNoticeIdText(const std::string& text) {
  const std::string t = basic::Trim(text);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes a number as Basic's Str does, with a blank in the place of a plus sign: "000123456" gives
// " 123456". IsNoticeIdText trims, so the result still counts as an id.
std::string OptionsLogic::StrOfNumber(const std::string& text) {
  const double v = basic::Val(text);
  std::string digits = basic::CStr(Value(v));
  return v >= 0 ? " " + digits : digits;
}

bool& OptionsLogic::BoxValue(Box box) {
  switch (box) {
    case Box::FTDisable:
      return controls_.chk_ft_disable;
    case Box::APISkip:
      return controls_.chk_api_skip;
    case Box::PMerge:
      return controls_.chk_p_merge;
    case Box::Strap:
      return controls_.chk_strap;
    case Box::FreqOvlp:
      return controls_.chk_freq_ovlp;
    case Box::Halvex:
      break;
  }
  // Halvex leaves the switch to end here, so there is a reference to return on each path.
  return controls_.chk_halvex;
}

void OptionsLogic::SetCheck(Box box, bool checked) {
  bool& value = BoxValue(box);
  // Setting a box to the value it already has runs no handler. Callers therefore cannot rely on
  // SetCheck alone to bring state_ into line.
  if (value == checked) return;
  // Stored before the handler runs, because handlers read the box from controls_.
  value = checked;
  ClickHandler(box);
  OptionChosen();
}

void OptionsLogic::OptionChosen() {
  // Takes back the message of a refused run once the user changes an option, but only while that
  // message is still showing. The click handler has run by now, so a status it set is kept.
  if (!refused_status_.empty() && controls_.status == refused_status_) controls_.status = before_refusal_;
  refused_status_.clear();
}

void OptionsLogic::Select(Choice choice) {
  bool* chosen = nullptr;
  bool* other = nullptr;
  switch (choice) {
    case Choice::Ingres:
      chosen = &controls_.opt_ingres, other = &controls_.opt_access;
      break;
    case Choice::Access:
      chosen = &controls_.opt_access, other = &controls_.opt_ingres;
      break;
    case Choice::QX:
      // The window never raises the role past what the account has.
      if (found_role_ != "Y") return;
      chosen = &controls_.opt_qx, other = &controls_.opt_non_qx;
      break;
    case Choice::NonQX:
      chosen = &controls_.opt_non_qx, other = &controls_.opt_qx;
      break;
    case Choice::Fatal:
      chosen = &controls_.opt_fatal, other = &controls_.opt_all;
      break;
    case Choice::All:
      chosen = &controls_.opt_all, other = &controls_.opt_fatal;
      break;
  }
  // Choosing the button that is already on does nothing, so its handler's resets do not run again.
  if (*chosen) return;
  *chosen = true;
  *other = false;
  ClickHandler(choice);
  OptionChosen();
}

void OptionsLogic::ClickHandler(Box box) {
  switch (box) {
    case Box::FTDisable:
      return chkFTDisable_Click();
    case Box::APISkip:
      return chkAPISkip_Click();
    case Box::PMerge:
      return chkPMerge_Click();
    case Box::Strap:
      return ChkStrap_Click();
    case Box::FreqOvlp:
      return ChkFreqOvlp_Click();
    case Box::Halvex:
      return chkHalvex_Click();
  }
}

void OptionsLogic::ClickHandler(Choice choice) {
  switch (choice) {
    case Choice::Ingres:
      return OptIngres_Click();
    case Choice::Access:
      return OptAccess_Click();
    case Choice::QX:
      return OptQX_Click();
    case Choice::NonQX:
      return OptNonQX_Click();
    case Choice::Fatal:
      // These two choices have no effect on other controls, so the level is set here without a
      // handler of its own.
      state_.err_level = 'F';
      return;
    case Choice::All:
      state_.err_level = 'A';
      return;
  }
}

void OptionsLogic::StartUp(const std::string& found_role, bool launcher_start) {
  // Whatever is not exactly "Y" counts as no QX role. Select(Choice::QX) checks this stored value
  // later.
  found_role_ = found_role == "Y" ? 'Y' : 'N';
  state_.launcher_start = launcher_start;
  state_.qx_user = 'N';
  if (found_role_ == "Y") {
    controls_.lbl_qx_user = "QX";
    state_.qx_user = 'Y';
  }
  controls_.halvex_file_enabled = false;
  controls_.txt_halvex_db.clear();
  SetCheck(Box::FTDisable, false);
  // Set outright because SetCheck does nothing when the box is already clear.
  state_.fix_things = true;
  state_.api_skip = true;

  if (state_.qx_user != "N") {
    // The type is preset without Select, so neither type button changes and OptIngres_Click does
    // not run; the status asks the user to choose.
    state_.db_type = "Ingres";
    controls_.status = kSelectType;
    controls_.frame_db_type_visible = true;
    controls_.frame_user_visible = true;
    controls_.chk_halvex_enabled = false;
    controls_.frame_fix_th_visible = false;
    controls_.frame_api_chk_visible = false;
    controls_.frame_p_mrg_visible = false;
    controls_.frame_val_op_visible = false;
    controls_.pointer_open = false;
    controls_.pointer_dsn = true;
  } else {
    // May run OptAccess_Click and its resets, or nothing if Access is already on. The assignments
    // that follow give the same db_type and status in both cases.
    Select(Choice::Access);
    state_.db_type = "Access";
    controls_.frame_db_type_visible = false;
    controls_.status = kOpenDatabase;
    controls_.chk_halvex_enabled = true;
    controls_.frame_fix_th_visible = false;
    controls_.frame_api_chk_visible = false;
    controls_.frame_p_mrg_visible = false;
    controls_.pointer_open = true;
  }
  state_.err_level = 'A';
  state_.strap_opt = 'N';
  state_.frq_ovl_opt = 'N';
}

// Puts the window back to the point before a database is opened: no id, no satellite name, no run.
// It branches on state_.db_type, so handlers must set that first.
void OptionsLogic::ResetForDatabaseType() {
  if (state_.db_type != "Access") {
    controls_.pointer_open = false;
    controls_.pointer_dsn = true;
    controls_.status = kSelectType;
  } else {
    controls_.pointer_open = true;
    controls_.pointer_dsn = false;
    controls_.status = kOpenDatabase;
  }
  controls_.cmd_run_enabled = false;
  controls_.cmd_view_r_enabled = false;
  controls_.cmd_get_sats_enabled = false;
  controls_.cmb_ntc_id_text.clear();
  controls_.cmb_ntc_id_enabled = false;
  controls_.pointer_left = false;
  controls_.pointer_run = false;
  controls_.pointer_show = false;
  controls_.lbl_sat_name.clear();
}

void OptionsLogic::OptAccess_Click() {
  state_.db_type = "Access";
  controls_.cbl_dsn_text = ' ';
  controls_.cbl_dsn_enabled = false;
  controls_.chk_halvex_enabled = true;
  ResetForDatabaseType();
}

void OptionsLogic::OptIngres_Click() {
  state_.db_type = "Ingres";
  controls_.cbl_dsn_enabled = true;
  controls_.chk_halvex_enabled = false;
  ResetForDatabaseType();
}

// For Ingres the pointer goes first to the data source, and only after a pick to the Open button.
void OptionsLogic::DsnPicked() {
  controls_.status = "Press Open to list the notices of the data source";
  controls_.pointer_open = true;
  controls_.pointer_dsn = false;
}

void OptionsLogic::OptQX_Click() {
  controls_.frame_db_type_enabled = true;
  controls_.status = "Select Database Type first";
  state_.qx_user = 'Y';
  controls_.lbl_qx_user = "QX";
  // With no database opened yet the fix tool is switched off and its frames stay hidden. An open
  // plan notice forces the plan options, and an open non-plan notice shows the frames and turns
  // the tool on.
  if (!state_.notice_open) {
    SetCheck(Box::FTDisable, true);
    // Repeats what chkFTDisable_Click does, for the case where the box was already checked and the
    // handler did not run.
    state_.fix_things = false;
    controls_.frame_fix_th_visible = false;
    controls_.frame_api_chk_visible = false;
    controls_.frame_p_mrg_visible = false;
  } else if (state_.plan_notice) {
    state_.fix_things = false;
    controls_.frame_fix_th_visible = false;
    controls_.frame_api_chk_visible = false;
    controls_.frame_p_mrg_visible = false;
    state_.partial_merge = false;
    state_.api_skip = true;
    state_.frq_ovl_opt = 'N';
  } else {
    controls_.frame_fix_th_visible = true;
    SetCheck(Box::FTDisable, false);
    state_.fix_things = true;
    controls_.frame_api_chk_visible = true;
    controls_.frame_p_mrg_visible = true;
  }
}

void OptionsLogic::OptNonQX_Click() {
  // If Ingres was on, this runs OptAccess_Click, which clears the notice id and disables the run
  // button. If Access was already on, the id stays.
  Select(Choice::Access);
  state_.db_type = "Access";
  controls_.frame_db_type_enabled = false;
  controls_.status = kOpenDatabase;
  state_.qx_user = 'N';
  controls_.lbl_qx_user = "  ";
  controls_.frame_fix_th_visible = false;
  SetCheck(Box::FTDisable, false);
  state_.fix_things = true;
  controls_.frame_api_chk_visible = false;
  state_.api_skip = true;
  controls_.frame_p_mrg_visible = false;
  // Has to come last, since it overrides the fix_things set to true above.
  if (state_.plan_notice) {
    state_.fix_things = false;
    state_.partial_merge = false;
    state_.api_skip = true;
    state_.frq_ovl_opt = 'N';
  }
}

// The box says disable and the option says fix, hence the negation.
void OptionsLogic::chkFTDisable_Click() { state_.fix_things = !controls_.chk_ft_disable; }

void OptionsLogic::chkAPISkip_Click() {
  const bool outside_launcher = !state_.launcher_start;
  // Clearing the box outside the launcher brings both messages, one before and one after the
  // option is stored. They only inform: api_skip still becomes false.
  if (outside_launcher && !controls_.chk_api_skip) {
    Tell("Nimbrel was not started from Tavindel.\r\nAPI check against Ingres will cause an abort !",
         "API vis-a-vis check");
  }
  state_.api_skip = controls_.chk_api_skip;
  if (outside_launcher && !state_.api_skip) {
    Tell("For API Check, please re-start Nimbrel from Tavindel\r\nor else, Skip API check");
  }
}

void OptionsLogic::chkPMerge_Click() { state_.partial_merge = controls_.chk_p_merge; }

// Flips the option instead of copying the box. SetValidationOption leaves the box checked with
// 'N', so the user's next click clears the box and gives 'Y'.
void OptionsLogic::ChkStrap_Click() { state_.strap_opt = state_.strap_opt == "Y" ? 'N' : 'Y'; }

void OptionsLogic::ChkFreqOvlp_Click() { state_.frq_ovl_opt = state_.frq_ovl_opt == "N" ? 'Y' : 'N'; }

void OptionsLogic::chkHalvex_Click() {
  // Forgotten before anything else, so unchecking the box, cancelling the picker or having no
  // picker all leave the path empty.
  state_.halvex_db_file.clear();
  if (controls_.chk_halvex) {
    state_.halvex_db_file = pick_halvex_file_ ? pick_halvex_file_() : std::string();
    if (!state_.halvex_db_file.empty()) {
      controls_.txt_halvex_db = state_.halvex_db_file;
      controls_.halvex_file_enabled = true;
    } else {
      Tell("You MUST select a valid HALVEX database to continue!");
    }
  } else {
    controls_.halvex_file_enabled = false;
    controls_.txt_halvex_db.clear();
  }
}

void OptionsLogic::SetValidationOption() {
  // Outside interactive use the options stay exactly as they were set.
  if (!state_.interactive) return;
  if (state_.plan_notice) {
    // For a plan notice the options are fixed in state_ and the frames hidden; the boxes keep
    // their marks and no click handler runs.
    state_.fix_things = false;
    controls_.frame_fix_th_visible = false;
    controls_.frame_api_chk_visible = false;
    controls_.frame_p_mrg_visible = false;
    controls_.frame_val_op_visible = false;
    state_.strap_opt = 'Y';
    state_.frq_ovl_opt = 'N';
    state_.partial_merge = false;
    state_.api_skip = true;
    return;
  }
  controls_.frame_val_op_visible = true;
  SetCheck(Box::Strap, true);
  // Must follow SetCheck, whose handler flips strap_opt when the box changes. Without this line
  // the result would depend on the earlier state.
  state_.strap_opt = 'N';
  const bool bureau = state_.qx_user != "N";
  if (!bureau) {
    // The handler sets fix_things to false when the box changes, so the next line has to come
    // after it.
    SetCheck(Box::FTDisable, true);
    state_.fix_things = true;  // outside users cannot skip the fix tool
  } else {
    state_.fix_things = !controls_.chk_ft_disable;
  }
  controls_.frame_fix_th_visible = bureau;
  controls_.frame_api_chk_visible = bureau;
  controls_.frame_p_mrg_visible = bureau;
}

// Leaves the run button off; only NoticeIdChanged and NoticeIdPicked turn it on.
void OptionsLogic::SetNtcIdEntryState() {
  controls_.status = "Enter a Notice Id or select one from the drop-down list";
  controls_.cmd_run_enabled = false;
  controls_.cmd_view_r_enabled = false;
  controls_.cmd_get_sats_enabled = true;
  controls_.cmb_ntc_id_enabled = true;
  controls_.pointer_left = true;
  controls_.pointer_open = false;
  controls_.pointer_run = false;
  controls_.pointer_show = false;
  controls_.lbl_sat_name.clear();
}

void OptionsLogic::DatabaseOpened(const std::string& db_val_type) {
  state_.notice_open = true;
  controls_.cmb_ntc_id_text.clear();
  controls_.ntc_id_tag.clear();
  // For Ingres the plan kind is not taken from the whole database; notice_info_ can set it when an
  // id is entered.
  if (state_.db_type != "Ingres") {
    // A database of type BOTH starts as non-plan until an id's own kind is looked up.
    state_.plan_notice = db_val_type == "PLAN";
    controls_.frame_val_op_caption =
        db_val_type == "BOTH" ? "Validation Options for Non-Plan Services" : "Validation Options";
  }
  // Reads plan_notice, so it comes after the assignment above.
  SetValidationOption();
  SetNtcIdEntryState();
  // A HALVEX file belongs to the database it was chosen with: unchecking the box makes
  // chkHalvex_Click forget the path.
  SetCheck(Box::Halvex, false);
}

void OptionsLogic::NoticeIdChanged(const std::string& text) {
  controls_.cmb_ntc_id_text = text;
  if (!IsNoticeIdText(text)) {
    controls_.pointer_left = true;
    controls_.pointer_run = false;
    controls_.cmd_run_enabled = false;
    controls_.status = "Please enter or select a proper network ID before continuing!";
    controls_.lbl_sat_name.clear();
    return;
  }
  controls_.pointer_left = false;
  controls_.pointer_run = true;
  controls_.cmd_run_enabled = true;
  controls_.status = kSelectOptions;
  // The tag holds the id last picked from the list or returned by the finder. The same text keeps
  // its name and spares a second lookup; a different text drops the old name first.
  if (text != controls_.ntc_id_tag) {
    controls_.lbl_sat_name.clear();
    if (notice_info_) controls_.lbl_sat_name = notice_info_(text, state_.plan_notice);
  }
  // Comes after the lookup, which may have changed plan_notice by reference.
  SetValidationOption();
}

void OptionsLogic::NoticeIdPicked(const std::string& text) {
  controls_.cmb_ntc_id_text = text;
  // Remembering the id here lets a later NoticeIdChanged with the same text skip the lookup.
  controls_.ntc_id_tag = text;
  controls_.pointer_left = false;
  controls_.pointer_run = true;
  controls_.cmd_run_enabled = true;
  if (notice_info_) controls_.lbl_sat_name = notice_info_(text, state_.plan_notice);
  SetValidationOption();
  controls_.status = kSelectOptions;
}

void OptionsLogic::NoticeIdLostFocus() {
  const std::string& text = controls_.cmb_ntc_id_text;
  // Looks the name up again only if there is none yet, so a name already shown costs no query when
  // the box loses focus.
  if (controls_.lbl_sat_name.empty() && IsNoticeIdText(text) && notice_info_) {
    controls_.lbl_sat_name = notice_info_(text, state_.plan_notice);
  }
}

// Running and viewing are blocked while the finder is open. FinderReturned enables the run button
// again through NoticeIdChanged if an id came back.
void OptionsLogic::FinderOpening() {
  controls_.cmd_run_enabled = false;
  controls_.cmd_view_r_enabled = false;
  controls_.pointer_run = false;
  controls_.pointer_show = false;
}

void OptionsLogic::FinderReturned(const std::string& return_id, const std::string& sat_stn) {
  // A cancelled finder returns "", whose value is 0; the id is then cleared and the user is asked
  // for one.
  if (basic::Val(return_id) <= 0) {
    NoticeIdChanged("");
    controls_.ntc_id_tag.clear();
    controls_.lbl_sat_name.clear();
    return;
  }
  // The tag is updated only after this call. Set earlier, it would match the new text and
  // NoticeIdChanged would skip the lookup that finds the plan kind.
  NoticeIdChanged(StrOfNumber(return_id));
  controls_.ntc_id_tag = controls_.cmb_ntc_id_text;
  // The finder's own name replaces the one NoticeIdChanged looked up.
  controls_.lbl_sat_name = sat_stn;
}

void OptionsLogic::RunEnded(const std::string& status, bool completed) {
  controls_.status = status;
  controls_.pointer_run = false;
  // The report can be opened after any ended run, but the pointer leads to it only when the run
  // completed.
  controls_.pointer_show = completed;
  controls_.cmd_view_r_enabled = true;
}

void OptionsLogic::RunStarting(const std::string& status) {
  controls_.pointer_run = false;
  controls_.status = status;
}

void OptionsLogic::RunRefused(const std::string& status, const std::string& previous_status, bool db_opened,
                              bool not_found) {
  controls_.pointer_run = false;
  if (!db_opened) controls_.pointer_open = true;
  // An earlier refusal must not be taken back by OptionChosen after this one.
  refused_status_.clear();
  if (status.empty()) {
    controls_.status = previous_status;
    return;
  }
  controls_.status = status;
  // An unknown notice needs another id, not another option. The text is therefore not remembered
  // for OptionChosen, and the run button stays off until an id is entered.
  if (not_found) {
    controls_.pointer_left = true;
    controls_.cmd_run_enabled = false;
    return;
  }
  // For other refusals both texts are kept, so the next option change puts previous_status back.
  refused_status_ = status;
  before_refusal_ = previous_status;
}

}  // namespace nimbrel

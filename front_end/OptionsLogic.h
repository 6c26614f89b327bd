#pragma once
// OptionsLogic: the main window's rules without the widgets: the database
// type, the role, the validation options and the notice-id box, held as the
// values a run reads (State) and the states of the controls that show them
// (Controls). The window only mirrors Controls into its widgets and routes a
// user's clicks back here, so the rules can be tested without a display.
//
// A control set from the program runs its handler at once, exactly as a
// user's change does, and only when the value really changes (a check box
// set to the state it already has runs nothing). The sequences of the
// handlers rely on this: an explicit assignment after setting a control
// takes effect last.
//
// Role: the bureau role can only be chosen when the account was found to
// have it at start-up (FoundRole "Y"); an outside account can never select
// it, whatever the window is asked to do.
//
// Messages go through the Notifier. Nothing here raises.

#include <functional>
#include <string>

namespace nimbrel {

class OptionsLogic {
 public:
  // The front-end values the options and the role set.
  struct State {
    std::string db_type = "Access";   // "Access" a database file, "Ingres" a data source
    std::string qx_user = "N";        // "Y" bureau role
    bool plan_notice = false;
    bool interactive = true;
    bool launcher_start = false;      // started by the launcher ("INGRES")
    bool notice_open = false;         // a notice database is open
    bool fix_things = true;
    bool api_skip = true;
    bool partial_merge = false;
    std::string strap_opt = "N";
    std::string frq_ovl_opt = "N";
    std::string err_level = "A";
    std::string halvex_db_file;
  };

  // The controls' states, as designed before start-up.
  struct Controls {
    bool frame_db_type_visible = false;
    bool frame_db_type_enabled = true;
    bool opt_ingres = true;
    bool opt_access = false;
    bool cbl_dsn_enabled = true;
    std::string cbl_dsn_text;
    bool frame_user_visible = false;
    bool opt_qx = true;
    bool opt_non_qx = false;
    std::string lbl_qx_user;

    bool frame_fix_th_visible = true;
    bool chk_ft_disable = false;
    bool frame_api_chk_visible = true;
    bool chk_api_skip = true;
    bool frame_p_mrg_visible = true;
    bool chk_p_merge = false;
    bool frame_val_op_visible = true;
    std::string frame_val_op_caption = "Validation Options";
    bool chk_strap = true;
    bool chk_freq_ovlp = false;
    bool opt_fatal = false;
    bool opt_all = true;
    bool chk_halvex = false;
    bool chk_halvex_enabled = true;
    bool halvex_file_enabled = true;   // lblHalvexDB and txtHalvexDB
    std::string txt_halvex_db;

    std::string status = "Press Open to choose a database";
    bool cmd_run_enabled = false;
    bool cmd_view_r_enabled = false;
    bool cmd_get_sats_enabled = false;
    bool cmb_ntc_id_enabled = false;
    std::string cmb_ntc_id_text;
    std::string ntc_id_tag;            // the last id picked from the list or the finder
    std::string lbl_sat_name;

    // Pointer arrows at the next control to use.
    bool pointer_open = false;
    bool pointer_dsn = false;
    bool pointer_left = false;
    bool pointer_run = false;
    bool pointer_show = false;
  };

  enum class Box { FTDisable, APISkip, PMerge, Strap, FreqOvlp, Halvex };
  enum class Choice { Ingres, Access, QX, NonQX, Fatal, All };

  // Gives the file a user picks for the graphical-database cross-check ("" = cancelled).
  using FilePicker = std::function<std::string()>;
  // ShowNoticeInfo: the satellite or station name of the notice typed; sets
  // plan_notice when the notice has a summary row.
  using NoticeInfo = std::function<std::string(const std::string& id_text, bool& plan_notice)>;

  OptionsLogic(FilePicker pick_halvex_file, NoticeInfo notice_info);

  const State& Values() const noexcept { return state_; }
  const Controls& View() const noexcept { return controls_; }
  State& MutableValues() noexcept { return state_; }

  // Start-up from the role on: role, option defaults and the layout by role.
  // found_role is the account's role ("Y" bureau); launcher_start tells
  // whether the launcher started the program.
  void StartUp(const std::string& found_role, bool launcher_start);

  // A check box or option button set by a user or by the program.
  void SetCheck(Box box, bool checked);
  void Select(Choice choice);
  void SetDsnText(const std::string& text) { controls_.cbl_dsn_text = text; }
  void DsnPicked();

  // After the notice database opened: the kind of a database file
  // ("PLAN", "BOTH", "NONPLAN"; empty on a server database). The notice id
  // box starts empty: an id typed for the last database is not carried over.
  void DatabaseOpened(const std::string& db_val_type);
  // The notice-id box: typed or set text, an id picked from the list, focus lost.
  void NoticeIdChanged(const std::string& text);
  void NoticeIdPicked(const std::string& text);
  void NoticeIdLostFocus();
  // Before the notice finder shows, and with its results after it closed.
  void FinderOpening();
  void FinderReturned(const std::string& return_id, const std::string& sat_stn);
  // A run ended with this status line; completed: the report can be shown.
  void RunEnded(const std::string& status, bool completed);
  // The progress display of a run.
  void RunStarting(const std::string& status);
  // A run that did not start, with the status line it left ("" puts back
  // previous_status, the line before the run). A notice id not found
  // (not_found) is asked for again: Validate is off until another id is
  // chosen. Any other refusal keeps Validate on, to run again once its
  // cause is mended, and its line stays until the user's next choice of
  // database, notice or option, or the next run; an option chosen puts
  // previous_status back.
  void RunRefused(const std::string& status, const std::string& previous_status, bool db_opened, bool not_found);
  void ReportPressed() { controls_.pointer_show = false; }

  void SetValidationOption();

  // The text can be a notice id: a whole number of decimal digits, blanks
  // around it allowed. A fraction (126500003.6) is none: taken as a number
  // it would name another notice.
  static bool IsNoticeIdText(const std::string& text);
  // The numeric value written as the classic Str() does: a leading blank for a positive number.
  static std::string StrOfNumber(const std::string& text);

 private:
  void ClickHandler(Box box);
  void ClickHandler(Choice choice);
  void OptAccess_Click();
  void OptIngres_Click();
  void OptQX_Click();
  void OptNonQX_Click();
  void chkFTDisable_Click();
  void chkAPISkip_Click();
  void chkPMerge_Click();
  void ChkStrap_Click();
  void ChkFreqOvlp_Click();
  void chkHalvex_Click();
  void ResetForDatabaseType();
  void SetNtcIdEntryState();
  bool& BoxValue(Box box);
  // After a user's choice of an option: a refusal's status line, still
  // shown, gives way to the line before the refused run.
  void OptionChosen();

  FilePicker pick_halvex_file_;
  NoticeInfo notice_info_;
  std::string found_role_ = "N";
  State state_;
  Controls controls_;
  // A refused run's status line while it is shown, and the line it replaced.
  std::string refused_status_;
  std::string before_refusal_;
};

}  // namespace nimbrel

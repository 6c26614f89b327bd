#pragma once
// MainWindow: the program's window (GetInput). It shows the database type
// and data source, the notice database and the notice chosen, the options
// and the role, the status line with a progress indicator during a run,
// and the buttons Open, Validate, Report, Help and Exit.
//
// The rules live in OptionsLogic; the window mirrors its controls into the
// widgets and routes a user's clicks back to it. The run itself is
// ValidationRun; the Report button is ReportViewerLauncher.
//
// Threads: a run, and the opening of a notice database, go on the window's
// run thread, so that the window keeps drawing, its busy bar moves and the
// status line tells of a wait for a file another program holds locked
// (LockWaits). While one goes, the controls that would change it are
// disabled and nothing of the window touches the run core or its
// connections; its messages reach the window thread through QtNotifier, and
// its outcome through a queued call. The run thread lives as long as the
// window, so the rule library's per-thread state is kept from one run to
// the next; closing the window meanwhile says at once that it closes when
// the run (or the opening) has ended, and does so then (after a dialog the
// user still has open).
//
// Role: the window starts with the role the account was found to have
// (Config::found_role); the role frame lets a bureau user lower the role to
// an outside user's and back, and nothing in the window raises it further.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OptionsLogic.h"
#include "ReportViewerLauncher.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTimer;

namespace nimbrel {

class ValidationRun;
struct RunResult;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  struct Config {
    std::string found_role = "N";   // the account's role, UserRole::FoundRole
    bool launcher_start = false;    // started by the launcher's word "INGRES"
    std::string program_dir;        // ends with '/'; documents and sounds live here
    std::string oper_id = "NONAME";
    // Open-file dialog: (filter) -> the chosen file, "" when cancelled.
    // Empty: a QFileDialog.
    std::function<std::string(const std::string& filter)> pick_file;
  };

  explicit MainWindow(Config config, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up from the operator id on (steps of Form_Load after the update
  // check). False when the settings' database waits are refused (a message
  // names the entry; DatabaseWaits) or the reference database cannot be
  // opened; the window is usable as far as it gets without it.
  bool Load();

  const OptionsLogic& Logic() const noexcept { return logic_; }
  const ValidationRun& Run() const noexcept { return *run_; }
  // A run, or the opening of a notice database, is going on the run thread.
  bool Busy() const noexcept { return busy_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Render();
  std::string PickFile(const std::string& filter);
  std::string ShowNoticeInfo(const std::string& id_text, bool& plan_notice);
  void cmdOpenDB_Click();
  // Shows the notice database the run thread has opened and its notice list.
  void DatabaseOpened(const std::string& db_name, const std::string& dsn_name, const std::string& kind,
                      const std::vector<std::string>& ids);
  void cmdRun_Click();
  // Runs `work` on the run thread while the window waits for it (busy bar,
  // lock waits on the status line, the controls that would change it off),
  // then `then` on the window thread. closes_after: what a close asked
  // meanwhile is told. Keyboard focus, which the disabled controls lose,
  // goes back where it was, or where `then` sets focus_after_work_.
  void OnRunThread(std::function<void()> work, std::function<void()> then, const char* closes_after);
  void RunEnded(const RunResult& result, const std::string& previous_status);
  void ShowLockWait(const std::string& file, int seconds_left);
  void cmdViewR_Click();
  void cmdHelp_Click();
  // Closes the window when a close asked during the run thread's work is
  // due: the work has ended and no dialog is open.
  void CloseAfterWork();
  void cmdGetSats_Click();
  void Log(const std::string& text);

  Config config_;
  OptionsLogic logic_;
  std::unique_ptr<ValidationRun> run_;
  ReportViewerLauncher viewer_;
  std::string db_name_;     // DbName: the file, or "Ingres: " + data source
  std::string dsn_name_;    // DsnName of a server database
  std::string version_lit_;
  bool rendering_ = false;
  bool busy_ = false;
  bool close_after_work_ = false;
  const char* closes_after_ = "";  // what a close asked during the work is told
  QPointer<QWidget> focus_after_work_;  // takes the keyboard focus when the work has ended
  bool debug_mode_ = false;
  QThread* run_thread_ = nullptr;
  std::unique_ptr<QObject> run_context_;  // lives on run_thread_: what is queued to it runs there
  QTimer* lock_wait_shown_ = nullptr;     // puts the run's status back once the waits stop

  QGroupBox* frame_db_type_;
  QRadioButton* opt_ingres_;
  QRadioButton* opt_access_;
  QComboBox* cbl_dsn_;
  QGroupBox* frame_user_;
  QRadioButton* opt_qx_;
  QRadioButton* opt_non_qx_;
  QGroupBox* frame_fix_th_;
  QCheckBox* chk_ft_disable_;
  QGroupBox* frame_api_chk_;
  QCheckBox* chk_api_skip_;
  QGroupBox* frame_p_mrg_;
  QCheckBox* chk_p_merge_;
  QGroupBox* frame_val_op_;
  QCheckBox* chk_strap_;
  QCheckBox* chk_freq_ovlp_;
  QGroupBox* frame_err_level_;
  QRadioButton* opt_fatal_;
  QRadioButton* opt_all_;
  QCheckBox* chk_halvex_;
  QLabel* lbl_halvex_db_;
  QLineEdit* txt_halvex_db_;
  QLabel* lbl_db_name_;
  QComboBox* cmb_ntc_id_;
  QPushButton* cmd_get_sats_;
  QLabel* lbl_sat_name_;
  QLabel* lbl_status_;
  QLabel* lbl_counts_;
  QLabel* lbl_op_name_;
  QLabel* lbl_qx_user_;
  QLabel* lbl_vr_db_name_;
  QProgressBar* gif_prog_;
  QPushButton* cmd_open_db_;
  QPushButton* cmd_run_;
  QPushButton* cmd_view_r_;
  QPushButton* cmd_help_;
  QPushButton* cmd_exit_;
  QLabel* pointer_open_;
  QLabel* pointer_dsn_;
  QLabel* pointer_left_;
  QLabel* pointer_run_;
  QLabel* pointer_show_;
};

}  // namespace nimbrel

/*
 * Puts the options logic, the run core and the widgets together: a user's input goes to
 * OptionsLogic, and Render then copies the resulting state back into the widgets. The flag
 * rendering_ marks such writes from code, so that the signals they set off are not taken for a
 * user's input. Work on a notice database is packed into two closures, and OnRunThread runs the
 * first on the run thread and the second on the window thread, passing between them by queued
 * calls. In between, busy_ keeps the window's handlers off the run core and its connections. Load
 * comes after the constructor and before any work, since it checks the database waits and opens
 * the reference database.
 */
#include "MainWindow.h"

#include <fmt/format.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>

#include "BasicRuntime.h"
#include "Connection.h"
#include "DamagedTables.h"
#include "DatabaseWaits.h"
#include "Error.h"
#include "HelpDialog.h"
#include "IniFile.h"
#include "LockWaits.h"
#include "NoticeFinderDialog.h"
#include "NoticeListQueries.h"
#include "NoticeQueries.h"
#include "Notifier.h"
#include "ProgramVersion.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

// The rule library's file in the work folder; its date goes into the caption and the history.
constexpr char kDebugTitle[] = "Nimbrel Debug";
// The title of the start's refusals, as the run core's (ValidationRun).
constexpr char kStartTitle[] = "Nimbrel_V6";
// These texts are handed to OnRunThread, which keeps only the pointer in closes_after_ until a
// later closeEvent reads it. Whatever is passed there must therefore outlive the call, as these
// constants do.
constexpr char kClosesAfterRun[] = "The window closes when the run has ended.";
constexpr char kClosesAfterOpen[] = "The window closes when the opening of the database has ended.";

// Strings outside the widgets are std::string in UTF-8. fromStdString decodes them as such, and
// toStdString, used on the way back, encodes to the same, so a text compared after a round trip
// matches.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression. The widget's owner is the parent given to its constructor, not this helper.
template <typename W>
W* Named(W* widget, const char* name, const char* tip = nullptr) {
  widget->setObjectName(name);
  if (tip != nullptr) widget->setToolTip(tip);
  return widget;
}

// Makes a red left-pointing triangle. The layouts place it to the right of the control it points
// at, and Render shows or hides it as the logic's pointer flags say.
QLabel* Pointer(const char* name, QWidget* parent) {
  auto* arrow = Named(new QLabel(QString::fromUtf8("\u25C0"), parent), name);
  arrow->setStyleSheet("color: #c0392b; font-weight: bold;");
  return arrow;
}

}  // namespace

// The callbacks given to logic_ capture only this, and run_ and busy_ are declared after logic_,
// so they are not yet initialised while logic_ is being built. The callbacks may be called only
// once construction is past that point.
MainWindow::MainWindow(Config config, QWidget* parent)
    : QMainWindow(parent),
      config_(std::move(config)),
      logic_([this] { return PickFile("ACCESS DB (*.mdb);;Antenna diagram database (*.db3 *.sqlite *.db)"); },
             [this](const std::string& text, bool& plan) { return ShowNoticeInfo(text, plan); }),
      run_(std::make_unique<ValidationRun>(ValidatorEntries::Built(), [this](const std::string& t) { Log(t); })),
      version_lit_(kVersionLit) {
  setObjectName("GetInput");
  setWindowTitle("Morvik Validation - Nimbrel");
  BuildControls();
  run_thread_ = new QThread(this);
  run_thread_->setObjectName("run");
  // The context object has no parent, because Qt does not move an object that has one to another
  // thread. Its ownership lies with the unique_ptr instead, and its thread is what makes calls
  // queued to it run there.
  run_context_ = std::make_unique<QObject>();
  run_context_->moveToThread(run_thread_);
  run_thread_->start();
  // Started anew by each ShowLockWait, so it fires only when the reports of a wait have stopped.
  // It then brings back the status that logic_ has held all along, unless the work has ended
  // meanwhile.
  lock_wait_shown_ = new QTimer(this);
  lock_wait_shown_->setSingleShot(true);
  connect(lock_wait_shown_, &QTimer::timeout, this, [this] {
    if (busy_) lbl_status_->setText(Q(logic_.View().status));
  });
  Render();
}

// The order matters. quit() takes effect once the work in progress has returned to the thread's
// event loop, and wait() blocks until then, without a time limit.
MainWindow::~MainWindow() {
  // A run still going ends first: it uses the run core this window owns.
  run_thread_->quit();
  run_thread_->wait();
  // Deleted only now that its thread has finished: a QObject must not be deleted from outside
  // while its own thread may still be delivering events to it.
  run_context_.reset();
}

// Creates the widgets, then the layouts, and connects the signals last, so that nothing set while
// building reaches the logic. The constructor calls Render afterwards to bring the widgets into
// line with the logic's first state.
void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);

  frame_db_type_ = Named(new QGroupBox("Database Type", central), "frameDBType");
  opt_ingres_ = Named(new QRadioButton("Ingres: DSN", frame_db_type_), "OptIngres");
  opt_access_ = Named(new QRadioButton("MS-Access", frame_db_type_), "OptAccess");
  cbl_dsn_ = Named(new QComboBox(frame_db_type_), "CblDSN");
  cbl_dsn_->setEditable(true);
  cbl_dsn_->setMinimumContentsLength(16);
  pointer_dsn_ = Pointer("IconPointerDSN", frame_db_type_);
  auto* type_layout = new QHBoxLayout(frame_db_type_);
  type_layout->addWidget(opt_ingres_);
  type_layout->addWidget(cbl_dsn_);
  type_layout->addWidget(pointer_dsn_);
  type_layout->addWidget(opt_access_);
  type_layout->addStretch();

  // Radio buttons exclude each other among those with the same parent. Each pair therefore sits in
  // a group box of its own; put directly on the central widget, the database type, role and
  // message level would switch each other off.
  frame_user_ = Named(new QGroupBox("User Role ", central), "frameUser");
  opt_qx_ = Named(new QRadioButton("As a QX user", frame_user_), "OptQX");
  opt_non_qx_ = Named(new QRadioButton("As an outside user", frame_user_), "OptNonQX");
  auto* user_layout = new QHBoxLayout(frame_user_);
  user_layout->addWidget(opt_qx_);
  user_layout->addWidget(opt_non_qx_);
  user_layout->addStretch();

  auto* db_info = Named(new QGroupBox("Database Info", central), "FrameDBInfo");
  lbl_db_name_ = Named(new QLabel(db_info), "lblDBname");
  lbl_db_name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cmb_ntc_id_ = Named(new QComboBox(db_info), "cmbNtcId");
  cmb_ntc_id_->setEditable(true);
  // Without NoInsert, pressing Enter would add the typed id to the drop-down, which is to hold the
  // ids read from the database and no others.
  cmb_ntc_id_->setInsertPolicy(QComboBox::NoInsert);
  cmb_ntc_id_->setMinimumContentsLength(12);
  // The focus events of an editable combo box arrive at its inner line edit, so the filter is
  // installed there, and eventFilter compares against the same object.
  cmb_ntc_id_->lineEdit()->installEventFilter(this);
  cmd_get_sats_ = Named(new QPushButton("Find...", db_info), "cmdGetSats", "Select notice by satellite name");
  pointer_left_ = Pointer("IconPointerLeft", db_info);
  lbl_sat_name_ = Named(new QLabel("satname", db_info), "lblSatName", "Satellite/Station name of notice");
  auto* info_layout = new QGridLayout(db_info);
  info_layout->addWidget(Named(new QLabel("Location:", db_info), "lblDatabase"), 0, 0);
  info_layout->addWidget(lbl_db_name_, 0, 1, 1, 4);
  info_layout->addWidget(Named(new QLabel("Notice Id", db_info), "lblNtcId"), 1, 0);
  info_layout->addWidget(cmb_ntc_id_, 1, 1);
  info_layout->addWidget(cmd_get_sats_, 1, 2);
  info_layout->addWidget(pointer_left_, 1, 3);
  info_layout->addWidget(lbl_sat_name_, 1, 4);
  info_layout->setColumnStretch(4, 1);

  frame_fix_th_ = Named(new QGroupBox("FixThings", central), "frameFixTh");
  chk_ft_disable_ = Named(new QCheckBox("Skip", frame_fix_th_), "chkFTDisable");
  (new QHBoxLayout(frame_fix_th_))->addWidget(chk_ft_disable_);
  frame_api_chk_ = Named(new QGroupBox("API Check", central), "frameAPIChk");
  chk_api_skip_ = Named(new QCheckBox("Skip", frame_api_chk_), "chkAPISkip");
  (new QHBoxLayout(frame_api_chk_))->addWidget(chk_api_skip_);
  frame_p_mrg_ = Named(new QGroupBox("Merge Option", central), "framePMrg");
  chk_p_merge_ = Named(new QCheckBox("Partial", frame_p_mrg_), "chkPMerge");
  (new QHBoxLayout(frame_p_mrg_))->addWidget(chk_p_merge_);

  frame_val_op_ = Named(new QGroupBox("Validation Options", central), "frameValOp");
  chk_strap_ = Named(new QCheckBox("Straps not provided - optional under Appendix 4 (2007 revision)", frame_val_op_),
                     "ChkStrap");
  chk_freq_ovlp_ = Named(new QCheckBox("Check frequency overlap using assigned frequency bandwidth", frame_val_op_),
                         "ChkFreqOvlp");
  auto* val_layout = new QVBoxLayout(frame_val_op_);
  val_layout->addWidget(chk_strap_);
  val_layout->addWidget(chk_freq_ovlp_);

  frame_err_level_ = Named(new QGroupBox("Error Message Level Selection", central), "frameErrLevel");
  opt_fatal_ = Named(new QRadioButton("Show fatal messages only", frame_err_level_), "optFatal");
  opt_all_ = Named(new QRadioButton("Show all messages", frame_err_level_), "optAll");
  auto* err_layout = new QHBoxLayout(frame_err_level_);
  err_layout->addWidget(opt_fatal_);
  err_layout->addWidget(opt_all_);
  err_layout->addStretch();

  chk_halvex_ = Named(new QCheckBox("Cross validation with Halvex mdb file", central), "chkHalvex");
  lbl_halvex_db_ = Named(new QLabel("Halvex database:", central), "lblHalvexDB");
  txt_halvex_db_ = Named(new QLineEdit(central), "txtHalvexDB");
  txt_halvex_db_->setReadOnly(true);
  auto* halvex_layout = new QHBoxLayout;
  halvex_layout->addWidget(chk_halvex_);
  halvex_layout->addWidget(lbl_halvex_db_);
  halvex_layout->addWidget(txt_halvex_db_, 1);

  auto* status_frame = Named(new QGroupBox(central), "Frame1");
  lbl_status_ = Named(new QLabel(status_frame), "lblStatus");
  lbl_status_->setWordWrap(true);
  QFont status_font = lbl_status_->font();
  status_font.setBold(true);
  lbl_status_->setFont(status_font);
  gif_prog_ = Named(new QProgressBar(status_frame), "GifProg");
  gif_prog_->setRange(0, 0);  // busy: the run gives no progress of its own
  gif_prog_->setMaximumWidth(120);
  gif_prog_->setVisible(false);
  lbl_counts_ = Named(new QLabel(status_frame), "lblCounts");
  lbl_counts_->setWordWrap(true);
  auto* status_layout = new QGridLayout(status_frame);
  status_layout->addWidget(lbl_status_, 0, 0);
  status_layout->addWidget(gif_prog_, 0, 1);
  status_layout->addWidget(lbl_counts_, 1, 0, 1, 2);
  status_layout->setColumnStretch(0, 1);

  lbl_op_name_ = Named(new QLabel("name", central), "lblOpName");
  lbl_qx_user_ = Named(new QLabel(central), "lblQXUser");
  lbl_vr_db_name_ = Named(new QLabel(central), "lbl_vr_db_name");
  auto* op_label = Named(new QLabel("&Operator Id:", central), "lblOpId");
  op_label->setBuddy(cmb_ntc_id_);
  auto* op_layout = new QHBoxLayout;
  op_layout->addWidget(op_label);
  op_layout->addWidget(lbl_op_name_);
  op_layout->addWidget(lbl_qx_user_);
  op_layout->addStretch();
  op_layout->addWidget(lbl_vr_db_name_);

  cmd_open_db_ = Named(new QPushButton("Open", central), "cmdOpenDB", "Select/Open the database to be validated...");
  cmd_run_ = Named(new QPushButton("Validate", central), "cmdRun", "Start the validation process  ");
  cmd_view_r_ = Named(new QPushButton("Report", central), "cmdViewR", "Show Validation results with Tessaly  ");
  cmd_help_ = Named(new QPushButton("Help", central), "cmdHelp", "Help / Show validation rules");
  cmd_exit_ = Named(new QPushButton("Exit", central), "cmdExit", "Exit Nimbrel  ");
  pointer_open_ = Pointer("IconPointerOpen", central);
  pointer_run_ = Pointer("IconPointerRun", central);
  pointer_show_ = Pointer("IconPointerShow", central);
  auto* buttons = new QGridLayout;
  buttons->addWidget(cmd_open_db_, 0, 0);
  buttons->addWidget(pointer_open_, 0, 1);
  buttons->addWidget(cmd_run_, 1, 0);
  buttons->addWidget(pointer_run_, 1, 1);
  buttons->addWidget(cmd_view_r_, 2, 0);
  buttons->addWidget(pointer_show_, 2, 1);
  buttons->addWidget(cmd_help_, 3, 0);
  buttons->addWidget(cmd_exit_, 4, 0);
  buttons->setRowStretch(5, 1);
  buttons->setColumnMinimumWidth(1, 16);

  auto* options_row = new QHBoxLayout;
  options_row->addWidget(frame_fix_th_);
  options_row->addWidget(frame_api_chk_);
  options_row->addWidget(frame_p_mrg_);
  options_row->addStretch();

  auto* left = new QVBoxLayout;
  left->addWidget(frame_db_type_);
  left->addWidget(frame_user_);
  left->addWidget(db_info);
  left->addLayout(options_row);
  left->addWidget(frame_val_op_);
  left->addWidget(frame_err_level_);
  left->addLayout(halvex_layout);
  left->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top, 1);
  layout->addWidget(status_frame);
  layout->addLayout(op_layout);

  // A user's change runs the rule of its control, then the window shows the result.
  auto on_choice = [this](QRadioButton* button, OptionsLogic::Choice choice) {
    // One click toggles two buttons of a pair: the old one to off and the new one to on. Only the
    // one going on is passed to the logic, so a click selects once. The test of rendering_ stops
    // the setChecked calls in Render from coming back here as a choice.
    connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
      if (rendering_ || !on) return;
      logic_.Select(choice);
      Render();
    });
  };
  on_choice(opt_ingres_, OptionsLogic::Choice::Ingres);
  on_choice(opt_access_, OptionsLogic::Choice::Access);
  on_choice(opt_qx_, OptionsLogic::Choice::QX);
  on_choice(opt_non_qx_, OptionsLogic::Choice::NonQX);
  on_choice(opt_fatal_, OptionsLogic::Choice::Fatal);
  on_choice(opt_all_, OptionsLogic::Choice::All);
  auto on_box = [this](QCheckBox* box, OptionsLogic::Box which) {
    // Unlike a radio button, a box reports both directions, since switching it off is a choice as
    // well.
    connect(box, &QCheckBox::toggled, this, [this, which](bool checked) {
      if (rendering_) return;
      logic_.SetCheck(which, checked);
      Render();
    });
  };
  on_box(chk_ft_disable_, OptionsLogic::Box::FTDisable);
  on_box(chk_api_skip_, OptionsLogic::Box::APISkip);
  on_box(chk_p_merge_, OptionsLogic::Box::PMerge);
  on_box(chk_strap_, OptionsLogic::Box::Strap);
  on_box(chk_freq_ovlp_, OptionsLogic::Box::FreqOvlp);
  on_box(chk_halvex_, OptionsLogic::Box::Halvex);

  // Typing a data source stores the text without a Render. Picking one from the list, handled
  // next, also runs the logic's rule for a pick and shows its result.
  connect(cbl_dsn_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!rendering_) logic_.SetDsnText(text.toStdString());
  });
  connect(cbl_dsn_, &QComboBox::textActivated, this, [this](const QString& text) {
    if (rendering_) return;
    logic_.SetDsnText(text.toStdString());
    logic_.DsnPicked();
    Render();
  });
  // Every keystroke goes through the logic and a Render. That leaves the typing undisturbed as
  // long as the logic keeps the text as typed, because Render rewrites the field only when the two
  // differ.
  connect(cmb_ntc_id_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (rendering_) return;
    logic_.NoticeIdChanged(text.toStdString());
    Render();
  });
  connect(cmb_ntc_id_, &QComboBox::textActivated, this, [this](const QString& text) {
    if (rendering_) return;
    logic_.NoticeIdPicked(text.toStdString());
    Render();
  });
  connect(cmd_open_db_, &QPushButton::clicked, this, &MainWindow::cmdOpenDB_Click);
  connect(cmd_run_, &QPushButton::clicked, this, &MainWindow::cmdRun_Click);
  connect(cmd_view_r_, &QPushButton::clicked, this, &MainWindow::cmdViewR_Click);
  connect(cmd_help_, &QPushButton::clicked, this, &MainWindow::cmdHelp_Click);
  connect(cmd_get_sats_, &QPushButton::clicked, this, &MainWindow::cmdGetSats_Click);
  connect(cmd_exit_, &QPushButton::clicked, this, &QWidget::close);
}

// Copies the logic's view into the widgets, with rendering_ up for the whole pass. It sets the
// flag to false at its end rather than to the former value, so it must not be called from code
// that still needs the flag. Of each radio pair only the chosen button is checked; Qt unchecks the
// other.
void MainWindow::Render() {
  rendering_ = true;
  const OptionsLogic::Controls& c = logic_.View();
  frame_db_type_->setVisible(c.frame_db_type_visible);
  frame_db_type_->setEnabled(c.frame_db_type_enabled && !busy_);
  (c.opt_ingres ? opt_ingres_ : opt_access_)->setChecked(true);
  // The busy state is not tested here, because the group box around this list is disabled during
  // work and a disabled parent disables its children.
  cbl_dsn_->setEnabled(c.cbl_dsn_enabled);
  // Written only when different: setting the text of an edit field moves the cursor to the end and
  // drops the selection, which would disturb a user who is typing in the middle.
  if (cbl_dsn_->currentText().toStdString() != c.cbl_dsn_text) cbl_dsn_->setEditText(Q(c.cbl_dsn_text));
  frame_user_->setVisible(c.frame_user_visible);
  (c.opt_qx ? opt_qx_ : opt_non_qx_)->setChecked(true);
  lbl_qx_user_->setText(Q(c.lbl_qx_user));

  frame_fix_th_->setVisible(c.frame_fix_th_visible);
  chk_ft_disable_->setChecked(c.chk_ft_disable);
  frame_api_chk_->setVisible(c.frame_api_chk_visible);
  chk_api_skip_->setChecked(c.chk_api_skip);
  frame_p_mrg_->setVisible(c.frame_p_mrg_visible);
  chk_p_merge_->setChecked(c.chk_p_merge);
  frame_val_op_->setVisible(c.frame_val_op_visible);
  frame_val_op_->setTitle(Q(c.frame_val_op_caption));
  chk_strap_->setChecked(c.chk_strap);
  chk_freq_ovlp_->setChecked(c.chk_freq_ovlp);
  (c.opt_fatal ? opt_fatal_ : opt_all_)->setChecked(true);
  chk_halvex_->setChecked(c.chk_halvex);
  chk_halvex_->setEnabled(c.chk_halvex_enabled && !busy_);
  lbl_halvex_db_->setEnabled(c.halvex_file_enabled);
  txt_halvex_db_->setEnabled(c.halvex_file_enabled);
  txt_halvex_db_->setText(Q(c.txt_halvex_db));

  lbl_status_->setText(Q(c.status));
  // While the run thread works nothing that would change its work takes input.
  const bool idle = !busy_;
  cmd_run_->setEnabled(c.cmd_run_enabled && idle);
  cmd_view_r_->setEnabled(c.cmd_view_r_enabled && idle);
  cmd_get_sats_->setEnabled(c.cmd_get_sats_enabled && idle);
  cmb_ntc_id_->setEnabled(c.cmb_ntc_id_enabled && idle);
  cmd_open_db_->setEnabled(idle);
  // Disabling a frame disables the boxes and buttons inside it, so they need no calls of their
  // own. Help and Exit are left alone and can be used during a run: Help opens its dialog, and
  // Exit leads to closeEvent, which puts the closing off.
  for (QWidget* options : std::initializer_list<QWidget*>{frame_user_, frame_fix_th_, frame_api_chk_, frame_p_mrg_,
                                                          frame_val_op_, frame_err_level_}) {
    options->setEnabled(idle);
  }
  if (cmb_ntc_id_->currentText().toStdString() != c.cmb_ntc_id_text) cmb_ntc_id_->setEditText(Q(c.cmb_ntc_id_text));
  lbl_sat_name_->setText(Q(c.lbl_sat_name));
  pointer_open_->setVisible(c.pointer_open);
  pointer_dsn_->setVisible(c.pointer_dsn);
  pointer_left_->setVisible(c.pointer_left);
  pointer_run_->setVisible(c.pointer_run);
  pointer_show_->setVisible(c.pointer_show);
  rendering_ = false;
}

bool MainWindow::Load() {
  const IniFile settings = IniFile::Settings();
  const std::string developer = settings.GetString("Nimbrel_V6", "DeveloperLogin", "");
  // Only the settings' side is put in upper case, so config_.oper_id has to be in upper case to
  // match: the entry "dev1" shows the label for the operator "DEV1", but not for "dev1". An empty
  // entry matches nobody.
  lbl_vr_db_name_->setVisible(!developer.empty() && basic::UCase(developer) == config_.oper_id);
  lbl_vr_db_name_->setText(Q(settings.GetString("GLOBAL", "VALDBV6", "")));
  lbl_op_name_->setText(Q(config_.oper_id));

  debug_mode_ = settings.GetInt("Nimbrel_V6", "Debug", 0) != 0;
  const std::string work_dir = settings.GetString("Nimbrel_V6", "WorkDir", "");
  const std::string rule_lib_path = work_dir + "/" + kRuleLibFile;
  if (debug_mode_) ShowMessage("Preparing to get dll date/version for: " + rule_lib_path, kDebugTitle);
  const QFileInfo rule_lib(Q(rule_lib_path));
  // The folder is tested first, because with an empty WorkDir the path would begin with "/" and
  // name a file in the root folder.
  if (!work_dir.empty() && rule_lib.exists()) {
    const QDateTime modified = rule_lib.lastModified();
    if (debug_mode_) {
      ShowMessage("Dll date/time:" + QLocale::system().toString(modified, QLocale::ShortFormat).toStdString(),
                  kDebugTitle);
    }
    setWindowTitle(Q("Nimbrel " + version_lit_ + " (") +
                   QLocale::system().toString(modified.date(), QLocale::ShortFormat) + ")");
  } else {
    if (debug_mode_) ShowMessage("Dll date/time: none, the file is missing", kDebugTitle);
    setWindowTitle(Q("Nimbrel " + version_lit_ + " (rule library not found)"));
  }
  if (debug_mode_) ShowMessage("Dll date/time in caption: " + windowTitle().toStdString(), kDebugTitle);

  for (const char* key : {"ServerDsn1", "ServerDsn2"}) {
    const std::string dsn = settings.GetString("Nimbrel_V6", key, "");
    if (!dsn.empty()) cbl_dsn_->addItem(Q(dsn));
  }
  // Adding the first item to an empty combo box selects it, so the field is emptied afterwards.
  // With rendering_ up this does not reach the logic as typing.
  rendering_ = true;
  cbl_dsn_->setEditText("");
  rendering_ = false;

  // Comes before the two checks that can make Load return false, so the window already shows the
  // role and the start state when it is left at that point.
  logic_.StartUp(config_.found_role, config_.launcher_start);
  Render();
  // Every database opens with the settings' waits: refused ones are
  // refused here, before any database is opened.
  if (const std::string waits = DatabaseWaits::Problem(settings); !waits.empty()) {
    ShowMessage(waits, kStartTitle);
    return false;
  }
  if (!run_->OpenReferenceDatabase(settings)) return false;

  // The size is settled first, since the position is worked out from it. On a screen of 1920 x
  // 1080, a window of 800 x 600 goes to (560, 240).
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
  }
  return true;
}

// The hook in the configuration takes the place of the dialog when it is set. A cancelled dialog
// returns a null QString, which becomes "", the same answer the hook gives for a cancel.
std::string MainWindow::PickFile(const std::string& filter) {
  if (config_.pick_file) return config_.pick_file(filter);
  return QFileDialog::getOpenFileName(this, "Open", QString(), Q(filter)).toStdString();
}

// Called by the logic through the callback from the constructor. An empty result stands for work
// in progress, no open notice database, or a failed query alike. A database error goes to the log
// and not into OptionsLogic, and in the first two cases plan_notice is left as it was.
std::string MainWindow::ShowNoticeInfo(const std::string& id_text, bool& plan_notice) {
  if (busy_) return {};  // the connection is the run thread's until its work ends
  const auto cn = run_->NoticeConnection();
  if (!cn) return {};
  try {
    return NoticeListQueries::ShowNoticeInfo(*cn, id_text, plan_notice);
  } catch (const Error& e) {
    Log("notice name: " + e.Description());
    return {};
  }
}

// Gathers the choices on the window thread, then lets the run thread open the database. The
// closures capture copies of the options and the file name, because this handler has returned long
// before they run.
void MainWindow::cmdOpenDB_Click() {
  if (busy_) return;
  const OptionsLogic::State& state = logic_.Values();
  const bool server = basic::LCase(state.db_type) == "ingres";
  RunOptions options;
  options.db_type = state.db_type;
  std::string file;
  if (server) {
    options.dsn = basic::Trim(logic_.View().cbl_dsn_text);
  } else {
    file = PickFile("Database files (*.db3 *.sqlite *.db);;Access (*.mdb);;Access 7.0 (*.accdb)");
  }
  // What the opening on the run thread hands back to the window.
  struct Opened {
    bool open = false;
    std::string kind;
    std::vector<std::string> ids;
  };
  // Shared by both closures: the first fills it on the run thread, the second reads it on the
  // window thread. No lock is needed, because the second is queued only after the first has
  // returned.
  auto opened = std::make_shared<Opened>();
  OnRunThread(
      [this, options, file, server, opened] {
        // The notice list is the last check of the new database: until it
        // has been read, the open database, its list and the notice chosen stay.
        const auto read_list = [&](Connection& cn) {
          try {
            // Asked only of a database file. For a server the kind stays empty, and DatabaseOpened
            // receives it that way.
            if (!server) opened->kind = NoticeListQueries::DbValType(cn);
            opened->ids = NoticeListQueries::NoticeIds(cn, server);
          } catch (const Error& e) {
            // A damaged file is told as the run tells it: which table.
            ShowMessage("The list of notices cannot be read: " + DamagedTables::Said(cn, e), "Nimbrel_V6");
            return false;
          }
          return true;
        };
        opened->open = run_->OpenNoticeDatabase(options, file, read_list);
      },
      [this, options, file, server, opened] {
        // When the opening failed, only Render follows, so the former database name, notice list
        // and counts stay on the window.
        if (opened->open) {
          DatabaseOpened(server ? "Ingres: " + options.dsn : file, options.dsn, opened->kind, opened->ids);
          // Replaces the widget that OnRunThread noted at the start. The Render below enables the
          // field if the logic allows it, and OnRunThread gives the focus after this closure, and
          // only to an enabled widget.
          focus_after_work_ = cmb_ntc_id_;  // the next step: a notice id, typed or picked
        }
        Render();
      },
      kClosesAfterOpen);
}

// Runs on the window thread after a successful opening. db_name_ and dsn_name_ are kept for later
// runs and for the report viewer. It does not call Render itself; the caller does.
void MainWindow::DatabaseOpened(const std::string& db_name, const std::string& dsn_name, const std::string& kind,
                                const std::vector<std::string>& ids) {
  logic_.MutableValues().notice_open = true;
  db_name_ = db_name;
  dsn_name_ = dsn_name;
  lbl_db_name_->setText(Q(basic::LCase(db_name_)));
  lbl_db_name_->setToolTip(lbl_db_name_->text());

  // Clearing the list, adding the first id and emptying the field each change the edit text.
  // Without the flag the logic would take these for notice ids entered by the user.
  rendering_ = true;
  cmb_ntc_id_->clear();
  for (const std::string& id : ids) cmb_ntc_id_->addItem(Q(id));
  cmb_ntc_id_->setEditText("");
  rendering_ = false;
  lbl_counts_->clear();
  logic_.DatabaseOpened(kind);
}

// Copies everything the run needs into RunOptions before the work is queued, so the run thread
// does not read the logic's state or the widgets.
void MainWindow::cmdRun_Click() {
  if (busy_) return;
  const OptionsLogic::State& state = logic_.Values();
  RunOptions options;
  options.db_type = state.db_type;
  // The data source noted when the open database was opened, not the text now in the list's field,
  // which may have been edited since.
  options.dsn = dsn_name_;
  options.halvex_db_file = state.halvex_db_file;
  options.fix_things = state.fix_things;
  options.fix_tool_skip_shown = logic_.View().frame_fix_th_visible;
  options.strap_opt = state.strap_opt;
  options.frq_ovl_opt = state.frq_ovl_opt;
  options.partial_merge = state.partial_merge;
  options.api_skip = state.api_skip;
  options.qx_user = state.qx_user;
  options.oper_id = config_.oper_id;
  options.version_lit = version_lit_;
  options.rule_lib_file = kRuleLibFile;
  // Read anew for each run, so the date passed on is that of the rule library as it is now, while
  // the window's caption keeps what Load found.
  const std::string work_dir = IniFile::Settings().GetString("Nimbrel_V6", "WorkDir", "");
  options.rule_lib_date = RuleLibraryDate(work_dir);

  const std::string text = logic_.View().cmb_ntc_id_text;
  // Taken before RunStarting changes the status, so that RunEnded can hand the former text to the
  // logic if the run is refused.
  const std::string previous_status = logic_.View().status;
  std::string id_problem;
  const int32_t id = ValidationRun::ParseNoticeId(text, id_problem);
  // The id is parsed here only for the status line; the run core gets the text as entered. An id
  // of 123 is shown as "Notice 000000123 is being validated". With no open database or no positive
  // id, the status and the former counts stay until the run core has answered.
  if (run_->DbOpened() && id > 0) {
    logic_.RunStarting(fmt::format("Notice {:09} is being validated", id));
    lbl_counts_->clear();
  }
  auto result = std::make_shared<RunResult>();
  OnRunThread([this, options, text, result] { *result = run_->Run(options, text); },
              [this, result, previous_status] { RunEnded(*result, previous_status); }, kClosesAfterRun);
}

// The callers test busy_ first: it is a flag and not a counter, so two pieces of work must not
// overlap. Each closure has to handle its own exceptions, since nothing here catches them.
void MainWindow::OnRunThread(std::function<void()> work, std::function<void()> then, const char* closes_after) {
  busy_ = true;
  closes_after_ = closes_after;
  // Noted before Render, which disables controls and so makes Qt move the focus away. The QPointer
  // becomes null if the widget is deleted meanwhile.
  focus_after_work_ = QApplication::focusWidget();
  gif_prog_->setVisible(true);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  Render();
  QMetaObject::invokeMethod(
      run_context_.get(),
      [this, work = std::move(work), then = std::move(then)] {
        {
          // Told about once a second while the work waits for a locked file.
          LockWaits::Scope waits([this, last = -1](const std::string& file, std::chrono::milliseconds left) mutable {
            // Rounds up to whole seconds: 2500 ms gives (2500 + 999) / 1000 = 3, 1 ms still gives
            // 1, and only 0 gives 0. A report that gives the same second as the one before is
            // dropped; last begins at -1, so the first always passes.
            const int seconds = static_cast<int>((left.count() + 999) / 1000);
            if (seconds == last) return;
            last = seconds;
            // This callback runs on the run thread, where widgets must not be touched, so the text
            // is queued to the window. Queued calls to one object keep their order: those made
            // during the work arrive before its ending.
            QMetaObject::invokeMethod(this, [this, file, seconds] { ShowLockWait(file, seconds); },
                                      Qt::QueuedConnection);
          });
          work();
        }
        QMetaObject::invokeMethod(
            this,
            [this, then] {
              lock_wait_shown_->stop();
              QApplication::restoreOverrideCursor();
              gif_prog_->setVisible(false);
              // Must come before then(), because both callers' closures call Render, which would
              // otherwise leave the controls disabled.
              busy_ = false;
              then();
              // The controls disabled meanwhile lost the focus to the next
              // one still enabled: typing would go there.
              if (focus_after_work_ && focus_after_work_->isEnabled()) {
                focus_after_work_->setFocus(Qt::OtherFocusReason);
              }
              CloseAfterWork();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

// Writes to the label and not to the logic, whose status stays the run's own and can be put back
// when the waiting is over.
void MainWindow::ShowLockWait(const std::string& file, int seconds_left) {
  if (!busy_) return;
  lbl_status_->setText(Q(fmt::format("waiting for {}: locked by another program ({} s left)", file, seconds_left)));
  // Longer than the second or so between two reports, so while the wait goes on each report
  // restarts the timer before it fires.
  lock_wait_shown_->start(1500);
}

// Shows the outcome of a run on the status line and the counts line below it. A refused run leaves
// early; any other end passes the run core's status to the logic and then builds the counts text
// piece by piece.
void MainWindow::RunEnded(const RunResult& result, const std::string& previous_status) {
  if (result.end == RunEnd::NotStarted) {
    // The status line says that the run was refused and why, as the run
    // core words it; an id not found asks for another.
    const bool not_found = result.reason.find("was not found") != std::string::npos;
    // not_found depends on the words "was not found" in the reason, so a change of that wording in
    // the run core has to be made here as well.
    logic_.RunRefused(run_->Status(), previous_status, run_->DbOpened(), not_found);
    Render();
    return;
  }
  logic_.RunEnded(run_->Status(), result.end == RunEnd::Completed);
  std::string counts;
  if (result.end == RunEnd::Abnormal && !result.report_kept) {
    // The counts would be the earlier report's.
    counts = "Nothing of the run was kept: the earlier report is unchanged.";
  } else {
    // The run thread is done with the connection by now, so the window may query it. A failed
    // count takes the place of the numbers in the text and leaves the status set above as it is.
    try {
      const NoticeQueries queries(run_->NoticeConnection());
      counts = fmt::format("Notice {}: {} fatal, {} warning findings", run_->NtcIdText(),
                           queries.CountSeverity(result.ntc_id, "F"), queries.CountSeverity(result.ntc_id, "W"));
    } catch (const Error& e) {
      counts = "Findings could not be counted: " + e.Description();
    }
  }
  // Continues the sentence begun above, for example "2 fatal, 5 warning findings written before
  // the run stopped", and names the place on a new line if the run core gave one.
  if (result.report_kept) {
    counts += " written before the run stopped";
    if (!result.stopped_at.empty()) counts += "\nIt stopped " + result.stopped_at;
  }
  if (!result.skipped.empty()) {
    std::string names;
    // The separator goes in front of each name but the first: A and B become "A, B".
    for (const std::string& s : result.skipped) names += (names.empty() ? "" : ", ") + s;
    counts += "\nNot validated (validator not built yet): " + names;
  }
  lbl_counts_->setText(Q(counts));
  Render();
}

// The request names the database as it was opened and the notice as the run core holds it, not
// what the fields show now. busy_ is not tested, because Render keeps the button disabled during
// work.
void MainWindow::cmdViewR_Click() {
  logic_.ReportPressed();
  Render();
  ReportViewerLauncher::Request request;
  request.db_type = logic_.Values().db_type;
  request.db_name = db_name_;
  request.dsn_name = dsn_name_;
  request.ntc_id_text = run_->NtcIdText();
  request.err_level = logic_.Values().err_level;
  viewer_.ViewReport(IniFile::Settings(), request);
}

void MainWindow::cmdHelp_Click() {
  HelpDialog help(config_.program_dir, version_lit_, this);
  help.exec();
  // exec() runs an event loop of its own, so the work may have ended while the dialog was open.
  // The closing was put off then and is made up for here.
  CloseAfterWork();
}

void MainWindow::CloseAfterWork() {
  // A dialog the user opened meanwhile stays until the user closes it;
  // the handler that showed it comes back here then.
  if (!close_after_work_ || busy_ || QApplication::activeModalWidget() != nullptr) return;
  // busy_ is false at this point, so closeEvent accepts the closing this time and the program
  // ends.
  close();
}

void MainWindow::cmdGetSats_Click() {
  logic_.FinderOpening();
  Render();
  std::string id;
  std::string sat_stn;
  {
    // The dialog works with the notice connection on the window thread, which is possible because
    // the button is disabled while the run thread has work. The enclosing block destroys the
    // dialog before the logic receives the result.
    NoticeFinderDialog finder(run_->NoticeConnection(), this);
    finder.exec();
    id = finder.ReturnId();
    sat_stn = finder.ReturnSatStn();
  }
  logic_.FinderReturned(id, sat_stn);
  Render();
}

// Disabling the field also takes its focus away, and that is not the user leaving it. OnRunThread
// therefore sets busy_ before its Render, and changes made within Render are covered by
// rendering_. The event is passed on in every case, so the line edit still handles it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmb_ntc_id_->lineEdit() && event->type() == QEvent::FocusOut && !rendering_ && !busy_) {
    logic_.NoticeIdLostFocus();
    Render();
  }
  return QMainWindow::eventFilter(watched, event);
}

// During work a close is refused but remembered, and CloseAfterWork repeats it once the work has
// ended. Asking again meanwhile changes nothing further.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // Ending the program now would throw a run away half done. Said at
    // once, on the line under the status, which the run's progress and its
    // lock waits do not write before the work has ended.
    close_after_work_ = true;
    lbl_counts_->setText(closes_after_);
    event->ignore();
    return;
  }
  event->accept();
  // Closing the window ends the program, without any question.
  QCoreApplication::quit();
}

// Uses no widget and no member, so the run core can call it from the run thread. The text is
// passed as an argument and not as the format, so a percent sign in it is printed as it stands.
void MainWindow::Log(const std::string& text) { std::fprintf(stderr, "nimbrel: %s\n", text.c_str()); }

}  // namespace nimbrel

/*
 * Reads a plan's base frequencies and spacing, then turns frequencies into channel numbers by
 * arithmetic alone. plan_id must be set before Init, because the query looks the plan up by it.
 * Setting another plan_id later leaves the stored values as they are until Init runs again.
 */
#include "cChannel.h"

#include <cmath>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "Connection.h"
#include "Error.h"
#include "Recordset.h"
#include "SettingsFile.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"5F8FF562-EDEE-441E-8232-FF5CD5C22A37", "cChannel", &CreateObject<cChannel>};

// Frequencies are kept as their text with five decimals shows them.
double FiveDecimals(const Value& v) { return basic::Val(basic::Format(v, "#####.#####")); }

}  // namespace

cChannel::cChannel() = default;
cChannel::~cChannel() = default;

void cChannel::Init() {
  OpenRefDb();
  const auto cn = ref_db_->Cn();
  if (!cn) Raise(err::kObjectNotSet, "cChannel");
  LoadPlan(*cn);
}

void cChannel::Init(Connection& ref_cn) { LoadPlan(ref_cn); }

void cChannel::OpenRefDb() {
  auto db = std::make_unique<cDb>();
  db->DBName(basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\Pellidordb.mdb")));
  db->DsName("myrefdb");
  db->AddTempODBCDsn();
  db->InitConnection();
  // Stored only once InitConnection has returned, so a failed open leaves the former ref_db_ in
  // place.
  ref_db_ = std::move(db);
}

void cChannel::LoadPlan(Connection& cn) {
  auto rs = cn.OpenRecordset("SELECT * FROM rf_plan WHERE plan_id = ?", RecordsetType::Snapshot, LockType::ReadOnly,
                              std::vector<Value>{Value(plan_id_)});
  if (rs->Eof() || rs->RecordCount() <= 0) return;
  const Value& up = rs->Field("freq_up");
  const Value& down = rs->Field("freq_down");
  const Value& space = rs->Field("chan_space");
  up_base_ = up.IsNull() ? 0 : FiveDecimals(up);
  down_base_ = down.IsNull() ? 0 : FiveDecimals(down);
  spacing_ =
      space.IsNull() ? 0.0f : static_cast<float>(basic::Val(basic::Format(Value(basic::CSng(space)), "#####.##")));
}

int16_t cChannel::GetCentreChannel(double thefreq, const std::string& emi_rcp) const {
  if (plan_id_ == "A30B") return 1;
  const double base = FiveDecimals(Value(emi_rcp == "R" ? up_base_ : down_base_));
  if (spacing_ == 0.0f) Raise(err::kDivisionByZero, "cChannel");
  // The added half spacing centres each step on its channel: with base 100 and spacing 20, 109
  // gives 1.95 and channel 1, 110 gives 2 and channel 2.
  const double v = (thefreq + spacing_ / 2.0f - base) / spacing_ + 1;
  const int16_t channel = basic::CInt(Value(std::floor(v)));
  // Stretches channel 1 downwards: with base 100 and spacing 20, 75 gives 0.25, which floors to 0
  // but counts as 1, while 70 gives exactly 0 and stays 0.
  if (channel == 0 && v > 0) return 1;
  return channel;
}

}  // namespace nimbrel

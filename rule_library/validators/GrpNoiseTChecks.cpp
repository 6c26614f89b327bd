#include "GrpNoiseTChecks.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "Connection.h"
#include "NoticeContext.h"
#include "Statement.h"
#include "TransactionStamp.h"

namespace nimbrel {
namespace {

constexpr int16_t kSrTypeValNo = 666;     // the group's sr_type
constexpr int16_t kEAntGainValNo = 1034;  // the gain of the current earth-station antenna

constexpr char kBeamGroups[] = "SELECT noise_t FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?";

constexpr char kBeamGroupsInOrder[] =
    "SELECT noise_t FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ? ORDER BY grp_id";

// The noise temperatures of the current beam's groups in group order, kept
// for the beam's other groups: read once per beam instead of once per
// group. Kept for one notice connection's transaction (TransactionStamp: a
// run writes no group row) and one notice, beam and code; emptied when any
// of them is another. One per thread, as the run's NoticeContext.
class BeamNoiseTemps {
 public:
  static BeamNoiseTemps& OfThread() {
    thread_local BeamNoiseTemps kept;
    return kept;
  }

  // The beam's temperatures, or nullptr when they are not kept and cannot
  // be (outside a transaction, or a row that does not read): the caller
  // then reads them itself, failing where it always has.
  const std::vector<Value>* Of(Connection& cn, const NoticeContext& ctx) {
    const TransactionStamp::Holds holds = stamp_.Check(cn);
    if (holds == TransactionStamp::Holds::kKept && known_ && ntc_id_ == ctx.CurNtcId && beam_ == ctx.CurBeamName &&
        emi_ == ctx.CurEmiRcp) {
      return &temps_;
    }
    known_ = false;
    temps_.clear();
    if (holds == TransactionStamp::Holds::kNone) return nullptr;
    try {
      auto st = cn.Prepare(kBeamGroupsInOrder);
      st->Bind(std::vector<Value>{Value(ctx.CurNtcId), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp)});
      while (st->Step()) temps_.push_back(st->Get(0));
    } catch (const std::exception&) {
      temps_.clear();
      return nullptr;
    }
    known_ = true;
    ntc_id_ = ctx.CurNtcId;
    beam_ = ctx.CurBeamName;
    emi_ = ctx.CurEmiRcp;
    return &temps_;
  }

 private:
  TransactionStamp stamp_;
  bool known_ = false;
  int32_t ntc_id_ = 0;
  std::string beam_, emi_;
  std::vector<Value> temps_;
};

// The noise temperatures of the current beam's groups that lie in `band`
// (both edges), in group order.
std::vector<Value> NoiseTempsInBand(const FreqBand& band) {
  const NoticeContext& ctx = CurNtc();
  Connection& cn = GroupCheck::NoticeDb();
  const Dialect& sql = cn.SqlDialect();
  auto st = cn.Prepare(std::string(kBeamGroups)
                           .append(" AND ")
                           .append(sql.NanAsNull("freq_min"))
                           .append(" >= ? AND ")
                           .append(sql.NanAsNull("freq_max"))
                           .append(" <= ? ORDER BY grp_id"));
  st->Bind(std::vector<Value>{Value(ctx.CurNtcId), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp), Value(band.from),
                              Value(band.to)});
  std::vector<Value> out;
  while (st->Step()) out.push_back(st->Get(0));
  return out;
}

// One finding (rule "6", message first_msg + the band's place) for each
// band whose groups do not all state the noise temperature of the first. A
// group without one differs from a group with one; so does the first.
void CompareBands(GroupCheck& check, std::span<const FreqBand> bands, int16_t first_msg) {
  int16_t msg = first_msg;
  for (const FreqBand& band : bands) {
    const std::vector<Value> temps = NoiseTempsInBand(band);
    if (!temps.empty()) {
      const std::string reference = basic::ToText(temps.front());
      for (const Value& t : temps) {
        if (basic::ToText(t) != reference) {
          check.Find("6", msg);
          break;
        }
      }
    }
    ++msg;
  }
}

}  // namespace

void GrpNoiseTChecks::plan_XtendValOfGrpNoiseT(GroupCheck& check) {
  NoticeContext& ctx = CurNtc();
  if (ctx.CurEmiRcp != "R") return;
  if (check.FatalOnGroup(check.ValNo())) return;
  if (GroupCheck::NoValue(check.FieldValue())) return;
  const int32_t t = basic::CLng(check.FieldValue());

  if (ctx.ValCat12) {
    if (t < 0) {
      check.Find("4", 1);
    } else if (t < 10 || t > 6000) {
      check.Find("4", 2);
    }
  }
  if (ctx.ValCat56) {
    if (t < 0) {
      check.Find("5", 1);
    } else {
      std::string band, src, dscr, flag = " ";
      GetBandType(check.BeamName(), check.EmiRcp(), check.GrpId(), kGrpFreqMinValNo, kGrpFreqMaxValNo, band, src,
                  dscr, flag);
      if (flag == "E") {
        CheckCall& call = check.Call();
        call.ErrNbr = ctx.ErrBase;
        call.ErrSrc = "Subroutine validation of noise temperature ";
        call.ErrDscr = "Band type not found ";
        return;
      }
      if (band == "Ku" && (t < 10 || t > 1500)) check.Find("5", 2);
      if (band == "C" && (t < 10 || t > 1000)) check.Find("5", 3);
    }
  }

  if (check.BeamName() != ctx.LastNoiseTBeam) {
    if (ctx.ValCat12) CompareBands(check, NoiseTempBandsCat12(), 1);
    if (ctx.ValCat56) CompareBands(check, NoiseTempBandsCat56(), 3);
  }
  ctx.LastNoiseTBeam = check.BeamName();
}

void GrpNoiseTChecks::XtendValOfGrpNoiseT(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  if (check.FatalOnGroup(check.ValNo())) return;
  const Value& value = check.FieldValue();
  if (ctx.IsEarthNtc && GroupCheck::NoValue(value)) return;
  std::string sr_type;
  if (!ctx.IsEarthNtc) {
    Value sr;
    if (!check.ReadGroup(kSrTypeValNo, sr, GroupCheck::kRelatedFailed)) return;
    sr_type = GroupCheck::Trimmed(sr);
    if (GroupCheck::NoValue(value)) {
      if (check.EmiRcp() == "R" && sr_type != "P") check.Find("3", 1);
      return;
    }
  }
  const int32_t t = basic::CLng(value);
  if (!ctx.IsEarthNtc) {
    if (check.EmiRcp() == "E") {
      check.Find("4", 1);
    } else if (check.EmiRcp() == "R" && sr_type == "P") {
      check.Find("3", 2);
      return;
    }
  }

  // Every group of the beam that states a noise temperature states this one.
  const auto differs = [&](const Value& other) { return !GroupCheck::NoValue(other) && basic::CDbl(other) != t; };
  if (const std::vector<Value>* temps = BeamNoiseTemps::OfThread().Of(GroupCheck::NoticeDb(), ctx)) {
    for (const Value& other : *temps) {
      if (differs(other)) {
        check.Find("5", 1);
        break;
      }
    }
  } else {
    auto st = GroupCheck::NoticeDb().Prepare(kBeamGroupsInOrder);
    st->Bind(std::vector<Value>{Value(ctx.CurNtcId), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp)});
    while (st->Step()) {
      if (differs(st->Get(0))) {
        check.Find("5", 1);
        break;
      }
    }
  }

  if (ctx.IsEarthNtc && basic::Trim(ctx.NtcProv) == "9.7A" && !check.FatalOnGroup(kEAntGainValNo)) {
    Value gain;
    if (!check.Read(ctx.CurBeamName, 0, kEAntGainValNo, gain, GroupCheck::kReadFailed)) return;
    const int32_t g = basic::CLng(gain);
    const float temperature = basic::CSng(value);
    // With no temperature no ratio can be formed: the value's own rules
    // judge a temperature of 0.
    if (temperature != 0 && static_cast<float>(g) / temperature <= 44.0F) check.Find("6", 1);
  }
}

}  // namespace nimbrel

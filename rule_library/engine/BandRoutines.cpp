#include "BandRoutines.h"

#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "Statement.h"

namespace nimbrel {
namespace {

using Band = FreqBand;

constexpr std::array kPlanReceiving{Band{6725, 7025}, Band{12750, 13250}};
constexpr std::array kPlanEmitting{Band{4500, 4800}, Band{10700, 10950}, Band{11200, 11450}};
constexpr std::array kNoiseTempCat12{Band{14500, 14800}, Band{17300, 18100}};
constexpr std::array kNoiseTempCat56{Band{6725, 7025}, Band{10700, 13250}};

constexpr std::array kBandC{Band{4500, 4800}, Band{6725, 7025}};
constexpr std::array kBandKu{Band{10700, 11450}, Band{12750, 13250}};
// The antenna reference values distinguish the two Ku sub-bands; the gap
// between them is no Ku band there.
constexpr std::array kRefBandKu{Band{10700, 10950}, Band{11200, 11450}, Band{12750, 13250}};

template <size_t N>
bool BothIn(double lo, double hi, const std::array<Band, N>& bands) {
  for (const Band& b : bands) {
    if (lo >= b.from && lo <= b.to && hi >= b.from && hi <= b.to) return true;
  }
  return false;
}

// A current value taken as whole MHz in 16 bits, as a 16-bit variable takes
// it: a missing one (read back as " ") is a type mismatch and one past 16
// bits an overflow, and either fails the read ("E" with the error) and
// leaves 0.
int16_t WholeMhz(const Value& v, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    if (v.IsNumber()) return basic::CInt(v);
    if (v.IsString()) {
      if (auto number = engine::RegionalNumber(v.RawString())) return basic::CInt(Value(*number));
    }
    Raise(err::kTypeMismatch, "GetBandType");
  } catch (const std::exception& e) {
    Flag = 'E';
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
  return 0;
}

std::optional<double> NumberOf(const Value& v) {
  if (v.IsNumber()) return basic::CDbl(v);
  if (v.IsString()) return engine::RegionalNumber(v.RawString());
  return std::nullopt;
}

// ---- antenna reference values ----------------------------------------------

constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();  // output not written

// RefDiam, MinDiam, MaxDiam, RefBmwdth, MinBmwdth, MaxBmwdth, RefGain, MinGain, MaxGain.
using RefValues = std::array<float, 9>;

constexpr RefValues kCat12EPattern42{0.9f, 0.3f, 20, 2.0f, 0.1f, 5.0f, 38.43f, 20, 70};
constexpr RefValues kCat12EPattern40{0.6f, 0.3f, 20, 2.86f, 0, 999.99f, 35.5f, 20, 70};
constexpr RefValues kCat12EPattern43{1.0f, 0.3f, 20, 1.7f, 0, 999.99f, 40.24f, 20, 70};
constexpr RefValues kCat12EOther{kKeep, 0.3f, 20, kKeep, 0, 999.99f, kKeep, 20, 70};
constexpr RefValues kCat12RPattern87Band14{6.0f, 0.3f, 20, kKeep, 0.25f, 0.25f, 57.0f, 43, 70};
constexpr RefValues kCat12RPattern87Band17{5.0f, 0.3f, 20, kKeep, 0.25f, 0.25f, 57.0f, 43, 70};
constexpr RefValues kCat12RPattern88HighGain{5.0f, 2.5f, 20, kKeep, 0, 0.2f, kKeep, 59, 70};
constexpr RefValues kCat12RPattern88LowGain{5.0f, 2.5f, 20, 0.24f, 0, 999.99f, 57.4f, 43, 59};
constexpr RefValues kCat12ROther{kKeep, 0.3f, 20, kKeep, 0, 999.99f, kKeep, 43, 70};
constexpr RefValues kCat34{kKeep, 1.2f, 40, kKeep, 0, 999.99f, kKeep, 24, 65};
constexpr RefValues kCat56EBandC{kKeep, kKeep, kKeep, kKeep, 0, 999.99f, 47.0f, 20, 70};
constexpr RefValues kCat56EBandKu{kKeep, kKeep, kKeep, kKeep, 0, 999.99f, 48.4f, 20, 70};
constexpr RefValues kCat56RBandC{kKeep, kKeep, kKeep, kKeep, 0, 999.99f, 50.4f, 20, 70};
constexpr RefValues kCat56RBandKu{kKeep, kKeep, kKeep, kKeep, 0, 999.99f, 49.8f, 20, 70};
constexpr RefValues kCat56Other{kKeep, kKeep, kKeep, kKeep, 0, 999.99f, kKeep, 20, 70};

bool IsOneOf(const std::optional<double>& id, std::initializer_list<int> ids) {
  if (!id) return false;
  for (int candidate : ids) {
    if (*id == candidate) return true;
  }
  return false;
}

// The case of the table that applies; nullptr when none does.
const RefValues* RefValuesFor(std::string_view emi_rcp, const Value& pattern_id, const Value& gain) {
  const NoticeContext& ctx = CurNtc();
  const std::optional<double> id = NumberOf(pattern_id);
  const std::optional<double> lo = NumberOf(ctx.CurGrpFreqMin);
  const std::optional<double> hi = NumberOf(ctx.CurGrpFreqMax);
  const auto both_in = [&](const auto& bands) { return lo && hi && BothIn(*lo, *hi, bands); };

  if (ctx.ValCat12) {
    if (emi_rcp == "E") {
      if (IsOneOf(id, {42, 291})) return &kCat12EPattern42;
      if (IsOneOf(id, {40, 290, 561})) return &kCat12EPattern40;
      if (IsOneOf(id, {43, 292})) return &kCat12EPattern43;
      return &kCat12EOther;
    }
    if (emi_rcp == "R") {
      if (IsOneOf(id, {87, 296, 85, 295, 564})) {
        if (both_in(std::array{Band{14500, 14800}})) return &kCat12RPattern87Band14;
        if (both_in(std::array{Band{17300, 18100}})) return &kCat12RPattern87Band17;
        return nullptr;
      }
      if (IsOneOf(id, {88, 297})) {
        const std::optional<double> g = NumberOf(gain);
        if (!g) return nullptr;
        return *g >= 59 ? &kCat12RPattern88HighGain : &kCat12RPattern88LowGain;
      }
      return &kCat12ROther;
    }
    return nullptr;
  }
  if (ctx.ValCat34) return &kCat34;
  if (ctx.ValCat56) {
    const bool band_c = both_in(kBandC);
    const bool band_ku = !band_c && both_in(kRefBandKu);
    if (emi_rcp == "E" && band_c) return &kCat56EBandC;
    if (emi_rcp == "E" && band_ku) return &kCat56EBandKu;
    if (emi_rcp == "R" && band_c) return &kCat56RBandC;
    if (emi_rcp == "R" && band_ku) return &kCat56RBandKu;
    return &kCat56Other;
  }
  return nullptr;
}

// ---- plan band of a geostationary notice -------------------------------------

// The bandwidth (kHz) of the notice's group that holds an assignment at freq_mhz.
std::optional<int32_t> BandwidthAt(Connection& cn, int32_t ntc_id, double freq_mhz) {
  auto st = cn.Prepare(
      "SELECT grp.bdwdth FROM grp INNER JOIN assgn ON grp.grp_id = assgn.grp_id "
      "WHERE grp.ntc_id = ? AND assgn.freq_mhz = ? ORDER BY grp.grp_id, assgn.seq_no");
  st->Bind(std::vector<Value>{Value(ntc_id), Value(freq_mhz)});
  if (!st->Step()) return std::nullopt;
  // A group without a bandwidth gives no edge, as a frequency without a group does.
  const Value bdwdth = st->Get(0);
  if (bdwdth.IsNull()) return std::nullopt;
  return basic::CLng(bdwdth);
}

}  // namespace

std::span<const FreqBand> PlanBandsOf(std::string_view EmiRcp) {
  if (EmiRcp == "R") return kPlanReceiving;
  if (EmiRcp == "E") return kPlanEmitting;
  return {};
}

std::span<const FreqBand> NoiseTempBandsCat12() { return kNoiseTempCat12; }
std::span<const FreqBand> NoiseTempBandsCat56() { return kNoiseTempCat56; }

void GetBandType(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t ValNoLow,
                 int16_t ValNoHigh, std::string& BandType, std::string& ErrSrc, std::string& ErrDscr,
                 std::string& Flag) {
  NoticeContext& ctx = CurNtc();
  try {
    BandType.clear();
    Value low;
    Value high;
    // Each read as its own: a value not found ("S") counts as 0, one found
    // but not a 16-bit number fails it.
    const auto read = [&](int16_t val_no) -> double {
      Value v;
      std::string flag = " ";
      GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, val_no, v, ctx.CurErrNbr, ErrSrc, ErrDscr, flag);
      if (flag == "S" || flag == "E") {
        Flag = flag;
        return 0;
      }
      return WholeMhz(v, ctx.CurErrNbr, ErrSrc, ErrDscr, Flag);
    };
    const double lo = read(ValNoLow);
    const double hi = read(ValNoHigh);
    if (BothIn(lo, hi, kBandC)) BandType = 'C';
    if (BothIn(lo, hi, kBandKu)) BandType = "Ku";
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ctx.CurErrNbr, ErrSrc, ErrDscr);
  }
}

std::string ChkGeoBandBdwdth(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  try {
    if (!ctx.NtcDbCn) Raise(err::kObjectNotSet, "ChkGeoBandBdwdth");
    Connection& cn = *ctx.NtcDbCn;
    // A server's NaN is left out, as a file's Null is.
    const std::string freq_mhz = cn.SqlDialect().NanAsNull("assgn.freq_mhz");
    auto range = cn.Prepare("SELECT Min(" + freq_mhz + ") AS MinOffreq_mhz, Max(" + freq_mhz +
                            ") AS MaxOffreq_mhz FROM assgn INNER JOIN grp ON assgn.grp_id = grp.grp_id "
                            "GROUP BY grp.ntc_id, grp.emi_rcp HAVING grp.ntc_id = ? AND grp.emi_rcp = 'E'");
    range->Bind(std::vector<Value>{Value(ntcId)});
    if (!range->Step()) return "";
    // Assignments without a frequency in MHz are missing values: without
    // any there is no band to name.
    const Value lowest = range->Get(0);
    const Value highest = range->Get(1);
    if (lowest.IsNull() || highest.IsNull()) return "";
    const double f_min = basic::CDbl(lowest);
    const double f_max = basic::CDbl(highest);
    range.reset();

    // The frequencies are bound as numbers: no text form, so no decimal sign to fix.
    const std::optional<int32_t> bw_min = BandwidthAt(cn, ntcId, f_min);
    if (!bw_min) return "";
    const std::optional<int32_t> bw_max = BandwidthAt(cn, ntcId, f_max);
    if (!bw_max) return "";
    if (*bw_min == 0 && *bw_max == 0) return "";

    const double lower = f_min - *bw_min / 2000.0;
    const double upper = f_max + *bw_max / 2000.0;
    // The lower band is chosen by the lower edge alone: an emission that
    // starts in 11700-12200 MHz and reaches past 12200 MHz still falls under
    // that band's orbital positions rather than escaping every plan band.
    if (lower >= 11700 && lower <= 12200 && upper >= 11700) return "11.7-12.2";
    if (lower >= 12200 && upper <= 12500) return "12.2-12.5";
    if (lower >= 12200 && upper <= 12700) return "12.2-12.7";
    return "";
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
    return "";
  }
}

void GetEAsStnRefValues(const std::string& EmiRcp, const Value& PatternId, const Value& Gain, float& RefDiam,
                        float& MinDiam, float& MaxDiam, float& RefBmwdth, float& MinBmwdth, float& MaxBmwdth,
                        float& RefGain, float& MinGain, float& MaxGain) {
  const RefValues* values = RefValuesFor(engine::TrimView(EmiRcp), PatternId, Gain);
  if (values == nullptr) return;
  const std::array<float*, 9> outputs{&RefDiam, &MinDiam, &MaxDiam, &RefBmwdth, &MinBmwdth,
                                      &MaxBmwdth, &RefGain, &MinGain, &MaxGain};
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!std::isnan((*values)[i])) *outputs[i] = (*values)[i];
  }
}

}  // namespace nimbrel

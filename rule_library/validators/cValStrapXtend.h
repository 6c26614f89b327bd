#pragma once
// cValStrapXtend: the checks of a notice's straps and ngma rows that the
// rules tables cannot express, comparing them with each other and with the
// notice's beams, groups, assignments and associated earth stations:
// - each strap's up-link beam is a reception beam and its frequency and
//   symbol an assignment of that beam's reception groups (and the down-link
//   the same on the emission side); a group with strapped and unstrapped
//   assignments is named;
// - each ngma row's strap range names straps that exist, and every strap
//   lies in some range; the row's station is an associated earth station of
//   the strap's down-link groups;
// - the noise temperatures of an ngma row are at least Te + Ts * 10^(g/10),
//   Ts the up-link group's noise temperature and Te the station's, rounded
//   half to even;
// - no two straps are equal in every beam and frequency column;
// - under StrapLinkChk, every emission of a strap's up-link groups is also
//   on its down-link groups and the reverse (StrapLinks).
// A plan notice of validation category 1, 2, 5 or 6 is not checked; nor is a
// notice without straps or without ngma rows.
//
// Every result is a finding under notice code "gxttc" (val_no 150, 152, 153,
// 155, 157, 163, 168; rule ids "3" to "6"). The object keeps its tables
// after a call; the next call rebuilds them.
//
// Reads only; every key reaches SQL bound. A missing value is not an
// error: a strap without a beam or symbol names none, a missing frequency
// (of a strap or an assignment) equals none, an ngma row without both range
// bounds holds no strap and one without a station names none. Errors: a
// failing query or record set, or an id past 16 bits, raises to the caller,
// which ends the run; a stored value the checks cannot compute with (a
// frequency no single holds, a noise temperature that asks one past a whole
// number) raises a StoredValueError naming that value's place.

#include <cstdint>
#include <string>
#include <vector>

#include "Value.h"

namespace nimbrel {

class cValStrapXtend {
 public:
  void ValStrapXtend(int32_t ntcId);

  // The noise temperature an ngma row must at least state: Te + Ts *
  // 10^(gain/10), rounded to a whole number, halves to the even one.
  static int32_t RequiredNoiseT(double te, double ts, double gain);

 private:
  struct Strap {
    int32_t strp_id = 0;
    std::string beam_up, freq_symup, beam_dn, freq_symdn;
    Value freq_up, freq_dn;
    bool in_ngma = false;
    int16_t up = 0, dn = 0;
  };
  struct Ngma {
    int16_t ngma_id = 0, strp_id_fr = 0, strp_id_to = 0;
    bool ranged = false;  // both range bounds given
    Value noise_t_lo, gain_as_lo, noise_t_hr, gain_as_hr;
    std::string stn_name;
    bool incomplete = false;
  };
  struct Pair {
    size_t strap = 0;  // index into straps_
    size_t ngma = 0;   // index into ngmas_
    bool in_range = false;
    int16_t up = 0, dn = 0;
    Value ts, te;      // Empty until found
    // Where they were read, for a value that is no number to name: ts the
    // noise_t of group ts_grp_id, te that of station te_seq_no of group
    // te_grp_id.
    int32_t ts_grp_id = 0, te_grp_id = 0;
    Value te_seq_no;
  };

  void LoadStraps(int32_t ntcId);
  void LoadNgmas(int32_t ntcId);
  void BuildPairs();
  bool BeamExists(int32_t ntcId, const std::string& beam, const char* emi_rcp);
  void WalkUpBeam(int32_t ntcId, const std::string& beam, size_t k);
  void WalkDownBeam(int32_t ntcId, const std::string& beam);
  void ReportStrapStates();
  void ReportNgmaStations();
  void ReportNoiseTemperatures();
  void ReportNgmaRanges();
  void ReportStrapsOutsideRanges();
  void ReportDuplicates(int32_t ntcId);

  std::vector<Strap> straps_;
  std::vector<Ngma> ngmas_;
  std::vector<Pair> pairs_;
};

}  // namespace nimbrel

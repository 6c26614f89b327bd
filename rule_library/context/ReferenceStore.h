#pragma once
// ReferenceStore: the reference lists against which field values are checked
// (administrations, countries, organisations, station classes, statuses,
// polarisations, satellite and station names, option numbers, frequency
// bands and limits, areas, the provision 9.11A ranges), held in memory for a
// run. One store per thread, reached through Refs(); the loaders of
// ReferenceLoader.h and FrequencyListLoader.h fill it at the start of every
// run, the engine and the validators only read it. Unlike the rule store it
// does not depend on the notice kind.
//
// Layout as in RuleStore: per reference table one array per kept column,
// element 0 unused, count + 1 elements, and a 16-bit row count beside it
// (RfAdmCount ...). A list loaded with no rows holds element 0 only, so a
// search by halving over the array bounds finds nothing stale.
//
// Order: RfSatName and RfStnName are in ascending name order, compared
// without regard to case, for search by halving; the other lists keep the
// order of their loader's query.
//
// Indexes answer the membership scans of the reference-list tests: the
// element that a scan from 1 to the count, comparing trimmed texts exactly,
// stops at (First...: 0 for none), or every matching element (All...).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RuleStoreIndex.h"

namespace nimbrel {

struct ReferenceStore {
  ReferenceStore();

  struct RfAdmArrays { std::vector<std::string> adm; };
  struct RfCtryArrays { std::vector<std::string> ctry, adm; };
  struct RfSatOrgArrays { std::vector<std::string> org_sym, adm; };
  struct RfOpAgcyArrays { std::vector<std::string> adm, op_agcy; };
  struct RfAdmRespArrays { std::vector<std::string> adm, adm_resp; };
  struct RfStnClsArrays { std::vector<std::string> stn_cls; };
  struct RfStatusArrays { std::vector<std::string> st_code; };
  struct RfPolarArrays { std::vector<std::string> polar_type; };
  struct RfSatNameArrays { std::vector<std::string> sat_name, sat_type, long_nom; };
  struct RfStnNameArrays { std::vector<std::string> stn_name; };
  // Option numbers of the coded columns of mod_char, one list per field code.
  struct RfCharactLists {
    std::vector<int16_t> i_pre_emph, i_mplx_typ, i_nrgy_dsp, i_tv_sys, i_mod_typ, i_baseband, i_sound_bc;
  };
  struct RfCharactCounts {
    int16_t i_pre_emph = 0, i_mplx_typ = 0, i_nrgy_dsp = 0, i_tv_sys = 0, i_mod_typ = 0, i_baseband = 0,
            i_sound_bc = 0;
  };
  struct RfStnClsXArrays {
    std::vector<std::string> e_stn_cls, s_stn_cls;
    std::vector<double> freq_fr, freq_to;  // 0 where the table has Null: the pair holds at every frequency
  };
  struct RfGainArrays {
    std::vector<double> freq_lo_fr, freq_lo_to;
    std::vector<float> gain_min;
    std::vector<double> freq_hi_fr, freq_hi_to;
    std::vector<float> gain_max;
    std::vector<std::string> gain_type;
  };
  struct RfFreqBidArrays { std::vector<double> freq_fr, freq_to; };
  struct RfBdwdthArrays {
    std::vector<double> freq_hi;
    std::vector<int32_t> bdwdth_max;
  };
  struct RfCtryAreaArrays { std::vector<std::string> ctry, adm; };
  struct RfNgfssArrays { std::vector<std::string> freq_fr, freq_to, emi_rcp; };  // the edges as text, as stored
  struct RfFreq911AArrays {
    std::vector<double> freq_fr, freq_to;
    std::vector<std::string> cls_stn, emi_rcp;
  };

  RfAdmArrays RfAdm;
  int16_t RfAdmCount = 0;
  RfCtryArrays RfCtry;
  int16_t RfCtryCount = 0;
  RfSatOrgArrays RfSatOrg;
  int16_t RfSatOrgCount = 0;
  RfOpAgcyArrays RfOpAgcy;
  int16_t RfOpAgcyCount = 0;
  RfAdmRespArrays RfAdmResp;
  int16_t RfAdmRespCount = 0;
  RfStnClsArrays RfStnCls;
  int16_t RfStnClsCount = 0;
  RfStatusArrays RfStatus;
  int16_t RfStatusCount = 0;
  RfPolarArrays RfPolar;
  int16_t RfPolarCount = 0;
  RfSatNameArrays RfSatName;
  int16_t RfSatNameCount = 0;
  RfStnNameArrays RfStnName;
  int16_t RfStnNameCount = 0;
  RfCharactLists RfCharact;
  RfCharactCounts RfCharactCount;
  RfStnClsXArrays RfStnClsX;
  int16_t RfStnClsXCount = 0;
  RfGainArrays RfGain;
  int16_t RfGainCount = 0;
  RfFreqBidArrays RfFreqBid;
  int16_t RfFreqBidCount = 0;
  RfBdwdthArrays RfBdwdth;
  int16_t RfBdwdthCount = 0;
  RfCtryAreaArrays RfCtryArea;
  int16_t RfCtryAreaCount = 0;
  RfNgfssArrays RfNgfss;
  int16_t RfNgfssCount = 0;
  RfFreq911AArrays RfFreq911A;
  int16_t RfFreq911ACount = 0;

  // The field codes of RfCharact in loading order.
  static constexpr std::array<std::string_view, 7> kRfCharactFieldCodes = {
      "i_pre_emph", "i_mplx_typ", "i_nrgy_dsp", "i_tv_sys", "i_mod_typ", "i_baseband", "i_sound_bc"};
  // The list and the count of field code k (0 to 6, kRfCharactFieldCodes order).
  std::vector<int16_t>& RfCharactList(size_t k);
  const std::vector<int16_t>& RfCharactList(size_t k) const;
  int16_t& RfCharactCountOf(size_t k);
  int16_t RfCharactCountOf(size_t k) const;

  // ---- re-creating tables (the loaders) ------------------------------------
  // Each gives its table count + 1 fresh elements (empty text, 0) and drops
  // its index; count 0 empties the table. The named table only.
  enum class Table {
    RfAdm, RfCtry, RfSatOrg, RfOpAgcy, RfAdmResp, RfStnCls, RfStatus, RfPolar, RfSatName, RfStnName,
    RfStnClsX, RfGain, RfFreqBid, RfBdwdth, RfCtryArea, RfNgfss, RfFreq911A
  };
  void Recreate(Table table, int count);
  void RecreateRfCharact(size_t k, int count);
  // Builds the index of a table over its elements 1 to count (tables
  // without an index: nothing); a loader calls it once the rows are in.
  void Index(Table table);
  void IndexRfCharact(size_t k);

  // ---- look-ups: trimmed texts compared exactly -------------------------------
  int FirstRfAdm(std::string_view adm) const;
  int FirstRfStatus(std::string_view st_code) const;
  int FirstRfPolar(std::string_view polar_type) const;
  int FirstRfStnCls(std::string_view stn_cls) const;
  // The country tests: the first row of the country.
  int FirstRfCtry(std::string_view ctry) const;
  int FirstRfCtryArea(std::string_view ctry) const;
  // The organisation test: every member row of the organisation.
  const std::vector<int>& AllRfSatOrg(std::string_view org_sym) const;
  // The station-class pair test: every row of the earth-station class.
  const std::vector<int>& AllRfStnClsX(std::string_view e_stn_cls) const;
  // The operating agencies and the responsible administrations listed for
  // an administration: every row of it, wherever the list's order puts it.
  const std::vector<int>& AllRfOpAgcy(std::string_view adm) const;
  const std::vector<int>& AllRfAdmResp(std::string_view adm) const;
  // An option number of field code k whose decimal text ("3", not "03")
  // equals the trimmed value.
  int FirstRfCharact(size_t k, std::string_view value) const;

 private:
  RuleStoreIndex rf_adm_;
  RuleStoreIndex rf_status_;
  RuleStoreIndex rf_polar_;
  RuleStoreIndex rf_stn_cls_;
  RuleStoreIndex rf_ctry_;
  RuleStoreIndex rf_ctry_area_;
  RuleStoreIndex rf_sat_org_;
  RuleStoreIndex rf_stn_cls_x_;
  RuleStoreIndex rf_op_agcy_;
  RuleStoreIndex rf_adm_resp_;
  std::array<RuleStoreIndex, 7> rf_charact_;
};

// The store of the calling thread.
ReferenceStore& Refs();

// Gives the calling thread an empty store (every count 0, no rows).
void ResetReferenceStore();

}  // namespace nimbrel

/*
 * Holds the per-thread set of reference lists as parallel arrays with rows numbered from 1, and
 * answers membership questions on them through text indexes. A loader empties a table, sets its
 * count, sizes its arrays, writes the rows and then builds the index. Recreating a table drops its
 * index, so look-ups on it find nothing until it is indexed again. Keys are trimmed both when
 * indexed and when asked for, and the row numbers returned are positions in the table's arrays.
 */
#include "ReferenceStore.h"

#include "BasicRuntime.h"

namespace nimbrel {
namespace {

// The extra element is the unused element 0, so rows can be addressed by their own number: count 3
// gives elements 0 to 3. A count of 0 or below still leaves element 0.
template <typename T>
void Fresh(std::vector<T>& array, int count) {
  // Swapping in a new array drops the old capacity: nothing of a longer
  // earlier list stays behind.
  std::vector<T>(static_cast<size_t>(count < 0 ? 0 : count) + 1).swap(array);
}

// Sizing all columns of a table with the same count keeps them parallel: a row number valid in one
// column is valid in the others.
template <typename... Arrays>
void FreshAll(int count, Arrays&... arrays) {
  (Fresh(arrays, count), ...);
}

// The order here must match kCharactCounts and kRfCharactFieldCodes, since k alone ties them
// together: k = 3 is i_tv_sys in all three. The members share one type, so the compiler would
// accept a swapped pair and a list would be read with another list's count.
constexpr std::array<std::vector<int16_t> ReferenceStore::RfCharactLists::*, 7> kCharactLists = {
    &ReferenceStore::RfCharactLists::i_pre_emph, &ReferenceStore::RfCharactLists::i_mplx_typ,
    &ReferenceStore::RfCharactLists::i_nrgy_dsp, &ReferenceStore::RfCharactLists::i_tv_sys,
    &ReferenceStore::RfCharactLists::i_mod_typ,  &ReferenceStore::RfCharactLists::i_baseband,
    &ReferenceStore::RfCharactLists::i_sound_bc};
constexpr std::array<int16_t ReferenceStore::RfCharactCounts::*, 7> kCharactCounts = {
    &ReferenceStore::RfCharactCounts::i_pre_emph, &ReferenceStore::RfCharactCounts::i_mplx_typ,
    &ReferenceStore::RfCharactCounts::i_nrgy_dsp, &ReferenceStore::RfCharactCounts::i_tv_sys,
    &ReferenceStore::RfCharactCounts::i_mod_typ,  &ReferenceStore::RfCharactCounts::i_baseband,
    &ReferenceStore::RfCharactCounts::i_sound_bc};

// Indexes the trimmed texts of elements 1 to count.
void IndexTexts(RuleStoreIndex& index, const std::vector<std::string>& texts, int16_t count) {
  index.Clear();
  // The texts need at least count + 1 elements, as the access is unchecked. The counter is an int
  // because a 16-bit one could not step past a count of 32767 to end the loop.
  for (int i = 1; i <= count; ++i) index.Add(basic::Trim(texts[static_cast<size_t>(i)]), i);
}

}  // namespace

// Default-constructed vectors have no elements at all, so each table is recreated with count 0 to
// give it element 0. A table added to the enum must be added to this list too.
ReferenceStore::ReferenceStore() {
  for (Table t : {Table::RfAdm, Table::RfCtry, Table::RfSatOrg, Table::RfOpAgcy, Table::RfAdmResp, Table::RfStnCls,
                  Table::RfStatus, Table::RfPolar, Table::RfSatName, Table::RfStnName, Table::RfStnClsX,
                  Table::RfGain, Table::RfFreqBid, Table::RfBdwdth, Table::RfCtryArea, Table::RfNgfss,
                  Table::RfFreq911A}) {
    Recreate(t, 0);
  }
  for (size_t k = 0; k < kRfCharactFieldCodes.size(); ++k) RecreateRfCharact(k, 0);
}

ReferenceStore& Refs() {
  // One per thread, like the rule store.
  thread_local ReferenceStore store;
  return store;
}

// Assigns into the same object, so a reference obtained from Refs() still refers to the thread's
// store, while references to its rows do not survive.
void ResetReferenceStore() { Refs() = ReferenceStore{}; }

// The four accessors use at(), so a k above 6 throws std::out_of_range instead of reaching a wrong
// member.
std::vector<int16_t>& ReferenceStore::RfCharactList(size_t k) { return RfCharact.*kCharactLists.at(k); }
const std::vector<int16_t>& ReferenceStore::RfCharactList(size_t k) const { return RfCharact.*kCharactLists.at(k); }
int16_t& ReferenceStore::RfCharactCountOf(size_t k) { return RfCharactCount.*kCharactCounts.at(k); }
int16_t ReferenceStore::RfCharactCountOf(size_t k) const { return RfCharactCount.*kCharactCounts.at(k); }

// The row count beside the table is not touched here; the caller must set it to match. A count
// left larger than the new arrays would make Index read past their end.
void ReferenceStore::Recreate(Table table, int count) {
  switch (table) {
    case Table::RfAdm: FreshAll(count, RfAdm.adm); rf_adm_.Clear(); break;
    case Table::RfCtry: FreshAll(count, RfCtry.ctry, RfCtry.adm); rf_ctry_.Clear(); break;
    case Table::RfSatOrg: FreshAll(count, RfSatOrg.org_sym, RfSatOrg.adm); rf_sat_org_.Clear(); break;
    case Table::RfOpAgcy: FreshAll(count, RfOpAgcy.adm, RfOpAgcy.op_agcy); rf_op_agcy_.Clear(); break;
    case Table::RfAdmResp: FreshAll(count, RfAdmResp.adm, RfAdmResp.adm_resp); rf_adm_resp_.Clear(); break;
    case Table::RfStnCls: FreshAll(count, RfStnCls.stn_cls); rf_stn_cls_.Clear(); break;
    case Table::RfStatus: FreshAll(count, RfStatus.st_code); rf_status_.Clear(); break;
    case Table::RfPolar: FreshAll(count, RfPolar.polar_type); rf_polar_.Clear(); break;
    case Table::RfSatName: FreshAll(count, RfSatName.sat_name, RfSatName.sat_type, RfSatName.long_nom); break;
    case Table::RfStnName: FreshAll(count, RfStnName.stn_name); break;
    case Table::RfStnClsX:
      FreshAll(count, RfStnClsX.e_stn_cls, RfStnClsX.s_stn_cls, RfStnClsX.freq_fr, RfStnClsX.freq_to);
      rf_stn_cls_x_.Clear();
      break;
    case Table::RfGain:
      FreshAll(count, RfGain.freq_lo_fr, RfGain.freq_lo_to, RfGain.gain_min, RfGain.freq_hi_fr, RfGain.freq_hi_to,
               RfGain.gain_max, RfGain.gain_type);
      break;
    case Table::RfFreqBid: FreshAll(count, RfFreqBid.freq_fr, RfFreqBid.freq_to); break;
    case Table::RfBdwdth: FreshAll(count, RfBdwdth.freq_hi, RfBdwdth.bdwdth_max); break;
    case Table::RfCtryArea: FreshAll(count, RfCtryArea.ctry, RfCtryArea.adm); rf_ctry_area_.Clear(); break;
    case Table::RfNgfss: FreshAll(count, RfNgfss.freq_fr, RfNgfss.freq_to, RfNgfss.emi_rcp); break;
    case Table::RfFreq911A:
      FreshAll(count, RfFreq911A.freq_fr, RfFreq911A.freq_to, RfFreq911A.cls_stn, RfFreq911A.emi_rcp);
      break;
  }
}

void ReferenceStore::RecreateRfCharact(size_t k, int count) {
  Fresh(RfCharactList(k), count);
  rf_charact_.at(k).Clear();
}

// Reads the count member, not the array size, so the count must be set first. The indexed column
// is the one look-ups ask by: org_sym for organisations, but adm for operating agencies and
// responsible administrations.
void ReferenceStore::Index(Table table) {
  switch (table) {
    case Table::RfAdm: IndexTexts(rf_adm_, RfAdm.adm, RfAdmCount); break;
    case Table::RfCtry: IndexTexts(rf_ctry_, RfCtry.ctry, RfCtryCount); break;
    case Table::RfSatOrg: IndexTexts(rf_sat_org_, RfSatOrg.org_sym, RfSatOrgCount); break;
    case Table::RfOpAgcy: IndexTexts(rf_op_agcy_, RfOpAgcy.adm, RfOpAgcyCount); break;
    case Table::RfAdmResp: IndexTexts(rf_adm_resp_, RfAdmResp.adm, RfAdmRespCount); break;
    case Table::RfStnCls: IndexTexts(rf_stn_cls_, RfStnCls.stn_cls, RfStnClsCount); break;
    case Table::RfStatus: IndexTexts(rf_status_, RfStatus.st_code, RfStatusCount); break;
    case Table::RfPolar: IndexTexts(rf_polar_, RfPolar.polar_type, RfPolarCount); break;
    case Table::RfStnClsX: IndexTexts(rf_stn_cls_x_, RfStnClsX.e_stn_cls, RfStnClsXCount); break;
    case Table::RfCtryArea: IndexTexts(rf_ctry_area_, RfCtryArea.ctry, RfCtryAreaCount); break;
    default: break;  // scanned by range, walked in order or searched by halving
  }
}

void ReferenceStore::IndexRfCharact(size_t k) {
  RuleStoreIndex& index = rf_charact_.at(k);
  index.Clear();
  const std::vector<int16_t>& list = RfCharactList(k);
  const int16_t count = RfCharactCountOf(k);
  // Numbers are indexed as decimal text so that a field value can be looked up without being
  // parsed. With options 1 and 3 in rows 1 and 2, the value "3" gives row 2, not 3.
  for (int i = 1; i <= count; ++i) index.Add(std::to_string(list[static_cast<size_t>(i)]), i);
}

int ReferenceStore::FirstRfAdm(std::string_view adm) const { return rf_adm_.First(basic::Trim(adm)); }
int ReferenceStore::FirstRfStatus(std::string_view st_code) const { return rf_status_.First(basic::Trim(st_code)); }
int ReferenceStore::FirstRfPolar(std::string_view polar_type) const {
  return rf_polar_.First(basic::Trim(polar_type));
}
int ReferenceStore::FirstRfStnCls(std::string_view stn_cls) const { return rf_stn_cls_.First(basic::Trim(stn_cls)); }
int ReferenceStore::FirstRfCtry(std::string_view ctry) const { return rf_ctry_.First(basic::Trim(ctry)); }
int ReferenceStore::FirstRfCtryArea(std::string_view ctry) const { return rf_ctry_area_.First(basic::Trim(ctry)); }
// The list comes back by reference, so finish with it before the table is recreated or indexed
// again, or the store is reset. Its numbers address org_sym and adm alike.
const std::vector<int>& ReferenceStore::AllRfSatOrg(std::string_view org_sym) const {
  return rf_sat_org_.All(basic::Trim(org_sym));
}
const std::vector<int>& ReferenceStore::AllRfStnClsX(std::string_view e_stn_cls) const {
  return rf_stn_cls_x_.All(basic::Trim(e_stn_cls));
}
const std::vector<int>& ReferenceStore::AllRfOpAgcy(std::string_view adm) const {
  return rf_op_agcy_.All(basic::Trim(adm));
}
const std::vector<int>& ReferenceStore::AllRfAdmResp(std::string_view adm) const {
  return rf_adm_resp_.All(basic::Trim(adm));
}
int ReferenceStore::FirstRfCharact(size_t k, std::string_view value) const {
  return rf_charact_.at(k).First(basic::Trim(value));
}

}  // namespace nimbrel

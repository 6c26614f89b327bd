#pragma once
// cRegulatoryDates: builds a notice's links to the notices of the other
// stages of its network (ntc_lnk), its groups' links to the overlapping
// groups of those notices (grp_lnk), and the regulatory dates of its groups
// (fdg_ref rows of kind G, H, O, E and N).
//
// Calling order: the caller makes the notice database the shared connection
// (cTamblinParam), calls Init with the notice id, then
// BuildRegulatoryDates_new (or BuildNoticeLink / BuildGroupLinks alone).
// Every value reaches SQL as a bound parameter. Nothing runs in a
// transaction: what a build wrote before it stopped stays written, and a
// build can be run again (links are rebuilt, dates updated in place or added
// where missing).
//
// Which dates, by the notice's stage (ntf_rsn):
// - "A" (API): per processed group a G date (d_rcv + 84 months, or d_wic +
//   108 months for groups received before 1997-11-22), and an H date
//   (d_rcv + 24 months) in beams under coordination; d_prot_eff is cleared.
// - "C", "N": the G dates of the linked API groups are copied to groups that
//   have none (the earliest, when they differ); a group offered a date other
//   than its own keeps its own and is reported once, however many other
//   dates it is offered; groups inside 21.4
//   to 22 GHz get an O date (an E date under "Res553"); a notification also
//   gives the coordination groups linked to those groups an N date.
// - any other: links only.
// The build's result combines its steps: a failed step fails the build even
// when a later step succeeds.
//
// Month arithmetic is calendar arithmetic with the end-of-month clamp
// (basic::DateAdd): 2000-02-29 + 84 months is 2007-02-28.
//
// Messages go to the Notifier. Errors: Init refuses a notice whose com_el
// row has a Null sat_name, ntf_rsn or ntc_type with error 94 naming the
// field (source "cRegulatoryDates:Init"); the build then writes nothing, as
// without Init. A failed delete of the notice's ntc_lnk rows is raised out
// of BuildNoticeLink; a failed write of an fdg_ref or grp row is raised out
// of the build with the record set's source. Other failures are shown and
// answered with false.

#include <cstdint>
#include <map>
#include <string>

#include "Value.h"
#include "cDupRegDate.h"

namespace nimbrel {

class cRegulatoryDates {
 public:
  bool BuildNoticeLink(int32_t& NID);
  bool BuildGroupLinks(int32_t& NID);
  // Retired: shows a message and answers false.
  bool BuildGDatesforLinkedGrps(int32_t& NID);
  void Init(int32_t& NID);
  // Retired: shows a message and does nothing else.
  void BuildRegulatoryDates(int32_t& NID);
  bool BuildRegulatoryDates_new(int32_t& NID);

 private:
  struct StepResult {
    bool ok = true;
    std::string text;
    // Keeps the first failure: a later success never hides it.
    void Combine(const StepResult& next);
  };

  void LoadNoticeData(int32_t nid);
  bool LinkNotice(int32_t nid, const std::string& ntf_rsn, const std::string& reason);
  bool LinkGroups(int32_t nid, const std::string& ntf_rsn, const std::string& reason);

  StepResult BuildGDatesFromLinks(int32_t nid, const std::string& ntf_rsn);
  StepResult BuildBandDates(int32_t nid);
  StepResult BuildApiDates(int32_t nid);
  bool StoreCoordNDates(int32_t nid, int32_t grp_id, double date, std::string& text);
  void StoreDate(int32_t grp_id, const std::string& grp_act_code, double date, const std::string& kind);
  cDupRegDate GetGDate(int32_t grp_id);
  bool HasRegDate(int32_t grp_id, const std::string& kind);
  void AddDate(int32_t grp_id, double date, const std::string& kind);

  int32_t ntc_id_ = 0;
  std::string sat_name_;
  std::string ntf_rsn_;
  std::string ntc_type_;
  std::string prov_;
  std::string act_code_;
  Value long_nom_;
  std::map<std::string, cDupRegDate> duplicates_;
};

}  // namespace nimbrel

#pragma once

// The hard-coded checks of the group validator and its structure check.
//
// A field validator of cValGrp whose basic rule row asks for its hard-coded
// check (or, for nat_srv, its duplicate check) calls Run with the check id
// of its FieldRule; Run picks the form the run needs (the plan form in plan
// mode where there is one, none where the mode has none) and answers
// through the CheckCall: findings and run-time results in call.results,
// "F" in call.status ends the field. Every check reads values of other
// fields by validation number from the current-value store and the group
// in hand from the GroupRow it was made with; it writes nothing but its
// results and the group facts it sets (GrpHasEcClass, GrpHasEsClass,
// GrpHasEdErClass, LastNoiseTBeam). The contract the checks share is
// GroupCheck's; the checks are the static members of the Grp...Checks
// classes, one per family.

#include <cstdint>
#include <string>

#include "FieldValidatorFrame.h"
#include "GroupRow.h"

namespace nimbrel {

class cValGrpChecks {
 public:
  // The check ids the group tables name in FieldRule::check.
  enum Check : int {
    kNone = 0,
    kDInUse,        // d_inuse
    kFAp30bArt6,    // f_ap30b_art6
    kStnCls,        // srv_cls.stn_cls
    kNatSrv,        // srv_cls.nat_srv (the duplicate check)
    kOpAgcy,        // op_agcy
    kAdmResp,       // adm_resp
    kAttchReg,      // attch_reg
    kGrpActCode,    // act_code
    kGrpNoiseT,     // noise_t
    kBdwdth,        // bdwdth
    kPwrMax,        // pwr_max
    kPfdPk7g,       // pfd_pk_7g
    kFreqMin,       // freq_min
    kFreqMax,       // freq_max
    kDiagArea,      // diag_area (findings carry parameter texts)
    kAreaNo,        // area_no
  };

  // `grp` must outlive the object; the group validator refills it per group.
  explicit cValGrpChecks(GroupRow& grp) : grp_(grp) {}

  // Runs check `id` for the field of `call`.
  void Run(int id, CheckCall& call);

  // The structure check of the tables below the group (validation mode
  // "B", outside plan mode): one finding per table the group lacks.
  // ErrFlag "E" or "F" with the triple when it could not run; TableName is
  // the table it was checking then.
  void ValidateNtcStrGrp(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                         std::string& ErrFlag);

  // What of the notice, known before any group is read, decides which
  // tables the structure check may require: a plan notice's groups have
  // none checked; a station of type R needs no emissions, provisions or
  // publication references; a non-geostationary group needs its provisions
  // only under 9.11A or RS46. The group's own values and the notification
  // reason decide the rest as the run goes. The start of a run asks these
  // too, to judge only the rules statements the run may take.
  struct NoticeKind {
    bool space = false;   // geostationary or non-geostationary
    bool type_r = false;  // an earth station of type R
    std::string ntc_type;
    std::string prov;  // trimmed, as the run holds it
  };
  static bool ChecksStructure(bool plan_mode) { return !plan_mode; }
  static bool MayRequireEmissions(const NoticeKind& notice) { return !notice.type_r; }
  static bool MayRequireProvisions(const NoticeKind& notice);
  static bool MayRequirePublications(const NoticeKind& notice) { return notice.space || !notice.type_r; }

 private:
  GroupRow& grp_;
};

}  // namespace nimbrel

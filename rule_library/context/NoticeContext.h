#pragma once
// NoticeContext: the facts of the validation run that every class of the rule
// library shares instead of passing them as arguments: the three database
// connections, the run's options, the notice's facts and notice-wide flags,
// the current beam, group, field, rule and message, and the shared error
// triple. One instance per thread (each thread that validates gets its own),
// reached through CurNtc(); it lives as long as the thread and is never reset
// between runs: cValInit.Init rewrites the items it owns, every other item
// keeps what its last writer left. Tests start from a clean one with
// ResetNoticeContext().
//
// The connections are borrowed: the client that opened them (a cDb) owns
// them; the context only keeps them alive while it refers to them.
//
// Writers and readers are named per item. "Init" is cValInit.Init; "engine"
// the rule evaluation routines; "validators" the cVal... classes; "recorder"
// cErrMsg. Nothing checks that an item was written in the current run before
// it is read: that rests on the order in which the client calls Init and the
// validators.
//
// The rule store, the reference store and the current-value slots are state
// of their own, with their own accessors.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Connection.h"
#include "ValMsgKey.h"
#include "Value.h"

namespace nimbrel {

class cDb;

struct NoticeContext {
  // ---- connections (SetDbConnections, called by Init) ---------------------
  std::shared_ptr<Connection> NtcDbCn;  // notice database: notice tables and report tables; read by all
  std::shared_ptr<Connection> ValDbCn;  // rules database: vr_ tables and vr_val_msg; Init's loaders, recorder, engine
  std::shared_ptr<Connection> RefDbCn;  // reference database: rf_ tables; Init's loaders, beam and station validators
  // The production database that the engine's look-ups open for themselves
  // and keep between look-ups; written and read by the engine only.
  std::shared_ptr<Connection> ProdDbCn;
  std::shared_ptr<cDb> ProdDbObj;  // the production database's cDb, kept until the next look-up replaces it
  // A read-only second connection to the notice database, on which the
  // engine runs the notice-structure statements of the rules database, and
  // the connection it was opened for; the engine opens it anew when
  // NtcDbCn has changed. Written and read by the engine only.
  std::shared_ptr<Connection> NtcDbReadCn;
  std::weak_ptr<Connection> NtcDbReadOf;

  // ---- run options and run facts (written by Init) ------------------------
  bool QXAdm = false;               // administration mode; rules reserved to it apply only when true
  std::string ValLanguage;          // language of the message texts and the report header; recorder
  std::string ValMode;              // "B" whole notice, "O" parts ("S" arrives as "B"); engine, validators
  bool StrapsVal = false;           // strap checks requested; Init, strap validators
  Value FreqOverlapVal;             // frequency-overlap checks requested (a Boolean); assignment validators
  bool SkipApi = false;             // mode arrived as "S": satellite-name checks skip the production database
  bool NtcDbNotDefault = false;     // the notice connection is not the default data source VELMADSN
  bool PlanMode = false;            // plan notice (cValInit.val_type "P")
  bool HalvexChk = false;           // graphical-database cross-check on; Init, Termin, beam validators
  std::string ValVersion;           // version of the rule library, written into the report summary
  int32_t ErrBase = 0;              // error number of the running class: 7000 from Init, each validator entry its own

  // ---- shared error triple ------------------------------------------------
  // Passed by reference to the recorder, the loaders and the engine, which
  // fill it when they fail; the class entry raises it. Written by Init, the
  // loaders, the recorder, the engine and the validators.
  int32_t CurErrNbr = 0;
  std::string CurErrSrc;
  std::string CurErrDscr;

  // The first finding of the run that the recorder could not store: its
  // error ("" while every finding was stored). Callers may ignore a
  // recorder's status; the front end never does: a run with a lost finding
  // ends abnormally. Cleared by Init, set by the recorder.
  std::string LostFinding;

  // A stored value that could not be converted, and the error it raised
  // (Unconverted, below).
  struct UnconvertedValue {
    std::string table;   // "" when the reader did not know it
    std::string field;
    Value value;
    int32_t grp_id = 0;  // the group that holds it, 0 when the finding's own
    Value row;           // its row's number within the group, Null when not known
    int32_t number = 0;  // the error, as the triple holds it
    std::string description;
  };

  // The last administrative or run-time finding the recorder stored: where
  // a run that ends abnormally stopped, and why. Cleared by Init, set by
  // the recorder.
  struct StopFinding {
    std::string table;
    std::string field;
    std::string value;
    std::string beam;
    int32_t grp_id = 0;
    std::string row;    // the finding's row number within its group (seq_no_rec), "" for none
    std::string text;   // the message, and the error row's text when it has one
    // The stored value a run-time finding named (the note it used up): the
    // step that recorded it fails its field on that error, and the
    // administrative finding that stops the field then names the value too.
    std::optional<UnconvertedValue> unconverted;
  };
  StopFinding LastStop;
  // The last run-time finding that named a stored value its reader could
  // not convert (UnconvertedValue, below): where the notice is at fault when
  // the run stops on that failure, whatever step records the stop after it
  // (the field whose check read the value, a validator refusing a group
  // whose row could not be read). Cleared with LastStop, set by the
  // recorder.
  StopFinding ValueStop;
  // The last field whose rule the rules database lacks (no row for its
  // table and field): the run stops there through no fault of the notice,
  // and says so. Cleared with LastStop, set by the field rule look-ups.
  struct AbsentRule {
    std::string table;
    std::string field;
  };
  AbsentRule MissingRule;
  // The last error that became an error triple (FillErrorTriple) when it
  // was a stored value that could not be converted (StoredValueError):
  // where that value is. The run-time finding that records this error
  // names the value's table, field and value, not the place its reader
  // stood (a group's key, a list); cErrMsg then clears it. Cleared with
  // LastStop, and by every other error that becomes a triple.
  std::optional<UnconvertedValue> Unconverted;
  // True once Init has written this run's report header (the earlier
  // report is gone from the run's transaction from then on). Init.
  bool ReportStarted = false;

  // ---- facts of the notice (Init's notice look-up unless said) ------------
  int32_t CurNtcId = 0;             // set only when the notice is found; every validator entry compares with it
  std::string NtcType;              // ntc_type
  std::string NtcProv;              // prov, trimmed
  std::string NtcStCur;             // st_cur
  Value NtcActCode;                 // act_code; also the notice validator's act_code field check
  Value NtcFAaType;                 // f_aa_type
  Value NtcNtfRsn;                  // ntf_rsn
  std::string NtcPlanId;            // plan_id; engine, strap validators
  std::string CurNtcAdm;            // administration as text; written by the notice validator
  Value CurNtfRsn;                  // ntf_rsn as the notice validator read it
  std::string SpaEarth;             // "S" space notice (type G, N), "E" earth station (S, T, R); key of every rule

  // ---- notice-wide flags ----------------------------------------------------
  bool IsSpaceNtc = false;          // type G or N (Init)
  bool IsEarthNtc = false;          // type S, T or R (Init)
  bool IsGeoNtc = false;            // type G (Init)
  bool IsNonGeoNtc = false;         // type N (Init)
  bool IsTypeR = false;             // earth station of type R (Init)
  bool IsProv97A = false;           // earth station under provision 9.7A (Init)
  bool ProvInPlanList = false;      // provision in the plan list (Init)
  bool StrapLinkChk = false;        // ProvInPlanList and StrapsVal: missing-link strap check (Init)
  bool NgR46Ntc = false;            // non-GSO under RS46 / 9.11A: Init in mode "O", else the notice validator
  bool NgFssData = false;           // non-GSO with FSS data: notice, non-GSO and orbit validators
  bool IsApiNtc = false;            // advance publication (ntf_rsn "A"): notice validator
  bool IsApiIb = false;             // advance publication under 9.1/IB: notice and beam validators
  bool IsApiIa = false;             // advance publication under 9.1/IA: notice and beam validators
  int16_t ApiIbOverlapCount = 0;    // band-edge checks since the notice validator reset it; assignment validator

  // ---- validation category of a plan notice (Init) -------------------------
  std::string ValCatText;           // the category as text; kept from the last plan run outside plan mode
  bool ValCat12 = false;
  bool ValCat34 = false;
  bool ValCat56 = false;

  // ---- current position (the validators, as they walk the notice) ---------
  std::string CurBeamName;
  std::string CurEmiRcp;
  Value CurBeamActCode;             // act_code of the current s_beam row
  bool IsIssBeam = false;           // IssNtcType is "Y"
  std::string IssNtcType;           // "Y" only space stations, "N" only earth stations, "B" both, "E" none
  int32_t CurGrpId = 0;
  Value CurGrpFreqMin;              // frequency bounds of the current group (group validator)
  Value CurGrpFreqMax;
  Value CurGrpAssgnMin;             // lowest and highest assigned frequency of the current group
  Value CurGrpAssgnMax;
  bool GrpHasEcClass = false;       // station class EC (space) or TC (earth station) in the current group
  bool GrpHasEsClass = false;       // station class ES in the current group
  Value CurGrpActCode;              // act_code of the current group row (the group's act_code field)
  std::string LastNoiseTBeam;       // beam whose noise temperature the group checks last took (Init clears it)
  int16_t CurValNo = 0;             // val_no of the field being validated (the engine's look-up)
  std::string CurRulId;             // rule id of the finding being recorded; Init sets "R" for run-time findings
  std::string CurNtcCode;           // ntc_code of the current rule (the engine's look-up)
  std::string CurMsgEmiRcp;         // emi_rcp of the current rule; Init sets " "
  int16_t CurMsgSeqNo = 0;          // message number of the finding being recorded; the recorder sets it too

  // The key of administrative and run-time texts: language, "B", "all", "B",
  // 0 (Init). The recorder sets rul_id ("A" or "R") and seq_no (kept equal to
  // CurMsgSeqNo) before each look-up and leaves them so.
  ValMsgKey AdmMsgKey;

  // ---- constants and settings of the engine --------------------------------
  double Pi = 0;                    // 4 * atan(1) (Init)
  std::string RegDecimal;           // regional decimal sign (the engine's regional settings)
  std::string RegDate;              // regional date separator
  std::string RegShortDate;         // regional short-date format
  std::string RangeSep;             // "-": splits the bounds of a range rule (Init)
  Value ListSep;                    // ";": splits the items of a list rule (Init)
};

// The context of the calling thread.
NoticeContext& CurNtc();

// Gives the calling thread a clean context (texts empty, numbers 0, flags
// false, values Empty, no connections).
void ResetNoticeContext();

// Makes the three connections of a run current: the notice, rules and
// reference databases. The references held before are let go.
void SetDbConnections(std::shared_ptr<Connection> notice_db, std::shared_ptr<Connection> rules_db,
                      std::shared_ptr<Connection> reference_db);

}  // namespace nimbrel

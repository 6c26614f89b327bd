#pragma once
// Shared notice queries: facts about a group, a beam or the whole notice
// that several validators need and no rule table expresses, read from the
// notice database (NtcDbCn of the run, borrowed) with the ids bound as
// parameters. None writes a finding. FixNgR46NtcType,
// GroupsOfStationClasses and the assignment ranges keep what they read
// while the notice connection stays in one transaction (a run writes none
// of the rows they read) and answer the same question again from it, the
// beam's assignment rows until the next beam's reading; a failed read
// keeps nothing.
//
// HasSrvClsES, HasOtherSrvCls and GetAssgnBdwdth never raise: a failure
// leaves its error in the context's CurErrNbr/CurErrSrc/CurErrDscr and the
// answer as it stood (false unless already set). FixNgR46NtcType answers
// Status "E" with the triple on a failure; GetMainGrpData and FixISSNtcType
// Flag "E", CountPStations Flag "F". GetNtcId and CountIssStations raise.
// LoadEAsStn answers ErrFlag "E" with the triple.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "Value.h"

namespace nimbrel {

class cE_AS_STN;

// The group has a srv_cls row of station class ES.
bool HasSrvClsES(int32_t GrpId);

// The group has NO srv_cls row of a class other than ED, EK, ER and ET
// (true for a group without srv_cls rows).
bool HasOtherSrvCls(int32_t GrpId);

// Some assignment of the group, centre +/- half the group's bandwidth, lies
// wholly inside a narrow window of the code (R: 14500-14511.8,
// 14788.14-14800, 17300-17314, 17788-17800, 18089-18100; E: 11700-11714,
// 12189-12200, 12200-12212, 12489-12500, 12688-12700 MHz). A group whose
// bandwidth is Null answers what the rows before it gave.
bool GetAssgnBdwdth(int32_t GrpId, const std::string& EmiRcp);

// Result "Y" when a station class and frequency range of the scope (the
// notice when BeamName is " " and GrpId 0; the beam and code; the group when
// GrpId is not 0) overlaps a 9.11A band of the same class and direction
// (touching edges do not overlap); " " when none does; "E" for notice id 0.
void FixNgR46NtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     std::string& Result, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status);

// The keys of group GrpId: its notice id, beam name and emission/reception
// code. A group without a row leaves them as they were; a failure sets Flag
// "E" with the triple and leaves Flag alone otherwise.
void GetMainGrpData(int32_t GrpId, int32_t& ntcId, std::string& BeamName, std::string& EmiRcp, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// The most associated earth stations of type P that one group may have.
constexpr int32_t kMostPStations = 20;

// A group with more than kMostPStations associated earth stations of type
// "P" gets one finding: val_no 9999, rule "1", message 3, table "e_as_stn",
// empty field and value, SeqNo as its row number, under the CurNtcCode and
// CurMsgEmiRcp that the last rule lookup left. Flag " " when done (also when
// the finding cannot be written: the recorder keeps its own status); a
// failed count gives Flag "F" with the triple.
void CountPStations(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                    int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& Flag);

// Associated earth station SeqNo of group GrpId as cE_AS_STNset reads it
// (every column loaded and converted by the record's column kinds), or
// nullptr when the group has no such station. NtcDbCn becomes the shared
// connection, as for the record set. The row is read plainly
// (cE_AS_STNset::ReadFirst); when that read cannot stand for the set's (no
// table, a column the record needs and the table lacks, a value its column
// cannot take, a selection not opened before), the record set reads the
// row instead and raises what it has always raised.
std::shared_ptr<cE_AS_STN> ReadEAsStnRow(int32_t GrpId, int16_t SeqNo);

// A column of an associated earth station that a validator keeps: the
// record's column (cE_AS_STN::<name>_col), the member it is copied into and
// the name a failed store reports.
struct EAsStnField {
  size_t column;
  Value* member;
  const char* property;
};

// The station loader of the station validators: reads station SeqNo of
// group GrpId (ReadEAsStnRow), puts its seq_no into SeqNoRead and then each
// field into its member, storing each as the current value of table
// "e_as_stn" under ntcId, BeamName, EmiRcp and GrpId as it goes. A station
// without a row fails with 91, a Null seq_no with 94 (both with the source
// Source); a store that fails ends the load with the context's ErrBase,
// " error in subroutine SetCurrValue called from EAsStn class " and the
// property's name, the members read so far kept; any failure sets ErrFlag
// "E" and the triple, and nothing else ever sets ErrFlag.
void LoadEAsStn(const char* Source, int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                int32_t GrpId, int16_t SeqNo, int16_t& SeqNoRead, std::span<const EAsStnField> Fields,
                int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

// The ntc_id of the notice row of ntcId as text, " " when Null; a notice
// without a row raises 91 (no record to read).
std::string GetNtcId(int32_t ntcId);

// The associated stations of the groups of one beam (the notice's groups of
// that beam name and emission/reception code), counted by kind.
struct IssStationCounts {
  int32_t space = 0;  // s_as_stn rows
  int32_t earth = 0;  // e_as_stn rows
};
IssStationCounts CountIssStations(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp);

// The notice type of a beam from its station counts: "Y" space stations
// only, "N" earth stations only, "E" none. A beam with both kinds is "B" to
// the space-station beam validator and "E" to the earth-station antenna
// validator.
enum class MixedIssBeam : uint8_t { kBoth, kNone };
std::string IssNtcType(IssStationCounts counts, MixedIssBeam mixed);

// ValNtcType := IssNtcType of the beam's counts. A failed count sets ErrFlag
// "E" with the triple and leaves ValNtcType as it was; success touches
// neither.
void FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& ValNtcType,
                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag,
                   MixedIssBeam mixed);

// A group of the notice with a service class among some station classes,
// and its frequency range as read (Null stays Null).
struct ClassGroup {
  int32_t grp_id = 0;
  Value freq_min;
  Value freq_max;
};

// Whether a band's edges count as overlapping: kInclusive lets a range that
// touches the band overlap it, kStrict does not.
enum class BandBounds : uint8_t { kInclusive, kStrict };

// The group's range meets the band lo..hi (MHz). A Null or non-numeric
// edge never meets a band.
bool GroupOverlaps(const ClassGroup& group, double lo, double hi, BandBounds bounds);

// The notice's groups that have a srv_cls row of one of the classes (only
// emission groups when EmissionOnly), in grp_id order, each once. Raises
// what the database raises.
std::vector<ClassGroup> GroupsOfStationClasses(int32_t ntcId, std::initializer_list<std::string_view> Classes,
                                               bool EmissionOnly = false);

// The one answer to "has the notice a group of these station classes
// overlapping this band": every check that asks it asks here, with the
// bounds its rule gives. Raises what the database raises.
bool GroupOfClassesInBand(int32_t ntcId, std::initializer_list<std::string_view> Classes, double lo, double hi,
                          BandBounds bounds, bool EmissionOnly = false);

// A group's lowest and highest assignment (freq_mhz), as read.
struct GroupAssgnRange {
  Value grp_id;
  Value min;
  Value max;
};

// The range of each group of the beam (the notice's groups of that beam
// name and code) that has assignments, one row per group in grp_id order.
// The beam's assignment rows are read whole, and kept for the assignment
// validator of each group (TakeBeamAssgnRows) until the next beam's
// reading. Raises what the database raises.
std::vector<GroupAssgnRange> BeamAssgnRanges(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp);

// One assignment as the beam's reading selected it: seq_no, freq_assgn,
// freq_sym and freq_mhz of table assgn (what the assignment validator
// keeps of a row).
using AssgnRowValues = std::array<Value, 4>;

// The assignments of group GrpId in seq_no order, as the last beam's
// reading (BeamAssgnRanges) read them, handed over once; nothing when
// that reading is not kept (another transaction, another beam, a group
// without assignments, or handed over before).
std::optional<std::vector<AssgnRowValues>> TakeBeamAssgnRows(int32_t GrpId);

// The range of group GrpId into Min and Max; false (both left as they were)
// when the group has no assignment. Answered from the beam's reading when
// it is kept. Raises what the database raises.
bool ReadGroupAssgnRange(int32_t GrpId, Value& Min, Value& Max);

// An edge of a frequency band row (freq's `field`, freq_min or freq_max) as
// CDbl takes it; one that is no number raises a StoredValueError naming the
// field, the value, the row's group (GrpIdValue as the row holds it) and
// its seq_no.
double FreqEdgeMhz(const char* field, const Value& Edge, const Value& GrpIdValue, const Value& SeqNo);

// An edge of group GrpId's assignment range (BeamAssgnRanges,
// ReadGroupAssgnRange, the context's CurGrpAssgnMin and CurGrpAssgnMax) as
// `convert` takes it. min() and max() hand on a text that a file's
// freq_mhz holds: its conversion's error is raised as a StoredValueError
// naming assgn.freq_mhz, the value, the group and the first row that holds
// it (looked up only then; Null when that look-up fails).
double AssgnRangeMhz(int32_t GrpId, const Value& Edge, double (*convert)(const Value&) = basic::CDbl);

// True when a beam's reading of this transaction (BeamAssgnRanges) found
// assignments of group GrpId; false when it found none or did not read the
// group (the caller asks the database). Never raises.
bool GroupHasKeptAssgn(int32_t GrpId);

}  // namespace nimbrel

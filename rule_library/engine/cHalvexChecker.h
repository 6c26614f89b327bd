#pragma once
// cHalvexChecker: the rule library's side of the graphical antenna-diagram
// check. It talks to the diagram library of the calling thread
// (DiagramDatabase::Current()) and to the run's diagram lists
// (DiagramLists.h); an instance holds only working fields, so any number of
// instances see the same library and lists.
//
// At the start of a run the validation context calls InitHalvexAPI,
// OpenHalvexdb (GetErrorInfo for a failure's text), GetHeaderInfo and
// GetListGraphic, which lists the notice's diagrams into BeamInfoCol1; the
// beam registration asks FindDiagEx for each diagram a beam needs.
//
// Errors: the parse routines raise 5 for an item without the delimiters
// they need, OpenHalvexdb for a name shorter than 4 characters. A failing
// first search of GetListGraphic is shown through the Notifier. ReadNoticeHeader and
// ReadAreaNo answer false on any failure. Nothing else catches errors.

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class cHalvexChecker {
 public:
  // Returned by InitHalvexAPI when no work folder is configured.
  static constexpr int32_t kNotInstalled = -99;

  int32_t gReturnInfo = 0;    // the library's detail value of the last FindmyGraphic search
  std::string gReturnString;  // not used by the checker

  // The network name, notification reason and administration under which the
  // diagram library holds notice ntc_id. False, the outputs untouched, when
  // it does not hold the notice; Adm keeps its value when no notice item of
  // the network carries ntc_id.
  bool GetHeaderInfo(int32_t ntc_id, std::string& sat_name, std::string& ntf_rsn, std::string& Adm);
  // Lists every diagram the library holds for ntc_id into BeamInfoCol1 under
  // its diagram key. A key met again is not listed twice (and not marked
  // matched by it). Always 0.
  int32_t GetListGraphic(int32_t ntc_id);

  // Item parsers (see DiagramDatabase.h for the item texts).
  void ParseHvString(std::string aHvBeamInfo);
  void ParseHvNetName(std::string aNetNameInfo);
  void ParseHvAdmInfo(std::string aAdmInfo);
  void ParseSAString(std::string aHvSAInfo);

  // One search of the library for a single diagram of the notice, its keys
  // taken from the notice's com_el row; gReturnInfo afterwards. 0, after a
  // message, when the notice has no com_el row.
  int32_t FindmyGraphic(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp, int32_t grp_id,
                        const std::string& diag_type, std::string& polariz);
  // Whether the diagram is listed in BeamInfoCol1 (marking it as FindDiagEx does).
  bool FindmyHalvexGraphic(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                           int32_t grp_id, const std::string& diag_type, const std::string& polariz);
  // Whether sDiagKey is listed in BeamInfoCol1 (letter case aside); a listed
  // entry is marked matched (f_exist "1").
  bool FindDiagEx(const std::string& sDiagKey);

  // Starts the library in the work folder of settings [HALVEX] WorkDir:
  // kNotInstalled when none is set (the library untouched), else the
  // library's code. The folder is handed to the library, never made current.
  int32_t InitHalvexAPI();
  // Opens the diagram file thehalvexdb (an absolute path; its last 4
  // characters are the extension): 0, or the library's code.
  int32_t OpenHalvexdb(const std::string& thehalvexdb);
  // The text of a library code; "" for codes without one.
  std::string GetErrorInfo(int32_t myerr_no) const;

  // Parts left by the parsers.
  const std::string& BeamPart() const noexcept { return beam_part_; }
  const std::string& EmiRcpPart() const noexcept { return emi_part_; }
  const std::string& PolarPart() const noexcept { return polar_part_; }
  const std::string& NetworkPart() const noexcept { return network_part_; }
  const std::string& ReasonPart() const noexcept { return reason_part_; }
  const std::string& AreaPart() const noexcept { return area_part_; }
  const std::string& NoticePart() const noexcept { return notice_part_; }
  const std::string& AdmPart() const noexcept { return adm_part_; }

 private:
  struct BeamItem {
    std::string beam_name, emi_rcp, polariz;
  };

  // Reads the items of the last search into a buffer of `width` blanks each,
  // as the classic calls did, calls `each` per item read (false stops) and
  // releases the list.
  template <typename Each>
  void ReadItems(int32_t count, size_t width, Each each);
  void ReadNetNames(int32_t count);
  void ReadAdmForNotice(int32_t count, std::string& adm, int32_t ntc_id);
  std::vector<BeamItem> CollectBeams(int32_t count);
  std::vector<std::string> CollectServiceAreas(int32_t count);
  std::vector<std::string> CollectDiagramTypes(int32_t count);
  bool ShowApiError(int32_t code, const std::string& where) const;
  bool ReadNoticeHeader(int32_t ntc_id);
  bool ReadAreaNo(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp, int32_t grp_id);
  void ListDiagram(const BeamItem& beam, const std::string& diag_type, int32_t area_no);

  std::string network_key_, beam_key_, emission_key_, reason_key_, adm_key_, notice_key_;
  int16_t area_no_ = 0;
  std::string beam_part_, emi_part_, polar_part_;
  std::string network_part_, reason_part_;
  std::string area_part_;
  std::string notice_part_, adm_part_;
};

// Ends the diagram library's use for the thread (hvExit of the classic library).
void hvExit();

}  // namespace nimbrel

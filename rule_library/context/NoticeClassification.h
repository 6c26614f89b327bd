#pragma once
// Reading and classifying the notice at the start of a run: whether it exists
// (and its header fields), whether its provision is a plan provision, whether
// it gets the non-GSO RS46 / 9.11A treatment, and the validation category of
// a plan notice. Only CheckNtcId touches a database (NtcDbCn of the thread's
// NoticeContext, borrowed); the others compare texts exactly, case counting.

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

// Reads the notice's ntc_type, act_code, prov, st_cur, f_aa_type, ntf_rsn and
// plan_id as text (" " for null, not trimmed); true when the notice row
// exists, false (texts untouched) when not. Flag " ", or "E" with false on
// any failure; nothing is raised.
bool CheckNtcId(int32_t ntcId, std::string& ntc_type, std::string& act_code, std::string& prov,
                std::string& st_cur, std::string& f_aa_type, std::string& ntf_rsn, std::string& plan_id,
                std::string& Flag);

// The trimmed provision is one of the plan provisions.
bool IsPlanListProv(const std::string& Prov);

// The trimmed provision is RS46, S9.11A or 9.11A, or AaType is exactly "R".
bool IsNgR46Prov(const std::string& Prov, const Value& AaType);

// Validation category of a plan notice from its notification reason and
// (trimmed) provision: 1 to 7, 0 when none applies.
int16_t GetValCat(const Value& NtfRsn, const Value& Prov);

// A notice field that the start of a run needs, named for a message:
// " (notice.prov is empty)" for a value that is null or blank, else
// " (notice.prov 'X')".
std::string NoticeFieldText(const std::string& field, const Value& value);

}  // namespace nimbrel

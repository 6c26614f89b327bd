#pragma once
// The DDL of the three databases (notice, rules, reference), built into the
// library from the schema folder. Run them with RunDdl (DdlScript.h).

#include <string_view>

namespace nimbrel {

std::string_view NoticeSchemaDdl();
std::string_view RulesSchemaDdl();
std::string_view ReferenceSchemaDdl();

}  // namespace nimbrel

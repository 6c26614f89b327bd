/*
 * Registers the class with the factory and converts callers' Values to the types the splitter
 * holds.
 */
#include "cSplitter_482.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"DEBB9766-AC5A-4B37-9C23-6B32997BB002", "cSplitter_482", &CreateObject<cSplitter_482>};

}  // namespace

// Null or Empty clears the path, so the settings file decides.
void cSplitter_482::FreqRuledb(const Value& v) {
  work_.FreqRuledb = v.IsNull() || v.IsEmpty() ? std::string() : basic::CStr(v);
}

void cSplitter_482::split_ctr(const Value& v) { work_.split_ctr = basic::CInt(v); }

}  // namespace nimbrel

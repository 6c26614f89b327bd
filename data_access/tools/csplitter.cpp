/*
 * Registers the class with the factory and holds the Value conversions its header leaves out.
 */
#include "csplitter.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"177FCC2F-68BB-4456-A760-EBD34C224537", "csplitter", &CreateObject<csplitter>};

}  // namespace

void csplitter::split_ctr(const Value& v) { work_.split_ctr = basic::CInt(v); }

// Defined here so the header needs no BasicRuntime.h.
std::string csplitter::ToText(const Value& v) { return basic::CStr(v); }

}  // namespace nimbrel

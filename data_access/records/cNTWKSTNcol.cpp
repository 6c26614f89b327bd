/*
 * Registers cNTWKSTNcol with a creator, so it can be made by its class identifier.
 */
#include "cNTWKSTNcol.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"8C81DFAE-B825-472C-A3B4-962AB8E3B081", "cNTWKSTNcol", &CreateObject<cNTWKSTNcol>};

}  // namespace
}  // namespace nimbrel

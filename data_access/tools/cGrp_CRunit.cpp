/*
 * Registers the record class with the object factory under its class id.
 */
#include "cGrp_CRunit.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"D68A3012-5AC0-457E-AF6E-2B3E51687FB8", "cGrp_CRunit", &CreateObject<cGrp_CRunit>};

}  // namespace
}  // namespace nimbrel

#pragma once
// StrapLinks: the missing-link check of a notice's straps. Every emission
// (emiss.design_emi) of the reception groups that a strap's up-link beam,
// frequency and symbol select must also be an emission of the emission
// groups that its down-link beam, frequency and symbol select, and the
// reverse. Frequencies are compared in single precision. Each emission
// missing on the other side is one finding (gxttc, val_no 157, rule "6") on
// table "emiss", field "design_emiss", with the group, beam and direction
// of the side that has it and the strap's id as the row number.
//
// The comparison is one read-only statement on the run's notice connection
// (common table expressions of the up-link and down-link emissions): the
// notice database gets nothing but the findings.
//
// Errors: none reach the caller. A failure of the check is recorded as
// run-time finding 96 with its number and text (the run goes on and the
// report shows the check did not end); a finding that cannot be stored
// raises the recorder's error (EntryError).

#include <cstdint>
#include <string>

namespace nimbrel {

class Connection;

void CheckMissingStrapLinks(int32_t ntcId);

// The SQL expression `column` rounded to single precision as cn's engine
// spells it, both rounding as the hardware does: a magnitude of 2^-150 or
// less to zero, one of 2^128 - 2^103 or more to infinity (a file's csng;
// on a server a cast, told those two roundings first, which the cast
// itself refuses). Null stays Null, and so do a server's NaN, which a file
// cannot hold, and a file's '', which a server cannot.
std::string SinglePrecision(const Connection& cn, const std::string& column);

}  // namespace nimbrel

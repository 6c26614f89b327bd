#pragma once
// The regional settings of the rule library: the decimal sign that numeric
// rule values and notice values are written with, and the date settings the
// engine's date checks use. Read at the start of every run into the
// thread's NoticeContext (RegDecimal, RegDate, RegShortDate).

namespace nimbrel {

// Reads section [intl] of the settings file (sDecimal, sDate, sShortDate);
// a key that is absent comes from the process's locale. Never raises.
void GetRegionalSettings();

}  // namespace nimbrel

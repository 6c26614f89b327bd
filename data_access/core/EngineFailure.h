#pragma once
// How the library passes engine failures on to its callers. The classic
// callers test the number of the engine's first error, so an ODBC failure
// (3146) is raised again with that number and text under the caller-facing
// source, the engine's errors still attached. A first error without a number
// (the driver manager's own messages carry 0) keeps 3146: no failure may
// reach a caller as error 0, which reads as "no error". Other errors are
// raised again unchanged.

#include <string>

#include "Error.h"

namespace nimbrel {

[[noreturn]] void RaiseWithEngineError(const Error& e, const std::string& source);

bool IsOdbcFailure(const Error& e) noexcept;

// An ODBC failure whose first engine error is empty: number 0 and no SQLSTATE
// of a failure (none, or a class 00/01 success or warning). Some handlers of
// the library clear these and go on.
bool IsEmptyEngineError(const Error& e) noexcept;

}  // namespace nimbrel

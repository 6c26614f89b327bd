#pragma once
// The tables of the notice database that the library's routines may be told
// to work on. A routine that takes a table name checks it against this fixed
// list before it builds any SQL, so no caller's text reaches a statement as an
// identifier. Internal to tamblindb but for NoticeTableNames, which the
// program's start check reads.

#include <span>
#include <string>
#include <string_view>

namespace nimbrel {

// Every table of the notice database, in lower case.
std::span<const std::string_view> NoticeTableNames() noexcept;

// True when `table` (any case) names a table of the notice database.
bool IsNoticeTable(std::string_view table) noexcept;

// The table's quoted lower-case identifier; nimbrel::Error 5 (invalid call)
// under `source` when the name is not on the list.
std::string NoticeTableIdent(std::string_view table, const std::string& source);

// ASCII lower and upper case.
std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);

}  // namespace nimbrel

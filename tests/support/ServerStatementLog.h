#pragma once
// ServerStatementLog: what the test server wrote to its log from the
// moment the object is made, read through SQL by a superuser's connection
// from the server's one log file (scripts/pg-test-server: the logging
// collector, prefix "%m [%p] "). A test has the server log a role's
// statements (ALTER ROLE ... SET log_statement = 'all') and reads them back
// to see how each reached the server: "statement: ..." sent as a script by
// the simple protocol, "execute <name>: ..." parsed and run by the extended
// protocol, its values in a DETAIL "parameters: $1 = ...".
//
// The log arrives through the server's log collector, a moment after the
// statement: Since() first logs a mark of its own and reads until the mark
// is there, so that everything logged before it is.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Value.h"

namespace nimbrel::test {

class ServerStatementLog {
 public:
  // One message of the log: the server process that wrote it, its level
  // ("LOG", "ERROR", ...), its text (lines after the first joined by "\n")
  // and the DETAIL the same process wrote right after it.
  struct Entry {
    int64_t pid = 0;
    std::string level;
    std::string message;
    std::string detail;
  };

  // The log's size and the place read from travel as texts: the server
  // writes one log file for the cluster's life, and past 2 GiB its bigint
  // size is no Long.
  explicit ServerStatementLog(Connection& superuser) : cn_(superuser) {
    from_ = std::stoll(basic::ToText(cn_.Scalar(
        "SELECT CAST(size AS text) FROM pg_catalog.pg_stat_file(pg_catalog.pg_current_logfile())")));
  }

  // The entries logged since the object was made, once they have all
  // arrived; fails the test when the mark does not arrive within 30 s.
  std::vector<Entry> Since() {
    static int marks = 0;
    const std::string mark = "nimbrel log mark " + std::to_string(++marks) + " of " +
                             basic::ToText(cn_.Scalar("SELECT pg_backend_pid()"));
    cn_.Execute("DO $$BEGIN RAISE LOG '" + mark + "'; END$$");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    while (true) {
      text = basic::ToText(cn_.Scalar(
          "SELECT pg_catalog.pg_read_file(pg_catalog.pg_current_logfile(), CAST(? AS bigint), 1000000000)",
          {Value(std::to_string(from_))}));
      if (text.find(mark) != std::string::npos) break;
      if (std::chrono::steady_clock::now() > give_up) {
        ADD_FAILURE() << "the server's log did not show the mark " << mark;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Parse(text);
  }

  // The entries of one server process.
  static std::vector<Entry> Of(const std::vector<Entry>& entries, int64_t pid) {
    std::vector<Entry> out;
    for (const Entry& e : entries) {
      if (e.pid == pid) out.push_back(e);
    }
    return out;
  }

 private:
  static std::vector<Entry> Parse(const std::string& text) {
    static const std::regex kStart(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+ \S+ \[(\d+)\] ([A-Z]+\d?):  (.*)$)");
    std::vector<Entry> out;
    std::istringstream lines(text);
    std::string line;
    std::string* last = nullptr;  // where a message's later lines go
    std::smatch m;
    while (std::getline(lines, line)) {
      if (!std::regex_match(line, m, kStart)) {
        if (last != nullptr) *last += "\n" + line;
        continue;
      }
      const int64_t pid = std::stoll(m[1].str());
      if (m[2].str() == "DETAIL" && !out.empty() && out.back().pid == pid) {
        out.back().detail = m[3].str();
        last = &out.back().detail;
        continue;
      }
      out.push_back({pid, m[2].str(), m[3].str(), ""});
      last = &out.back().message;
    }
    return out;
  }

  Connection& cn_;
  int64_t from_ = 0;
};

}  // namespace nimbrel::test

#pragma once
// ServerGrants: grants a test makes on the test server, taken back when the
// object goes, however the test ends. The server's databases are shared by
// every server test of a run, and grants on its functions (which a fresh
// schema does not renew) and memberships of roles (which hold in every
// database) would outlive the test: the test server takes from PUBLIC the
// functions a reader role may not execute (scripts/pg-test-server), and a
// grant left behind would get every later run refused.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Connection.h"

namespace nimbrel::test {

class ServerGrants {
 public:
  // `cn` is a superuser's connection to the database the grants are made in.
  explicit ServerGrants(std::shared_ptr<Connection> cn) : cn_(std::move(cn)) {}
  // Runs `grant` now, and `revoke` when the object goes (the last made first).
  void Make(const std::string& grant, const std::string& revoke) {
    revokes_.push_back(revoke);
    cn_->Execute(grant);
  }
  ~ServerGrants() {
    for (auto at = revokes_.rbegin(); at != revokes_.rend(); ++at) {
      try {
        cn_->Execute(*at);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "not taken back on the test server: " << *at << ": " << e.what();
      }
    }
  }
  ServerGrants(const ServerGrants&) = delete;
  ServerGrants& operator=(const ServerGrants&) = delete;

 private:
  std::shared_ptr<Connection> cn_;
  std::vector<std::string> revokes_;
};

}  // namespace nimbrel::test

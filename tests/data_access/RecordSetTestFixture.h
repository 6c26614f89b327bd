#pragma once
// A fresh notice database per test, on each backend, published as the
// library's shared connection; the library state is reset after each test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Connection.h"
#include "DdlScript.h"
#include "Error.h"
#include "SchemaScripts.h"
#include "TamblinState.h"
#include "TestDatabases.h"
#include "Transaction.h"

namespace nimbrel {

class NoticeDatabaseTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    {
      // One transaction: a file database would otherwise sync once per table.
      Transaction schema(*cn_);
      RunDdl(*cn_, NoticeSchemaDdl());
      schema.Commit();
    }
    ResetTamblinState();
    Tamblin().gCn = cn_;
  }
  void TearDown() override { ResetTamblinState(); }

  void Exec(const std::string& sql, std::initializer_list<Value> params = {}) { cn_->Execute(sql, params); }
  int64_t Count(const std::string& sql, std::initializer_list<Value> params = {}) {
    Value v = cn_->Scalar(sql, params);
    return v.IsNull() ? 0 : static_cast<int64_t>(v.NumberAsDouble());
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

// The error a call raises; nullopt when it raises none.
inline std::optional<Error> Caught(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

inline int32_t ErrorNumber(const std::function<void()>& f) {
  auto e = Caught(f);
  return e ? e->Number() : 0;
}

inline std::string Text(const Value& v) { return v.IsString() ? v.RawString() : v.Debug(); }

}  // namespace nimbrel

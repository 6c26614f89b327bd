#pragma once
// A connection that runs a hook before each statement is prepared and
// otherwise passes everything to the one it wraps: to fail a statement as
// no engine of the tests can (an error whose engine error is empty, as some
// drivers report), or to let "another writer" act between two statements.
// Every statement of the wrapper's recordsets and of Execute and Scalar
// passes the hook; transactions and savepoints are the inner connection's.
//
// With a rewrite, each statement is prepared as the rewrite gives it, and
// the read-only peers it opens are wrapped alike: a driver that sends
// another text than the one the program checked, so that a test can show
// what holds behind the check of a rules statement's text on its own.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Connection.h"

namespace nimbrel {

class HookedConnection : public Connection {
 public:
  using Hook = std::function<void(std::string_view sql, Connection& inner)>;
  using Rewrite = std::function<std::string(std::string_view sql)>;
  HookedConnection(std::shared_ptr<Connection> inner, Hook hook, Rewrite rewrite = nullptr)
      : Connection(inner->Name()), inner_(std::move(inner)), hook_(std::move(hook)), rewrite_(std::move(rewrite)) {
    dialect_ = inner_->SqlDialect();
  }
  Backend Kind() const noexcept override { return inner_->Kind(); }
  bool Updatable() const noexcept override { return inner_->Updatable(); }
  std::unique_ptr<Statement> Prepare(std::string_view sql) override {
    hook_(sql, *inner_);
    if (!rewrite_) return inner_->Prepare(sql);
    return inner_->Prepare(rewrite_(sql));
  }
  void BeginTrans() override {
    TransactionChanging();
    inner_->BeginTrans();
  }
  void CommitTrans() override {
    TransactionChanging();
    inner_->CommitTrans();
  }
  void Rollback() override {
    TransactionChanging();
    inner_->Rollback();
  }
  bool InTransaction() const noexcept override { return inner_->InTransaction(); }
  void Savepoint(std::string_view name) override { inner_->Savepoint(name); }
  void ReleaseSavepoint(std::string_view name) override { inner_->ReleaseSavepoint(name); }
  void RollbackToSavepoint(std::string_view name) override {
    TransactionChanging();
    inner_->RollbackToSavepoint(name);
  }
  bool TableExists(std::string_view table) override { return inner_->TableExists(table); }
  std::vector<std::string> AbsentTables(std::span<const std::string_view> tables) override {
    return inner_->AbsentTables(tables);
  }
  std::vector<std::string> TableColumns(std::string_view table) override { return inner_->TableColumns(table); }
  std::vector<std::string> PrimaryKey(std::string_view table) override { return inner_->PrimaryKey(table); }
  std::string_view RowIdColumn() const noexcept override { return inner_->RowIdColumn(); }
  std::string RowIdMatch() const override { return inner_->RowIdMatch(); }
  std::shared_ptr<Connection> OpenReadOnlyPeer() const override {
    if (!rewrite_) return inner_->OpenReadOnlyPeer();
    return std::make_shared<HookedConnection>(inner_->OpenReadOnlyPeer(), hook_, rewrite_);
  }
  void ShowNoticeTablesAsRead(std::span<const std::string> names) override { inner_->ShowNoticeTablesAsRead(names); }
  bool ShowsNoticeTablesAsRead(std::span<const std::string> names) const override {
    return inner_->ShowsNoticeTablesAsRead(names);
  }

 private:
  std::shared_ptr<Connection> inner_;
  Hook hook_;
  Rewrite rewrite_;
};

}  // namespace nimbrel

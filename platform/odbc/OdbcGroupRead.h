#pragma once
// OdbcGroupRead: the statement an OdbcConnection hands out for a read of
// one group's or beam's rows (NoticeWideRead) while it keeps a run's group
// reads (OdbcConnection::KeepGroupReads). Each time it runs it asks the
// connection for the unit's rows from a notice-wide read (made on the
// first group or beam of the notice, kept for the others) and serves them;
// where none can stand for it (nothing kept, the unit in no notice, the
// wide read refused, a group id that is no whole number, a beam's names
// that are not texts) it runs its own statement, as any other statement
// runs. Either way the caller sees the same columns and rows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "KeptGroupRows.h"
#include "NoticeWideRead.h"
#include "Statement.h"

namespace nimbrel {

class OdbcConnection;

class OdbcGroupRead : public Statement {
 public:
  OdbcGroupRead(OdbcConnection& cn, std::string_view sql, NoticeWideRead wide);

  void Bind(std::span<const Value> values) override;
  int ParameterCount() const override { return Direct().ParameterCount(); }
  bool Step() override;
  void Reset() override;
  int64_t Changes() const override { return direct_ ? direct_->Changes() : 0; }
  int ColumnCount() const override;
  const ColumnInfo& Column(int i) const override;
  Value Get(int i) override;
  void Read(int i, Value& out) override;
  void AppendCell(int i, std::string& out) override;
  bool IsNull(int i) override;
  bool GetString(int i, std::string& out) override;

 private:
  // Decides, once per run of the statement, where its rows come from.
  void Start() const;
  Statement& Direct() const;
  // Whether this run's rows are kept ones (deciding it first, so that a
  // read before the first Step meets no current row either way).
  bool Kept() const;
  // The current kept row's column i.
  const Value& Cell(int i) const;

  OdbcConnection& cn_;
  std::string sql_;
  NoticeWideRead wide_;
  std::vector<Value> params_;
  bool bound_ = false;
  mutable bool started_ = false;
  mutable bool direct_active_ = false;
  mutable std::unique_ptr<Statement> direct_;
  mutable KeptGroupRows::Group group_;
  mutable size_t next_ = 0;  // the kept row Step moves to next
  // The kept row Step stands on, unpacked.
  mutable bool on_row_ = false;
  std::vector<Value> row_;
};

}  // namespace nimbrel

// Opening and walking a 10,000-row selection through a record set
// (cHISTORYset: Init, then CurrentObject and Reposition "NEXT" to the end),
// against the same read through the bare database layer (a Recordset of the
// same statement, every field read on every row), on a SQLite file. Prints
// the best of several runs of each and their ratio; the goal is at most 1.5.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseFile.h"
#include "Recordset.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cHISTORYset.h"

namespace {

using nimbrel::Value;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;
constexpr int kRuns = 15;
constexpr char kSql[] = "SELECT * FROM history WHERE ntc_id = ? ORDER BY seq_no";

// Keeps the reads from being optimised away.
size_t g_sink = 0;
void Use(const Value& v) { g_sink += static_cast<size_t>(v.Type()) + (v.IsString() ? v.RawString().size() : 0); }

double BareWalk(nimbrel::Connection& cn) {
  const auto start = Clock::now();
  const Value params[] = {Value(1)};
  auto rs = cn.OpenRecordset(kSql, nimbrel::RecordsetType::Dynamic, nimbrel::LockType::Optimistic, params);
  rs->MoveLast();
  rs->MoveFirst();
  const int fields = rs->FieldCount();
  int rows = 0;
  while (!rs->Eof()) {
    for (int i = 0; i < fields; ++i) {
      Value v = rs->Field(i);
      Use(v);
    }
    ++rows;
    rs->MoveNext();
  }
  if (rows != kRows) std::abort();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The statement alone, without the buffered Recordset: the floor under both.
double StatementWalk(nimbrel::Connection& cn) {
  const auto start = Clock::now();
  auto st = cn.Prepare(kSql);
  const Value params[] = {Value(1)};
  st->Bind(params);
  const int fields = st->ColumnCount();
  int rows = 0;
  while (st->Step()) {
    for (int i = 0; i < fields; ++i) Use(st->Get(i));
    ++rows;
  }
  if (rows != kRows) std::abort();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double RecordSetWalk() {
  const auto start = Clock::now();
  nimbrel::cHISTORYset set;
  set.order("asc");
  set.Init(Value(1), Value::Null());
  int rows = 0;
  while (!set.Eof()) {
    auto h = set.CurrentObject();
    for (const Value& v : {h->ntc_id(), h->seq_no(), h->oper_id(), h->d_hist(), h->st_cur(), h->hist_text()}) {
      Use(v);
    }
    ++rows;
    set.Reposition("NEXT");
  }
  if (rows != kRows) std::abort();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  std::string dir_template = (fs::temp_directory_path() / "recordset-bench-XXXXXX").string();
  std::vector<char> dir_buf(dir_template.begin(), dir_template.end());
  dir_buf.push_back('\0');
  if (mkdtemp(dir_buf.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path dir(dir_buf.data());
  int status = 0;
  try {
    auto cn = nimbrel::CreateNoticeDatabaseFile((dir / "bench.db3").string());
    {
      nimbrel::Transaction fill(*cn);
      cn->Execute("INSERT INTO notice (ntc_id, st_cur) VALUES (1, '07')");
      auto insert = cn->Prepare(
          "INSERT INTO history (ntc_id, seq_no, oper_id, d_hist, st_cur, hist_text) VALUES (?, ?, ?, ?, ?, ?)");
      for (int i = 1; i <= kRows; ++i) {
        const Value row[] = {Value(1), Value(static_cast<int16_t>(i)), Value("OPERATOR"),
                             Value::Date(45000 + i / 10), Value("07"), Value("validation run " + std::to_string(i))};
        insert->Bind(row);
        while (insert->Step()) {
        }
        insert->Reset();
      }
      fill.Commit();
    }
    nimbrel::Tamblin().gCn = cn;

    double bare = 1e300;
    double set = 1e300;
    double statement = 1e300;
    BareWalk(*cn);  // warm the page cache once
    for (int run = 0; run < kRuns; ++run) {
      bare = std::min(bare, BareWalk(*cn));
      set = std::min(set, RecordSetWalk());
      statement = std::min(statement, StatementWalk(*cn));
    }
    std::printf("rows walked:                  %d\n", kRows);
    std::printf("bare Recordset open + walk:   %8.2f ms (best of %d)\n", bare, kRuns);
    std::printf("cHISTORYset Init + walk:      %8.2f ms (best of %d)\n", set, kRuns);
    std::printf("statement step + get only:    %8.2f ms (best of %d)\n", statement, kRuns);
    std::printf("ratio record set / bare:      %8.2f (goal <= 1.5)\n", set / bare);
    std::printf("ratio record set / statement: %8.2f\n", set / statement);
    nimbrel::ResetTamblinState();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "RecordSetBench: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}

// Reads every row of a 100,000-row table through a Recordset and through a
// bare sqlite3_step loop over the same statement, in the same run, and prints
// the ratio. Goal: the recordset costs at most twice the bare read.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "DdlScript.h"
#include "Recordset.h"
#include "SqliteConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
// Fill turns this into 1,000 groups of 100 rows, grp_id 1000 to 1999. The group number is i / 100,
// so a larger count adds groups and leaves their size alone.
constexpr int kRows = 100000;
constexpr int kRounds = 5;
constexpr char kSelect[] = "SELECT * FROM assgn ORDER BY grp_id, seq_no";

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void Fill(nimbrel::Connection& cn) {
  nimbrel::RunDdl(cn,
                  "CREATE TABLE assgn (grp_id INTEGER NOT NULL, seq_no SMALLINT NOT NULL, freq_assgn DOUBLE PRECISION,"
                  " freq_sym VARCHAR(1) COLLATE NOCASE, bdwdth INTEGER, pwr REAL, remark VARCHAR(40) COLLATE NOCASE,"
                  " PRIMARY KEY (grp_id, seq_no));\n");
  // One transaction spans all the inserts; otherwise SQLite would commit each row on its own and
  // the filling would take far longer.
  cn.BeginTrans();
  auto st = cn.Prepare("INSERT INTO assgn VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (int i = 0; i < kRows; ++i) {
    // Row i = 250 gets grp_id 1002 and seq_no 51. No pair comes twice, as the primary key demands.
    nimbrel::Value v[] = {nimbrel::Value(1000 + i / 100), nimbrel::Value(static_cast<int16_t>(i % 100 + 1)),
                          nimbrel::Value(10700.0 + i * 0.025), nimbrel::Value("M"), nimbrel::Value(36000),
                          nimbrel::Value(static_cast<float>(-12.5 + i % 7)),
                          nimbrel::Value(std::string(i % 3 == 0 ? "assignment remark text" : ""))};
    st->Bind(v);
    st->Step();
  }
  cn.CommitTrans();
}

// The baseline: what any reader must do at least, reading each column once.
double BareRead(sqlite3* db) {
  // The clock starts before the statement is prepared, just as RecordsetRead starts it before
  // opening, so both times include the setup.
  auto t0 = Clock::now();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
  double sink = 0;
  size_t text = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    sink += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_double(st, 2);
    text += static_cast<size_t>(sqlite3_column_bytes(st, 3));
    sink += sqlite3_column_int(st, 4) + sqlite3_column_double(st, 5);
    // NULL is tested first because sqlite3_column_text then gives a null pointer, from which no
    // std::string may be built. The copy makes the baseline pay for a string too.
    if (sqlite3_column_type(st, 6) != SQLITE_NULL) text += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 6))).size();
  }
  sqlite3_finalize(st);
  auto t1 = Clock::now();
  // Using both totals after the loop keeps the compiler from dropping the reads.
  if (sink == 0 && text == 0) std::puts("");
  return Seconds(t0, t1);
}

// Reads the same seven columns in the same order as BareRead, so the ratio compares equal work.
double RecordsetRead(const std::shared_ptr<nimbrel::Connection>& cn) {
  auto t0 = Clock::now();
  auto rs = cn->OpenRecordset(kSelect, nimbrel::RecordsetType::Dynaset);
  double sink = 0;
  size_t text = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    sink += rs->Field(0).RawLong() + rs->Field(1).RawInteger() + rs->Field(2).RawDouble();
    text += rs->Field(3).RawString().size();
    sink += rs->Field(4).RawLong() + rs->Field(5).RawSingle();
    text += rs->Field(6).RawString().size();
  }
  auto t1 = Clock::now();
  if (sink == 0 && text == 0) std::puts("");
  return Seconds(t0, t1);
}

}  // namespace

int main() {
  // A writable array, since mkdtemp replaces the X characters in place.
  char dir[] = "/tmp/nimbrel-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string path = std::string(dir) + "/bench.db3";
  auto cn = nimbrel::SqliteConnection::Open(path, true, false);
  Fill(*cn);
  // Larger than any real time in seconds, so the first round replaces it.
  double bare = 1e9;
  double rs = 1e9;
  for (int i = 0; i < kRounds; ++i) {  // best of several rounds, alternating
    bare = std::min(bare, BareRead(cn->Handle()));
    rs = std::min(rs, RecordsetRead(cn));
  }
  std::printf("rows: %d\nbare sqlite3_step read: %.1f ms\nRecordset read:         %.1f ms\nratio: %.2f (goal <= 2.0)\n",
              kRows, bare * 1e3, rs * 1e3, rs / bare);
  // The connection is let go before its file is unlinked, and the file goes before the folder
  // because rmdir removes only an empty one.
  cn.reset();
  unlink(path.c_str());
  rmdir(dir);
  return 0;
}

#pragma once
// RunNeeds: what a validation run needs from its three databases, checked
// before the run touches anything: the rule tables in the rules database
// and message texts in its vr_val_msg, the reference lists in the
// reference database, the notice tables that this notice's run reads (by
// its kind and options) in the notice database, leave to
// write the notice database, and on a server a read-only session for the
// statements of the rules database that opens (or whose kept connection
// still answers) under a login that may run them: the reader role (cDb's
// StructureReader), or without one the run's own login, unless that is a
// superuser or the like (OdbcConnection::OpenReadOnlyPeer, whose refusal
// names the setting), and that a reader role may read the notice tables
// those statements name (any of the notice database's; asked of a
// PostgreSQL server's privilege functions) and may execute none of the
// functions whose effect outlives a statement's rollback
// (OutsideTransactionFunctions; asked of the server's catalog, the grants
// of PUBLIC and of every role the reader is a member of), and neither has
// REPLICATION nor may take on a role that has it, inheriting or not (a
// replication slot it makes outlives the rollback too, and keeps the
// server's write-ahead log from then on until it is dropped). A reader that
// could act past its read-only transaction, and a run that would fail half
// way on a missing table or a read-only file, or record findings without
// their texts, are refused before the earlier report, status and history are
// touched, with a message that names the database and what it lacks.
//
// Reads the catalogs, the server's privileges, one message row and the
// rules database's notice-structure statements only, and logs in as the
// reader once (as the run's own login when no reader is named). Never
// raises: an engine failure while checking is itself the answer.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class Connection;

class RunNeeds {
 public:
  // The notice connection's read-only peer as the run will use it; raises
  // Error when it cannot be had.
  using PeerSource = std::function<std::shared_ptr<Connection>()>;

  // What of the notice decides which notice tables its run reads: the
  // notice's type and provision, whether it is a plan notice, and whether
  // its straps are validated (strapopt=Y).
  struct Scope {
    std::string ntc_type;
    std::string prov;
    bool plan_notice = false;
    bool straps = false;
  };

  // "" when the run of a notice of `scope` has all it needs, else why not
  // (one sentence). The reader's login is proven by `reader_peer` when given
  // (the run's own peer, kept for its structure checks), else by a
  // connection opened and closed at once.
  static std::string Missing(Connection& notice, const std::string& notice_name, Connection& rules,
                             const std::string& rules_name, Connection& reference, const Scope& scope,
                             const PeerSource& reader_peer = {});

  // Checked before a database file is opened (opening would create a
  // missing file, and take an empty one for an empty database): "" when
  // `path` is a SQLite file, else one sentence that names `what` ("the
  // notice database") and the path: missing, a folder, unreadable, empty
  // (0 bytes) or not a SQLite database file.
  static std::string FileProblem(const std::string& path, const std::string& what);

  // The notice tables the run of a notice of `scope` reads (the validators'
  // and the run's own), without the report tables, which the run creates.
  static std::vector<std::string_view> NoticeTables(const Scope& scope);
  // The functions of a PostgreSQL server (of pg_catalog, every signature)
  // that PUBLIC may execute on a default server and whose effect the
  // rollback of a rules statement does not take back: a message into the
  // server's write-ahead log, a signal that cancels or ends another session
  // of the same role. A reader role that may execute one is refused.
  static std::vector<std::string_view> OutsideTransactionFunctions();
  // The notice tables a run of any notice may read: what is asked of a
  // database before it is known which notice will be validated.
  static std::vector<std::string_view> AnyRunsNoticeTables();
};

}  // namespace nimbrel

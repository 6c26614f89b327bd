#pragma once
// PeerSession: the settings of the session in which the statements of the
// rules database run on a server (the notice connection's read-only peer)
// as its login left them, and the check, after each read there, that the
// session still has them.
//
// The login makes the session read-only by default and has it read texts
// with standard_conforming_strings on; it gives it the run's statement
// limit and lock wait, the driver's date style and float digits, and the
// login's own role; the server's and the role's defaults give it the rest
// of what a statement's answer rests on (search_path, TimeZone,
// IntervalStyle, bytea_output, default_transaction_isolation,
// row_security). A statement runs in a transaction that is rolled back
// after it, which takes back whatever the statement set inside it; a
// setting made outside it (by a text that ended the transaction, which one
// statement the server parses cannot) would stay for every statement after
// it. So after each read the session's settings are read again, in the
// round trip that lets go of its advisory locks, and compared with those
// it had before its first statement: a session that differs is one a
// statement has left, and the caller lets it go.
//
// One per thread, as the run's NoticeContext; it keeps the settings of
// the last peer it was asked about, and reads those of a peer it has not
// seen before anything runs there. It holds no connection. Raises what the
// server raises (3146).

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel {

class Connection;

class PeerSession {
 public:
  static PeerSession& OfThread();

  // Before a read on `peer`: reads its session's settings when this is
  // not the peer whose settings are kept, and keeps them.
  void Know(Connection& peer);
  // After a read on `peer` (its transaction ended): lets go of the
  // session's advisory locks, those taken for the session or shared, and
  // reads its settings; "" when they are those Know kept, else what
  // differs ("standard_conforming_strings is off where the login set on").
  std::string Changed(Connection& peer);

 private:
  using Settings = std::vector<std::pair<std::string, std::string>>;  // name, value
  static Settings Read(Connection& peer);

  std::weak_ptr<Connection> peer_;
  const Connection* peer_address_ = nullptr;
  Settings kept_;
};

}  // namespace nimbrel

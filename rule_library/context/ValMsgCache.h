#pragma once
// ValMsgCache: the severities and texts of vr_val_msg that the findings
// recorder (cErrMsg) looked up during a run, so that the second finding of
// a key reads them from memory instead of asking the rules database again.
//
// A run never writes the rules database, so an answer holds for as long as
// the run lasts. It is kept for one rules connection: a question on another
// connection (or a new one where a closed one was) empties the cache first.
// cValInit::Init empties it at the start of every run, so that a message
// edited between two runs on the same connection is read afresh.
//
// Keys are the look-up's texts exactly as the recorder binds them (no case
// folding, no trimming): two spellings the database matches alike are two
// keys with the same answer. A key without a row is kept too.
//
// One instance per thread (OfThread), as the run's NoticeContext. Raises
// nothing.

#include <memory>
#include <string>
#include <unordered_map>

#include "ValMsgKey.h"

namespace nimbrel {

class Connection;

class ValMsgCache {
 public:
  // The answer of the database for one key.
  struct Message {
    bool found = false;       // false: no row, the other members are empty
    std::string sever_code;   // as the recorder stores it ("?" for a null)
    std::string msg_txt;      // as the recorder stores it (its marker for a null)
  };

  static ValMsgCache& OfThread();

  // The answer kept for key on cn, or nullptr when the database must be
  // asked. The pointer is good until the next Keep or Clear.
  const Message* Find(const Connection& cn, const ValMsgKey& key);
  // Keeps the database's answer for key on cn.
  void Keep(const Connection& cn, const ValMsgKey& key, Message message);
  // Forgets every answer.
  void Clear() noexcept;

 private:
  // True when what is kept is cn's; empties the cache when it is not.
  bool Holds(const Connection& cn);
  // The key's look-up values, in key_.
  void Compose(const ValMsgKey& key);

  std::weak_ptr<const Connection> cn_;
  const Connection* cn_address_ = nullptr;
  std::unordered_map<std::string, Message> messages_;
  std::string key_;  // reused between questions
};

}  // namespace nimbrel

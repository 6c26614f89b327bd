#include "NoticeContext.h"

#include <utility>

namespace nimbrel {

NoticeContext& CurNtc() {
  // One per thread: a client that validates on several threads gets
  // independent runs.
  thread_local NoticeContext context;
  return context;
}

void ResetNoticeContext() { CurNtc() = NoticeContext{}; }

void SetDbConnections(std::shared_ptr<Connection> notice_db, std::shared_ptr<Connection> rules_db,
                      std::shared_ptr<Connection> reference_db) {
  NoticeContext& ctx = CurNtc();
  ctx.NtcDbCn = std::move(notice_db);
  // A new run opens its own read-only peer; the last one's goes now.
  ctx.NtcDbReadCn.reset();
  ctx.NtcDbReadOf.reset();
  ctx.ValDbCn = std::move(rules_db);
  ctx.RefDbCn = std::move(reference_db);
}

}  // namespace nimbrel

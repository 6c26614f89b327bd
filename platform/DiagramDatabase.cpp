#include "DiagramDatabase.h"

#include <utility>

#include "SqliteDiagramDatabase.h"

namespace nimbrel {
namespace {

std::shared_ptr<DiagramDatabase>& Slot() {
  // Per thread: the library keeps an open database and the items of the last
  // search, which two runs on two threads must not share.
  thread_local std::shared_ptr<DiagramDatabase> library;
  return library;
}

}  // namespace

std::shared_ptr<DiagramDatabase> DiagramDatabase::Current() {
  auto& library = Slot();
  if (!library) library = std::make_shared<SqliteDiagramDatabase>();
  return library;
}

std::shared_ptr<DiagramDatabase> DiagramDatabase::SetCurrent(std::shared_ptr<DiagramDatabase> library) {
  return std::exchange(Slot(), std::move(library));
}

}  // namespace nimbrel

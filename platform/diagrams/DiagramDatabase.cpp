#include "DiagramDatabase.h"

#include <algorithm>
#include <cctype>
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

bool DiagramDatabase::HasOwnExtension(std::string_view file_name) {
  auto ends_with = [&](std::string_view ext) {
    return file_name.size() > ext.size() &&
           std::equal(ext.begin(), ext.end(), file_name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return ends_with(".sqlite") || ends_with(".db");
}

}  // namespace nimbrel

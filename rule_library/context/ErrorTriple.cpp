/*
 * Converts a caught exception into a number, source and description, and formats such a triple as
 * one line. Filling a triple also replaces the Unconverted note in CurNtc(), so the note belongs
 * to the latest failure handled here.
 */
#include "ErrorTriple.h"

#include <fmt/format.h>

#include "Error.h"
#include "NoticeContext.h"
#include "StoredValueError.h"

namespace nimbrel {

void NoteUnconvertedRead(const std::exception& e, int32_t number, const std::string& description) {
  // Cleared before the type test, so a note left by an earlier failure can't be paired with this
  // error.
  std::optional<NoticeContext::UnconvertedValue>& unconverted = CurNtc().Unconverted;
  unconverted.reset();
  if (const auto* stored = dynamic_cast<const StoredValueError*>(&e)) {
    unconverted = NoticeContext::UnconvertedValue{.table = stored->Table(),
                                                  .field = stored->Field(),
                                                  .value = stored->Stored(),
                                                  .grp_id = stored->GrpId(),
                                                  .row = stored->Row(),
                                                  .number = number,
                                                  .description = description};
  }
}

void FillErrorTriple(const std::exception& e, std::string_view source_prefix, int32_t& number,
                     std::string& source, std::string& description) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    number = error->Number();
    source = std::string(source_prefix) + error->Source();
    description = error->DescriptionWithEngineText();
    // Comes after the assignments because the note copies number and description as they now
    // stand.
    NoteUnconvertedRead(e, number, description);
    return;
  }
  CurNtc().Unconverted.reset();
  number = err::kInvalidCall;
  // Such an exception carries no source, so the prefix stands alone.
  source = std::string(source_prefix);
  description = e.what();
}

std::string ErrorTripleText(int32_t number, std::string_view source, std::string_view description) {
  const size_t end = source.find_last_not_of(' ');
  source = end == std::string_view::npos ? std::string_view() : source.substr(0, end + 1);
  if (source.empty()) return fmt::format("Error no:{}; {}", number, description);
  // back() needs the non-empty source ensured above. With number 5 and description "bad", "Load;
  // " gives "Error no:5; Load; bad" and "Load" gives "Error no:5; Load: bad".
  const bool separated = source.back() == ';' || source.back() == ':';
  return fmt::format("Error no:{}; {}{}{}", number, source, separated ? " " : ": ", description);
}

}  // namespace nimbrel

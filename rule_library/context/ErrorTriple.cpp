#include "ErrorTriple.h"

#include <fmt/format.h>

#include "Error.h"
#include "NoticeContext.h"
#include "StoredValueError.h"

namespace nimbrel {

void FillErrorTriple(const std::exception& e, std::string_view source_prefix, int32_t& number,
                     std::string& source, std::string& description) {
  std::optional<NoticeContext::UnconvertedValue>& unconverted = CurNtc().Unconverted;
  unconverted.reset();
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    number = error->Number();
    source = std::string(source_prefix) + error->Source();
    description = error->DescriptionWithEngineText();
    if (const auto* stored = dynamic_cast<const StoredValueError*>(error)) {
      unconverted = NoticeContext::UnconvertedValue{.table = stored->Table(),
                                                    .field = stored->Field(),
                                                    .value = stored->Stored(),
                                                    .number = number,
                                                    .description = description};
    }
    return;
  }
  number = err::kInvalidCall;
  source = std::string(source_prefix);
  description = e.what();
}

std::string ErrorTripleText(int32_t number, std::string_view source, std::string_view description) {
  const size_t end = source.find_last_not_of(' ');
  source = end == std::string_view::npos ? std::string_view() : source.substr(0, end + 1);
  if (source.empty()) return fmt::format("Error no:{}; {}", number, description);
  const bool separated = source.back() == ';' || source.back() == ':';
  return fmt::format("Error no:{}; {}{}{}", number, source, separated ? " " : ": ", description);
}

}  // namespace nimbrel

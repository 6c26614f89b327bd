#include "ErrorTriple.h"

#include "Error.h"

namespace nimbrel {

void FillErrorTriple(const std::exception& e, std::string_view source_prefix, int32_t& number,
                     std::string& source, std::string& description) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    number = error->Number();
    source = std::string(source_prefix) + error->Source();
    description = error->DescriptionWithEngineText();
    return;
  }
  number = err::kInvalidCall;
  source = std::string(source_prefix);
  description = e.what();
}

}  // namespace nimbrel

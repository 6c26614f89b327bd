#pragma once
// NoticeBeamRead: a read a run makes once per beam of its notice (the
// beam's groups, frequencies, stations, counts), answered for the beams
// that follow the first from one statement, so that a run on a server pays
// one round trip per question and a few dozen beams instead of one per
// beam.
//
// A read is taken by its values, not by what its text means: of its bound
// values, exactly one is the text of a beam's name and exactly one the
// text of its emission/reception code, byte for byte, as the notice's
// beams (s_beam) hold them. The beams' statement runs the read's own text
// once per beam (UNION ALL of copies), each copy bound with the read's
// values but for those two, which take that beam's name and code in their
// places; each copy is thus exactly the statement a later read of that
// beam with otherwise the same values runs, typed as the server types its
// values, and is kept for that read alone. Each copy's rows are numbered
// in the order the text gives them:
//
//   column 0  the copy (0 for the first beam of the list, 1, ...)
//   column 1  the row's place in its copy, 1, 2, ...
//   column 2+ the text's own columns
//
// ordered by copy and place. Columns are described by the read's own
// statement: through UNION ALL the server no longer names the tables the
// columns come from.
//
// Only a plain text is taken: it begins with SELECT, holds no quote,
// semicolon or locking clause (so that every "?" is a placeholder and the
// text is one statement that writes nothing) and names no report table
// ("vr_"), which a run writes while it reads. PostgreSQL only.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Value.h"

namespace nimbrel {

class NoticeBeamRead {
 public:
  // A beam as s_beam holds it: its name and emission/reception code.
  struct Beam {
    std::string name;
    std::string emi_rcp;
  };

  // The places of a beam's name and code among a read's values.
  struct Places {
    size_t beam = 0;  // index into the beams
    size_t name = 0;  // index into the values
    size_t emi_rcp = 0;
  };

  // A notice's beams, found by their name.
  class Beams {
   public:
    explicit Beams(std::vector<Beam> list);
    const std::vector<Beam>& List() const noexcept { return list_; }
    // The beam of that name and code, byte for byte.
    std::optional<size_t> Index(const std::string& name, const std::string& emi_rcp) const;
    // The places of the beam's name and code among values, for the beam
    // they are; nothing when the values hold no beam's name and code once
    // each.
    std::optional<Places> Find(std::span<const Value> values) const;

   private:
    std::vector<Beam> list_;
    std::unordered_multimap<std::string, size_t> by_name_;
  };

  // Whether sql is a text this read may stand for.
  static bool Takes(std::string_view sql);
  // The beams' statement for `copies` copies of sql.
  static std::string Sql(std::string_view sql, size_t copies);
  // Its values: values, with the places' values those of each beam in turn.
  static std::vector<Value> Params(std::span<const Value> values, const Places& places,
                                   std::span<const Beam> beams);
  // Where the text's own columns begin in the beams' statement's rows.
  static constexpr int kFirstColumn = 2;
  // The beams one statement reads at most.
  static constexpr size_t kMostBeams = 32;
};

}  // namespace nimbrel

#pragma once
// The rule library's routines report failures through a status letter and an
// error triple (number, source, description) that the caller raises later.
// FillErrorTriple turns a caught exception into that triple. An engine
// failure keeps its number (3146) and gets the engine's own first text after
// the classic one, so that the report row tells what went wrong.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace nimbrel {

// number := the error's number (5 for an exception that is not a
// nimbrel::Error); source := source_prefix + the error's source;
// description := the error's description. A StoredValueError is noted in
// NoticeContext::Unconverted, for the run-time finding that records it to
// name the value's place; any other error clears that note.
void FillErrorTriple(const std::exception& e, std::string_view source_prefix, int32_t& number,
                     std::string& source, std::string& description);

// The triple in one line, as the run that ends on it says it: "Error no:"
// + number + "; " + source + ": " + description. A source that ends in a
// separator of its own (a routine's prefix with no source after it, "...
// class;  ") is followed by one blank instead; an empty one is left out.
std::string ErrorTripleText(int32_t number, std::string_view source, std::string_view description);

// For a reader that reports its failure with a triple of its own (a
// loader whose class texts stand for whatever failed inside it): when `e`
// is a StoredValueError it is noted in NoticeContext::Unconverted as the
// error of that triple (number, description), so that the run-time finding
// recording it names the value's place; any other error clears the note.
void NoteUnconvertedRead(const std::exception& e, int32_t number, const std::string& description);

}  // namespace nimbrel

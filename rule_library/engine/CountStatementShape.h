#pragma once
// CountStatementShape: the program's own reading of a notice-structure
// statement (vr_ntc_str.sql_stmt), one for both engines, which decides
// whether the run may send it. A statement of the rules database is text
// someone else wrote; what it may do is told by what it holds, not by a
// list of what it may not: it is sent only when it has the shape of a
// count of the notice's rows, and refused otherwise, naming the word or
// sign that does not fit and where it stands (counted in characters of the
// statement as stored, from its first one, a character of several bytes
// counting once), alike on a file and on a server. The reason reads "it
// holds ..." or "it calls ...": the caller frames it (error 3027, "The
// notice-structure statement of table <t> is refused: <reason>").
//
// Three readings, each refusing on its own, in this order:
//
// 1. The bytes as stored, wherever they stand (code, a quoted text, a
//    quoted name or a comment): no ";" but the last byte that is not a
//    blank (cut off before the text is sent), no "?", "{", "}", "\" or "$",
//    no control byte but tab, line feed, carriage return and form feed, no
//    "@@" and no "/*/". The server's ODBC driver reads a text by rules of
//    its own before the server does: it splits a text at a ";" it takes
//    for code, fills in a "?", rewrites an escape in braces, ends a quoted
//    text elsewhere than the server at a "\" or "$", ends what it sends at
//    a NUL, turns "@@identity" into NULL and drops the byte after it, and
//    takes "/*/" for a comment opened and closed where the server keeps it
//    open. No reading of ours can tell where it takes a quoted text or a
//    comment for code, so none of these may stand anywhere.
//
// 2. The text as sent (its placeholders made "?") read as a server reads
//    it and as a file reads it (SqlReader): where the two end a comment or
//    quoted text at different places (a "--" comment a carriage return
//    alone ends on the server only, a comment that nests on the server
//    only, a text the server continues on the next line) each engine would
//    run a statement of its own; where one is left open, neither runs what
//    was read. A comment whose two ends only blanks part (a "--" comment
//    ended by CR LF) is the same comment to both, and passes.
//
// 3. The server's tokens of the text as sent, against this grammar (words
//    in any case of their ASCII letters; [x] optional, {x} repeated):
//
//      statement := [WITH cte {"," cte}] query
//      cte       := alias ["(" alias {"," alias} ")"] AS "(" query ")"
//      query     := core {UNION [ALL] core} [ORDER BY order {"," order}]
//                   [LIMIT integer]
//      core      := SELECT [DISTINCT] item {"," item} [FROM from]
//                   [WHERE expr] [GROUP BY expr {"," expr} [HAVING expr]]
//      item      := "*" | qualifier "." "*" | expr [[AS] alias]
//      order     := expr [ASC | DESC]
//      from      := source {("," | [INNER | LEFT [OUTER]] JOIN) source
//                   [ON expr]}          (ON after every JOIN, none after ",")
//      source    := table [[AS] alias] | "(" query ")" [AS] alias
//      expr      := conj {OR conj};  conj := neg {AND neg}
//      neg       := NOT neg | pred
//      pred      := sum [cmp sum | [NOT] BETWEEN sum AND sum
//                   | [NOT] IN "(" (query | expr {"," expr}) ")"
//                   | [NOT] LIKE sum | IS [NOT] NULL]
//      cmp       := "=" | "<>" | "!=" | "<" | ">" | "<=" | ">="
//      sum       := term {("+" | "-" | "||") term}
//      term      := factor {("*" | "/") factor}
//      factor    := ("+" | "-") factor | number | text | NULL | value
//                   | column | call | "(" expr ")" | "(" query ")"
//                   | EXISTS "(" query ")"
//                   | CASE [expr] WHEN expr THEN expr {WHEN expr THEN expr}
//                     [ELSE expr] END
//
//    - table: a table of the notice schema (NoticeTableNames), as a plain
//      name or a double-quoted one spelled as the schema spells it (lower
//      case, so that both engines find the same table), or the name of a
//      cte before it (never its own inside it: no query calls itself, as a
//      file lets one do without RECURSIVE). No schema or catalog before it,
//      no U& name, no other name: a view, a catalog table or a function in
//      its place is refused.
//    - column: a column of a table of the notice schema (NoticeSchemaColumns)
//      or a name the statement gives the columns of a cte or of a query in
//      FROM, plain or double-quoted in lower case; qualifier.column with a
//      qualifier the statement names in a FROM (a table, its alias, a cte,
//      a query's alias) whose table has that column (a cte's or query's:
//      any column above). A dotted name that is no such column is refused:
//      the server may read it as a call of a function.
//    - alias (the names a statement gives): a plain ASCII name that is no
//      keyword of either engine, or a double-quoted lower-case one; a cte
//      may not take the name of a notice table or one taken before.
//    - call: one of count, sum, min, max, avg, coalesce, nullif, abs,
//      length, lower, upper, trim and substr, written plain, with the
//      arguments each takes on both engines alike: count(*) or one
//      argument (DISTINCT allowed), sum, min, max and avg one (DISTINCT
//      allowed; min and max of two or more are a scalar on a file and an
//      error on a server), coalesce two or more, nullif two, abs, length,
//      lower and upper one, trim one or two, substr a text, a start of 1
//      or more and optionally a length, both as plain whole numbers (the
//      engines read a start before 1 or a negative length otherwise). Any
//      other name before "(", however quoted or qualified, is refused.
//    - number: decimal digits, an optional point and decimals, an
//      optional exponent (no 0x, no "_"); text: '...' alone, its quote
//      doubled inside (no E, U&, B, X or N before it, not continued on the
//      next line); value: a placeholder &1 to &4 (BindNtcStrPlaceholders);
//      integer: digits alone.
//    - "||" and the signs of arithmetic are not mixed in one sum or term
//      without parentheses (the engines bind them in another order); one
//      comparison per pred (the engines chain them otherwise).
//    Anything else is refused by name where it stands: another keyword
//    (FOR UPDATE, INTO, LATERAL, TABLESAMPLE, OVER, COLLATE, ...), another
//    sign ("::", "[", "`", "%", "&" but a placeholder's, ...), a value
//    named :name, @name, $n.
//
// What the grammar cannot tell is types: a statement that compares a text
// column with a number, or gives length a number, passes here and meets
// the server's own error when it runs, where a file answers.
//
// Never raises but for a failed allocation.

#include <string>
#include <string_view>

namespace nimbrel {

class CountStatementShape {
 public:
  // The statement as it is sent: the stored text without the ";" that ends
  // it, told by its bytes alone (the last that is not a blank), and without
  // the blanks after it, so that every reader of the text (a file, the
  // server, the server's ODBC driver) meets the same bytes, none of which
  // ends a statement.
  static std::string_view Body(std::string_view stored);

  // Why the run may not send `stored` (a statement of the rules database
  // as the run takes it, trimmed); "" when it may. `bound` is its Body with
  // the placeholders made "?" (BindNtcStrPlaceholders), every "?" of it
  // one of them, as a stored "?" is refused before it is read.
  static std::string Problem(std::string_view stored, std::string_view bound);
};

}  // namespace nimbrel

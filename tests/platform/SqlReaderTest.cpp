// Every reader of a statement's text reads it as the engine that runs it:
// a quoted text, quoted name or comment taken for code (or the other way
// round) lets a rewrite reach inside a literal, a check pass a statement
// it should refuse, or a read go unguarded.
#include "SqlReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {
namespace {

using Engine = SqlReader::Engine;

// The tokens, each as its text behind a letter for its kind (w word, n
// quoted name, l literal, d number, p placeholder, o operator; signs stand
// as themselves), between bars; "unreadable" for a text that cannot be read.
std::string Shown(std::string_view sql, Engine engine) {
  const SqlReader r(sql, engine);
  if (!r.Readable()) return "unreadable";
  std::string out;
  for (size_t i = 0; i < r.Size(); ++i) {
    out += '|';
    switch (r.At(i).kind) {
      case SqlReader::Kind::kWord: out += 'w'; break;
      case SqlReader::Kind::kName: out += 'n'; break;
      case SqlReader::Kind::kLiteral: out += 'l'; break;
      case SqlReader::Kind::kNumber: out += 'd'; break;
      case SqlReader::Kind::kPlaceholder: out += 'p'; break;
      case SqlReader::Kind::kOperator: out += 'o'; break;
      default: break;
    }
    out += r.Text(i);
  }
  return out + '|';
}

TEST(SqlReaderTest, ReadsQuotesCommentsAndPlaceholdersAsEachEngineDoes) {
  struct Case {
    const char* sql;
    const char* server;
    const char* file;
  };
  const Case cases[] = {
      // A dollar quote is a text to the server, two parameters to a file.
      {"select count(*) as n from strap where ntc_id = ? and $$ order by $$ <> ''",
       "|wselect|wcount|(|o*|)|was|wn|wfrom|wstrap|wwhere|wntc_id|o=|p?|wand|l$$ order by $$|o<>|l''|",
       "|wselect|wcount|(|o*|)|was|wn|wfrom|wstrap|wwhere|wntc_id|o=|p?|wand|p$$|worder|wby|p$$|o<>|l''|"},
      {"x = $tag$ a $ b $$ $tag$ and $a1$x$a1$", "|wx|o=|l$tag$ a $ b $$ $tag$|wand|l$a1$x$a1$|",
       "|wx|o=|p$tag$|wa|$|wb|p$$|p$tag$|wand|p$a1$x$a1$|"},
      // A comment inside a comment: the server's nest.
      {"SELECT a FROM t /* x /* y */ ORDER BY sat_name */ ORDER BY ntc_id",
       "|wSELECT|wa|wFROM|wt|wORDER|wBY|wntc_id|",
       "|wSELECT|wa|wFROM|wt|wORDER|wBY|wsat_name|o*/|wORDER|wBY|wntc_id|"},
      // A carriage return ends a line comment on the server only.
      {"SELECT a -- note\rFROM t", "|wSELECT|wa|wFROM|wt|", "|wSELECT|wa|"},
      {"SELECT a -- note\nFROM t", "|wSELECT|wa|wFROM|wt|", "|wSELECT|wa|wFROM|wt|"},
      // Quoting forms.
      {"E'it\\'s' || 'it''s'", "|lE'it\\'s'|o|||l'it''s'|", "unreadable"},
      {"\"a\"\"b\" `c` [d e]", "|n\"a\"\"b\"|o`|wc|o`|[|wd|we|]|", "|n\"a\"\"b\"|n`c`|n[d e]|"},
      {"U&'d\\0061t' X'1F'", "|wU|o&|l'd\\0061t'|wX|l'1F'|", "|wU|o&|l'd\\0061t'|wX|l'1F'|"},
      // Placeholders each engine binds.
      {"a = ? and b = $1 and c = :c and d = @d and e = ?2",
       "|wa|o=|p?|wand|wb|o=|p$1|wand|wc|o=|:|wc|wand|wd|o=|o@|wd|wand|we|o=|p?|d2|",
       "|wa|o=|p?|wand|wb|o=|p$1|wand|wc|o=|p:c|wand|wd|o=|p@d|wand|we|o=|p?2|"},
      // Operators as the server cuts them; numbers; names of other letters.
      {"x=-1.5e-3 and y<>z and é.ü>=.5", "|wx|o=|o-|d1.5e-3|wand|wy|o<>|wz|wand|wé|.|wü|o>=|d.5|",
       "|wx|o=-|d1.5e-3|wand|wy|o<>|wz|wand|wé|.|wü|o>=|d.5|"},
      // What cannot be read: a quote or "$" right behind a number, where the
      // server may begin a text; a text, name or comment left open.
      {"select 1e'x'", "unreadable", "|wselect|d1e|l'x'|"},
      {"select 1$$x$$", "unreadable", "|wselect|d1|p$$x$$|"},
      {"select 'open", "unreadable", "unreadable"},
      {"select \"open", "unreadable", "unreadable"},
      {"select 1 /* open", "unreadable", "unreadable"},
      {"select $q$ open", "unreadable", "|wselect|p$q$|wopen|"},
      {"select [open", "|wselect|[|wopen|", "unreadable"},
      // A quoted text the server continues past a line break (blanks and
      // line comments around it), keeping its kind: after E'x', '\'' is
      // still a text with a backslash escape. Not past a block comment.
      {"select E'x'\n'\\'' as n from strap; delete from strap; -- '",
       "|wselect|lE'x'\n'\\''|was|wn|wfrom|wstrap|;|wdelete|wfrom|wstrap|;|",
       "|wselect|wE|l'x'|l'\\'' as n from strap; delete from strap; -- '|"},
      {"'a' -- c\n\f'b'\r\n-- d\n'c' 'd' /* e */\n'f'", "|l'a' -- c\n\f'b'\r\n-- d\n'c'|l'd'|l'f'|",
       "|l'a'|l'b'|l'c'|l'd'|l'f'|"},
      // SQLite's variables: a name after : @ # or $, "::" inside, and a
      // "(...)" suffix up to a ")" before any blank, quotes and comment
      // signs included; left open where a blank comes first.
      {"x = $a(') is null; PRAGMA query_only=0; --'", "|wx|o=|$|wa|(|l') is null; PRAGMA query_only=0; --'|",
       "|wx|o=|p$a(')|wis|wnull|;|wPRAGMA|wquery_only|o=|d0|;|"},
      {":a(--) @b(/*) #c(\"x) $d::e $::f :g::h::i(']')", "|:|wa|(|",
       "|p:a(--)|p@b(/*)|p#c(\"x)|p$d::e|p$::f|p:g::h::i(']')|"},
      {"select $a(x y)", "|wselect|$|wa|(|wx|wy|)|", "unreadable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.sql, Engine::kServer), c.server) << c.sql;
    EXPECT_EQ(Shown(c.sql, Engine::kFile), c.file) << c.sql;
  }
}

TEST(SqlReaderTest, TellsTheDepthOfParenthesesAndWhereCommentsBegin) {
  const SqlReader r("a (b (c) -- x\n d) e /* y */", Engine::kServer);
  std::string depths;
  for (const SqlReader::Token& t : r.Tokens()) depths += std::to_string(t.depth);
  EXPECT_EQ(depths, "001121100");
  EXPECT_EQ(r.Comments(), (std::vector<size_t>{9, 20}));
}

TEST(SqlReaderTest, NamesWordsInLowerCaseAndQuotedNamesAsSpelt) {
  const SqlReader r("Sat_Name \"Sat \"\"Name\"\"\" `x``y` [a]b]", Engine::kFile);
  ASSERT_EQ(r.Size(), 6u);  // "b" and "]" after the bracketed name
  EXPECT_EQ(r.Name(0), "sat_name");
  EXPECT_EQ(r.Name(1), "Sat \"Name\"");
  EXPECT_EQ(r.Name(2), "x`y");
  EXPECT_EQ(r.Name(3), "a");
  EXPECT_TRUE(r.IsWord(0, "sat_name"));
  EXPECT_FALSE(r.IsWord(1, "sat_name"));
}

TEST(SqlReaderTest, TellsWhyAndWhereAReadingStopped) {
  using Stop = SqlReader::Stop;
  const struct {
    const char* sql;
    Engine engine;
    Stop stop;
    size_t at;
  } cases[] = {
      {"select 1", Engine::kServer, Stop::kNone, 8},
      {"select 'a", Engine::kFile, Stop::kOpenLiteral, 7},
      {"select \"a", Engine::kServer, Stop::kOpenName, 7},
      {"select 1 /* /* */", Engine::kServer, Stop::kOpenComment, 9},
      {"select 1 /* /* */", Engine::kFile, Stop::kNone, 17},
      {"select $a(b c)", Engine::kFile, Stop::kOpenVariable, 7},
      {"select 1e'x'", Engine::kServer, Stop::kTwoWays, 9},
  };
  for (const auto& c : cases) {
    const SqlReader r(c.sql, c.engine);
    EXPECT_EQ(r.Stopped(), c.stop) << c.sql;
    EXPECT_EQ(r.StoppedAt(), c.at) << c.sql;
    EXPECT_EQ(r.Readable(), c.stop == Stop::kNone) << c.sql;
  }
}

TEST(SqlReaderTest, SplitsAScriptIntoItsStatements) {
  const SqlReader r("create table t (a text); ;\n-- x;\ninsert into t values ('a;b') ; select 1", Engine::kFile);
  std::vector<std::string> statements;
  for (const SqlReader::Statement& s : r.Statements()) {
    const size_t begin = r.At(s.first).begin;
    statements.emplace_back(r.Sql().substr(begin, r.At(s.end - 1).end - begin));
  }
  EXPECT_EQ(statements, (std::vector<std::string>{"create table t (a text);", "insert into t values ('a;b') ;",
                                                  "select 1"}));
  EXPECT_EQ(r.CommentEnds(), (std::vector<size_t>{33}));
}

TEST(SqlReaderTest, PlainTextUndoesDoubledQuotesOfAPlainLiteralOnly) {
  const SqlReader r("'it''s' E'a' 'b'\n'c' \"n\" '\\'", Engine::kServer);
  ASSERT_EQ(r.Size(), 5u);
  EXPECT_EQ(r.PlainText(0), "it's");
  EXPECT_EQ(r.PlainText(1), std::nullopt);  // E''
  EXPECT_EQ(r.PlainText(2), std::nullopt);  // continued
  EXPECT_EQ(r.PlainText(3), std::nullopt);  // a name
  EXPECT_EQ(r.PlainText(4), "\\");
}

TEST(SqlReaderTest, FirstWordComesAfterBlanksAndComments) {
  EXPECT_EQ(SqlReader::FirstWord("  /* a /* b */ c */ -- d\r\n Select 1", Engine::kServer), "Select");
  EXPECT_EQ(SqlReader::FirstWord("-- d\rSelect 1", Engine::kServer), "Select");
  EXPECT_EQ(SqlReader::FirstWord("-- d\rSelect 1", Engine::kFile), "");
  EXPECT_EQ(SqlReader::FirstWord("(SELECT 1)", Engine::kServer), "");
  EXPECT_EQ(SqlReader::FirstWord("E'x'", Engine::kServer), "");
  EXPECT_EQ(SqlReader::FirstWord("/* open", Engine::kServer), "");
}

}  // namespace
}  // namespace nimbrel

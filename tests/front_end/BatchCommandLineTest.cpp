/*
 * Checks how program arguments become a kind of start and, for a batch start, either a filled
 * BatchRequest or the exact text of a refusal. Each test hands a list of arguments to
 * BatchCommandLine::Parse and reads the result through Kind(), or through Valid() followed by
 * Request() or Error(). The arguments carry key=value items, parted by commas and by the ends of
 * arguments. The tests share no changing state, so they can run in any order.
 */
#include "BatchCommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace nimbrel {
namespace {

using Start = BatchCommandLine::Start;

// An item with nothing after its "=" counts as given, as dsn does here, and the blank inside
// dbname belongs to the value. The line leaves out halvexdbname, which is optional.
const std::string kLine =
    "ntc_id=126500001,dbtype=Access,dsn=,dbname=/data/a b.db3,kadrixfix=1,strapopt=N,partmrg=0,skipapi=1,"
    "qxuser=Y,frqovlopt=N";

// Only the exact text INGRES is a launcher start. A leading blank or lower case makes the argument
// an ordinary batch line, even one that holds no valid item.
TEST(BatchCommandLineTest, TellsTheKindOfStart) {
  EXPECT_EQ(BatchCommandLine::Parse({}).Kind(), Start::Interactive);
  EXPECT_EQ(BatchCommandLine::Parse({"INGRES"}).Kind(), Start::Launcher);
  EXPECT_EQ(BatchCommandLine::Parse({" INGRES"}).Kind(), Start::Batch);
  EXPECT_EQ(BatchCommandLine::Parse({"ingres"}).Kind(), Start::Batch);
}

TEST(BatchCommandLineTest, ReadsEveryKeyOfACompleteLine) {
  const BatchCommandLine line = BatchCommandLine::Parse({kLine});
  // An assertion, because the fields of the request mean something only for a valid line; a
  // failure prints the reason and ends the test here.
  ASSERT_TRUE(line.Valid()) << line.Error();
  const BatchRequest& r = line.Request();
  EXPECT_EQ(r.ntc_id, "126500001");
  EXPECT_EQ(r.dbtype, "Access");
  EXPECT_EQ(r.dsn, "");
  EXPECT_EQ(r.dbname, "/data/a b.db3");
  // A key left out of the line reads as an empty text, just as dsn does, which was given empty.
  EXPECT_EQ(r.halvexdbname, "");
  EXPECT_EQ(r.kadrixfix, 1);
  EXPECT_EQ(r.strapopt, "N");
  EXPECT_EQ(r.partmrg, 0);
  EXPECT_EQ(r.skipapi, 1);
  EXPECT_EQ(r.qxuser, "Y");
  EXPECT_EQ(r.frqovlopt, "N");
}

TEST(BatchCommandLineTest, MatchesKeysWholeInAnyOrder) {
  // halvexdbname first: a search for the text "dbname=" would find it there.
  const BatchCommandLine line = BatchCommandLine::Parse(
      {"halvexdbname=/d/diagrams.db3,frqovlopt=Y,ntc_id=5,dbtype=Access,dsn=,dbname=/d/notices.db3,kadrixfix=0,"
       "strapopt=N,partmrg=0,skipapi=0"});
  ASSERT_TRUE(line.Valid()) << line.Error();
  EXPECT_EQ(line.Request().dbname, "/d/notices.db3");
  EXPECT_EQ(line.Request().halvexdbname, "/d/diagrams.db3");
  EXPECT_EQ(line.Request().frqovlopt, "Y");
}

// A blank does not part items within an argument, so "/my files/n.db3" stays whole. One argument
// may hold several items while its neighbours hold one each.
TEST(BatchCommandLineTest, TakesItemsFromSeparateArguments) {
  const BatchCommandLine line =
      BatchCommandLine::Parse({"ntc_id=5", "dbtype=Access", "dsn=", "dbname=/my files/n.db3", "kadrixfix=0",
                               "strapopt=N,partmrg=0", "skipapi=0", "frqovlopt=N"});
  ASSERT_TRUE(line.Valid()) << line.Error();
  EXPECT_EQ(line.Request().dbname, "/my files/n.db3");
}

// Commas between the quotes belong to the value and the quotes themselves are dropped. Reading
// kadrixfix afterwards shows that commas part items again once the quote has closed.
TEST(BatchCommandLineTest, AQuotedValueMayHoldCommas) {
  const BatchCommandLine line = BatchCommandLine::Parse(
      {"ntc_id=5,dbtype=Access,dsn=,dbname=\"/data/a,b/n.db3\",kadrixfix=0,strapopt=N,partmrg=0,skipapi=0",
       "halvexdbname=\"/d/x,y.db3\"", "frqovlopt=\"Y\""});
  ASSERT_TRUE(line.Valid()) << line.Error();
  EXPECT_EQ(line.Request().dbname, "/data/a,b/n.db3");
  EXPECT_EQ(line.Request().halvexdbname, "/d/x,y.db3");
  EXPECT_EQ(line.Request().frqovlopt, "Y");
  EXPECT_EQ(line.Request().kadrixfix, 0);
}

// Blanks and tabs are dropped around the key, the "=", the value and a quoted text, but not inside
// the quotes.
TEST(BatchCommandLineTest, IgnoresBlanksAroundKeysAndValues) {
  const BatchCommandLine line = BatchCommandLine::Parse(
      {"ntc_id = 5, dbtype=Access ,dsn=, dbname= \"/my files/n.db3\" ,kadrixfix=0,\tstrapopt=N,partmrg= 1",
       " skipapi=0 ", "frqovlopt=Y "});
  ASSERT_TRUE(line.Valid()) << line.Error();
  EXPECT_EQ(line.Request().ntc_id, "5");
  EXPECT_EQ(line.Request().dbtype, "Access");
  EXPECT_EQ(line.Request().dbname, "/my files/n.db3") << "blanks inside the quotes stay";
  EXPECT_EQ(line.Request().partmrg, 1);
  EXPECT_EQ(line.Request().frqovlopt, "Y");
}

TEST(BatchCommandLineTest, RefusesBadLinesWithTheReason) {
  // Everything a valid line needs after ntc_id and dbtype, so that a row can put its fault in
  // front. Rows that must lack dbname cut this text at ",kadrixfix", which drops both dsn and
  // dbname from its front.
  const std::string rest = ",dsn=,dbname=/n.db3,kadrixfix=0,strapopt=N,partmrg=0,skipapi=0,frqovlopt=N";
  struct Case {
    std::string line;
    // The whole text is compared, so the order of the keys in a message counts. Missing keys are
    // listed in the order of the key list, without the optional halvexdbname and qxuser.
    std::string error;
  };
  // The hint about separators needs the missing key to stand as a word of its own inside a value:
  // "/d.db3;dbname=/n.db3" brings it, "/mydbname=x" does not. A faulty quote is reported ahead of
  // the second dbname that `rest` adds to those rows.
  const Case cases[] = {
      {"ntc_id=5,dbtype=Access,dbnam=/x" + rest,
       "unknown key 'dbnam' (the keys: ntc_id, dbtype, dsn, dbname, halvexdbname, kadrixfix, strapopt, partmrg, "
       "skipapi, qxuser, frqovlopt)"},
      {"ntc_id=5,dbtype=Access,DBTYPE=Access" + rest,
       "unknown key 'DBTYPE' (the keys: ntc_id, dbtype, dsn, dbname, halvexdbname, kadrixfix, strapopt, partmrg, "
       "skipapi, qxuser, frqovlopt)"},
      {"ntc_id=5,dbtype=Access,ntc_id=6" + rest, "key 'ntc_id' given twice"},
      {"ntc_id=5" + rest, "missing key: dbtype"},
      {"ntc_id=5,dbtype=Access", "missing keys: dsn, dbname, kadrixfix, strapopt, partmrg, skipapi, frqovlopt"},
      // Items parted otherwise than by commas: the keys are there, inside
      // another's value, and the line says what parts items.
      {"ntc_id=5;dbtype=Access;dsn=;dbname=/n.db3;kadrixfix=0;strapopt=N;partmrg=0;skipapi=0;frqovlopt=N",
       "missing keys: dbtype, dsn, dbname, kadrixfix, strapopt, partmrg, skipapi, frqovlopt (found inside the value "
       "of ntc_id: items are parted by commas, not by ';' or blanks)"},
      {"ntc_id=5 dbtype=Access,dsn=,dbname=/n.db3 kadrixfix = 0,strapopt=N,partmrg=0,skipapi=0,frqovlopt=N",
       "missing keys: dbtype, kadrixfix (found inside the value of ntc_id, dbname: items are parted by commas, not "
       "by ';' or blanks)"},
      {"ntc_id=5,dbtype=Access,dsn=,halvexdbname=/d.db3;dbname=/n.db3" + rest.substr(rest.find(",kadrixfix")),
       "missing key: dbname (found inside the value of halvexdbname: items are parted by commas, not by ';' or "
       "blanks)"},
      {"ntc_id=5,dbtype=Access,dsn=,halvexdbname=/mydbname=x" + rest.substr(rest.find(",kadrixfix")),
       "missing key: dbname"},
      {"ntc_id=5,dbtype=Access,oops" + rest, "item without '=': 'oops'"},
      {"ntc_id=5,dbtype=Oracle" + rest, "dbtype must be Access or Ingres: 'Oracle'"},
      {"ntc_id=5,dbtype=access" + rest, "dbtype must be Access or Ingres: 'access'"},
      {"ntc_id=5,dbtype=Access,dsn=,dbname=/n.db3,kadrixfix=0,strapopt=ZZ,partmrg=0,skipapi=0,frqovlopt=N",
       "strapopt must be Y or N: 'ZZ'"},
      {"ntc_id=5,dbtype=Access,dsn=,dbname=/n.db3,kadrixfix=0,strapopt=Y,partmrg=0,skipapi=0,frqovlopt=",
       "frqovlopt must be Y or N: ''"},
      {"ntc_id=5,dbtype=Access,dbname=\"/a,b.db3" + rest, "the value of 'dbname' has no closing '\"'"},
      {"ntc_id=5,dbtype=Access,dbname=\"/a,b\".db3" + rest, "text after the closing '\"' of 'dbname'"},
      // What the line quotes back goes to a terminal: its control
      // characters are shown, not sent.
      {"ntc_id=5,dbtype=Access,\x1b]0;owned\x07" + rest, "item without '=': '\\x1B]0;owned\\x07'"},
      {"ntc_id=5,dbtype=Acc\x1b[2Jess" + rest, "dbtype must be Access or Ingres: 'Acc\\x1B[2Jess'"},
  };
  for (const Case& c : cases) {
    const BatchCommandLine line = BatchCommandLine::Parse({c.line});
    EXPECT_FALSE(line.Valid()) << c.line;
    EXPECT_EQ(line.Error(), c.error) << c.line;
  }
}

// A switch is any whole number of 16 bits, 0 off and any other on, as a
// launcher passes it (Basic's True is -1, a grey check box 2); only what is
// no such number is refused.
TEST(BatchCommandLineTest, TakesAnySixteenBitWholeNumberAsASwitch) {
  // The other two switches stay at "0", so a refusal can only come from the one under test.
  const auto with = [](const std::string& key, const std::string& value) {
    std::map<std::string, std::string> switches = {{"kadrixfix", "0"}, {"partmrg", "0"}, {"skipapi", "0"}};
    switches[key] = value;
    return BatchCommandLine::Parse({"ntc_id=5,dbtype=Access,dsn=,dbname=/n.db3,strapopt=N,frqovlopt=N",
                                    "kadrixfix=" + switches["kadrixfix"], "partmrg=" + switches["partmrg"],
                                    "skipapi=" + switches["skipapi"]});
  };
  // Any key other than the first two reads skipapi, so another switch would need its own branch
  // here as well as an entry in `with`.
  const auto value_of = [](const BatchRequest& r, const std::string& key) {
    return key == "kadrixfix" ? r.kadrixfix : key == "partmrg" ? r.partmrg : r.skipapi;
  };
  // Signs and leading zeros are accepted: "+3" gives 3, "01" gives 1 and "-0" gives 0. The last
  // two entries are the ends of the 16-bit range.
  const std::pair<const char*, int16_t> taken[] = {
      {"0", 0}, {"1", 1}, {"-1", -1}, {"2", 2}, {"01", 1}, {"+3", 3}, {"-0", 0}, {"32767", 32767}, {"-32768", -32768},
  };
  // "32768" and "-32769" lie one step outside the range, and "99999999999" does not fit 32 bits
  // either; they must be refused, not wrapped or cut to fit. Empty text and a lone sign are no
  // numbers.
  const char* refused[] = {"x", "", "1.5", "1e3", "0x1", "32768", "-32769", "99999999999", "--1", "+-1", "1 2", "-"};
  for (const char* key : {"kadrixfix", "partmrg", "skipapi"}) {
    SCOPED_TRACE(key);
    for (const auto& [text, number] : taken) {
      const BatchCommandLine line = with(key, text);
      ASSERT_TRUE(line.Valid()) << text << ": " << line.Error();
      EXPECT_EQ(value_of(line.Request(), key), number) << text;
    }
    for (const char* text : refused) {
      const BatchCommandLine line = with(key, text);
      // The refusal quotes the value as it was given, so an empty one shows as ''. The same
      // wording must hold for all three switches, with only the key changing.
      EXPECT_EQ(line.Error(), std::string(key) + " must be a whole number from -32768 to 32767 (0 off, any other "
                                                 "on): '" + text + "'");
    }
  }
}

}  // namespace
}  // namespace nimbrel

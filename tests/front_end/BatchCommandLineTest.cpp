#include "BatchCommandLine.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Start = BatchCommandLine::Start;

const std::string kLine =
    "ntc_id=126500001,dbtype=Access,dsn=,dbname=/data/a b.db3,kadrixfix=1,strapopt=N,partmrg=0,skipapi=1,"
    "qxuser=Y,frqovlopt=N";

TEST(BatchCommandLineTest, TellsTheKindOfStart) {
  EXPECT_EQ(BatchCommandLine::Parse({}).Kind(), Start::Interactive);
  EXPECT_EQ(BatchCommandLine::Parse({"INGRES"}).Kind(), Start::Launcher);
  EXPECT_EQ(BatchCommandLine::Parse({" INGRES"}).Kind(), Start::Batch);
  EXPECT_EQ(BatchCommandLine::Parse({"ingres"}).Kind(), Start::Batch);
}

TEST(BatchCommandLineTest, ReadsEveryKeyOfACompleteLine) {
  const BatchCommandLine line = BatchCommandLine::Parse({kLine});
  ASSERT_TRUE(line.Valid()) << line.Error();
  const BatchRequest& r = line.Request();
  EXPECT_EQ(r.ntc_id, "126500001");
  EXPECT_EQ(r.dbtype, "Access");
  EXPECT_EQ(r.dsn, "");
  EXPECT_EQ(r.dbname, "/data/a b.db3");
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

TEST(BatchCommandLineTest, TakesItemsFromSeparateArguments) {
  const BatchCommandLine line =
      BatchCommandLine::Parse({"ntc_id=5", "dbtype=Access", "dsn=", "dbname=/my files/n.db3", "kadrixfix=0",
                               "strapopt=N,partmrg=0", "skipapi=0", "frqovlopt=N"});
  ASSERT_TRUE(line.Valid()) << line.Error();
  EXPECT_EQ(line.Request().dbname, "/my files/n.db3");
}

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

TEST(BatchCommandLineTest, RefusesBadLinesWithTheReason) {
  const std::string rest = ",dsn=,dbname=/n.db3,kadrixfix=0,strapopt=N,partmrg=0,skipapi=0,frqovlopt=N";
  struct Case {
    std::string line;
    std::string error;
  };
  const Case cases[] = {
      {"ntc_id=5,dbtype=Access,dbnam=/x" + rest, "unknown key: dbnam"},
      {"ntc_id=5,dbtype=Access,DBTYPE=Access" + rest, "unknown key: DBTYPE"},
      {"ntc_id=5,dbtype=Access,ntc_id=6" + rest, "key given twice: ntc_id"},
      {"ntc_id=5" + rest, "missing key: dbtype"},
      {"ntc_id=5,dbtype=Access,oops" + rest, "item without '=': oops"},
      {"ntc_id=5,dbtype=Access,kadrixfix=x,dsn=,dbname=/n.db3,strapopt=N,partmrg=0,skipapi=0,frqovlopt=N",
       "kadrixfix is not a whole number: 'x'"},
      {"ntc_id=5,dbtype=Access,kadrixfix=0,dsn=,dbname=/n.db3,strapopt=N,partmrg=40000,skipapi=0,frqovlopt=N",
       "partmrg is not a whole number: '40000'"},
      {"ntc_id=5,dbtype=Oracle" + rest, "dbtype must be Access or Ingres: 'Oracle'"},
      {"ntc_id=5,dbtype=access" + rest, "dbtype must be Access or Ingres: 'access'"},
      {"ntc_id=5,dbtype=Access,dsn=,dbname=/n.db3,kadrixfix=0,strapopt=ZZ,partmrg=0,skipapi=0,frqovlopt=N",
       "strapopt must be Y or N: 'ZZ'"},
      {"ntc_id=5,dbtype=Access,dsn=,dbname=/n.db3,kadrixfix=0,strapopt=Y,partmrg=0,skipapi=0,frqovlopt=",
       "frqovlopt must be Y or N: ''"},
      {"ntc_id=5,dbtype=Access,dbname=\"/a,b.db3" + rest, "value without its closing '\"': dbname"},
      {"ntc_id=5,dbtype=Access,dbname=\"/a,b\".db3" + rest, "text after the closing '\"' of dbname"},
  };
  for (const Case& c : cases) {
    const BatchCommandLine line = BatchCommandLine::Parse({c.line});
    EXPECT_FALSE(line.Valid()) << c.line;
    EXPECT_EQ(line.Error(), c.error) << c.line;
  }
}

}  // namespace
}  // namespace nimbrel

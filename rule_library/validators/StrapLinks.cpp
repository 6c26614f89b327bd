#include "StrapLinks.h"

#include <string>

#include "BasicRuntime.h"
#include "Connection.h"
#include "FieldValidatorFrame.h"
#include "NoticeContext.h"
#include "Statement.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

// The up-link and down-link emissions of the notice's straps, then the rows
// of one side that have no row of the same strap and emission on the other.
std::string MissingLinksSql(const Connection& cn, bool missing_up) {
  const std::string links =
      "WITH up_links AS (SELECT strap.ntc_id, strap.strp_id, grp.emi_rcp, strap.beam_up, grp.grp_id,"
      " assgn.freq_assgn, assgn.freq_sym, strap.beam_dn, emiss.design_emi"
      " FROM strap INNER JOIN grp ON strap.ntc_id = grp.ntc_id AND strap.beam_up = grp.beam_name"
      " INNER JOIN assgn ON assgn.grp_id = grp.grp_id AND " + SinglePrecision(cn, "strap.freq_up") + " = " +
      SinglePrecision(cn, "assgn.freq_assgn") + " AND strap.freq_symup = assgn.freq_sym"
      " INNER JOIN emiss ON grp.grp_id = emiss.grp_id"
      " WHERE strap.ntc_id = ? AND grp.emi_rcp = 'R'),"
      " down_links AS (SELECT DISTINCT strap.ntc_id, emiss.grp_id, emiss.design_emi, grp.emi_rcp, strap.strp_id,"
      " strap.beam_dn, assgn.freq_sym, assgn.freq_assgn"
      " FROM strap INNER JOIN grp ON grp.beam_name = strap.beam_dn AND strap.ntc_id = grp.ntc_id"
      " INNER JOIN emiss ON grp.grp_id = emiss.grp_id"
      " INNER JOIN assgn ON " + SinglePrecision(cn, "strap.freq_dn") + " = " + SinglePrecision(cn, "assgn.freq_assgn") +
      " AND assgn.freq_sym = strap.freq_symdn AND grp.grp_id = assgn.grp_id"
      " WHERE strap.ntc_id = ? AND grp.emi_rcp = 'E') ";
  // The orders below name freq_assgn bare: a row whose frequency is a
  // server's NaN meets no strap's (SinglePrecision makes it Null), so none
  // is ordered.
  if (missing_up) {
    // Up-link emissions that no down-link group of the strap carries.
    return links +
           "SELECT DISTINCT u.grp_id, u.beam_up, u.emi_rcp, u.design_emi, u.strp_id, u.freq_assgn, u.freq_sym"
           " FROM up_links u LEFT JOIN down_links d ON u.design_emi = d.design_emi AND u.strp_id = d.strp_id"
           " WHERE d.ntc_id IS NULL ORDER BY u.strp_id, u.grp_id, u.freq_assgn, u.freq_sym, u.design_emi";
  }
  return links +
         "SELECT DISTINCT d.grp_id, d.beam_dn, d.emi_rcp, d.design_emi, d.strp_id, d.freq_assgn, d.freq_sym"
         " FROM down_links d LEFT JOIN up_links u ON d.strp_id = u.strp_id AND d.design_emi = u.design_emi"
         " WHERE u.ntc_id IS NULL ORDER BY d.strp_id, d.grp_id, d.freq_assgn, d.freq_sym, d.design_emi";
}

void ReportMissing(int32_t ntcId, bool missing_up) {
  NoticeContext& ctx = CurNtc();
  auto st = ctx.NtcDbCn->Prepare(MissingLinksSql(*ctx.NtcDbCn, missing_up));
  st->Bind(std::vector<Value>{Value(ntcId), Value(ntcId)});
  while (st->Step()) {
    const int32_t grp_id = basic::CLng(st->Get(0));
    const std::string beam = basic::ToText(st->Get(1));
    const std::string emi_rcp = basic::ToText(st->Get(2));
    const std::string design_emi = basic::ToText(st->Get(3));
    const int16_t strp_id = basic::CInt(st->Get(4));
    ctx.CurValNo = 157;
    ctx.CurNtcCode = "gxttc";
    std::string flag = " ";
    cErrMsg().CreateValMsg(ctx.CurNtcId, ctx.CurValNo, ctx.CurNtcCode, "6", emi_rcp, 1, beam, emi_rcp, grp_id,
                           "emiss", "design_emiss", Value(design_emi), Value(strp_id), ctx.CurErrNbr, ctx.CurErrSrc,
                           ctx.CurErrDscr, flag);
  }
}

}  // namespace

std::string SinglePrecision(const Connection& cn, const std::string& column) {
  // A missing value is Null on either engine (a file's '' would round to 0).
  const std::string number = cn.SqlDialect().NanAsNull(column);
  if (!cn.SqlDialect().server) return std::string("csng(").append(number).append(")");
  // The server's cast fails on underflow and overflow, which would fail the
  // read on a server where a file goes on. A server's NaN is Null, as a
  // file holds it: every branch passes it over to the last, which keeps it.
  return "CASE WHEN abs(" + number + ") <= 7.006492321624085e-46 THEN CAST(0 AS REAL) WHEN " + number +
         " >= 3.4028235677973366e38 THEN CAST('Infinity' AS REAL) WHEN " + number +
         " <= -3.4028235677973366e38 THEN CAST('-Infinity' AS REAL) ELSE CAST(" + number + " AS REAL) END";
}

void CheckMissingStrapLinks(int32_t ntcId) {
  const MessageBlock block{CurNtc().CurNtcId, "", "", 0, "emiss", "design_emiss", Value()};
  ErrorBlock error;
  GoOn(block, error, [&] {
    ReportMissing(ntcId, true);
    ReportMissing(ntcId, false);
  });
}

}  // namespace nimbrel

/*
 * Writes one made-up notice of a chosen size into a database, and tells which tables it fills and
 * how many rows it takes. Write inserts the notice's own rows first, then its position, then walks
 * the beams, their groups and the rows below each group, all in one transaction. Tables and
 * RowCount restate by hand what Write does, so a change to the inserts has to be carried into
 * both. Group numbers run on from first_grp_id, so notices sharing a database need ranges that do
 * not overlap.
 */
#include "SyntheticNotice.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Statement.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

// One prepared INSERT, run once per row.
class RowWriter {
 public:
  // The count must equal the number of columns named and the number of values given to each Add.
  // For srv_area the text becomes "INSERT INTO srv_area (grp_id, ctry) VALUES (?, ?)".
  RowWriter(Connection& cn, std::string_view table, std::string_view columns, int count)
      : st_(cn.Prepare(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, columns, Marks(count)))) {}

  // Resets first, because SQLite refuses to bind to a statement that has been stepped and not
  // reset. The span only views the caller's list, which lives until the call ends.
  void Add(std::initializer_list<Value> values) {
    st_->Reset();
    st_->Bind(std::span<const Value>(values.begin(), values.size()));
    while (st_->Step()) {
    }
  }

 private:
  // A count of 3 gives "?, ?, ?"; a count below 1 still gives one mark.
  static std::string Marks(int count) {
    std::string out = "?";
    for (int i = 1; i < count; ++i) out += ", ?";
    return out;
  }
  std::unique_ptr<Statement> st_;
};

Value Text(const std::string& s) { return Value(s); }
Value Num(double d) { return Value(d); }
Value Int(int32_t i) { return Value(i); }
// Narrows to 16 bits, so counts and sequence numbers passed here must not exceed 32767; the
// product of planes and satellites is one of them.
Value Small(int i) { return Value(static_cast<int16_t>(i)); }

// The non-geostationary position: latitude bands, planes evenly spread in
// right ascension, satellites evenly spread in each plane.
void WriteOrbits(Connection& cn, const Value& id, const std::string& sat, const SyntheticNoticeSize& size) {
  const int total = size.planes * size.satellites;
  // Tables that get a single row use a temporary writer, whose statement is gone at the end of the
  // expression.
  RowWriter(cn, "non_geo",
            "ntc_id, sat_name, ref_body, nbr_plane, nbr_sat_td, nbr_sat_nh, nbr_sat_sh, f_x_zone, x_zone, f_epfd, "
            "f_active, f_pfd_lim",
            12)
      .Add({id, Text(sat), Text("E"), Small(size.planes), Small(total), Small((total + 1) / 2), Small(total / 2),
            Text("Y"), Num(5), Text("N"), Text("Y"), Text("N")});
  RowWriter oper(cn, "sat_oper", "ntc_id, lat_fr, lat_to, nbr_op_sat", 4);
  // One half is rounded up and the other down, so the two bands add up to the total: 7 satellites
  // give 4 and 3.
  oper.Add({id, Num(-80), Num(0), Small((total + 1) / 2)});
  oper.Add({id, Num(0), Num(80), Small(total / 2)});
  RowWriter orbit(cn, "orbit",
                  "ntc_id, orb_id, nbr_sat_pl, right_asc, inclin_ang, perig_arg, prd_ddd, prd_hh, prd_mm, apog, perig, "
                  "f_precess, f_stn_keep",
                  13);
  RowWriter phase(cn, "phase", "ntc_id, orb_id, orb_sat_id, phase_ang, d_ref", 5);
  const Value epoch = Value::Date(basic::DateSerial(2026, 1, 1));
  for (int p = 1; p <= size.planes; ++p) {
    // Dividing by the number of planes keeps the last one short of 360, which would coincide with
    // the first: 3 planes stand at 0, 120 and 240 degrees.
    orbit.Add({id, Small(p), Small(size.satellites), Num(360.0 * (p - 1) / size.planes), Num(87.9), Num(0), Small(0),
               Small(1), Small(47), Num(1100), Num(1100), Text("N"), Text("Y")});
    for (int k = 1; k <= size.satellites; ++k) {
      // The same spacing within a plane: 4 satellites get phase angles 0, 90, 180 and 270.
      phase.Add({id, Small(p), Small(k), Num(360.0 * (k - 1) / size.satellites), epoch});
    }
  }
}

}  // namespace

// The key is the column that ties a row to the notice: ntc_id directly, or grp_id by way of the
// notice's rows in grp.
std::vector<SyntheticNotice::TableKey> SyntheticNotice::Tables(bool non_geo) {
  std::vector<TableKey> tables = {{"notice", "ntc_id"}, {"com_el", "ntc_id"}};
  if (non_geo) {
    tables.insert(tables.end(), {{"non_geo", "ntc_id"},
                                 {"sat_oper", "ntc_id"},
                                 {"orbit", "ntc_id"},
                                 {"phase", "ntc_id"},
                                 {"orbit_lnk", "ntc_id"}});
  } else {
    tables.push_back({"geo", "ntc_id"});
  }
  tables.insert(tables.end(), {{"s_beam", "ntc_id"},   {"grp", "ntc_id"},      {"srv_cls", "grp_id"},
                               {"srv_area", "grp_id"}, {"assgn", "grp_id"},    {"freq", "grp_id"},
                               {"emiss", "grp_id"},    {"mod_char", "grp_id"}, {"provn", "grp_id"},
                               {"gpub", "grp_id"},     {"s_as_stn", "grp_id"}, {"e_as_stn", "grp_id"},
                               {"e_srvcls", "grp_id"}});
  return tables;
}

int64_t SyntheticNotice::RowCount(const SyntheticNoticeSize& size) {
  // Widened before multiplying, so that large sizes do not overflow 32 bits.
  const int64_t groups = int64_t{size.beams} * size.groups;
  const int64_t satellites = int64_t{size.planes} * size.satellites;
  // For a non-geostationary notice: one non_geo row, two sat_oper bands, the orbits, the phases,
  // and one orbit_lnk row per satellite and beam. Otherwise the single geo row.
  const int64_t position = size.non_geo ? 1 + 2 + size.planes + satellites + satellites * size.beams : 1;
  // Every tenth group has one associated space station and no earth stations.
  const int64_t relays = int64_t{size.beams} * (size.groups / 10);
  // The leading 2 is notice and com_el; the 5 is grp, srv_cls, srv_area, provn and gpub. With 8
  // beams of 10 groups, 20 assignments, 4 emissions and 3 stations, a geostationary notice has 80
  // groups and 8 relays: 2 + 1 + 8 + 80 * 53 + 8 + 72 * 6 = 4691.
  return 2 + position + size.beams + groups * (5 + 2 * int64_t{size.assignments} + 2 * size.emissions) + relays +
         (groups - relays) * 2 * size.stations;
}

void SyntheticNotice::Write(Connection& cn, int32_t ntc_id, const SyntheticNoticeSize& size) {
  const Value id = Int(ntc_id);
  const Value received = Value::Date(basic::DateSerial(2024, 3, 14));
  const Value in_use = Value::Date(basic::DateSerial(2026, 6, 1));
  const std::string ref = fmt::format("SYN-{}", ntc_id);
  // Keeps the last five digits without leading zeros: 126600001 gives SYNTH-1. Ids that differ by
  // a multiple of 100000 share a name.
  const std::string sat = fmt::format("SYNTH-{}", ntc_id % 100000);
  const Value type = Text(size.non_geo ? "N" : "G");

  // Opened before the first insert and committed after the last, so the rows do not each cost a
  // commit.
  Transaction tx(cn);
  RowWriter(cn, "notice",
            "ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, ntwk_org, st_cur, st_prv, "
            "d_st_cur, d_rcv, d_adm, d_upd, f_adm_proxi, f_int_ext, f_aes_char",
            18)
      .Add({id, Text("A"), Text("F"), Text(ref), type, Text("N"), Text("1"), Text("11.2"),
            size.non_geo ? Value::Null() : Text("EUT"), Text("07"), Text("05"), received, received, received, received,
            Text("N"), Text("E"), Text("N")});
  RowWriter(cn, "com_el",
            "ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, prov, st_cur, d_rcv, sat_name, long_nom",
            12)
      .Add({id, Text("A"), Text("F"), Text(ref), type, Text("N"), size.non_geo ? Value::Null() : Text("EUT"),
            Text("11.2"), Text("07"), received, Text(sat), size.non_geo ? Value::Null() : Num(13)});
  if (size.non_geo) {
    WriteOrbits(cn, id, sat, size);
  } else {
    RowWriter(cn, "geo", "ntc_id, sat_name, long_nom, tol_east, tol_west, inclin_exc, f_active, f_off_axis, f_pfd_lim",
              9)
        .Add({id, Text(sat), Num(13), Num(0.1), Num(0.1), Num(0.05), Text("Y"), Text("N"), Text("N")});
  }

  // The writers from here on are prepared once, outside the loops, and reused for each row.
  RowWriter beam(cn, "s_beam", "ntc_id, emi_rcp, beam_name, act_code, gain, pnt_acc, f_steer", 7);
  RowWriter grp(cn, "grp",
                "grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, "
                "freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur",
                20);
  RowWriter srv_cls(cn, "srv_cls", "grp_id, seq_no, stn_cls, nat_srv", 4);
  RowWriter srv_area(cn, "srv_area", "grp_id, ctry", 2);
  RowWriter provn(cn, "provn", "grp_id, seq_no, coord_prov, agree_st, adm", 5);
  RowWriter gpub(cn, "gpub", "grp_id, seq_no, pub_ref, pub_no", 4);
  RowWriter assgn(cn, "assgn", "grp_id, seq_no, freq_assgn, freq_sym, freq_mhz", 5);
  RowWriter freq(cn, "freq",
                 "grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, "
                 "freq_max, bdwdth",
                 12);
  RowWriter emiss(cn, "emiss", "grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n", 8);
  RowWriter mod_char(cn, "mod_char", "grp_id, seq_emiss, i_mod_typ, i_nrgy_dsp, i_mplx_typ", 5);
  RowWriter station(cn, "e_as_stn",
                    "grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, "
                    "long_ew, long_min, long_sec, lat_dec, long_dec, ant_diam, bmwdth, gain, noise_t, pattern_id",
                    21);
  RowWriter e_srvcls(cn, "e_srvcls", "grp_id, seq_e_as, seq_no, stn_cls, nat_srv", 5);
  RowWriter s_as_stn(cn, "s_as_stn", "grp_id, sat_name, beam_name, act_code, stn_type, long_nom", 6);
  // Prepared for a geostationary notice as well, though only a non-geostationary one adds rows.
  RowWriter orbit_lnk(cn, "orbit_lnk", "ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id", 5);

  // Not restarted per beam: with 10 groups, the second beam begins at first_grp_id + 10. A notice
  // uses beams * groups numbers in a row.
  int32_t grp_id = size.first_grp_id;
  for (int b = 1; b <= size.beams; ++b) {
    // Odd beams are down-links and even ones up-links, so beam 1 is SYN-B0001-DL and beam 2 is
    // SYN-B0002-UL.
    const bool down = b % 2 == 1;
    const Value emi_rcp = Text(down ? "E" : "R");
    const Value beam_name = Text(fmt::format("SYN-B{:04}-{}", b, down ? "DL" : "UL"));
    beam.Add({id, emi_rcp, beam_name, Text("A"), Num(down ? 32.5 : 30), size.non_geo ? Value::Null() : Num(0.1),
              Text(size.non_geo ? "Y" : "N")});
    if (size.non_geo) {
      for (int p = 1; p <= size.planes; ++p) {
        for (int k = 1; k <= size.satellites; ++k) orbit_lnk.Add({id, emi_rcp, beam_name, Small(p), Small(k)});
      }
    }
    // Down-links between 10950 and 11200 MHz given in GHz, up-links between
    // 14000 and 14500 MHz given in MHz.
    const double low = down ? 10950 : 14000;
    const double high = down ? 11200 : 14500;
    for (int g = 1; g <= size.groups; ++g, ++grp_id) {
      const Value gid = Int(grp_id);
      // The noise temperature is given only for up-links and the maximum power only for
      // down-links; the other one is NULL.
      grp.Add({gid, id, beam_name, emi_rcp, Text("A"), Text("F"), Num(36000), in_use, received,
               Value::Null(), Num(low), Num(high), down ? Value::Null() : Num(700), Int(1),
               Text("X"), Num(0), Int(15), Text("11.2"), down ? Num(13) : Value::Null(), Text("07")});
      srv_cls.Add({gid, Small(1), Text("EC"), Text("CP")});
      srv_area.Add({gid, Text("F")});
      provn.Add({gid, Small(1), Text("9.7"), Text("O"), Text("D")});
      gpub.Add({gid, Small(1), Text("API/A"), Int(4987)});
      // Every tenth group works with a relay satellite instead of earth stations.
      const bool relay = g % 10 == 0;
      // g restarts with each beam, so 25 groups give relays at 10 and 20, which is the size.groups
      // / 10 of RowCount.
      if (relay) s_as_stn.Add({gid, Text("CORVUS-19.2E"), Text("CORVUS-FEED"), Text("A"), Text("G"), Num(19.2)});
      // Spreads the carriers evenly from low + 18 to high - 18, so that the 18 MHz on either side
      // stay within the group's band. With 20 down-link assignments the first is 10968, the second
      // 10979.26 rounded to 10979, the last 11182. The lower limit of 1 on the divisor avoids
      // dividing zero by zero when there is a single assignment.
      for (int a = 1; a <= size.assignments; ++a) {
        // Whole MHz: the assignment formats allow no more decimals in GHz.
        const double mhz = std::round(low + 18 + (high - low - 36) * (a - 1) / std::max(1, size.assignments - 1));
        // The number and its symbol belong together: 10968 MHz is stored as 10.968 with G, 14018
        // MHz as 14018 with M. The freq_mhz column holds MHz in both cases.
        const Value assigned = down ? Num(mhz / 1000) : Num(mhz);
        const Value sym = Text(down ? "G" : "M");
        assgn.Add({gid, Small(a), assigned, sym, Num(mhz)});
        freq.Add({gid, Small(a), id, Text("G"), emi_rcp, beam_name, assigned, sym, Num(mhz), Num(mhz - 18),
                  Num(mhz + 18), Num(36000)});
      }
      for (int e = 1; e <= size.emissions; ++e) {
        emiss.Add({gid, Small(e), Text("36M0G7WDT"), Num(13), Num(3), Num(-62.5), Num(-72), Num(9.5)});
        // Carries the same number e as the emiss row above, so each emission has exactly one
        // modulation row.
        mod_char.Add({gid, Small(e), Text("2"), Text("4"), Text("2")});
      }
      // A relay group gets an upper bound of 0 and so no stations, which is why RowCount
      // multiplies the stations by groups - relays.
      for (int s = 1; s <= (relay ? 0 : size.stations); ++s) {
        station.Add({gid, Small(s), Text(fmt::format("SYN-TC-{}", s)), Text("T"), Text("A"), Text("F"), Int(45),
                     Text("N"), Int(0), Int(0), Int(2), Text("E"), Int(0), Int(0), Num(45), Num(2), Num(0.9),
                     Num(1.9), Num(38.5), Num(120), Int(1)});
        // The second value repeats the station's seq_no, tying the service class to that station
        // within the group.
        e_srvcls.Add({gid, Small(s), Small(1), Text("TC"), Text("CP")});
      }
    }
  }
  // Each Add has stepped its insert to the end, so no insert is still running when the commit
  // comes.
  tx.Commit();
}

}  // namespace nimbrel

#pragma once
// Renumbering: sequence numbers rewritten 1, 2, 3 ... in their current
// order, and group and notice ids moved through the child tables. All of it
// on the shared connection (91, object not set, before one is set). Table
// names come from the notice database's fixed list (5, invalid call,
// otherwise).
//
// One engine moves numbered rows, for a sort and a renumbering alike
// (ReorderNumberedRows): each row keeps every column, what names it
// follows it, and a row that names a number no row holds is moved out of
// the way rather than met on a key.
//
// Failures, per routine:
// - RenumNtcSeqNo and RenumGrpChildSeqNo take effect whole or not at all (a
//   transaction of their own, or a savepoint inside the caller's) and raise
//   their first failure unchanged, after undoing what they did: passed
//   over, a failure left rows and what names them at different numbers, for
//   the caller to commit. The record sets raise it under their own source.
// - RenumChildSeqRef, MoveNumberedChildren, DeleteNumberedChildren,
//   ReorderNumberedRows: no transaction of their own; a failure is raised
//   unchanged, and callers run them whole or not at all.
// - RenumGrpIdInTable: an engine failure (3146) is ignored for ex_op_grp,
//   link_epm, ovrl_epm, diag_e_as_stn, diag_grp and diag_mod_char, which
//   older databases lack; for other tables it is raised with the engine's
//   first error under "cgrpset:Renumgrp_id".
// - RenumTableNtcId: every failure is passed over for tr_aff_ntw, tr_provn,
//   adm_assoc, ntc_lnk and e_ant_elev; for other tables an engine failure is
//   raised with the engine's first error under "RenumNetworkLevel".

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace nimbrel {

// The notice's rows of table get seq_no 1, 2, 3 ... in seq_no order, whole
// or not at all; rows without a number come first, and rows of one number
// in their stored order (as RenumGrpChildSeqNo).
void RenumNtcSeqNo(std::string_view table, int32_t ntc_id);

// Moves every child row of group old_grp_id to new_grp_id (the grp row itself
// is the group record set's).
void RenumGrpIdInChildTables(int32_t old_grp_id, int32_t new_grp_id);
void RenumGrpIdInTable(std::string_view table, int32_t old_grp_id, int32_t new_grp_id);

// The group's rows of table get seq_no 1, 2, 3 ... in seq_no order, whole
// or not at all: ReorderNumberedRows to the rows' present order. The rows
// below each carry the change: emiss -> pwr_ctrl, mod_char, carrier_fr,
// diag_mod_char (seq_emiss); assgn -> freq (seq_no); e_as_stn -> e_srvcls,
// diag_e_as_stn, mask_lnk2 (seq_e_as); and so do the link values that name
// each (link_epm; ovrl_epm by grp_id on its down side, by grp_id_up on its
// up side), of the tables the database holds. A row below that names a
// number no row holds (a frequency row left in a gap) is moved to a number
// the rows leave, so that no row inherits it. Nothing changes when the rows
// are numbered 1..n already.
// A table without its (group, seq_no) key may hold rows of one number, or
// rows without one: every row is numbered all the same, those without a
// number first, rows of one number in their stored order (the engine's row
// identity: SQLite's rowid, PostgreSQL's ctid), each row found by that
// identity. What names a number held twice follows the first of its rows;
// the later ones, and the rows without a number, take their new numbers
// with nothing below them.
void RenumGrpChildSeqNo(std::string_view table, int32_t grp_id);
// The group's rows of a child table that point at parent number old_seq now
// point at new_seq, in one statement (pwr_ctrl, mod_char, carrier_fr,
// diag_mod_char: seq_emiss; e_srvcls, diag_e_as_stn, mask_lnk2: seq_e_as;
// freq: seq_no; other tables, link_epm among them since it names three
// parents: nothing). A table older databases lack is passed over when
// absent; any other failure, a row already at new_seq among them, is raised
// unchanged.
void RenumChildSeqRef(std::string_view table, int32_t grp_id, int16_t old_seq, int16_t new_seq);

// Moves the rows that belong to numbered row old_seq of group old_grp_id
// (parent emiss, e_as_stn or assgn) with it to new_grp_id, number new_seq:
// those RenumChildSeqRef lists for the parent. The link values that name it
// together with other rows of its group (link_epm; ovrl_epm on either side)
// follow a move within the group and are deleted on a move to another
// group, where the rows they also name are not. A table older databases
// lack (carrier_fr, diag_mod_char, diag_e_as_stn, mask_lnk2, link_epm,
// ovrl_epm) is passed over when absent; any other failure is raised
// unchanged, the tables before it moved.
void MoveNumberedChildren(std::string_view parent, int32_t old_grp_id, int16_t old_seq, int32_t new_grp_id,
                          int16_t new_seq);

// Deletes the rows that belong to or name numbered row seq of group grp_id
// (parent emiss, e_as_stn or assgn): those MoveNumberedChildren moves and
// the link values it deletes, since the next row given that number must
// find none of them. A table older databases lack is passed over when
// absent; another table that is absent is told to tell_missing, when
// given, and passed over (else its delete raises). Any other failure is
// raised unchanged, the tables before it emptied: callers run it whole or
// not at all.
void DeleteNumberedChildren(std::string_view parent, int32_t grp_id, int16_t seq,
                            const std::function<void(std::string_view table)>& tell_missing = nullptr);

// Gives the group's rows of parent (a table numbered by seq_no within a
// group) the numbers 1, 2, 3 ... in the order `order` lists their present
// numbers (every row of the group, each once), and, for emiss, e_as_stn and
// assgn, the rows that belong to or name each row (those
// MoveNumberedChildren moves within a group, the link values on either
// side included) follow it to its new number; every column of every row is
// kept. Rows that name a number no row of the group holds are moved off the
// numbers the rows take (to the numbers beyond the rows' count that rows
// leave), so that no row inherits them. Nothing changes when every row
// already holds its number. The rows pass through numbers below zero that
// none of these columns holds for the group, so that no key is met twice
// on the way.
// No transaction of its own: callers run it whole or not at all. A table
// older databases lack is passed over when absent; 5 (invalid call) for a
// table off the list or a number listed twice, 6 (overflow) past 16-bit
// numbers; any other failure is raised unchanged.
void ReorderNumberedRows(std::string_view parent, int32_t grp_id, std::span<const int16_t> order);

// Moves every notice-level row of notice old_ntc_id to new_ntc_id.
void RenumNoticeLevelNtcId(int32_t old_ntc_id, int32_t new_ntc_id);
void RenumTableNtcId(std::string_view table, int32_t old_ntc_id, int32_t new_ntc_id);

}  // namespace nimbrel

#pragma once
// Renumbering: sequence numbers rewritten 1, 2, 3 ... in their current
// order, and group and notice ids moved through the child tables. All of it
// on the shared connection (91, object not set, before one is set). Table
// names come from the notice database's fixed list (5, invalid call,
// otherwise).
//
// One engine numbers rows, for a sort and a renumbering alike
// (SortGrpChildSeqNo, RenumGrpChildSeqNo, RenumNtcSeqNo): it first locks
// the owner's rows (on a server each, FOR UPDATE; a file's writer holds the
// file from its transaction's start), then reads them as committed and
// orders them; each row keeps every column, what names it follows it, and
// a row that names a number no row holds is moved out of the way rather
// than met on a key. Rows of one number (in a table made without its key)
// are ordered by their stored values (StoredRowOrder.h), never by the
// engine's row identity, so a file and a server number the same stored
// rows alike whatever was updated or vacuumed; the identity only finds a
// row again once it is locked.
//
// Failures, per routine:
// - SortGrpChildSeqNo, RenumNtcSeqNo and RenumGrpChildSeqNo take effect
//   whole or not at all (a transaction of their own, or a savepoint inside
//   the caller's) and raise their first failure unchanged, after undoing
//   what they did: passed over, a failure left rows and what names them at
//   different numbers, for the caller to commit. A write of a row found by
//   its identity that changes other than that one row (a trigger may pass
//   it over) is such a failure: 3146 whose first engine error is 3197
//   ("Data has changed; operation stopped." and the counts). The record
//   sets raise the engine's first error under their own source.
// - RenumChildSeqRef, MoveNumberedChildren, DeleteNumberedChildren: no
//   transaction of their own; a failure is raised unchanged, and callers
//   run them whole or not at all.
// - RenumGrpIdInTable: an engine failure (3146) is ignored for ex_op_grp,
//   link_epm, ovrl_epm, diag_e_as_stn, diag_grp and diag_mod_char, which
//   older databases lack; for other tables it is raised with the engine's
//   first error under "cgrpset:Renumgrp_id".
// - RenumTableNtcId: every failure is passed over for tr_aff_ntw, tr_provn,
//   adm_assoc, ntc_lnk and e_ant_elev; for other tables an engine failure is
//   raised with the engine's first error under "RenumNetworkLevel".

#include <cstdint>
#include <functional>
#include <string_view>

namespace nimbrel {

// The notice's rows of table get seq_no 1, 2, 3 ... in seq_no order, whole
// or not at all; rows without a number come first, and rows of one number
// in their stored values' order (as RenumGrpChildSeqNo).
void RenumNtcSeqNo(std::string_view table, int32_t ntc_id);

// Moves every child row of group old_grp_id to new_grp_id (the grp row itself
// is the group record set's).
void RenumGrpIdInChildTables(int32_t old_grp_id, int32_t new_grp_id);
void RenumGrpIdInTable(std::string_view table, int32_t old_grp_id, int32_t new_grp_id);

// The group's rows of table get seq_no 1, 2, 3 ... in seq_no order, whole
// or not at all: the rows moved to their present order. The rows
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
// number first, rows of one number in the order of their stored values
// (StoredRowOrder.h: an assignment by its frequency, then its other
// columns; other tables' rows by their columns in the order of their
// names), each row found, once locked, by the engine's row identity
// (SQLite's rowid, PostgreSQL's ctid). What names a number held twice
// follows the first of its rows; the later ones, and the rows without a
// number, take their new numbers with nothing below them.
void RenumGrpChildSeqNo(std::string_view table, int32_t grp_id);

// The group's rows of table get seq_no 1, 2, 3 ... in the order of their
// values of column `by` (lower case; Nulls first, numbers by value, texts
// byte by byte), rows of one value in the order RenumGrpChildSeqNo gives
// them (by number, then by their stored values), whole or not at all. What
// names each number follows the row that held it, as RenumGrpChildSeqNo
// carries it: of rows of one number the first in that order, which is the
// row a renumbering gives it to. Nothing changes when the rows are in that
// order already. 5 (invalid call) when the table has no column `by`.
void SortGrpChildSeqNo(std::string_view table, int32_t grp_id, std::string_view by);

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

// Moves every notice-level row of notice old_ntc_id to new_ntc_id.
void RenumNoticeLevelNtcId(int32_t old_ntc_id, int32_t new_ntc_id);
void RenumTableNtcId(std::string_view table, int32_t old_ntc_id, int32_t new_ntc_id);

}  // namespace nimbrel

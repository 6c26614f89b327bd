#pragma once
// The loaders of the reference lists that carry frequencies, limits or
// areas, into the thread's ReferenceStore: station-class pairs with their
// bands, gain windows, plan bands, bandwidth limits, areas, the bands of the
// non-geostationary fixed-satellite service and the ranges of provision
// 9.11A. Same contract as ReferenceLoader.h: every list is read whole, in
// the order given per loader, a list without rows sets ErrFlag "E" with the
// triple untouched, an error sets "E" and the triple with the source
// "Routine <loader> in Init class;  " and the error's own source.
//
// The readers compare these numbers with the notice's frequencies row by
// row, so a Null band edge or limit has no meaning for them: except where
// said, a Null number fails the load (94, naming the column).

#include <cstdint>
#include <memory>
#include <string>

#include "Connection.h"

namespace nimbrel {

// rf_stnclsx by e_stn_cls; a Null band edge is 0 (the pair holds at every
// frequency), Null texts are " ".
void GetRfTableStnClsX(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);
// rf_gain by seq_no (not kept); a Null gain_type is " ".
void GetRfTableGain(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& ErrFlag);
// rf_freqbid by freq_fr.
void GetRfTableFreqBiD(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);
// rf_bdwdth by ascending freq_hi: the group check takes the first row whose
// freq_hi is not below the group's highest frequency.
void GetRfTableBdwdth(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);
// rf_ctry_area by ctry; Null texts are " ".
void GetRfTableCtryArea(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag);
// rf_ngfss, the database's order; the band edges stay text as stored, Null
// texts are " ".
void GetRfTableNgfss(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& ErrFlag);
// The ranges of provision 9.11A (rf_cr_freq_rnge_482) joined with their
// station classes (rf_cr_rnge_cls_482), one element per range and class,
// by freq_fr, then freq_to; Null texts are " ".
void GetRfTable911A(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& ErrFlag);

}  // namespace nimbrel

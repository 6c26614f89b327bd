#pragma once
// cDupRegDate: a group's stored G date, as the regulatory-dates builder holds
// it when a linked API group offers another date for the same group: the date
// kind, the group id (0 when the group has no G date) and the date. A plain
// value holder; it raises nothing.

#include <cstdint>
#include <string>

namespace nimbrel {

class cDupRegDate {
 public:
  const std::string& d_type() const noexcept { return d_type_; }
  void d_type(std::string v) { d_type_ = std::move(v); }
  int32_t grp_id() const noexcept { return grp_id_; }
  void grp_id(int32_t v) noexcept { grp_id_ = v; }
  double a_date() const noexcept { return a_date_; }
  void a_date(double v) noexcept { a_date_ = v; }

 private:
  std::string d_type_;
  int32_t grp_id_ = 0;
  double a_date_ = 0;
};

}  // namespace nimbrel

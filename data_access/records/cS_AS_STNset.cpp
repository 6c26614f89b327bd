/*
 * Binds s_as_stn to the shared record-set code and adds the choice between a group's stations and
 * one station, a plain read of the whole group, and a move of the current row to another group.
 */
#include "cS_AS_STNset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"sat_name", KeyBind::Text}, {"beam_name", KeyBind::Text}};

constexpr RecordSetDef kDef{
    .class_name = "cS_AS_STNset",
    .source = "cs_as_stnset",
    .table = "s_as_stn",
    .new_record = &NewRecord<cS_AS_STN>,
    .keys = kKeys,
    .default_order = "sat_name",
    .family = SetFamily::B,
    .reposition_column = "sat_name",
    .reposition_key = RepositionKey::Text,
    .b_save_requery = false,
};

const ClassRegistration kSetClass{"432D9248-6448-49A4-94E1-7A76C00E255F", "cS_AS_STNset",
                                  &CreateObject<cS_AS_STNset>};
const ClassRegistration kRecordClass{"D0A3DF4B-C209-47DA-94E1-100CC7428F88", "cS_AS_STN", nullptr};

}  // namespace

cS_AS_STNset::cS_AS_STNset() : RecordSet(kDef) {}

void cS_AS_STNset::Init(const Value& grp_id, const Value& sat_name, const Value& beam_name) {
  // Without a satellite name the beam name is dropped too, so the whole group is selected even if
  // a beam was passed.
  if (sat_name.IsNull()) {
    InitKeys({grp_id, Value::Null(), Value::Null()});
  } else {
    InitKeys({grp_id, sat_name, beam_name.IsNull() ? Value(std::string()) : beam_name});
  }
}

bool cS_AS_STNset::ReadAllOfGroup(const Value& grp_id, std::vector<std::shared_ptr<cS_AS_STN>>& rows) {
  std::vector<std::shared_ptr<Record>> plain;
  const Value keys[] = {grp_id, Value::Null(), Value::Null()};
  const bool read = ReadKeysPlain(keys, plain);
  return TypedRows(read, plain, rows);
}

void cS_AS_STNset::AddNew(int32_t thegrp_id) { AddNewKeys({Value(thegrp_id)}); }

void cS_AS_STNset::SplitRow(int32_t newgrp_id) {
  try {
    Recordset& rs = Rs();
    // A row still being added is already open for writing, so Edit is called for a stored one
    // only; Update then writes either with the new group.
    if (rs.GetEditMode() != EditMode::Add) rs.Edit();
    rs.SetField("grp_id", Value(newgrp_id));
    rs.Update();
  } catch (...) {
    RaiseAs(Source("SplitRow"));
  }
}

}  // namespace nimbrel

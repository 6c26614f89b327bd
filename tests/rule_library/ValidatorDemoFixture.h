#pragma once
// A validation run on the demo databases for the validator tests: rules and
// reference on SQLite files, the notice database on the test's backend.
// A test may change the demo data before Init, runs its validator, and
// compares the findings of the notice (rows of vr_rep_det, one line each).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "EngineState.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleStore.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "DemoScripts.h"
#include "TestDatabases.h"
#include "ValidatorRunSequence.h"
#include "cValInit.h"

namespace nimbrel::validator_test {

constexpr int32_t kGeoNotice = 126500001;
constexpr int32_t kNonGeoNotice = 126500002;
constexpr int32_t kEarthNotice = 126500003;
constexpr int32_t kArt7Notice = 126500004;
constexpr int32_t kPlanNotice = 126500005;
constexpr int32_t kConstellationNotice = 126500006;
constexpr int32_t kEarthAntennaNotice = 126500007;
constexpr int32_t kStrapNotice = 126500008;           // straps and NGMA rows outside plan mode
constexpr int32_t kApiNotice = 126500009;             // advance publication, non-geostationary
constexpr int32_t kRadioAstronomyNotice = 126500010;  // earth station of type R

using test::DemoScripts;
using test::ExampleScript;

// The run on the backend a test's SetUp names (SetUpOn): for a test whose
// parameter carries more than the backend. ValidatorDemoFixture below is
// the one parameterised by the backend alone.
class ValidatorDemoRun : public ::testing::Test {
 protected:
  void SetUpOn(TestBackend backend) {
    NIMBREL_SKIP_UNLESS_AVAILABLE(backend);
    Fresh();
    rules_.reset();
    reference_ = Demo(TestBackend::Sqlite, reference_dir_, ReferenceSchemaDdl(), "reference");
    notices_ = Demo(backend, notice_dir_, NoticeSchemaDdl(), "notices");
  }
  void TearDown() override { Fresh(); }

  static void Fresh() {
    ResetNoticeContext();
    ResetRuleStore();
    ResetReferenceStore();
    ResetTamblinState();
    ResetEngineState();
  }

  // A demo database of examples/demo_<name>.sql and its <name>.d parts.
  // On SQLite the scripts run once per process, into a template file that
  // each test then copies: the rules scripts alone take most of a test's
  // set-up otherwise.
  static std::shared_ptr<Connection> Demo(TestBackend backend, TempDir& dir, std::string_view schema,
                                          const std::string& name) {
    if (backend == TestBackend::Sqlite) {
      static int serial = 0;
      const std::string copy = dir.File("demo" + std::to_string(++serial) + ".db3");
      std::filesystem::copy_file(Template(schema, name), copy);
      return SqliteConnection::Open(copy, /*create=*/false, /*read_only=*/false);
    }
    auto cn = OpenFreshDatabase(backend, dir);
    Build(*cn, schema, name);
    return cn;
  }

  static void Build(Connection& cn, std::string_view schema, const std::string& name) {
    RunDdl(cn, schema);
    for (const std::string& script : DemoScripts(name)) cn.ExecuteScript(script);
  }

  // The SQLite file of one demo database, built on first use.
  static const std::string& Template(std::string_view schema, const std::string& name) {
    static TempDir dir;
    static std::map<std::string, std::string> built;
    auto [it, fresh] = built.try_emplace(name, dir.File(name + ".db3"));
    if (fresh) {
      try {
        auto cn = SqliteConnection::Open(it->second, /*create=*/true, /*read_only=*/false);
        Build(*cn, schema, name);
      } catch (...) {
        std::filesystem::remove(it->second);
        built.erase(it);
        throw;
      }
    }
    return it->second;
  }

  // The rules database of the notice: the plan rules for the plan notices.
  std::shared_ptr<Connection>& RulesFor(int32_t ntc_id) {
    if (!rules_) {
      rules_ = Demo(TestBackend::Sqlite, rules_dir_, RulesSchemaDdl(),
                    ntc_id == kArt7Notice || ntc_id == kPlanNotice ? "plan_rules" : "rules");
    }
    return rules_;
  }

  // val_type: the run's kind when the test chooses it ("P" a plan run);
  // by default the plan notice's runs are plan runs. straps and
  // freq_overlap: the run's options of the strap and overlap checks.
  void Init(int32_t ntc_id, bool qx_adm = false, std::string mode = "B", const char* val_type = nullptr,
            bool straps = true, bool freq_overlap = false) {
    init_.val_type(Value(val_type != nullptr ? val_type : ntc_id == kPlanNotice ? "P" : ""));
    init_.Init(notices_, RulesFor(ntc_id), reference_, qx_adm, mode, straps, freq_overlap, "E", ntc_id, "OPER1");
  }

  // The validators of a run of the notice after Init, through the run's
  // own sequence (ValidatorRunSequence); the number of the error that
  // ended them.
  int32_t RunValidators(int32_t ntc_id, const RunHooks& hooks = {}) {
    return ValidatorRunSequence(notices_, hooks).Run(ntc_id);
  }

  // RunValidators, keeping in `written` the findings that the calls of the
  // entries named wrote (what each call added to the report, whatever the
  // run wrote before it), in the report's order.
  int32_t RunValidatorsWriting(int32_t ntc_id, const std::set<std::string>& entries, std::vector<std::string>& written,
                               RunHooks hooks = {}) {
    std::multiset<std::string> added;
    std::vector<std::string> earlier;
    const auto before = hooks.before;
    const auto after = hooks.after;
    hooks.before = [&](const RunStep& step) {
      if (before && !before(step)) return false;
      if (entries.count(step.entry) != 0) earlier = Findings(ntc_id);
      return true;
    };
    hooks.after = [&](const RunStep& step) {
      if (entries.count(step.entry) != 0) {
        for (const std::string& line : Beyond(earlier, Findings(ntc_id))) added.insert(line);
      }
      if (after) after(step);
    };
    const int32_t raised = RunValidators(ntc_id, hooks);
    written.clear();
    for (const std::string& line : Findings(ntc_id)) {
      if (const auto it = added.find(line); it != added.end()) {
        written.push_back(line);
        added.erase(it);
      }
    }
    return raised;
  }

  // A run of the notice after changes to its notice and rules databases:
  // what the calls of the entries named wrote under the validation numbers
  // named, in the report's order.
  std::vector<std::string> RunWritingUnder(int32_t ntc_id, const std::vector<std::string>& notice_changes,
                                           const std::vector<std::string>& rule_changes, bool qx_adm,
                                           const std::set<std::string>& entries,
                                           const std::set<std::string>& val_nos) {
    for (const std::string& sql : notice_changes) notices_->Execute(sql);
    for (const std::string& sql : rule_changes) RulesFor(ntc_id)->Execute(sql);
    Init(ntc_id, qx_adm);
    std::vector<std::string> written;
    RunValidatorsWriting(ntc_id, entries, written);
    std::vector<std::string> out;
    for (const std::string& line : written) {
      if (val_nos.count(line.substr(0, line.find('|'))) != 0) out.push_back(line);
    }
    return out;
  }

  // The lines of `now` beyond those of `earlier`, each line counted, in
  // the order of `now`.
  static std::vector<std::string> Beyond(const std::vector<std::string>& earlier, const std::vector<std::string>& now) {
    std::multiset<std::string> seen(earlier.begin(), earlier.end());
    std::vector<std::string> out;
    for (const std::string& line : now) {
      if (const auto it = seen.find(line); it != seen.end()) {
        seen.erase(it);
      } else {
        out.push_back(line);
      }
    }
    return out;
  }

  // val_no|rul_id|sever|text|beam|emi|grp|table|field|value|row, in key order.
  std::vector<std::string> Findings(int32_t ntc_id) {
    std::vector<std::string> out;
    auto st = notices_->Prepare(
        "SELECT val_no, rul_id, sever_code, msg_txt, beam_name, emi_rcp, grp_id, table_name, field_name, "
        "value_val, seq_no_rec FROM vr_rep_det WHERE ntc_id = ? ORDER BY val_no, rul_id, seq_no");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) {
      std::string line;
      for (int i = 0; i < 11; ++i) {
        if (i) line += "|";
        const Value v = st->Get(i);
        line += v.IsNull() ? "~" : basic::ToText(v);
      }
      out.push_back(line);
    }
    return out;
  }

  // The error a call raises; fails the test when it raises none.
  template <class Call>
  Error Raised(Call call) {
    try {
      call();
    } catch (const Error& e) {
      return e;
    }
    ADD_FAILURE() << "no error raised";
    return Error(0, "", "");
  }

  TempDir rules_dir_, reference_dir_, notice_dir_;
  std::shared_ptr<Connection> rules_, reference_, notices_;
  cValInit init_;
};

class ValidatorDemoFixture : public ValidatorDemoRun, public ::testing::WithParamInterface<TestBackend> {
 protected:
  void SetUp() override { SetUpOn(GetParam()); }
};

}  // namespace nimbrel::validator_test

// Creating the record sets (and the creatable records) by class identifier,
// as other programs do.
#include <gtest/gtest.h>

#include "ClassFactory.h"
#include "RecordSetTestFixture.h"
#include "cADM_ASSOCset.h"
#include "cCOM_ELset.h"
#include "cHISTORYset.h"
#include "cNOTICEset.h"
#include "cvr_rep_commset.h"
#include "cvr_rep_detset.h"

namespace nimbrel {
namespace {

// Checks the class factory, a single shared instance that maps class identifiers to names and
// makes objects from them. The first test creates a few classes from identifiers written in
// different ways, the second holds the factory to a table of names, identifiers and creatable
// flags, and the third covers the requests it must refuse. The tests register nothing and open no
// database, so they do not depend on each other's order. A refusal is raised as an Error, never
// returned as a null pointer, which is why the calls expected to fail go through Caught or
// ErrorNumber.
TEST(RecordSetClassFactoryTest, CreatesTheCreatableClassesByIdentifier) {
  // The identifiers come bare, in braces with lower-case letters, and in braces with blanks around
  // them; the factory must accept all three forms.
  const std::pair<const char*, const char*> classes[] = {
      {"0C84DACA-B90D-4681-A4ED-AC9932A828B0", "cADM_ASSOCset"},
      {"{2ee34bea-321f-471a-8174-f504cf47bde5}", "cNOTICEset"},
      {" {27CB2D69-B126-4E4B-AF7C-8D4C4C55E203} ", "cCOM_ELset"},
      {"7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1", "cHISTORYset"},
      {"681B55E9-8C56-4B0B-852E-A0B8C77C0742", "cHISTORY"},
      {"82A272A4-B726-42FD-83C8-24686FAB1473", "cvr_rep_commset"},
      {"D1CBF199-82CA-4C97-8B5E-E2DBD58CAF01", "cvr_rep_detset"},
  };
  auto& factory = ClassFactory::Instance();
  for (const auto& [clsid, name] : classes) {
    auto obj = factory.Create(clsid);
    // Stops the test here on a null pointer, since the next line reads through it.
    ASSERT_NE(obj, nullptr) << clsid;
    EXPECT_EQ(obj->ClassName(), name);
    // The first object is still held while the second is made, so its address cannot be reused and
    // unequal pointers prove two separate objects.
    EXPECT_NE(factory.Create(clsid), obj);  // a new object each time
  }
  // CreateAs returns a pointer of the asked type, so the set's own members can be read. A set
  // fresh from the factory has no order text.
  auto set = factory.CreateAs<cADM_ASSOCset>("{0c84daca-b90d-4681-a4ed-ac9932a828b0}");
  EXPECT_EQ(set->orderby(), "");
  // The history set is the exception: it has `order` in place of `orderby`, and it starts as
  // "desc", not empty.
  EXPECT_EQ(factory.CreateAs<cHISTORYset>("7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1")->order(), "desc");
}

// Every public class of the library under its identifier, and whether other
// programs may create it.
TEST(RecordSetClassFactoryTest, EveryClassIsRegisteredAsCreatableOrNot) {
  // One expected registration; `creatable` decides which branch of the loop below checks it.
  struct Entry {
    const char* name;
    const char* clsid;
    bool creatable;
  };
  // Other programs hold these identifiers, so changing one here and in the library together would
  // pass this test and still break those programs. Every record set is creatable, while records
  // differ: cHISTORY is, cNOTICE is not. Names are compared exactly, including uneven spellings
  // such as cmask_eirp beside cMASK_EIRPset. The loop goes from this table to the factory, so a
  // newly registered class is checked only once it has a row here.
  const Entry classes[] = {
      {"cADM_ASSOC", "E2BFB6BD-D733-4606-A497-E821CD72900E", false},
      {"cADM_ASSOCset", "0C84DACA-B90D-4681-A4ED-AC9932A828B0", true},
      {"cAssgn", "D27B2C35-C2E6-4231-9538-D68164A80C1E", false},
      {"cASSGNset", "FC0544DD-9300-4370-B266-A8E3C7B4E187", true},
      {"cATTCH", "1D414663-0499-438A-8061-30E624085867", false},
      {"cATTCHset", "D61340AB-B0C9-40DF-9263-CCB20F6B7FFB", true},
      {"cC2I_AGGR", "5DC1C566-42F1-4324-A160-A330F3A5F0C7", false},
      {"cC2I_AGGRset", "09DEB609-DF2D-4CE0-9892-63E0E42CE3A6", true},
      {"cC2I_SE", "8E501497-8F71-44F2-82A4-42FE5A535DB7", false},
      {"cC2I_SEset", "9DFDB3DC-4EDF-4D77-AABC-1EA09F3D5816", true},
      {"cC_PFD", "9FCF0696-470E-41F7-8A39-596B64B9374D", false},
      {"cC_PFDset", "02D80CDB-6265-4723-A7AD-D893DCAFC9B4", true},
      {"cCarrier_fr", "A67CA9C0-9B89-4393-B73A-7E0284BD560D", true},
      {"cCarrier_frset", "D3C81BC3-A28B-45DA-B16E-DFC5939F5A96", true},
      {"cChannel", "5F8FF562-EDEE-441E-8232-FF5CD5C22A37", true},
      {"cCMR_GRP_LNK", "68754448-BA91-4214-BD1B-93EF42E1A61A", true},
      {"cCMR_GRP_LNKset", "EC917749-CFFD-4A81-BB3B-6610E3E75F86", true},
      {"cCMR_SYST", "F3CB5F06-0B55-4E86-9291-EF8D19127578", true},
      {"cCMR_SYSTset", "445A2A3D-E475-41CF-AECB-482BBBF0CEFB", true},
      {"cCOM_EL", "9658F7D0-EF2E-4A0C-92ED-01AF9DFC74D5", false},
      {"cCOM_ELset", "27CB2D69-B126-4E4B-AF7C-8D4C4C55E203", true},
      {"cDb", "01A9CD60-9F0B-4942-9B19-5146BD92B9B3", true},
      {"cTamblinParam", "25EDCC05-3DB6-4B24-9884-22F34E47F506", true},
      {"cDiag_e_as_stn", "18351230-2F0F-4568-93F0-ACE81406D3C8", true},
      {"cDiag_e_as_stnset", "DE6428D3-71EE-4892-9439-60ECB13DBABA", true},
      {"cDiag_grp", "C67011C0-E32A-43E9-900E-3B66D5220F68", true},
      {"cDiag_Grpset", "B07DD2AF-BADE-4E4A-B826-1F8FEE268AEC", true},
      {"cDiag_Mod_Char", "AB4BEC18-17BF-471E-885A-B050CF2E0B1E", true},
      {"cDiag_Mod_charset", "EA421F37-C20C-4F21-A1E6-4A627C758F9D", true},
      {"cE_SRVCLS", "DE87B1BD-9F52-4489-9708-ED06BA1377E0", true},
      {"cE_SRVCLSset", "5CC7DDAA-6F52-46CE-8980-99C813336FAA", true},
      {"cEmiRef", "3D2B5DF5-C9E5-4211-AD3E-D75A1959D348", false},
      {"cEMIREFset", "EF5E1BAD-2D4D-4DDC-9DB6-5B7FE36CB0FF", true},
      {"cEMISS", "9CE5CAF4-52E8-48DA-92DE-9BE8D2E5B9E8", false},
      {"cEMISSset", "FCD4F78B-7E06-4D21-AD17-B53DE881E21F", true},
      {"cFDG_REF", "B8D359B0-A3C9-4DEB-BDE2-60B6758C1815", false},
      {"cFDG_REFset", "7B120679-FF46-4E76-AA0D-4C313D6A0E99", true},
      {"cFREQ", "04C5CD10-FFBA-4C72-B931-D6CBBA5637A5", false},
      {"cFREQset", "D79E6813-CA41-4C6F-B036-8A4F8D028876", true},
      {"cGPUB", "B48DAA49-BBD8-434A-9053-77979679717A", false},
      {"cGPUBset", "D9625340-4BBA-403F-B123-B125D67C30CC", true},
      {"cGRP", "E090152D-AC07-4B0C-BD5A-A02DC1B984B3", false},
      {"cGRP_LNK", "23F6874B-2183-46D9-A047-34E27F5D08F8", true},
      {"cGRP_LNKset", "13B21D75-977D-4A28-BFC2-2C825E4FCFD6", true},
      {"cGRPset", "2CD2A8E8-5C2C-4102-A466-3E4D21FD1D5B", true},
      {"cHISTORY", "681B55E9-8C56-4B0B-852E-A0B8C77C0742", true},
      {"cHISTORYset", "7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1", true},
      {"cMANUFACT", "F8FE7AB1-AF60-40CC-8D24-FEC17EEE093A", false},
      {"cMANUFACTset", "404DC030-0F8C-4EFE-91E4-9495DE231EE4", true},
      {"cmask_eirp", "ECC22479-52EA-4277-A9DC-A9472AF4BD1B", false},
      {"cMASK_EIRPset", "01C23EA7-B280-4472-95FD-2A439C8553E7", true},
      {"cMASK_INFO", "A4650913-7574-49AF-A523-0A98B5D7DF5B", false},
      {"cMASK_INFOset", "3EF1C2AF-8F8A-4FF8-91B0-2E2221B35AE5", true},
      {"cMASK_LNK1", "F459C311-578C-42CF-BC8B-CEC1943DD28F", false},
      {"cMASK_LNK1set", "81E7C865-0C95-4ABD-82CF-9C57807277C5", true},
      {"cMASK_LNK2", "F6A184B2-16C4-4755-8EB5-20C07F00A447", false},
      {"cMASK_LNK2set", "B5FBC3D7-9DDE-4C6F-BB9C-24D886A56F4C", true},
      {"cMASK_PFD", "E23B9521-BD2C-43D0-86AB-D8A2BB0826C2", false},
      {"cMASK_PFDset", "69B9C1BE-505D-4E80-BA87-5D48CE7534CB", true},
      {"cMOD_CHAR", "9A7CEC3D-A9DE-4AC3-BCCD-57DA3F068147", true},
      {"cMOD_CHARset", "50708ACC-6A06-448C-ADCE-311DBB05EF14", true},
      {"cNOTICE", "28E9870A-6211-4192-8CB1-CEE1EB9AE2A3", false},
      {"cNOTICEset", "2EE34BEA-321F-471A-8174-F504CF47BDE5", true},
      {"cNTC_LNK", "8A22051E-2F98-41E9-BC11-42DE8F998D63", false},
      {"cNTC_LNKset", "08FA1835-106B-4E22-9104-A1136464BC4C", true},
      {"cNTC_MEMO", "96EC4212-8238-4726-AD63-8DB5512CCD18", false},
      {"cNTC_MEMOset", "D95DA9A6-F3B0-4AB7-8F6D-A75902FFD551", true},
      {"cNTWKSTNcol", "8C81DFAE-B825-472C-A3B4-962AB8E3B081", true},
      {"cPROVIDER", "94E2D46E-5335-4074-AA13-917F4B34C9D6", false},
      {"cPROVIDERset", "2447128A-CEF1-495F-AAC8-B174CF2FB241", true},
      {"cPROVN", "933F16B3-5AEF-4AED-97A4-6E4ABA3345B3", false},
      {"cPROVNset", "F5D00561-EF2C-49E2-8DD3-8A3663207AD7", true},
      {"cPUB_SSN", "ACF84476-6862-4068-83E3-BFD0BC8031E4", false},
      {"cPUB_SSNset", "2F2C3C9A-E515-468A-BA3C-863AA214C3ED", true},
      {"cSAT_OPER", "4A114993-22EC-4253-9B30-B91C3D4344FF", false},
      {"cSAT_OPERset", "FCF9E10C-0A73-4F01-9BC9-46DF62A84318", true},
      {"cSRV_AREA", "2D3C24A3-19A2-4CC5-8987-1B608D254B77", true},
      {"cSRV_AREAset", "AEE6924D-9FEF-453E-A0C3-366B784611F8", true},
      {"cSRV_CLS", "DA2DF781-93B7-4027-BDF0-5364C06EE573", true},
      {"cSRV_CLSset", "A0ECC9DA-EA75-4E7B-A580-7A3CBC17349E", true},
      {"cTR_AFF_NTW", "2EFB3C15-EFC5-4FC6-8279-B8511D8CBAEA", false},
      {"cTR_AFF_NTWset", "E4F901F5-52F7-4A9B-AED7-C18A404AEA72", true},
      {"cTR_PROVN", "9692545F-8CBA-40A0-97B4-402522EA7503", false},
      {"cTR_PROVNset", "50DA7CBF-C965-4FA2-9797-299671B7E733", true},
      {"cvr_rep_comm", "90A1B562-243F-481E-802A-73CEEB602165", false},
      {"cvr_rep_commset", "82A272A4-B726-42FD-83C8-24686FAB1473", true},
      {"cvr_rep_det", "E99B04B5-DD60-4ACF-AE64-07D808130ECB", false},
      {"cvr_rep_detset", "D1CBF199-82CA-4C97-8B5E-E2DBD58CAF01", true},
  };
  auto& factory = ClassFactory::Instance();
  for (const Entry& c : classes) {
    SCOPED_TRACE(c.name);
    // Looking up a name works for classes that cannot be created too, so this check stands before
    // the branch.
    EXPECT_EQ(factory.ClassNameOf(c.clsid), c.name);
    if (c.creatable) {
      // Declared outside the try block so that it is still null after a failed Create and can be
      // tested below.
      std::shared_ptr<ComObject> obj;
      try {
        obj = factory.Create(c.clsid);
      } catch (const Error& e) {
        // Records the factory's own description, which says more than the null check that follows.
        // That check then ends the test, so the entries after the first failure are not reached.
        ADD_FAILURE() << e.Description();
      }
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->ClassName(), c.name);
    } else {
      // A class that is not creatable must raise an error; returning an object or a null pointer
      // would leave `e` empty and fail the next line.
      auto e = Caught([&] { factory.Create(c.clsid); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->Number(), kCannotCreateObject);
    }
  }
}

// Refusals come in three kinds: a registered class that is not creatable, an identifier no class
// has, and a creatable class asked for as another type. The first two share one error number, the
// third has its own.
TEST(RecordSetClassFactoryTest, RefusesRecordsUnknownIdentifiersAndTheWrongType) {
  auto& factory = ClassFactory::Instance();
  struct Case {
    const char* clsid;
    const char* says;
  };
  // The last case passes a class name where an identifier belongs. cNOTICEset is registered and
  // creatable, yet its name is answered like an unknown identifier, so names are no substitute for
  // identifiers.
  const Case cases[] = {
      {"28E9870A-6211-4192-8CB1-CEE1EB9AE2A3", "cNOTICE is not creatable"},
      {"E2BFB6BD-D733-4606-A497-E821CD72900E", "cADM_ASSOC is not creatable"},
      {"00000000-0000-0000-0000-000000000000", "no class is registered"},
      {"cNOTICEset", "no class is registered"},
  };
  for (const Case& c : cases) {
    auto e = Caught([&] { factory.Create(c.clsid); });
    ASSERT_TRUE(e) << c.clsid;
    // 429 is the standard "can't create object" number, the same for both kinds of refusal here,
    // so only the description checked next tells them apart.
    EXPECT_EQ(e->Number(), 429);
    // Searches for a part of the description, so the wording around it may change without failing
    // the test.
    EXPECT_NE(e->Description().find(c.says), std::string::npos) << e->Description();
  }
  // This identifier belongs to cADM_ASSOCset, which can be created, but the caller asks for a
  // cNOTICEset. That must end as a type mismatch, not as 429 or a null pointer.
  EXPECT_EQ(ErrorNumber([&] { factory.CreateAs<cNOTICEset>("0C84DACA-B90D-4681-A4ED-AC9932A828B0"); }),
            err::kTypeMismatch);
  // Unlike Create, the name lookup does not raise for an identifier it does not know; it returns
  // empty text, which callers have to test for.
  EXPECT_EQ(factory.ClassNameOf("{e729b36b-0000-0000-0000-000000000000}"), "");
}

}  // namespace
}  // namespace nimbrel

/*
 * Writes a record holding an enumeration, a string, a nested list and a double to JSON, and reads
 * JSON back into it. GB_ENUM and GB_RECORD describe the types to j::write and j::read. Text that
 * does not fit the type must throw j::Error.
 */
#include <gtest/gtest.h>

#include "engine/json/Record.h"

namespace demo {
// Numbers run from 0 in the listed order, so UserDatas is 2 in the texts below; a name put before
// it would shift that.
GB_ENUM(Kind, None, Login, UserDatas)

struct Inner {
  int A = 1;
  GB_RECORD(Inner, A)
};

struct Envelope {
  Kind ProtocolType = Kind::None;
  std::string JSONProtocol;
  std::vector<Inner> Items;
  double Ratio = 0.5;
  GB_RECORD(Envelope, ProtocolType, JSONProtocol, Items, Ratio)
};

class Holder {
 public:
  GB_NESTED_ENUM(Team, None, Blue, Red)
};
}  // namespace demo

namespace j = eng::json;

TEST(JsonRecord, TheTwoWritersDifferOnlyInEnumerations) {
  demo::Envelope e{demo::Kind::UserDatas, "{\"x\":1}", {{3}, {4}}, 0.25};
  EXPECT_EQ(j::write(e, j::EnumStyle::Number),
            R"({"ProtocolType":2,"JSONProtocol":"{\"x\":1}","Items":[{"A":3},{"A":4}],"Ratio":0.25})");
  EXPECT_EQ(j::write(e, j::EnumStyle::Name),
            R"({"ProtocolType":"UserDatas","JSONProtocol":"{\"x\":1}","Items":[{"A":3},{"A":4}],"Ratio":0.25})");
  EXPECT_EQ(j::enumName(demo::Holder::Team::Red), "Red");
}

TEST(JsonRecord, ReaderKeepsDefaultsAndAcceptsEnumsByNumberOrName) {
  auto a = j::read<demo::Envelope>(R"({"ProtocolType":"Login","Items":[{}]})");
  EXPECT_EQ(a.ProtocolType, demo::Kind::Login);
  EXPECT_EQ(a.Ratio, 0.5);
  ASSERT_EQ(a.Items.size(), 1u);
  // A key left out keeps the member's initializer, in nested records too: the item {} still yields
  // A = 1.
  EXPECT_EQ(a.Items[0].A, 1);
  EXPECT_EQ(j::read<demo::Envelope>(R"({"ProtocolType":2})").ProtocolType, demo::Kind::UserDatas);
}

TEST(JsonRecord, BadInputIsAnErrorWithItsPath) {
  // A fraction for an int is refused, not cut: 1.5 does not become 1.
  const char* bad[] = {R"({"ProtocolType":"Nope"})",
                       R"({"Items":{}})",
                       R"({"Items":[{"A":"x"}]})",
                       R"({"Items":[{"A":1.5}]})",
                       "{",
                       "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]"};
  for (const char* text : bad) {
    EXPECT_THROW(j::read<demo::Envelope>(text, 16), j::Error) << text;
  }
  try {
    j::read<demo::Envelope>(R"({"Items":[{"A":"x"}]})");
  } catch (const j::Error& e) {
    // The path starts at $ and counts list items from 0.
    EXPECT_NE(std::string(e.what()).find("$.Items[0].A"), std::string::npos) << e.what();
  }
}

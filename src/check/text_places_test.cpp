/*
 * Runs the search over one small summary with two blocks and checks each place by the text found
 * there.
 */
#include "check/text_places.h"

#include <gtest/gtest.h>

namespace curvex::check {
namespace {

TEST(TextPlaces, MembersOfBlocksCurvesAndProfiles) {
  // Unknown members, with brackets and quotes inside their strings, are passed over.
  const std::string json = R"({"format": "x", "note": {"blocks": ["not these"]}, "blocks": [)"
                           R"({"id": "B\"1", "skip": "}]", "model": "M", "hcurves": [)"
                           R"({"id": 1, "kind": "K", "points": {"vfrac": [0]}, "properties": [)"
                           R"({"name": "N0", "phase": "P0"}, {"name": "N1", "basis": "MASS"}]}]},)"
                           R"({"id": "B2"}]})";
  // Nine places come out: five in the four profile and curve objects' text members of the first
  // block's curve, three in that block itself and one in the second block.
  const auto places = FindTextPlaces(json);
  // Gives the five bytes from the noted offset, so a place that misses the opening quote by one
  // byte shows up.
  auto at = [&](std::ptrdiff_t b, std::ptrdiff_t c, std::ptrdiff_t p, const char* member) {
    const auto it = places.find(TextAddress{b, c, p, member});
    return it == places.end() ? std::string("(none)") : json.substr(it->second, 5);
  };
  EXPECT_EQ(at(0, -1, -1, "id"), R"("B\"1)");
  EXPECT_EQ(at(0, -1, -1, "model"), R"("M", )");
  EXPECT_EQ(at(0, 0, -1, "kind"), R"("K", )");
  EXPECT_EQ(at(0, 0, 0, "phase"), R"("P0"})");
  EXPECT_EQ(at(0, 0, 1, "name"), R"("N1",)");
  EXPECT_EQ(at(0, 0, 1, "basis"), R"("MASS)");
  EXPECT_EQ(at(1, -1, -1, "id"), R"("B2"})");
  EXPECT_EQ(at(0, 0, 0, "basis"), "(none)");
  // Texts outside blocks are not taken for a block's.
  EXPECT_EQ(places.size(), 9u);
}

}  // namespace
}  // namespace curvex::check

/*
 * Builds the two EXIF summaries from tag lines that are looked up by Key. Facts gathers seventeen
 * labelled values in a fixed order, taking each one from the first matching key that has a value.
 * ShortExifSummary joins the values of the first six facts with ", ", and LongExifSummary joins
 * "Label: value" for every fact with newlines. Both skip empty values, so tags that lack every
 * fact give an empty text.
 */
#include "platform/metadata/ExifSummary.h"

#include <initializer_list>

namespace vl::metadata {

namespace {

// The first non-empty value of the first of the keys the tags hold (several names stand for one
// fact across versions of the standard and readers).
std::string ValueOf(const std::vector<MetadataLine>& tags, std::initializer_list<const char*> keys) {
  // Keys are tried in the order given, not the order of the tags: when both DateTimeOriginal and
  // DateTime hold values, DateTimeOriginal wins wherever it stands.
  for (const char* key : keys)
    for (const MetadataLine& line : tags)
      if (line.Key == key && !line.Value.empty()) return line.Value;
  return {};
}

std::string Camera(const std::vector<MetadataLine>& tags) {
  const std::string make = ValueOf(tags, {"Make"});
  const std::string model = ValueOf(tags, {"Model"});
  // Many makers repeat their name in the model.
  if (make.empty() || model.starts_with(make)) return model.empty() ? make : model;
  return model.empty() ? make : make + " " + model;
}

std::string Iso(const std::vector<MetadataLine>& tags) {
  const std::string iso = ValueOf(tags, {"ISOSpeedRatings", "PhotographicSensitivity"});
  // A value of "200" becomes "ISO 200"; with no value the fact stays empty and is skipped.
  return iso.empty() ? iso : "ISO " + iso;
}

struct Fact {
  const char* Label;
  std::string Value;
};

std::vector<Fact> Facts(const std::vector<MetadataLine>& tags) {
  // Width and height may come from different keys; Size is shown only when both are found, such as
  // "4000 x 3000".
  const std::string width = ValueOf(tags, {"PixelXDimension", "ImageWidth"});
  const std::string height = ValueOf(tags, {"PixelYDimension", "ImageLength"});
  return {
      {"Camera", Camera(tags)},
      {"Taken", ValueOf(tags, {"DateTimeOriginal", "DateTime"})},
      {"Exposure", ValueOf(tags, {"ExposureTime"})},
      {"Aperture", ValueOf(tags, {"FNumber", "ApertureValue"})},
      {"Sensitivity", Iso(tags)},
      {"Focal length", ValueOf(tags, {"FocalLength"})},
      {"Flash", ValueOf(tags, {"Flash"})},
      {"Exposure program", ValueOf(tags, {"ExposureProgram"})},
      {"Metering", ValueOf(tags, {"MeteringMode"})},
      {"White balance", ValueOf(tags, {"WhiteBalance"})},
      {"Size", width.empty() || height.empty() ? std::string() : width + " x " + height},
      {"Orientation", ValueOf(tags, {"Orientation"})},
      {"Software", ValueOf(tags, {"Software"})},
      {"Artist", ValueOf(tags, {"Artist"})},
      {"Copyright", ValueOf(tags, {"Copyright"})},
      {"Description", ValueOf(tags, {"ImageDescription"})},
      {"User comment", ValueOf(tags, {"UserComment"})},
  };
}

}  // namespace

std::string ShortExifSummary(const std::vector<MetadataLine>& tags) {
  std::string text;
  const auto facts = Facts(tags);
  // The first six facts: what a photographer reads first.
  for (std::size_t i = 0; i < 6; ++i) {
    if (facts[i].Value.empty()) continue;
    if (!text.empty()) text += ", ";
    text += facts[i].Value;
  }
  return text;
}

std::string LongExifSummary(const std::vector<MetadataLine>& tags) {
  std::string text;
  for (const Fact& fact : Facts(tags)) {
    if (fact.Value.empty()) continue;
    if (!text.empty()) text += '\n';
    text += std::string(fact.Label) + ": " + fact.Value;
  }
  return text;
}

}  // namespace vl::metadata

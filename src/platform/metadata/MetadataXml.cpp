/*
 * Turns a picture's metadata sections into an XML document kept as a list of lines. It writes an
 * XML declaration, then a metadata root carrying the file name, then one section element for each
 * list that has items. Each item becomes one child element with name and description attributes
 * and the value as its text. All text goes through XmlEscaped first, so keys, titles and values
 * may hold markup characters.
 */
#include "platform/metadata/MetadataXml.h"

namespace vl::metadata {

std::string XmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        // Control characters other than tab, newline and carriage return are dropped, and so is
        // DEL. Bytes from 0x80 up pass through, so UTF-8 sequences stay whole.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) out += ch;
    }
  }
  return out;
}

namespace {

void AddSection(std::vector<std::string>& lines, const char* section, const char* element,
                const std::vector<MetadataLine>* items) {
  // A null or empty list writes nothing, not even the section's own tags.
  if (items == nullptr || items->empty()) return;
  lines.push_back(std::string("  <") + section + ">");
  for (const MetadataLine& item : *items)
    lines.push_back(std::string("    <") + element + " name=\"" + XmlEscaped(item.Key) + "\" description=\"" +
                    XmlEscaped(item.Description) + "\">" + XmlEscaped(item.Value) + "</" + element + ">");
  lines.push_back(std::string("  </") + section + ">");
}

}  // namespace

std::vector<std::string> MetadataXmlLines(const MetadataSections& sections) {
  std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                 "<metadata file=\"" + XmlEscaped(sections.FileName) + "\">"};
  AddSection(lines, "exif", "tag", sections.Exif);
  AddSection(lines, "makernote", "tag", sections.MakerNotes);
  AddSection(lines, "iptc", "dataset", sections.Iptc);
  lines.push_back("</metadata>");
  return lines;
}

}  // namespace vl::metadata

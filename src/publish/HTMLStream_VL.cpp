/*
 * Expands a template text into page text. Produce scans Stream for "<#name params>" tags, copies
 * everything else unchanged, and passes each tag to ProduceTag. ProduceTag either loads and
 * expands an include through FromFile, one level deeper and with the same OnTag handler, or parses
 * the parameters, lets the handler supply the text, and fills an empty TIME tag with the local
 * time. FromFile sets Folder from the file's path, and relative include names resolve against it.
 * depth_ limits how deep includes can nest.
 */
#include "publish/HTMLStream_VL.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool IsSeparator(char ch) {
  // The cast keeps bytes 0x80 and above from counting as separators.
  return static_cast<unsigned char>(ch) <= ' ';
}

// Only ASCII letters are changed. This makes tag, parameter and date-format names compare without
// regard to case.
std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsSeparator(text[first])) ++first;
  while (last > first && IsSeparator(text[last - 1])) --last;
  return text.substr(first, last - first);
}

int KindOfTag(const std::string& name) {
  const std::string upper = Upper(name);
  if (upper == "LINK") return THTMLStream::tkLink;
  if (upper == "IMAGE") return THTMLStream::tkImage;
  if (upper == "TABLE") return THTMLStream::tkTable;
  if (upper == "IMAGEMAP") return THTMLStream::tkImageMap;
  if (upper == "OBJECT") return THTMLStream::tkObject;
  if (upper == "EMBED") return THTMLStream::tkEmbed;
  return THTMLStream::tkCustom;
}

// An include's file, resolved against the folder of the including template; "\" counts as "/".
std::string ResolveInclude(const std::string& folder, std::string name) {
  // One matching pair of outer quotes is removed, so "'a b.htm'" becomes "a b.htm". A lone quote
  // character is kept.
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  for (char& ch : name)
    if (ch == '\\') ch = '/';
  if (name.empty() || name.front() == '/' || folder.empty()) return name;
  return folder + "/" + name;
}

std::string FolderOf(const std::string& fileName) {
  const std::size_t cut = fileName.find_last_of('/');
  if (cut == std::string::npos) return "";
  // A name without "/" gives "", so its includes resolve against the working folder.
  return cut == 0 ? "/" : fileName.substr(0, cut);
}

std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  // Pads with leading zeros: Padded(7, 2) gives "07". Longer numbers are kept whole: Padded(2024,
  // 2) gives "2024".
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

THTMLTagParams ParseHTMLTagParams(const std::string& text) {
  THTMLTagParams params;
  std::size_t pos = 0;
  const std::size_t size = text.size();
  auto skipSeparators = [&] {
    while (pos < size && IsSeparator(text[pos])) ++pos;
  };
  auto readValue = [&]() -> std::string {
    if (pos < size && (text[pos] == '"' || text[pos] == '\'')) {
      const char quote = text[pos++];
      const std::size_t end = text.find(quote, pos);
      std::string value = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      // Without a closing quote, the value runs to the end of the text and the loop then ends.
      pos = end == std::string::npos ? size : end + 1;
      return value.empty() ? " " : value;
    }
    const std::size_t start = pos;
    while (pos < size && !IsSeparator(text[pos])) ++pos;
    return text.substr(start, pos - start);
  };
  while (true) {
    skipSeparators();
    if (pos >= size) break;
    const std::size_t start = pos;
    while (pos < size && !IsSeparator(text[pos]) && text[pos] != '=') ++pos;
    const std::string name = text.substr(start, pos - start);
    skipSeparators();
    if (pos < size && text[pos] == '=') {
      ++pos;
      skipSeparators();
      const std::string value = readValue();
      // If "=" has no name before it, the value is read and dropped. For example, "FORMAT=hh:nn x"
      // gives FORMAT "hh:nn" and X "Y".
      if (!name.empty()) params[Upper(name)] = value;
    } else if (!name.empty()) {
      params[Upper(name)] = "Y";
    }
  }
  return params;
}

std::string FormatHTMLDateTime(const std::string& format, const std::tm& time) {
  struct Token {
    const char* Text;
    int Value;
    int Width;
  };
  // The longer token comes before the shorter one of the same letter and the first match wins, so
  // "yyyy" is tried before "yy". Note that "mm" is the month and "nn" the minutes.
  const Token tokens[] = {{"yyyy", time.tm_year + 1900, 4}, {"yy", (time.tm_year + 1900) % 100, 2},
                          {"mm", time.tm_mon + 1, 2},       {"m", time.tm_mon + 1, 1},
                          {"dd", time.tm_mday, 2},          {"d", time.tm_mday, 1},
                          {"hh", time.tm_hour, 2},          {"h", time.tm_hour, 1},
                          {"nn", time.tm_min, 2},           {"n", time.tm_min, 1},
                          {"ss", time.tm_sec, 2},           {"s", time.tm_sec, 1}};
  std::string out;
  for (std::size_t pos = 0; pos < format.size();) {
    const char ch = format[pos];
    // Quoted text is copied without its quotes. An unclosed quote copies the rest of the format.
    if (ch == '"' || ch == '\'') {
      const std::size_t end = format.find(ch, pos + 1);
      out += format.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
      pos = end == std::string::npos ? format.size() : end + 1;
      continue;
    }
    // "c" expands through a fixed format that contains no "c", so the recursion goes only one
    // level deep.
    if (ch == 'c' || ch == 'C') {
      out += FormatHTMLDateTime("yyyy-mm-dd hh:nn:ss", time);
      ++pos;
      continue;
    }
    bool matched = false;
    for (const Token& token : tokens) {
      const std::string text = token.Text;
      // Near the end of the format, substr returns fewer characters, so a longer token cannot
      // match there.
      if (Upper(format.substr(pos, text.size())) == Upper(text)) {
        out += Padded(token.Value, token.Width);
        pos += text.size();
        matched = true;
        break;
      }
    }
    // Any other character, such as "-" or ":", is copied as it is.
    if (!matched) out += format[pos++];
  }
  return out;
}

THTMLStream::THTMLStream(std::string text, std::string folder, int depth)
    : Stream(std::move(text)), Folder(std::move(folder)), depth_(depth) {}

std::unique_ptr<THTMLStream> THTMLStream::FromFile(const std::string& fileName, int depth) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  std::ostringstream text;
  // The whole file is read in binary, so bytes stay unchanged for HTMLEncode-style handling later.
  text << in.rdbuf();
  if (in.bad()) throw EFOpenError("Cannot read file \"" + fileName + "\"");
  return std::make_unique<THTMLStream>(text.str(), FolderOf(fileName), depth);
}

std::string THTMLStream::ProduceTag(const std::string& name, const std::string& params) {
  if (name == "^") {
    // Each include adds one to the depth. An include requested at depth MaxIncludeDepth throws, so
    // a template that includes itself fails instead of recursing without end.
    if (depth_ >= MaxIncludeDepth)
      throw EHTMLError("Template includes nest deeper than " + std::to_string(MaxIncludeDepth) +
                       " levels at \"" + params + "\"");
    std::unique_ptr<THTMLStream> include = FromFile(ResolveInclude(Folder, params), depth_ + 1);
    // The handler is copied, so tags in the include reach it, but it receives the include element
    // as `element`.
    include->OnTag = OnTag;
    return include->Produce();
  }
  const THTMLTagParams pairs = ParseHTMLTagParams(params);
  std::string text;
  // The handler gets the name in its original case, while the kind comes from an upper-cased
  // compare. `text` starts empty, and the handler fills it.
  if (OnTag) OnTag(*this, KindOfTag(name), name, text, pairs);
  // The built-in TIME text is used only when the handler leaves `text` empty. Without FORMAT it
  // uses "c".
  if (text.empty() && Upper(name) == "TIME") {
    const auto format = pairs.find("FORMAT");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    text = FormatHTMLDateTime(format == pairs.end() ? "c" : format->second, local);
  }
  // A tag that yields no text disappears from the output.
  return text;
}

std::string THTMLStream::Produce() {
  std::string out;
  std::size_t pos = 0;
  while (pos < Stream.size()) {
    const std::size_t open = Stream.find('<', pos);
    if (open == std::string::npos) {
      out.append(Stream, pos, std::string::npos);
      break;
    }
    out.append(Stream, pos, open - pos);
    const std::size_t close = Stream.find('>', open);
    // A "<" not followed by "#", or with no ">" after it, is copied, and scanning resumes right
    // after it. So in "a < b <#x>" the tag is still found.
    if (open + 1 >= Stream.size() || Stream[open + 1] != '#' || close == std::string::npos) {
      // Not a tag (or one that never ends): the "<" is ordinary text.
      out += '<';
      pos = open + 1;
      continue;
    }
    std::size_t nameEnd = open + 2;
    while (nameEnd < close && !IsSeparator(Stream[nameEnd])) ++nameEnd;
    const std::string name = Stream.substr(open + 2, nameEnd - open - 2);
    // The tag's text is inserted without encoding. The parameters are trimmed of separators before
    // parsing.
    out += ProduceTag(name, Trimmed(Stream.substr(nameEnd, close - nameEnd)));
    pos = close + 1;
  }
  return out;
}

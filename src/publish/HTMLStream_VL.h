#pragma once
// A page element that copies a template into the page and replaces its tags: "<#name params>" is
// handed to the tag handler, "<#^ file>" includes another template (resolved against the folder of
// the template that names it, at most MaxIncludeDepth deep), and "<#time FORMAT=...>" gives the
// current date and time when no handler supplies a text.

#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "publish/HTMLDocument_VL.h"

// Tag parameters by upper-cased name; a name without "=" has the value "Y".
using THTMLTagParams = std::map<std::string, std::string>;

class THTMLStream : public THTMLBase {
 public:
  // The kinds of tag the handler is told about; anything else is 0.
  enum TagKind {
    tkCustom = 0,
    tkLink = 1,
    tkImage = 2,
    tkTable = 3,
    tkImageMap = 4,
    tkObject = 5,
    tkEmbed = 6
  };
  using TTagHandler = std::function<void(THTMLStream& element, int kind, const std::string& name,
                                         std::string& text, const THTMLTagParams& params)>;

  static constexpr int MaxIncludeDepth = 8;

  // A template held in memory; includes are resolved against `folder` ("" for the working folder).
  THTMLStream(std::string text, std::string folder, int depth = 0);
  // Reads the template file; EFOpenError names it when it cannot be read.
  static std::unique_ptr<THTMLStream> FromFile(const std::string& fileName, int depth = 0);

  std::string Produce() override;

  // The template's text (the element owns it).
  std::string Stream;
  // The folder of the template file.
  std::string Folder;
  TTagHandler OnTag;

 private:
  std::string ProduceTag(const std::string& name, const std::string& params);

  int depth_;
};

// Splits tag parameters: items are separated by blanks and control characters; a value in double or
// single quotes may hold blanks (an empty quoted value counts as one blank); "=" joins a name to the
// next value; later pairs replace earlier ones.
THTMLTagParams ParseHTMLTagParams(const std::string& text);

// A date and time in the form of a date-time format text: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s,
// text in quotes as it is, "c" for the date and time as yyyy-mm-dd hh:nn:ss.
std::string FormatHTMLDateTime(const std::string& format, const std::tm& time);

#pragma once
// Free functions on texts, paths and integers. Texts are bytes; positions are 0-based. No function
// here reports errors: indexes and counts out of range give the empty or false results stated.
// Where a path is split into folder and name, both "/" and "\" separate (files made on Windows).

#include <cstddef>
#include <string>

class QString;

// The text before the last occurrence of Ch; the whole text when Ch does not occur.
std::string TextBeforeLast(const std::string& Text, char Ch);
// The characters in reverse order.
std::string ReverseStr(const std::string& Text);
// The file name part of Path (after the last "/" or "\") without its extension (from its last "." on).
std::string FileNameNoExt(const std::string& Path);
// The file name part of Path (after the last "/" or "\") cut before its first ".".
std::string FileNameBeforeFirstDot(const std::string& Path);
// The text up to, not including, its first "."; the whole text when it has none.
std::string TextBeforeFirstDot(const std::string& Text);
// The character at Index; '\0' when Index is out of range.
char CharAt(int Index, const std::string& Text);
// True when 0 <= Index < length of Text.
bool IndexInRange(int Index, const std::string& Text);
// Index is in range and the character there is Ch.
bool CharAtIs(char Ch, int Index, const std::string& Text);
// The characters from Pos up to, not including, the next Delimiter or the end. Pos is left on the
// delimiter (or at the end); the caller steps over the delimiter. A Pos beyond the end is set to the end.
std::string ReadToken(char Delimiter, std::size_t& Pos, const std::string& Text);
// Every run of "\" reduced to one "\" and every run of "/" reduced to one "/".
std::string CollapseBackslashes(const std::string& Text);
// Every occurrence of Find, left to right and case-sensitively, replaced; the scan goes on behind the
// inserted text. An empty Find leaves the text unchanged.
std::string ReplaceAll(const std::string& Text, const std::string& Find, const std::string& Replacement);
// A file URL for a path. "/a b/c.jpg" gives "file:///a%20b/c.jpg"; a Windows path keeps its drive
// form, "C:\Shows\a.jpg" giving "file:///C|/Shows/a.jpg". A relative path is taken against the current
// folder. Bytes that would change the URL's meaning (blanks, "%", "#", "?", non-ASCII) are
// percent-encoded.
std::string PathToFileUrl(const std::string& Path);
// The text without one trailing "\" or "/"; an empty text stays empty.
std::string StripTrailingBackslash(const std::string& Text);
// The text without its first N characters ("" when N >= length; unchanged when N <= 0).
std::string DropFirstChars(const std::string& Text, int N);
// The text without its last N characters ("" when N >= length; unchanged when N <= 0).
std::string DropLastChars(const std::string& Text, int N);

// Integer helpers; "div" truncates toward zero.
// B div 2 - A div 2: the offset that centres a length A inside a length B.
int CenterOffset(int A, int B);
// A / B rounded up for A >= 0 (A div B when A is negative or B divides A). B must not be 0.
int DivCeil(int A, int B);
int IntMin(int A, int B);
int SmallerOf(int A, int B);
int IntMax(int A, int B);
int LargerOf(int A, int B);

namespace vl {

// Rounds to the nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever
// the floating-point rounding mode. Values beyond the int range are clamped; NaN gives 0.
int RoundHalfEven(double value);

// Text for display: valid UTF-8 is decoded as UTF-8, any other byte string as Windows-1252 (texts
// made by the Windows programs).
QString ToDisplayQString(const std::string& text);
// A text the user entered, as UTF-8 bytes.
std::string FromDisplayQString(const QString& text);

}  // namespace vl

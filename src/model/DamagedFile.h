#pragma once
// A project or node file that cannot be read is the file's fault, not the program's: the error names
// the file, says what is wrong with it and that it was not opened, and the program goes on (the
// editor) or ends saying so (the replayer). Here too the damage both kinds of file can have in the
// same way: a node whose kind names no kind of node.

#include <string>

class TFastMemIniFile;

namespace vl {

// "The <what> "<fileName>" is damaged: <problem>. It was not opened."; what: "project file", "node file".
std::string DamagedFileText(const std::string& what, const std::string& fileName, const std::string& problem);

// Raises ERuntimeError with DamagedFileText.
[[noreturn]] void ThrowDamagedFile(const std::string& what, const std::string& fileName,
                                   const std::string& problem);

// Whether the number is the kind of a node class; any other number in a file names no node.
bool IsNodeClassKind(int kind);

// What is wrong with the node of the section as the file gives it ("slide 3 has no kind"), or empty
// when its kind names a node class. slide: how the message names the node ("slide 3").
std::string NodeKindProblem(const TFastMemIniFile& ini, const std::string& section, const std::string& slide);

}  // namespace vl

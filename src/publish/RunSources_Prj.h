#pragma once
// The files a publishing run reads: the project file, the media of every node, the pictures of every
// frame object, the logo and its mask. A run never writes over one of them, whatever name the output
// is given: a destination that holds the originals (kept source names, or originals named like the
// generated names) would otherwise lose the user's files to their processed copies, or feed a later
// slide a picture an earlier slide has just replaced. Files are compared by device and inode, so a
// different spelling, a link or a letter-case-blind file system names the same file.

#include <sys/stat.h>
#include <sys/types.h>
#include <string>
#include <vector>

class TPrjData;

class TRunSources {
 public:
  // Forgets every file.
  void Clear();
  // Records the file a path names; a path that names no file now cannot be written over and is left out.
  void Add(const std::string& path);
  // Raises Exception naming the target when writing it would replace one of the recorded files.
  void CheckTarget(const std::string& target) const;
  bool Contains(const std::string& path) const;

 private:
  struct File {
    dev_t device;
    ino_t inode;
    std::string path;
  };
  const File* Find(const std::string& path) const;
  const File* Find(const struct stat& info) const;
  std::vector<File> files_;
};

// A stand-in for a program the editor starts and waits for. It writes its arguments, one per line
// after the first two, to the file named by its first argument (complete when the file appears), then
// blocks on the FIFO named by its second until the test writes to it and closes it, and ends with 7.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string record = argv[1];
  const std::string partial = record + ".part";
  FILE* f = std::fopen(partial.c_str(), "wb");
  if (!f) return 3;
  for (int i = 3; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  if (std::rename(partial.c_str(), record.c_str()) != 0) return 4;
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0) return 5;
  char buffer[64];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
  ::close(fd);
  return 7;
}

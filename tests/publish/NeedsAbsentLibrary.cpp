// A replayer stand-in that the dynamic loader cannot start where its library is missing.
extern "C" int VlAbsentLibraryAnswer();

int main() {
  return VlAbsentLibraryAnswer() == 42 ? 0 : 1;
}

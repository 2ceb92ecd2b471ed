// A replayer stand-in that the dynamic loader cannot start where its libraries are missing.
extern "C" int VlAbsentLibraryAnswer();
extern "C" int VlAbsentLibraryTooAnswer();

int main() {
  return VlAbsentLibraryAnswer() + VlAbsentLibraryTooAnswer() == 43 ? 0 : 1;
}

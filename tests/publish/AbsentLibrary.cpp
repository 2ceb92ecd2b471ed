// A library the test replayer needs and the single file does not carry, as a show built on one
// computer may need a library that another lacks.
extern "C" int VlAbsentLibraryAnswer() {
  return 42;
}

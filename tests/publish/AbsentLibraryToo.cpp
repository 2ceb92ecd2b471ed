// A second library the test replayer needs and the single file does not carry: a computer may lack
// several.
extern "C" int VlAbsentLibraryTooAnswer() {
  return 1;
}

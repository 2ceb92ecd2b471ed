// A library the replayer stand-in takes from StartLibs beside itself, as the real replayer takes Qt.
extern "C" int VlLibraryBesideItExitCode() {
  return 7;
}

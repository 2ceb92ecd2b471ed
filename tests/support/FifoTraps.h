#pragma once
// FIFOs named like pictures or sounds, for tests that show a reader never waits on one. Opening a FIFO
// for reading waits for a writer; a call under test that does so would hang the test program, so a
// watching thread waits a bounded time for the call, and wakes a call still stuck then by opening
// the FIFOs' write ends until it returns: the test fails instead of hanging.

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace vl::test {

// Makes a FIFO at path (mkfifo, mode 0600); raises std::runtime_error when it cannot.
void MakeFifo(const std::filesystem::path& path);

// Runs call (on this thread, so it may be one that only the GUI thread may make) and answers whether
// it returned within limit. When it has not by then, the write end of every FIFO in fifos is opened
// and closed again (waking a reader with an end of file) until the call returns.
bool ReturnsPromptly(const std::function<void()>& call, const std::vector<std::filesystem::path>& fifos,
                     std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace vl::test

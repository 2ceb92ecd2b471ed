// Keeping node references valid while nodes are moved, inserted and deleted: every node of the project
// is a frame whose objects refer to other nodes by index. One structural change remaps every reference
// of every node through one old-to-new table, so the cost grows linearly with the project. Beside it,
// the same remapping done by looking each reference up with a scan of the node list (the plain way),
// which grows with the square of the project.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"

namespace {

constexpr int kRefsPerNode = 4;

class RefNode : public TFrameNodeData {
 public:
  explicit RefNode(TPropValueList* parent) : TFrameNodeData(parent, true) {}
  void RemapNodeRefs(const std::vector<int>& oldToNew) override {
    for (int& ref : Refs) ref = MapNodeRef(oldToNew, ref);
  }
  std::vector<int> Refs;
};

// A project of n frames; node i refers to its neighbours and to node 0.
std::unique_ptr<TPrjData> MakeProject(int n) {
  auto project = std::make_unique<TPrjData>();
  for (int i = 0; i < n; ++i) project->AddNode(std::make_unique<RefNode>(project->Settings.get()));
  for (int i = 0; i < n; ++i)
    static_cast<RefNode*>(project->GetItem(i))->Refs = {(i + 1) % n, (i + n - 1) % n, 0, i};
  return project;
}

// Moving the first node to the end: every reference changes.
void BM_MoveRemap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<TPrjData> project = MakeProject(n);
  for (auto _ : state) project->MoveItem(0, n - 1);
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n * kRefsPerNode);
}
BENCHMARK(BM_MoveRemap)->RangeMultiplier(2)->Range(625, 5000)->Complexity(benchmark::oN);

// Deleting a node in the middle and inserting a fresh one in its place: two remaps.
void BM_DeleteInsertRemap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<TPrjData> project = MakeProject(n);
  for (auto _ : state) {
    project->DeleteNode(n / 2);
    project->InsertNode(n / 2, std::make_unique<RefNode>(project->Settings.get()));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DeleteInsertRemap)->RangeMultiplier(2)->Range(625, 5000)->Complexity(benchmark::oN);

// The plain way, for comparison: each reference r is mapped by scanning the nodes for OldIndex r.
void BM_ScanRemapBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> oldIndex(n);
  std::vector<std::vector<int>> refs(n);
  for (int i = 0; i < n; ++i) {
    oldIndex[i] = (i + 1) % n;  // the list after moving the first node to the end
    refs[i] = {(i + 1) % n, (i + n - 1) % n, 0, i};
  }
  for (auto _ : state) {
    for (auto& nodeRefs : refs)
      for (int& ref : nodeRefs) {
        int found = -1;
        for (int j = 0; j < n && found < 0; ++j)
          if (oldIndex[j] == ref) found = j;
        benchmark::DoNotOptimize(found);
      }
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n * kRefsPerNode);
}
BENCHMARK(BM_ScanRemapBaseline)->RangeMultiplier(2)->Range(625, 5000)->Complexity(benchmark::oNSquared);

}  // namespace

BENCHMARK_MAIN();

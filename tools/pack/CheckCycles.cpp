// The cycles pass: archives of a family whose declared dependencies lead back to themselves. The
// game opens a cycle's archives over frames without waiting for the one that is already opening,
// so such an archive can be handed out before its dependencies are open; and every archive of a
// cycle keeps the others open. Each group of archives that reach one another (a strongly
// connected part of the dependency graph) is one fault, named with one cycle through it. An
// archive that depends on itself is the dependencies pass's fault.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "pack/Check.h"

namespace Pack {

namespace {

using Graph = std::vector<std::vector<size_t>>;

// Tarjan's strongly connected parts, without recursion: a hostile manifest may list an archive
// chain as long as it likes.
std::vector<std::vector<size_t>> StronglyConnected(const Graph& graph) {
  const size_t n = graph.size();
  constexpr size_t kNone = SIZE_MAX;
  std::vector<size_t> index(n, kNone), low(n, 0);
  std::vector<bool> onStack(n, false);
  std::vector<size_t> stack;
  std::vector<std::vector<size_t>> parts;
  size_t next = 0;
  struct Frame {
    size_t node;
    size_t edge;
  };
  for (size_t root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    std::vector<Frame> walk{{root, 0}};
    index[root] = low[root] = next++;
    stack.push_back(root);
    onStack[root] = true;
    while (!walk.empty()) {
      Frame& frame = walk.back();
      const size_t v = frame.node;
      if (frame.edge < graph[v].size()) {
        const size_t w = graph[v][frame.edge++];
        if (index[w] == kNone) {
          index[w] = low[w] = next++;
          stack.push_back(w);
          onStack[w] = true;
          walk.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<size_t> part;
        size_t w = kNone;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          part.push_back(w);
        } while (w != v);
        parts.push_back(std::move(part));
      }
      walk.pop_back();
      if (!walk.empty()) low[walk.back().node] = std::min(low[walk.back().node], low[v]);
    }
  }
  return parts;
}

// One cycle through the first archive of a part, by a breadth-first walk inside the part.
std::vector<size_t> OneCycle(const Graph& graph, const std::vector<size_t>& part) {
  const size_t start = *std::min_element(part.begin(), part.end());
  std::map<size_t, size_t> cameFrom;
  std::vector<size_t> queue{start};
  auto inPart = [&](size_t v) { return std::find(part.begin(), part.end(), v) != part.end(); };
  for (size_t i = 0; i < queue.size(); ++i) {
    const size_t v = queue[i];
    for (size_t w : graph[v]) {
      if (!inPart(w)) continue;
      if (w == start) {
        std::vector<size_t> cycle{start};
        for (size_t at = v; at != start; at = cameFrom[at]) cycle.insert(cycle.begin() + 1, at);
        return cycle;
      }
      if (cameFrom.emplace(w, v).second) queue.push_back(w);
    }
  }
  return {start};
}

}  // namespace

void CheckCycles(const PackedFolder& folder, Report& report) {
  for (const auto& family : folder.Families()) {
    std::map<std::string, size_t> position;
    for (size_t i = 0; i < family.archives.size(); ++i) position.emplace(family.archives[i].name, i);
    Graph graph(family.archives.size());
    for (size_t i = 0; i < family.archives.size(); ++i) {
      for (const auto& dep : family.archives[i].declaredDependencies) {
        auto it = position.find(dep);
        if (it == position.end() || it->second == i) continue;  // dangling or itself: reported elsewhere
        graph[i].push_back(it->second);
      }
    }
    std::vector<std::vector<size_t>> parts = StronglyConnected(graph);
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
      return *std::min_element(a.begin(), a.end()) < *std::min_element(b.begin(), b.end());
    });
    for (auto& part : parts) {
      if (part.size() < 2) continue;
      std::sort(part.begin(), part.end());
      std::string members;
      for (size_t v : part) members += (members.empty() ? "" : ", ") + family.archives[v].name;
      std::string path;
      for (size_t v : OneCycle(graph, part)) path += family.archives[v].name + " -> ";
      path += family.archives[part.front()].name;
      report.Fault(fmt::format("{}: dependency cycle of {} archives ({}): {}", family.folder, part.size(),
                               members, path));
    }
  }
}

}  // namespace Pack

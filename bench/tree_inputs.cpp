// Writes the solver's benchmark inputs: tree_inputs DIR
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
std::mt19937 Generator(20261216);

int RandomValue() { return int(Generator() % 256); }

void Pair(std::string& Out, int Value, const std::string& Path) {
  Out += '(';
  Out += std::to_string(Value);
  Out += ',';
  Out += Path;
  Out += ") ";
}

// A full tree in pre-order: a node, its left subtree, its right subtree.
void FullSubtree(std::string& Out, std::string& Path, int Depth, int MaxDepth) {
  Pair(Out, RandomValue(), Path);
  if (Depth == MaxDepth) return;
  for (const char side : {'L', 'R'}) {
    Path += side;
    FullSubtree(Out, Path, Depth + 1, MaxDepth);
    Path.pop_back();
  }
}

std::string FullTree(int MaxDepth) {
  std::string out, path;
  out.reserve(std::size_t(60) << MaxDepth);
  FullSubtree(out, path, 0, MaxDepth);
  return out + "()\n";
}

std::string SinglePath(int Levels) {
  std::string out, path;
  Pair(out, RandomValue(), path);
  for (int i = 0; i < Levels; ++i) {
    path += Generator() % 2 ? 'R' : 'L';
    Pair(out, RandomValue(), path);
  }
  return out + "()\n";
}

// Small random trees of up to 63 nodes, listed in random order; one in ten misses a node.
std::string ManyTrees(int Count) {
  std::string out;
  std::vector<std::string> paths;
  for (int t = 0; t < Count; ++t) {
    paths.assign(1, "");
    const int nodes = 1 + int(Generator() % 63);
    while (int(paths.size()) < nodes) {
      std::string child = paths[Generator() % paths.size()] + (Generator() % 2 ? 'R' : 'L');
      if (std::find(paths.begin(), paths.end(), child) == paths.end()) paths.push_back(child);
    }
    if (Generator() % 10 == 0 && paths.size() > 1) paths.erase(paths.begin() + 1 + Generator() % (paths.size() - 1));
    std::shuffle(paths.begin(), paths.end(), Generator);
    for (const auto& p : paths) Pair(out, RandomValue(), p);
    out += "()\n";
  }
  return out;
}

// Small random trees as above, about Bytes in all, of which exactly every tenth lacks a node (the
// root included).
std::string EveryTenthIncomplete(std::size_t Bytes) {
  std::string out;
  out.reserve(Bytes + 4096);
  std::vector<std::string> paths;
  for (int t = 0; out.size() < Bytes; ++t) {
    paths.assign(1, "");
    const int nodes = 1 + int(Generator() % 63);
    while (int(paths.size()) < nodes) {
      std::string child = paths[Generator() % paths.size()] + (Generator() % 2 ? 'R' : 'L');
      if (std::find(paths.begin(), paths.end(), child) == paths.end()) paths.push_back(child);
    }
    if (t % 10 == 9) {
      // A node with a child (or the only one) leaves the tree not complete when it goes.
      std::vector<std::size_t> inner;
      for (std::size_t i = 0; i < paths.size(); ++i)
        if (paths.size() == 1 || std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
              return p.size() == paths[i].size() + 1 && p.starts_with(paths[i]);
            }))
          inner.push_back(i);
      paths.erase(paths.begin() + std::ptrdiff_t(inner[Generator() % inner.size()]));
    }
    std::shuffle(paths.begin(), paths.end(), Generator);
    for (const auto& p : paths) Pair(out, RandomValue(), p);
    out += "()\n";
  }
  return out;
}

bool Write(const std::string& Dir, const char* Name, const std::string& Text) {
  const std::string path = Dir + "/" + Name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(Text.data(), 1, Text.size(), f) == Text.size();
  return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tree_inputs DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir, "full-depth19.txt", FullTree(19)) && Write(dir, "many-100000.txt", ManyTrees(100000)) &&
                  Write(dir, "path-14000.txt", SinglePath(14000)) &&
                  Write(dir, "tenth-incomplete-35mb.txt", EveryTenthIncomplete(35000000));
  if (!ok) std::perror("tree_inputs");
  return ok ? 0 : 1;
}

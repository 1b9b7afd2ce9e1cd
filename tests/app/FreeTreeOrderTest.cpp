// Replaces the global allocation functions of this test program to see the order of freeing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "app/uTreeSolver.h"

namespace {
// Non-null only while FreeTree runs, so frees by the test framework are not logged.
std::vector<void*>* FreedLog = nullptr;

void Release(void* p) noexcept {
  // Logging stops at the reserved capacity, since a push_back that grows the vector would allocate
  // and free inside operator delete.
  if (p && FreedLog && FreedLog->size() < FreedLog->capacity()) FreedLog->push_back(p);
  std::free(p);
}
}  // namespace

// A request of zero bytes still gets a distinct non-null block.
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

TEST(TreeSolver, FreeTreeFreesLeftThenRightThenTheNode) {
  auto* n3 = new TNode{3};
  auto* n2 = new TNode{2, n3, nullptr};
  auto* n5 = new TNode{5};
  auto* n4 = new TNode{4, nullptr, n5};
  auto* n1 = new TNode{1, n2, n4};
  std::vector<void*> freed;
  freed.reserve(16);
  FreedLog = &freed;
  TNode* tree = n1;
  FreeTree(tree);
  FreedLog = nullptr;
  EXPECT_EQ(tree, nullptr);
  // Post-order: n3 under n2, then n5 under n4, then the root.
  EXPECT_EQ(freed, (std::vector<void*>{n3, n2, n5, n4, n1}));
}

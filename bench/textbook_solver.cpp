// The straightforward solver that treelevels-solve is measured against: whitespace-separated
// tokens read with scanf, one heap node per tree node, breadth-first output with std::queue.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

namespace {
// A value of -1 marks a node made only as a step on another node's path.
struct Node {
  int value = -1;
  Node* left = nullptr;
  Node* right = nullptr;
};

void Free(Node* root) {
  std::vector<Node*> pending{root};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    if (!n) continue;
    pending.push_back(n->left);
    pending.push_back(n->right);
    delete n;
  }
}

// Any node still at -1 makes the tree not complete, which is reported ahead of a duplicate.
void Answer(Node* root, bool duplicate) {
  std::vector<int> values;
  std::queue<Node*> queue;
  queue.push(root);
  bool complete = true;
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop();
    if (n->value < 0) complete = false;
    values.push_back(n->value);
    if (n->left) queue.push(n->left);
    if (n->right) queue.push(n->right);
  }
  if (!complete) std::puts("not complete");
  else if (duplicate) std::puts("duplicate node");
  else {
    for (int v : values) std::printf("%d ", v);
    std::putchar('\n');
  }
}
}  // namespace

int main() {
  // The width 4194303 leaves one byte of the 1 << 22 buffer for the terminator.
  static char token[1 << 22];
  Node* root = new Node;
  bool duplicate = false;
  while (std::scanf("%4194303s", token) == 1) {
    if (std::strcmp(token, "()") == 0) {
      Answer(root, duplicate);
      Free(root);
      root = new Node;
      duplicate = false;
      continue;
    }
    char* comma = std::strchr(token, ',');
    // Tokens not opening with '(' or without a comma are skipped.
    if (token[0] != '(' || !comma) continue;
    // atoi stops at the comma.
    const int value = std::atoi(token + 1);
    Node* n = root;
    // Each step is right on 'R' and left on any other character: "(7,LR)" reaches root, left,
    // right.
    for (char* c = comma + 1; *c && *c != ')'; ++c) {
      Node*& child = *c == 'R' ? n->right : n->left;
      if (!child) child = new Node;
      n = child;
    }
    // A second value on one path keeps the first and flags the tree.
    if (n->value >= 0) duplicate = true;
    else n->value = value;
  }
  // Also frees a last tree left without its closing "()".
  Free(root);
  return 0;
}

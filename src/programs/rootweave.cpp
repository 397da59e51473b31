#include <cstdio>

int main() {
  std::fputs("ROOTWEAVE: not built yet\n", stderr);
  return 1;
}

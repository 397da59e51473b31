#include <cstdio>

int main() {
  std::fputs("KEYRANK: not built yet\n", stderr);
  return 1;
}

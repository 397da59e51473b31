#include <cstdio>

int main() {
  std::fputs("QUILLPAD: not built yet\n", stderr);
  return 1;
}
